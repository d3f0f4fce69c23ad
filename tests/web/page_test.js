// The page in a real Chromium against the headless twin (web_twin): each picture of the
// canvas must equal, pixel for pixel, the twin's picture after the same steps. run.sh sets
// the environment: ZERVINY_URL, ZERVINY_CHROMIUM, ZERVINY_TWIN, ZERVINY_WORK.
//   node page_test.js          the tests
//   node page_test.js --bench  the solver in the page against zerviny-solve (ZERVINY_SOLVE)
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const URL = process.env.ZERVINY_URL;
const WORK = process.env.ZERVINY_WORK;
const W = 640, H = 480;

// ---- Boards as files: width, height, cell size, the knob, then a code per cell. ----

function boardFile(rows, cellSize = 40) {
  const bytes = [rows[0].length, rows.length, cellSize, 212, 0];
  for (const row of rows) for (const c of row) bytes.push(c === 'o' ? 1 : 0);
  return Buffer.from(bytes);
}
const CROSS = boardFile(['..ooo..', '..ooo..', 'ooooooo', 'ooooooo', 'ooooooo', '..ooo..', '..ooo..']);
const ROW = boardFile(['.......', '.......', '.......', '.ooo...', '.......', '.......', '.......']);
const FULL9 = boardFile(Array(9).fill('ooooooooo'));

// The centre of cell (x, y) of a board of cell size 40 on the play screen.
const at = (c) => 10 + (c - 1) * 41 + 20;

// The page runs in real time, beside the browser and the twin on the same processors: the
// steps' waits leave the screens time to be drawn.
const START = ['key:space', 'wait:4000'];
// A new game on the standard board: the centre as the starting hole.
const NEW_GAME = [...START, 'key:h', 'wait:1000', `move:${at(4)},${at(4)}`, 'press', 'release',
  'wait:600'];
const JUMP = [`move:${at(4)},${at(2)}`, 'press', `move:${at(4)},${at(3)}`, `move:${at(4)},${at(4)}`,
  'release', 'wait:600'];

// ---- The twin. ----

let twinRuns = 0;
function folder(files = {}) {
  const dir = fs.mkdtempSync(path.join(WORK, 'twin-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  return dir;
}
function twin(steps, dir = folder()) {
  const out = path.join(WORK, `twin-${++twinRuns}.rgb`);
  const r = spawnSync(process.env.ZERVINY_TWIN, [out, ...steps], { cwd: dir, encoding: 'utf8' });
  assert.equal(r.status, 0, `web_twin failed: ${r.stderr}`);
  return fs.readFileSync(out);
}

// ---- The page. ----

let browser;
test.before(async () => {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  browser = await chromium.launch({ executablePath: process.env.ZERVINY_CHROMIUM, args });
});
test.after(async () => { if (browser) await browser.close(); });

async function open(context) {
  const page = context.pages()[0] || await context.newPage();
  // A reload once every file has reached IndexedDB (an import's copy is not waited for).
  if (page.url().startsWith('http')) await page.waitForFunction(() => Module.zerviny.stored());
  if (!page.zervinyWatched) {
    page.zervinyWatched = true;
    page.on('pageerror', (e) => console.error('page error:', e.message));
    // An import over a file of the same name asks first: the tests answer yes.
    page.on('dialog', (d) => d.accept());
  }
  await page.goto(URL);
  await page.waitForFunction(() => window.zervinyReady === true && Module.zerviny.mounted === true);
  return page;
}

async function newPage() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 }, acceptDownloads: true });
  return { context, page: await open(context) };
}

async function canvasPoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + (x + 0.5) * r.width / W, r.top + (y + 0.5) * r.height / H];
}

const KEYS = { Return: 'Enter', Escape: 'Escape', space: ' ', BackSpace: 'Backspace' };
async function play(page, steps) {
  for (const step of steps) {
    const [kind, arg] = [step.split(':')[0], step.slice(step.indexOf(':') + 1)];
    if (kind === 'key') await page.keyboard.press(KEYS[arg] || arg);
    else if (kind === 'wait') {
      // The twin's time passes only where the program waits; the page's runs on while it
      // draws. A wait lasts until the page has drawn what the steps asked for, at least.
      await page.waitForTimeout(Number(arg));
      await settle(page);
    }
    else if (kind === 'press') await page.mouse.down();
    else if (kind === 'release') await page.mouse.up();
    else if (kind === 'move') {
      const [x, y] = arg.split(',').map(Number);
      await page.mouse.move(...await canvasPoint(page, x, y));
    } else throw new Error(`unknown step ${step}`);
  }
}

