/*
 * Runs the dos file layer against real files in a test folder and compares what it reports with
 * what is really on disk. Most tests set the scene with WriteFile or std::filesystem, act through
 * dos::File or the free dos functions, then look at the folder directly, so a wrong answer from
 * the layer cannot hide itself. Failures come in two forms: calls that return a code, and calls
 * that halt the program, which are wrapped in HaltCode. The folder in use and the injected faults
 * belong to the layer, not to a File, so they outlast the object that met them.
 */
#include "platform/dosfs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "support/board.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

class DosFsTest : public FileLayerTest {
 protected:
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    // Directory order is unspecified, so the names are sorted. The order is by byte, which puts
    // capitals first: "AB.POL", "Standart.pol", "ab.pol".
    std::sort(names.begin(), names.end());
    return names;
  }
  // What stands under a name of the test folder: "link", "file" with its bytes, "none" or
  // "other".
  static std::string Entry(const std::string& name) {
    // symlink_status looks at the name itself. A status that followed links would report the
    // target, and a dangling link would come out as "none".
    const fs::file_status st = fs::symlink_status(name);
    if (fs::is_symlink(st)) return "link";
    if (fs::is_regular_file(st)) {
      const std::vector<unsigned char> b = ReadFile(name);
      return "file " + std::string(b.begin(), b.end());
    }
    return fs::exists(st) ? "other" : "none";
  }
  // Needs a file opened with record size 1: Size and Read count records, while the buffer gets one
  // byte for each. It leaves the position at the end of the file.
  static std::string Contents(dos::File& f) {
    std::string s(static_cast<std::size_t>(f.Size()), '\0');
    f.Seek(0);
    if (!s.empty()) f.Read(s.data(), static_cast<int>(s.size()));
    return s;
  }
};

TEST_F(DosFsTest, NamesAreFoundWhateverTheirCase) {
  WriteFile("Standart.pol", {'s'});
  dos::File f;
  ASSERT_EQ(f.Open("STANDART.POL", 1, dos::Access::ReadOnly), 0);
  EXPECT_EQ(f.DiskName(), "Standart.pol");
  EXPECT_EQ(Contents(f), "s");
  f.Close();

  // A name on disk in two cases resolves to the same file whichever case is asked for.
  WriteFile("ab.pol", {'1'});
  // Needs a file system that tells case apart; otherwise this would overwrite "ab.pol" and the
  // listing below would be one name short.
  WriteFile("AB.POL", {'2'});
  std::string first;
  for (const char* name : {"ab.pol", "AB.POL", "Ab.pOl"}) {
    ASSERT_EQ(f.Open(name, 1), 0) << name;
    const std::string got = Contents(f);
    // Which of the two files wins is left open. The first answer becomes the reference, and the
    // other spellings must agree with it.
    if (first.empty()) first = got;
    EXPECT_EQ(got, first) << name;
    f.Close();
  }
  // Creating under a third spelling truncates that same file instead of adding one.
  ASSERT_EQ(f.Create("aB.PoL", 1), 0);
  f.Close();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"AB.POL", "Standart.pol", "ab.pol"}));
  // One file was cut to 0 bytes and the other keeps its 1, so the sum is 1 whichever was chosen.
  EXPECT_EQ(ReadFile("AB.POL").size() + ReadFile("ab.pol").size(), 1u);
}

