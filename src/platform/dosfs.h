// The game's folder (the current directory when the machine starts, or a folder opened by
// its path) seen as a period file system: case-insensitive 8.3 names, untyped files with a
// record size, and a directory search. The folder is the whole file system: names are looked
// up in it only, links are never followed (a link counts as a file that is not there), and
// only regular files are read, listed or written. Errors of operations whose result is not
// tested end the program with a run-time error (RunError): 100 a read that comes short, 101
// a write that cannot complete, the system's error number otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace dos {

// Error numbers reported by the tested opens and creates (DOS numbering).
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kFileExists = 80;
constexpr int kInvalidName = 123;

// Makes the current directory the game's folder; every name is looked up in it from now on.
// Starting the machine does this; without it the folder is the current directory at the
// first use.
void OpenFolder();
// Makes the directory at path the game's folder (the game's start, after the machine's):
// 0, or the system's error number (errno) with the folder left as it was.
int OpenFolder(const std::string& path);
// Whether files can be made in the folder: 0, or the system's error number (EACCES, EROFS).
// Nothing is written.
int CheckFolderWritable();
// Takes the exclusive lock on the folder: the file `name` in it (made when missing, never
// through a link) held with flock, which the system releases when the process ends however
// it ends. 0, EWOULDBLOCK when another process holds it, or the system's error number. The
// file itself stays: removing it could let two processes lock two different files.
int LockFolder(std::string_view name);
// Releases the lock of LockFolder, if held.
void UnlockFolder();

enum class Access { ReadWrite, ReadOnly };

// An untyped file of fixed-size records (1 or 2 bytes).
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file. Returns 0, or an error number (the file stays closed):
  // kFileNotFound also for a link, kAccessDenied for a directory, a FIFO or a device.
  int Open(std::string_view name, int recordSize, Access access = Access::ReadWrite);
  // Creates the file, or truncates an existing regular one, for reading and writing. A link
  // of that name is replaced by the new file; what it points to is not touched.
  int Create(std::string_view name, int recordSize);
  // Creates a file of a name that is not there in any case, not even as a link or a
  // directory: kFileExists when it is.
  int CreateNew(std::string_view name, int recordSize);

  // Reads count records; a read that comes short ends the program with run-time error 100.
  void Read(void* buffer, int count);
  // Reads count records; false when fewer were available (the position is then undefined).
  bool TryRead(void* buffer, int count);
  // Writes count records; a write that cannot complete ends the program (101).
  void Write(const void* buffer, int count);
  // Writes count records; returns 0 or the error number instead of ending the program.
  int TryWrite(const void* buffer, int count);
  // Moves to record number rec (from 0).
  void Seek(std::int32_t rec);
  // The current record number.
  std::int32_t Pos();
  // The size in whole records.
  std::int32_t Size();
  // Cuts the file at the current position.
  void Truncate();
  // Closes the file; a failure ends the program.
  void Close();
  // Closes the file, reporting the error number instead of ending the program.
  int TryClose();
  bool IsOpen() const { return fd_ >= 0; }
  // The name on disk (as found, in its own case).
  const std::string& DiskName() const { return diskName_; }

 private:
  int fd_ = -1;
  int recordSize_ = 1;
  bool written_ = false;  // flushed to disk by the close
  std::string diskName_;
};

// Deletes a regular file; returns 0 or the error number (kFileNotFound for a link, which
// stays, as does what it points to).
int Erase(std::string_view name);
// Renames a regular file over another in the folder, then syncs the folder so that the new
// name survives a power cut; returns 0 or the error number. A read-only file, a directory
// or anything else that is not a regular file is not replaced (kAccessDenied); a link is
// replaced itself, and what it pointed to is left as it is.
int Rename(std::string_view from, std::string_view to);
// The name as it stands on disk for a case-insensitive name: an existing entry whose name
// equals it ignoring case (the same one every time), else the name as given.
std::string ResolveName(std::string_view name);

// Directory search: plain regular files only (no directories, links or hidden dot-files), names
// in capitals, only names that fit 8.3, in a fixed (sorted) order.
constexpr Byte Archive = 0x20;
struct SearchRec {
  Byte attr = 0;
  std::int32_t size = 0;
  std::string name;  // at most 12 characters, capitals
  // internal: the matches as FindFirst found them, and the next one to return
  std::vector<std::pair<std::string, std::int32_t>> found;
  std::size_t next = 0;
};
// Returns 0 and the first match, or 18 (no more files).
int FindFirst(std::string_view pattern, Byte attr, SearchRec& rec);
// Returns 0 and the next match, or 18.
int FindNext(SearchRec& rec);

// Fault injection for tests of failed saves; the program never calls these.
namespace testing {
// After n more writes succeed, every write fails as with a full disk (n = 0: the next one).
void FailWritesAfter(int n);
// Every close fails (the file is released all the same) while on.
void FailCloses(bool on);
// Back to writes and closes that fail only when the system says so.
void ClearFaults();
// How many times a rename has synced the folder so far.
int FolderSyncs();
}  // namespace testing

}  // namespace dos