// Until the program waits for input with nothing to do (it polls with no Delay in between)
// and the page has presented nothing new for a while.
async function settle(page, quietMs = 300, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = -1, since = Date.now();
  while (Date.now() < end) {
    const s = await page.evaluate(() => ({ n: Module.zerviny.presented, w: Module.zerviny.waiting,
      now: performance.now() }));
    if (s.n !== last) { last = s.n; since = Date.now(); } else if (Date.now() - since >= quietMs &&
        s.w > 0 && s.now - s.w >= quietMs) return;
    await page.waitForTimeout(50);
  }
  throw new Error('the page did not come to wait for input');
}

async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// The canvas equals the twin's picture; on a difference both go into the work folder as PPM.
async function expectPicture(page, expected, name) {
  await settle(page);
  const got = await canvasRgb(page);
  if (got.equals(expected)) return;
  let differ = 0, first = -1;
  for (let i = 0; i < W * H; i++) {
    if (got.compare(expected, i * 3, i * 3 + 3, i * 3, i * 3 + 3) !== 0) { differ++; if (first < 0) first = i; }
  }
  const header = Buffer.from(`P6 ${W} ${H} 255\n`);
  const keep = process.env.ZERVINY_KEEP || WORK;
  fs.writeFileSync(path.join(keep, `${name}-page.ppm`), Buffer.concat([header, got]));
  fs.writeFileSync(path.join(keep, `${name}-twin.ppm`), Buffer.concat([header, expected]));
  assert.fail(`${name}: ${differ} pixels differ from the twin's, the first at ` +
              `(${first % W}, ${Math.floor(first / W)})`);
}

async function pageFiles(page) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const n of Module.zerviny.allFiles()) out[n] = Array.from(Module.zerviny.readFile(n));
    return out;
  });
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b)]));
}