TEST_F(DosFsTest, RecordFilesSeekReadWriteAndCut) {
  dos::File f;
  ASSERT_EQ(f.Create("zaznam.dat", 2), 0);
  const unsigned char recs[6] = {1, 0, 2, 0, 0xFF, 0x7F};
  // The count is in records: 3 records of 2 bytes write all 6 bytes.
  f.Write(recs, 3);
  EXPECT_EQ(f.Pos(), 3);
  EXPECT_EQ(f.Size(), 3);
  // Record 1 starts at byte 2, so the read gives 2 and leaves the position at 2. Truncate cuts
  // there, keeping 2 records, or 4 bytes.
  f.Seek(1);
  unsigned char r[2];
  f.Read(r, 1);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(f.Pos(), 2);
  f.Truncate();
  EXPECT_EQ(f.Size(), 2);
  f.Close();
  EXPECT_EQ(ReadFile("zaznam.dat"), (std::vector<unsigned char>{1, 0, 2, 0}));

  // A file of 5 bytes holds two whole 2-byte records.
  WriteFile("odd.dat", {1, 2, 3, 4, 5});
  ASSERT_EQ(f.Open("ODD.DAT", 2), 0);
  EXPECT_EQ(f.Size(), 2);
  // Position 2 is byte 4, where a single byte is left. A partial record counts as a failed read.
  f.Seek(2);
  EXPECT_FALSE(f.TryRead(r, 1));
  // Sought again so that Read meets the same partial record, wherever the failed TryRead left the
  // position.
  f.Seek(2);
  EXPECT_EQ(HaltCode([&] { f.Read(r, 1); }), 100);
  EXPECT_EQ(platform::CapturedConsole(), "Runtime error 100\n");
}

TEST_F(DosFsTest, ReadOnlyAccess) {
  WriteFile("ro.pol", {7, 7});
  if (!MakeReadOnly("ro.pol")) GTEST_SKIP() << "no read-only files here";
  dos::File f;
  EXPECT_EQ(f.Open("RO.POL", 1, dos::Access::ReadWrite), dos::kAccessDenied);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_NE(f.Create("RO.POL", 1), 0);
  ASSERT_EQ(f.Open("RO.POL", 1, dos::Access::ReadOnly), 0);
  EXPECT_EQ(Contents(f), std::string("\x07\x07"));
  EXPECT_NE(f.TryWrite("x", 1), 0);
  EXPECT_EQ(HaltCode([&] { f.Write("x", 1); }), 101);
  f.Close();
  EXPECT_EQ(ReadFile("ro.pol"), (std::vector<unsigned char>{7, 7}));
}

TEST_F(DosFsTest, OpensReportErrorsAndRefuseNamesOutsideTheDirectory) {
  dos::File f;
  EXPECT_EQ(f.Open("NONE.POL", 1), dos::kFileNotFound);
  fs::create_directory("dir.pol");
  // POSIX lets a directory be opened for reading, so the refusal has to come from a check of the
  // file's type.
  EXPECT_EQ(f.Open("DIR.POL", 1, dos::Access::ReadOnly), dos::kAccessDenied);
  EXPECT_EQ(f.Create("DIR.POL", 1), dos::kAccessDenied);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo("pipe.pol", 0644), 0);
  EXPECT_EQ(f.Open("PIPE.POL", 1, dos::Access::ReadOnly), dos::kAccessDenied);  // no hang

  // The source of the renames and the folder "sub" both exist, so the calls below can fail only
  // because of the bad name, not because something is missing.
  WriteFile("t.pol", {1});
  fs::create_directory("sub");
  // Besides paths, drives, wildcards and blanks, the list steps just over the length limits:
  // "name00009" has 9 characters before the dot where 8 fit, and "pols" has 4 after it where 3
  // fit.
  for (const char* bad :
       {"", "../x.pol", "sub/x.pol", "sub\\x.pol", "c:x.pol", "/tmp/x.pol", ".pol", "a.b.pol",
        "name00009.pol", "a.pols", "a*.pol", "a?.pol", "a b.pol", "a\tb.pol", "..", "."}) {
    EXPECT_EQ(f.Open(bad, 1), dos::kInvalidName) << bad;
    EXPECT_EQ(f.Create(bad, 1), dos::kInvalidName) << bad;
    EXPECT_EQ(dos::Erase(bad), dos::kInvalidName) << bad;
    EXPECT_EQ(dos::Rename("t.pol", bad), dos::kInvalidName) << bad;
    EXPECT_FALSE(f.IsOpen());
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dir.pol", "pipe.pol", "sub", "t.pol"}));
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_FALSE(fs::exists("../x.pol"));
}

