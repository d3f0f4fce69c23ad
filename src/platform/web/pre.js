// The page's side of the web backend (web_backend.cpp), bundled into zerviny.js: the queue of
// the canvas's pointer and key events, the picture on the canvas and its scale, the program's
// turns of the event loop, and the play folder in IndexedDB.
Module.zerviny = (function () {
  'use strict';
  var W = 640, H = 480;
  var z = { events: [], canvas: null, context: null, image: null };

  // ---- Input. ----

  function pointerAt(e) {
    var r = z.canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * W / r.width);
    var y = Math.floor((e.clientY - r.top) * H / r.height);
    // Far outside the canvas the driver clamps all the same; the numbers stay small.
    x = Math.max(-1, Math.min(W, x));
    y = Math.max(-1, Math.min(H, y));
    var buttons = e.type === 'pointercancel' ? 0 : e.buttons & 7;
    // A touch or a pen that touches is the left button, whatever the browser reports.
    if (e.pointerType !== 'mouse' && e.type === 'pointerdown') buttons |= 1;
    z.events.push({ type: 1, a: x, b: y, c: buttons });
  }

  function modifiers(e) {
    var m = 0;
    if (e.shiftKey) m |= 1;
    if (e.ctrlKey) m |= 2;
    if (e.altKey) m |= 4;
    if (e.getModifierState && e.getModifierState('AltGraph')) m |= 8;
    if (e.getModifierState && e.getModifierState('NumLock')) m |= 16;
    return m;
  }

  // Keys that stay the browser's: its developer tools and full screen, and the system's.
  function browsersKey(e) {
    return e.metaKey || e.key === 'F11' || e.key === 'F12';
  }

  z.attach = function (canvas) {
    z.canvas = canvas;
    z.context = canvas.getContext('2d', { alpha: false });
    z.image = z.context.createImageData(W, H);
    canvas.addEventListener('pointerdown', function (e) {
      canvas.focus();
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      pointerAt(e);
      e.preventDefault();
    });
    ['pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
      canvas.addEventListener(type, function (e) { pointerAt(e); e.preventDefault(); });
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('keydown', function (e) {
      if (browsersKey(e)) return;
      z.events.push({ type: 2, a: modifiers(e), b: e.repeat ? 1 : 0, c: 0, code: e.code, key: e.key });
      e.preventDefault();
    });
    window.addEventListener('resize', z.layout);
    document.addEventListener('fullscreenchange', z.layout);
    z.layout();
  };

  z.takeEvent = function (ints, code, key, size) {
    var e = z.events.shift();
    if (!e) return 0;
    HEAP32[ints >> 2] = e.a;
    HEAP32[(ints >> 2) + 1] = e.b;
    HEAP32[(ints >> 2) + 2] = e.c;
    if (e.type === 2) {
      stringToUTF8(e.code || '', code, size);
      stringToUTF8(e.key || '', key, size);
    }
    return e.type;
  };

  // ---- The picture. ----

  // The canvas's size on the page: the largest whole multiple of 640 x 480 in device pixels
  // that fits its holder (sharp pixels), else the largest size of the same shape; centred.
  z.layout = function () {
    if (!z.canvas) return;
    var holder = z.canvas.parentElement;
    var ratio = window.devicePixelRatio || 1;
    var w = holder.clientWidth * ratio, h = holder.clientHeight * ratio;
    var k = Math.floor(Math.min(w / W, h / H));
    if (k < 1) k = Math.min(w / W, h / H);
    z.canvas.style.width = (W * k / ratio) + 'px';
    z.canvas.style.height = (H * k / ratio) + 'px';
    z.scale = k;
  };

  z.present = function (rgba) {
    z.image.data.set(HEAPU8.subarray(rgba, rgba + W * H * 4));
    z.context.putImageData(z.image, 0, 0);
    z.presented = (z.presented || 0) + 1;
  };

  z.toggleFullscreen = function () {
    var holder = z.canvas.parentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (holder.requestFullscreen) {
      holder.requestFullscreen().catch(function () {});
    }
    z.canvas.focus();
  };

  // ---- Turns of the event loop. ----

  // A message to the page itself: a turn of the event loop that, unlike a timer, is never
  // held back to 4 ms.
  var channel = new MessageChannel();
  var woken = null;
  channel.port1.onmessage = function () {
    var wake = woken;
    woken = null;
    if (wake) wake();
  };
  z.yieldTurn = function (wakeUp) {
    woken = wakeUp;
    channel.port2.postMessage(0);
  };

  // ---- The play folder in IndexedDB. ----

  z.folder = null;
  z.lasting = false;
  z.mount = function (folder, done) {
    z.folder = folder;
    try { FS.mkdir(folder); } catch (err) { /* there already */ }
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (err) {
      z.mounted = true;
      done(0);
      return;
    }
    FS.syncfs(true, function (err) {
      z.lasting = !err;
      z.mounted = true;
      if (err) z.report('Prohlizec nedovoli ukladat: soubory zustanou jen do zavreni stranky');
      if (Module.zervinyFilesChanged) Module.zervinyFilesChanged();
      done(err ? 0 : 1);
    });
  };

  // One copy into IndexedDB at a time; a request during one makes one more after it, and
  // every request is answered once a copy that began after it has ended.
  var syncing = false, waiting = [];
  z.persist = function (done) {
    waiting.push(done || function () {});
    if (syncing) return;
    syncing = true;
    var answer = waiting;
    waiting = [];
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) z.report('Ulozeni do prohlizece selhalo: ' + err);
      if (Module.zervinyFilesChanged) Module.zervinyFilesChanged();
      answer.forEach(function (f) { f(); });
      if (waiting.length) {
        var more = waiting;
        waiting = [];
        more.forEach(function (f) { z.persist(f); });
      }
    });
  };

  // ---- Export and import. ----

  // The saved boards and games of the play folder, by name.
  z.listFiles = function () {
    if (!z.folder) return [];
    return FS.readdir(z.folder).filter(function (n) { return /\.(pol|hra)$/i.test(n); }).sort();
  };
  // Every file of the play folder (the page's tests copy them to the headless twin's).
  z.allFiles = function () {
    if (!z.folder) return [];
    return FS.readdir(z.folder).filter(function (n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(z.folder + '/' + n).mode);
    });
  };

  z.readFile = function (name) {
    return FS.readFile(z.folder + '/' + name);
  };

  z.exportFile = function (name) {
    var bytes = z.readFile(name);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  };

  // The name a file takes in the play folder: NAME.pol or NAME.hra, NAME one to eight letters,
  // digits, "_" or "-", in capitals as the save dialog writes them (the standard board keeps
  // its own spelling). Null when the name cannot be one of the game's.
  z.importName = function (fileName) {
    var m = /^([A-Za-z0-9_-]{1,8})\.(pol|hra)$/i.exec(fileName);
    if (!m) return null;
    var base = m[1].toUpperCase(), ext = m[2].toLowerCase();
    if (base === 'STANDART' && ext === 'pol') base = 'Standart';
    return base + '.' + ext;
  };

  // The game's own readers' reason for refusing bytes as the file name, '' when they are good.
  z.checkImport = function (name, bytes) {
    var game = /\.hra$/.test(name) ? 1 : 0;
    var p = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, p);
    var reason = UTF8ToString(_zerviny_check_file(p, bytes.length, game));
    _free(p);
    return reason;
  };

  // Puts checked bytes into the play folder under name, replacing a file of that name whole.
  z.storeImport = function (name, bytes) {
    var temp = z.folder + '/ZVIMPORT.$$$';
    FS.writeFile(temp, bytes);
    FS.rename(temp, z.folder + '/' + name);
    z.persist();
  };

  z.exists = function (name) {
    try { FS.stat(z.folder + '/' + name); return true; } catch (err) { return false; }
  };

  // No copy into IndexedDB is under way or asked for.
  z.stored = function () {
    return !syncing && waiting.length === 0;
  };
  // A tab closed during a copy would lose the file just saved: the browser asks first.
  window.addEventListener('beforeunload', function (e) {
    if (z.stored()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // A line for the player beside the canvas (index.html shows it).
  z.report = function (text) {
    if (Module.zervinyReport) Module.zervinyReport(text);
  };

  return z;
})();