async function importFile(page, name, bytes) {
  await page.setInputFiles('#import-file', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  return page.evaluate(() => {
    const m = document.getElementById('message');
    const text = m.textContent;
    m.textContent = '';
    return { text, bad: m.className === 'bad' };
  });
}

// The standard board replaced by board (imported as Standart.pol), read by a reload.
async function withStandard(page, board) {
  const r = await importFile(page, 'Standart.pol', board);
  assert.equal(r.bad, false, r.text);
  await open(page.context());
}

if (process.argv.includes('--bench')) {
  bench();
} else {
  tests();
}

function tests() {
  test('the title, the menu and the quit question: the same pictures; Enter quits', async () => {
    const { context, page } = await newPage();
    await play(page, START);
    await expectPicture(page, twin(START), 'menu');
    await play(page, ['key:Escape', 'wait:1000']);
    await expectPicture(page, twin([...START, 'key:Escape', 'wait:1000']), 'quit-question');
    await play(page, ['key:Return']);
    await page.waitForFunction(() => window.zervinyExitCode !== undefined);
    assert.equal(await page.evaluate(() => window.zervinyExitCode), 0);
    await context.close();
  });

  test('the title keeps its length in the page: its pauses and image copies', async () => {
    const { context, page } = await newPage();
    // One black second, 422 image copies of 2 ms and 319 pauses of 100 ms, as the headless
    // clock counts them; measured to the menu's first wait for input.
    const given = 1.0 + 422 * 0.002 + 319 * 0.1;
    const t0 = await page.evaluate(() => performance.now());
    await page.waitForFunction(() => Module.zerviny.waiting > 0, null, { timeout: 60000, polling: 20 });
    const took = (await page.evaluate(() => Module.zerviny.waiting) - t0) / 1000;
    assert.ok(Math.abs(took - given) <= 0.25, `the title took ${took.toFixed(3)} s, its steps give ${given.toFixed(3)} s`);
    await context.close();
  });

  test('a jump dragged with the pointer, then undone', async () => {
    const { context, page } = await newPage();
    await play(page, [...NEW_GAME, ...JUMP]);
    await expectPicture(page, twin([...NEW_GAME, ...JUMP]), 'jump');
    await play(page, ['key:o', 'wait:1000']);
    await expectPicture(page, twin([...NEW_GAME, ...JUMP, 'key:o', 'wait:1000']), 'undo');
    await context.close();
  });

  test('a press and release in one frame is a click', async () => {
    const { context, page } = await newPage();
    await play(page, NEW_GAME.slice(0, 4));
    const [x, y] = await canvasPoint(page, at(4), at(4));
    // Both events before the program's next poll.
    await page.evaluate(([x, y]) => {
      const c = document.getElementById('screen');
      for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
        c.dispatchEvent(new PointerEvent(type, { clientX: x, clientY: y, buttons: type === 'pointerdown' ? 1 : 0,
          pointerType: 'mouse', pointerId: 1, bubbles: true }));
      }
    }, [x, y]);
    await page.waitForTimeout(200);
    await expectPicture(page, twin(NEW_GAME), 'quick-click');
    await context.close();
  });

  test('a saved game is kept over a reload, exported, and loads', async () => {
    const { context, page } = await newPage();
    const save = [...NEW_GAME, ...JUMP, 'key:h', 'wait:1000', 'key:l', 'wait:600', 'key:t', 'key:e',
      'key:s', 'key:t', 'key:Return', 'wait:1000'];
    await play(page, save);
    const dir = folder();
    twin(save, dir);
    const saved = fs.readFileSync(path.join(dir, 'TEST.hra'));
    // The game in progress is the last game's file as well, as a quit would have saved it.
    const files = await pageFiles(page);
    if (!files['TEST.hra'] || !files['TEST.hra'].equals(saved)) {
      await expectPicture(page, twin(save), 'save');
      assert.fail(`TEST.hra differs from the twin's; the folder: ${Object.keys(files)}; page ${files['TEST.hra'] && files['TEST.hra'].toString('hex')} twin ${saved.toString('hex')}`);
    }
    assert.ok(files['POSLEDNI.hra'] && files['POSLEDNI.hra'].equals(saved), 'POSLEDNI.hra is not the game');
    // Export downloads the file.
    await page.selectOption('#files', 'TEST.hra');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    assert.equal(download.suggestedFilename(), 'TEST.hra');
    assert.ok(fs.readFileSync(await download.path()).equals(saved));
    const stored = await page.evaluate(() => new Promise((res) => {
      const r = indexedDB.open('/play'); r.onsuccess = () => { const db = r.result; const t = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0]).getAllKeys(); t.onsuccess = () => res(t.result); };
    }));
    // A reload (the tab closed and opened again): the files are there and the game loads.
    await open(context);
    const kept = await pageFiles(page);
    assert.ok(kept['TEST.hra'] && kept['TEST.hra'].equals(saved), `TEST.hra lost over the reload; stored ${stored}, now ${Object.keys(kept)}`);
    const load = [...START, 'key:a', 'wait:1000', 'move:326,114', 'press', 'release', 'wait:1000'];
    await play(page, load);
    await expectPicture(page, twin(load, folder(kept)), 'loaded');
    await context.close();
  });

  test('an import: a damaged file is refused and changes nothing, a good one is taken', async () => {
    const { context, page } = await newPage();
    await play(page, START);
    const before = await pageFiles(page);
    const cases = [
      { name: 'ZLE.hra', bytes: Buffer.from([3, 0, 1, 2]), taken: false },
      { name: 'ZLE.pol', bytes: Buffer.concat([CROSS.subarray(0, 5), Buffer.alloc(40, 1)]), taken: false },
      { name: 'Standart.pol', bytes: Buffer.from([99, 99, 40, 212, 0]), taken: false },
      { name: 'dlouhy-nazev.pol', bytes: CROSS, taken: false },
      { name: 'kriz.pol', bytes: CROSS, taken: 'KRIZ.pol' },
    ];
    for (const c of cases) {
      const r = await importFile(page, c.name, c.bytes);
      const after = await pageFiles(page);
      if (c.taken) {
        assert.equal(r.bad, false, `${c.name}: ${r.text}`);
        assert.ok(after[c.taken] && after[c.taken].equals(c.bytes), `${c.name} not taken`);
      } else {
        assert.equal(r.bad, true, `${c.name}: ${r.text}`);
        assert.match(r.text, /nelze nahrat|poskozeny/);
        assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort(), `${c.name} changed the folder`);
        for (const n of Object.keys(before)) assert.ok(after[n].equals(before[n]), `${c.name} changed ${n}`);
      }
    }
    // The screen is as it was.
    await expectPicture(page, twin(START), 'after-imports');
    await context.close();
  });

  test('the solver finds the line on a small position and on the 33-hole cross', async () => {
    for (const [name, board, hole] of [['small', ROW, [4, 4]], ['cross', CROSS, [4, 4]]]) {
      const { context, page } = await newPage();
      await withStandard(page, board);
      const steps = [...START, 'key:h', 'wait:1000', `move:${at(hole[0])},${at(hole[1])}`, 'press', 'release',
        'wait:600', 'key:l', 'wait:500'];
      await play(page, steps);
      await expectPicture(page, twin(steps, folder({ 'Standart.pol': board })), `solver-${name}`);
      await context.close();
    }
  });

  test('a long search: the pointer moves meanwhile, and Esc cancels it', async () => {
    const { context, page } = await newPage();
    await withStandard(page, FULL9);
    const game = [...START, 'key:h', 'wait:1000', `move:${at(5)},${at(5)}`, 'press', 'release', 'wait:600'];
    await play(page, [...game, 'key:l']);
    // The search runs: real time passes, without waiting for the program to be idle.
    await page.waitForTimeout(1500);
    const one = await canvasRgb(page);
    // Into the panel, away from its numbers: the arrow covers the row 5 pixels below its tip.
    await page.mouse.move(...await canvasPoint(page, 400, 250));
    await page.waitForTimeout(500);
    const two = await canvasRgb(page);
    const spot = (b) => b.subarray((255 * W + 400) * 3, (255 * W + 404) * 3);
    assert.ok(!spot(one).equals(spot(two)), 'the pointer did not move during the search');
    await play(page, ['key:Escape', 'wait:500']);
    await expectPicture(page, twin([...game, 'move:400,250', 'wait:500'], folder({ 'Standart.pol': FULL9 })),
      'cancelled');
    await context.close();
  });
}