TEST_F(DosFsTest, EraseAndRenameKeepTheNameOnDisk) {
  WriteFile("Standart.pol", {1});
  WriteFile("new.tmp", {2});
  // The target is matched without regard to case and its content replaced, but it keeps the
  // spelling it had on disk, not the one passed in.
  EXPECT_EQ(dos::Rename("NEW.TMP", "STANDART.POL"), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"Standart.pol"});
  EXPECT_EQ(ReadFile("Standart.pol"), std::vector<unsigned char>{2});

  EXPECT_EQ(dos::Rename("NONE.TMP", "X.POL"), dos::kFileNotFound);
  EXPECT_EQ(dos::Erase("STANDART.POL"), 0);
  EXPECT_EQ(dos::Erase("STANDART.POL"), dos::kFileNotFound);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(DosFsTest, RenameDoesNotReplaceAReadOnlyFile) {
  WriteFile("keep.pol", {1});
  WriteFile("new.tmp", {2});
  if (!MakeReadOnly("keep.pol")) GTEST_SKIP() << "no read-only files here";
  // A POSIX rename asks for write permission on the directory, not on the file it replaces, so the
  // layer itself must refuse this.
  EXPECT_NE(dos::Rename("NEW.TMP", "KEEP.POL"), 0);
  EXPECT_EQ(ReadFile("keep.pol"), std::vector<unsigned char>{1});
  EXPECT_TRUE(fs::exists("new.tmp"));
}

// A name of the folder that is a link to a file outside, or to a name outside where nothing
// is, is a file that is not there: nothing is read, written, made or deleted through it.
// Writing a file of that name replaces the link itself.
TEST_F(DosFsTest, LinksAreNeverFollowed) {
  struct Case {
    const char* what;
    std::function<int()> op;
    int result;
    const char* after;  // what stands under the link's name afterwards
  } cases[] = {
      {"open", [] { return dos::File().Open("LINK.POL", 1); }, dos::kFileNotFound, "link"},
      {"open to read", [] { return dos::File().Open("link.pol", 1, dos::Access::ReadOnly); },
       dos::kFileNotFound, "link"},
      {"create",
       [] {
         dos::File f;
         const int err = f.Create("LINK.POL", 1);
         if (err == 0) f.Write("new", 3);
         return err;
       },
       0, "file new"},
      {"create new", [] { return dos::File().CreateNew("LINK.POL", 1); }, dos::kFileExists, "link"},
      {"erase", [] { return dos::Erase("LINK.POL"); }, dos::kFileNotFound, "link"},
      {"rename from", [] { return dos::Rename("LINK.POL", "X.POL"); }, dos::kFileNotFound, "link"},
      {"rename over",
       [] {
         // Made inside the operation because the folder is emptied after every round.
         WriteFile("new.tmp", {'n', 'e', 'w'});
         return dos::Rename("NEW.TMP", "LINK.POL");
       },
       0, "file new"},
      {"search",
       [] {
         dos::SearchRec rec;
         return dos::FindFirst("*.pol", dos::Archive, rec);
       },
       18, "link"},
  };
  for (const bool dangling : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (dangling ? ", dangling" : "");
      Outside victim;
      // Left unwritten, the outside path names nothing and the link dangles. Text must then still
      // be "(none)", which shows that no file was made through the link.
      if (!dangling) victim.Write("victim");
      fs::create_symlink(victim.path(), "link.pol");
      EXPECT_EQ(c.op(), c.result) << what;
      EXPECT_EQ(victim.Text(), dangling ? "(none)" : "victim") << what;
      EXPECT_EQ(Entry("link.pol"), c.after) << what;
      EXPECT_EQ(Listing(), std::vector<std::string>{"link.pol"}) << what;
      // The next round makes "link.pol" again, and create_symlink throws if the name is taken.
      // Removing a link leaves its target alone.
      for (const std::string& n : Listing()) fs::remove(n);
    }
  }
}

// A file of the folder that is also a name of a file outside (a hard link) is not written
// through: creating it gives the folder's name a file of its own.
TEST_F(DosFsTest, CreateDoesNotWriteThroughASecondName) {
  Outside victim;
  victim.Write("victim");
  std::error_code ec;
  // Both names now share one file, so truncating it in place would empty the victim too. The error
  // code form lets the test skip where hard links are refused.
  fs::create_hard_link(victim.path(), "zaznam.dat", ec);
  if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
  dos::File f;
  ASSERT_EQ(f.Create("ZAZNAM.DAT", 1), 0);
  f.Write("new", 3);
  f.Close();
  EXPECT_EQ(victim.Text(), "victim");
  EXPECT_EQ(Entry("zaznam.dat"), "file new");
}

TEST_F(DosFsTest, CreateNewOnlyMakesANameThatIsNotThere) {
  WriteFile("Old.tmp", {'o'});
  fs::create_directory("dir.tmp");
  ASSERT_EQ(::mkfifo("pipe.tmp", 0644), 0);
  dos::File f;
  // Any kind of entry takes the name, in any case; a directory gives kFileExists here, where
  // Create gives kAccessDenied.
  for (const char* taken : {"OLD.TMP", "old.tmp", "DIR.TMP", "PIPE.TMP"}) {
    EXPECT_EQ(f.CreateNew(taken, 1), dos::kFileExists) << taken;
    EXPECT_FALSE(f.IsOpen()) << taken;
  }
  EXPECT_EQ(Entry("Old.tmp"), "file o");
  ASSERT_EQ(f.CreateNew("NEW.TMP", 1), 0);
  f.Write("n", 1);
  f.Close();
  EXPECT_EQ(Entry("NEW.TMP"), "file n");
  EXPECT_EQ(f.CreateNew("a*.tmp", 1), dos::kInvalidName);
}

// A rename is made durable by syncing the folder afterwards; a refused one syncs nothing.
TEST_F(DosFsTest, RenameSyncsTheFolder) {
  WriteFile("new.tmp", {1});
  fs::create_directory("dir.pol");
  // Only the difference counts, as earlier work may already have raised the counter.
  const int before = dos::testing::FolderSyncs();
  EXPECT_EQ(dos::Rename("NEW.TMP", "DIR.POL"), dos::kAccessDenied);
  EXPECT_EQ(dos::testing::FolderSyncs(), before);
  EXPECT_EQ(dos::Rename("NEW.TMP", "A.POL"), 0);
  EXPECT_EQ(dos::testing::FolderSyncs(), before + 1);
}

// The folder is the directory the machine started in, wherever the current directory goes.
TEST_F(DosFsTest, TheFolderIsWhereTheMachineStarted) {
  fs::create_directory("sub");
  // From here the test's own relative paths start in "sub", hence "../X.DAT" below, while the
  // layer stays with the folder it holds.
  fs::current_path("sub");
  dos::File f;
  ASSERT_EQ(f.Create("X.DAT", 1), 0);
  f.Close();
  EXPECT_TRUE(fs::exists("../X.DAT"));
  EXPECT_TRUE(fs::is_empty("."));
  // Without a path, OpenFolder takes the current directory, so "Y.DAT" lands in "sub".
  dos::OpenFolder();
  ASSERT_EQ(f.Create("Y.DAT", 1), 0);
  f.Close();
  EXPECT_TRUE(fs::exists("Y.DAT"));
}

// A folder opened by its path is held by its descriptor: renamed meanwhile, it still takes
// the files. A path that is no folder leaves the folder as it was.
TEST_F(DosFsTest, AFolderOpenedByPathIsHeldWhereverItGoes) {
  fs::create_directory("d");
  WriteFile("file", {1});
  ASSERT_EQ(dos::OpenFolder("d"), 0);
  fs::rename("d", "e");
  dos::File f;
  ASSERT_EQ(f.Create("X.DAT", 1), 0);
  f.Close();
  EXPECT_TRUE(fs::exists("e/X.DAT"));
  EXPECT_EQ(dos::OpenFolder("missing"), ENOENT);
  EXPECT_EQ(dos::OpenFolder("file"), ENOTDIR);
  // Found only if the two failed OpenFolder calls left the held folder in place.
  EXPECT_EQ(f.Open("x.dat", 1), 0);  // still in e
  f.Close();
  EXPECT_EQ(dos::CheckFolderWritable(), 0);
}