// ---- The benchmark: the same searches in the page and in zerviny-solve on one thread. ----

function bench() {
  test('benchmark: the solver in the page against the native one', async () => {
    const positions = [
      ['cross from the centre', CROSS, [4, 4], '..ooo../..ooo../ooooooo/ooo_ooo/ooooooo/..ooo../..ooo..'],
      ['cross from (3,4)', CROSS, [3, 4], '..ooo../..ooo../ooooooo/oo_oooo/ooooooo/..ooo../..ooo..'],
    ];
    const rounds = 3;
    for (const [name, board, hole, text] of positions) {
      const { context, page } = await newPage();
      await withStandard(page, board);
      const steps = [...START, 'key:h', 'wait:1000', `move:${at(hole[0])},${at(hole[1])}`, 'press', 'release',
        'wait:1000'];
      await play(page, steps);
      const done = twin([...steps, 'key:l', 'wait:500'], folder({ 'Standart.pol': board }));
      const inPage = [];
      for (let i = 0; i < rounds; i++) {
        await settle(page);
        // From the key to the moment the program waits again, on the message of the line found
        // (the page's own clock).
        const t0 = await page.evaluate(() => performance.now());
        await page.keyboard.press('l');
        await page.waitForFunction((t) => Module.zerviny.waiting > t, t0, { timeout: 120000 });
        inPage.push(await page.evaluate(() => Module.zerviny.waiting) - t0);
        if (i === 0) await expectPicture(page, done, `bench-${name}`);
        await play(page, ['key:Return', 'wait:300']);
      }
      const native = [];
      for (let i = 0; i < rounds; i++) {
        const t0 = process.hrtime.bigint();
        const r = spawnSync(process.env.ZERVINY_SOLVE, ['--threads', '1', '--text', text]);
        native.push(Number(process.hrtime.bigint() - t0) / 1e6);
        assert.equal(r.status, 0);
      }
      // The native game on the headless backend: the same search with the same panel drawn
      // (its time is the run with the search less the run without it).
      const game = [];
      for (let i = 0; i < rounds; i++) {
        const dir = folder({ 'Standart.pol': board });
        const t0 = process.hrtime.bigint();
        twin(steps, dir);
        const t1 = process.hrtime.bigint();
        twin([...steps, 'key:l', 'wait:500'], dir);
        const t2 = process.hrtime.bigint();
        game.push(Number((t2 - t1) - (t1 - t0)) / 1e6);
      }
      const best = (a) => Math.min(...a);
      console.log(`${name}: page ${best(inPage).toFixed(0)} ms; native game (headless) ` +
                  `${best(game).toFixed(0)} ms, ratio ${(best(inPage) / best(game)).toFixed(2)}; ` +
                  `zerviny-solve ${best(native).toFixed(0)} ms, ratio ${(best(inPage) / best(native)).toFixed(2)}`);
      await context.close();
    }
  });
}