TEST_F(DosFsTest, SearchListsPlainShortFilesInCapitalsSorted) {
  for (const char* n : {"b.pol", "A.POL", "a.pol", "c.Pol", "d.hra", ".x.pol", "longname1.pol",
                        "noext", "two.dots.pol"})
    WriteFile(n, {0});
  // Left out of the results are this directory, the name with nothing before its dot, the one with
  // 9 characters there and the one with two dots. "A.POL" and "a.pol" come out as one entry.
  fs::create_directory("e.pol");
  auto all = [](const char* pattern) {
    std::vector<std::string> names;
    dos::SearchRec rec;
    for (int r = dos::FindFirst(pattern, dos::Archive, rec); r == 0; r = dos::FindNext(rec)) {
      names.push_back(rec.name);
      EXPECT_EQ(rec.size, 1);
    }
    // A finished search stays finished: asking once more gives 18 again.
    EXPECT_EQ(dos::FindNext(rec), 18);
    return names;
  };
  EXPECT_EQ(all("*.pol"), (std::vector<std::string>{"A.POL", "B.POL", "C.POL"}));
  EXPECT_EQ(all("*.HRA"), std::vector<std::string>{"D.HRA"});
  EXPECT_EQ(all("?.pol"), (std::vector<std::string>{"A.POL", "B.POL", "C.POL"}));
  // A pattern without a dot matches only names without an extension, whereas "*.*" below matches
  // those as well.
  EXPECT_EQ(all("*"), std::vector<std::string>{"NOEXT"});
  EXPECT_EQ(all("*.*"), (std::vector<std::string>{"A.POL", "B.POL", "C.POL", "D.HRA", "NOEXT"}));
  EXPECT_TRUE(all("*.dat").empty());
}

TEST_F(DosFsTest, InjectedWriteAndCloseFailures) {
  dos::File f;
  ASSERT_EQ(f.Create("x.dat", 1), 0);
  // One more write succeeds, then each fails until ClearFaults: "a" lands, "b" and "c" do not.
  dos::testing::FailWritesAfter(1);
  EXPECT_EQ(f.TryWrite("a", 1), 0);
  EXPECT_EQ(f.TryWrite("b", 1), 101);
  EXPECT_EQ(HaltCode([&] { f.Write("c", 1); }), 101);
  dos::testing::ClearFaults();
  f.Write("d", 1);
  // "d" follows "a" directly, so the failed writes did not move the position. The file is still
  // open, so the bytes must reach the disk without waiting for a close.
  EXPECT_EQ(ReadFile("x.dat"), (std::vector<unsigned char>{'a', 'd'}));

  dos::testing::FailCloses(true);
  EXPECT_NE(f.TryClose(), 0);
  // A failed close still gives up the file, which is why the same object can be opened again
  // below.
  EXPECT_FALSE(f.IsOpen());
  ASSERT_EQ(f.Open("x.dat", 1), 0);
  EXPECT_NE(HaltCode([&] { f.Close(); }), -1);
  dos::testing::ClearFaults();

  // Operations on a closed file are run-time errors.
  for (const auto& op :
       std::vector<std::function<void()>>{[&] { f.Seek(0); }, [&] { f.Pos(); }, [&] { f.Size(); },
                                          [&] { f.Truncate(); }, [&] { f.Write("x", 1); },
                                          [&] {
                                            char c;
                                            f.Read(&c, 1);
                                          },
                                          [&] { f.Close(); }})
    EXPECT_EQ(HaltCode(op), 103);
}

}  // namespace
