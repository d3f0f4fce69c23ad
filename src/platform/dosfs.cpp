#include "platform/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/halt.h"

namespace dos {
namespace {

constexpr int kNoMoreFiles = 18;
constexpr int kDiskWrite = 101;
constexpr int kFileNotOpen = 103;
constexpr int kReadPastEnd = 100;

int g_writesLeft = -1;  // writes that may still succeed; -1 no limit
bool g_failCloses = false;
int g_folderSyncs = 0;

// The game's folder, held open as a directory: every name is looked up in it and in nothing
// else, so a link can never lead a name out of it. O_PATH needs no permission on the folder
// itself; listing and syncing open it again for reading.
int g_folder = -1;
// The lock file of LockFolder, held open while the lock is held.
int g_lock = -1;

int OpenDirectory(const char* path) {
  return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int OpenCurrentDirectory() {
  return OpenDirectory(".");
}

// The folder, opened at the first use when no machine has been started.
int Folder() {
  if (g_folder < 0) g_folder = OpenCurrentDirectory();
  return g_folder;
}

// A name that is not a regular file: a directory, a FIFO, a device.
constexpr int kNotAFile = -1;

// The system's error number as the period file system numbers it, where it has one.
int ErrorNumber(int err) {
  switch (err) {
    case 0:
      return 0;
    case kNotAFile:
      return kAccessDenied;
    case EEXIST:
      return kFileExists;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return 6;
    case ENAMETOOLONG:
      return kInvalidName;
    case ENOSPC:
      return kDiskWrite;
    default:
      return err > 0 && err < 256 ? err : 255;
  }
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// Characters a short name may hold besides letters and digits.
bool NameChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A name of 1 to 8 characters, optionally a dot and up to 3 more: nothing that could name a
// path, a device, a wildcard or a file the period system could not hold.
bool Fits83(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  return std::all_of(base.begin(), base.end(), NameChar) &&
         std::all_of(ext.begin(), ext.end(), NameChar);
}

// The entry itself, never what a link points to: false when there is none.
bool StatEntry(const std::string& name, struct stat& st) {
  return ::fstatat(Folder(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsRegular(const std::string& name) {
  struct stat st;
  return StatEntry(name, st) && S_ISREG(st.st_mode);
}

bool IsLink(const std::string& name) {
  struct stat st;
  return StatEntry(name, st) && S_ISLNK(st.st_mode);
}

// Every entry of the folder except "." and "..".
std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  const int fd = ::openat(Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(dir);
  return names;
}

// One part of a short name against one part of a pattern, as the period search compares
// them: '?' takes any character (or none at the end), '*' the rest of the part.
bool MatchPart(std::string_view pattern, std::string_view part, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char p = i < pattern.size() ? pattern[i] : ' ';
    if (p == '*') return true;
    const char c = i < part.size() ? part[i] : ' ';
    if (p != '?' && Upper(p) != Upper(c)) return false;
  }
  return true;
}

bool Matches(std::string_view pattern, std::string_view name) {
  const std::size_t pd = pattern.rfind('.'), nd = name.find('.');
  const std::string_view pb = pattern.substr(0, pd);
  const std::string_view pe = pd == std::string_view::npos ? "" : pattern.substr(pd + 1);
  const std::string_view nb = name.substr(0, nd);
  const std::string_view ne = nd == std::string_view::npos ? "" : name.substr(nd + 1);
  return MatchPart(pb, nb, 8) && MatchPart(pe, ne, 3);
}

struct Found {
  std::string name;  // in capitals
  std::int32_t size;
};

// The plain files that fit 8.3 and match the pattern, one entry per name whatever its case
// on disk, sorted.
std::vector<Found> Search(std::string_view pattern) {
  std::vector<std::string> names = DirectoryNames();
  std::sort(names.begin(), names.end());
  std::vector<Found> found;
  for (const std::string& n : names) {
    if (n[0] == '.' || !Fits83(n) || !Matches(pattern, n)) continue;
    struct stat st;
    if (!StatEntry(n, st) || !S_ISREG(st.st_mode)) continue;
    const std::string upper = UpperCase(n);
    if (std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.name == upper; }))
      continue;
    found.push_back({upper, static_cast<std::int32_t>(std::min<off_t>(st.st_size, INT32_MAX))});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.name < b.name; });
  return found;
}

// Opens a name of the folder without following a link (ELOOP when the name is one), with
// O_NONBLOCK so that a FIFO of that name cannot hang the program, and keeps only regular
// files (kNotAFile). Returns 0 or the system's error.
int OpenRegular(const std::string& disk, int flags, int& fd) {
  fd = ::openat(Folder(), disk.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return kNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// Makes the folder's new names durable: a rename is only certain to survive a power cut
// once the folder itself is on disk. A folder that cannot be synced is left as it is.
void SyncFolder() {
  const int fd = ::openat(Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) ++g_folderSyncs;
  ::close(fd);
}

}  // namespace

std::string ResolveName(std::string_view name) {
  if (!Fits83(name)) return std::string(name);
  std::vector<std::string> names = DirectoryNames();
  std::sort(names.begin(), names.end());
  const std::string upper = UpperCase(name);
  std::string first;
  for (const std::string& n : names) {
    if (UpperCase(n) != upper) continue;
    if (IsRegular(n)) return n;  // a plain file wins over a directory of the same name
    if (first.empty()) first = n;
  }
  return first.empty() ? std::string(name) : first;
}

void OpenFolder() {
  const int fd = OpenCurrentDirectory();
  if (g_folder >= 0) ::close(g_folder);
  g_folder = fd;
}

int OpenFolder(const std::string& path) {
  const int fd = OpenDirectory(path.c_str());
  if (fd < 0) return errno;
  if (g_folder >= 0) ::close(g_folder);
  g_folder = fd;
  return 0;
}

int CheckFolderWritable() {
  // Making a file needs write and search permission on the folder, on a file system that is
  // not read-only; the effective ids count, as they do for a create.
  return ::faccessat(Folder(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int LockFolder(std::string_view name) {
  UnlockFolder();
  const std::string file(name);
  const int fd = ::openat(Folder(), file.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return errno;
  // Something else of that name (a FIFO, a device) is not opened as a lock: "File exists".
  // A directory of that name has failed the open already (EISDIR), a link too (ELOOP).
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EEXIST;
  }
  int err = 0;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    err = errno;
    break;
  }
  if (err != 0) {
    ::close(fd);
    return err;
  }
  g_lock = fd;
  return 0;
}

void UnlockFolder() {
  if (g_lock < 0) return;
  ::close(g_lock);
  g_lock = -1;
}

namespace {

// Opens an existing short name of the folder: fd and the name as it stands on disk, or -1
// and the error number. A link is a file that is not there.
int OpenShort(std::string_view name, int flags, int& fd, std::string& disk) {
  fd = -1;
  if (!Fits83(name)) return kInvalidName;
  disk = ResolveName(name);
  const int err = OpenRegular(disk, flags, fd);
  return err == ELOOP ? kFileNotFound : ErrorNumber(err);
}

// Creates a short name of the folder, or truncates the regular file of that name. A link of
// that name is not followed: it is replaced by the new file, and what it points to is left
// as it is. Exclusive: only a name that is not there at all is created.
int CreateShort(std::string_view name, bool exclusive, int& fd, std::string& disk) {
  fd = -1;
  if (!Fits83(name)) return kInvalidName;
  disk = ResolveName(name);
  if (exclusive) return ErrorNumber(OpenRegular(disk, O_RDWR | O_CREAT | O_EXCL, fd));
  // A file with a second name (a hard link), perhaps outside the folder, is not cut short:
  // this name gets a file of its own, and the other name keeps what it holds.
  struct stat st {};
  if (::fstatat(Folder(), disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      st.st_nlink > 1) {
    if (::unlinkat(Folder(), disk.c_str(), 0) != 0) return ErrorNumber(errno);
    return ErrorNumber(OpenRegular(disk, O_RDWR | O_CREAT | O_EXCL, fd));
  }
  int err = OpenRegular(disk, O_RDWR | O_CREAT | O_TRUNC, fd);
  if (err == ELOOP && IsLink(disk)) {
    if (::unlinkat(Folder(), disk.c_str(), 0) != 0) return ErrorNumber(errno);
    err = OpenRegular(disk, O_RDWR | O_CREAT | O_EXCL, fd);
  }
  return ErrorNumber(err);
}

// Reads exactly `bytes` bytes: 0, 100 for a read that comes short, or the system's number.
int ReadAll(int fd, void* buffer, std::size_t bytes) {
  auto* p = static_cast<unsigned char*>(buffer);
  while (bytes > 0) {
    const ssize_t r = ::read(fd, p, bytes);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return ErrorNumber(errno);
    if (r == 0) return kReadPastEnd;
    p += r;
    bytes -= static_cast<std::size_t>(r);
  }
  return 0;
}

}  // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

int File::Open(std::string_view name, int recordSize, Access access) {
  if (fd_ >= 0) TryClose();
  const int err = OpenShort(name, access == Access::ReadOnly ? O_RDONLY : O_RDWR, fd_, diskName_);
  recordSize_ = recordSize;
  written_ = false;
  return err;
}

int File::Create(std::string_view name, int recordSize) {
  if (fd_ >= 0) TryClose();
  const int err = CreateShort(name, false, fd_, diskName_);
  recordSize_ = recordSize;
  written_ = false;
  return err;
}

int File::CreateNew(std::string_view name, int recordSize) {
  if (fd_ >= 0) TryClose();
  const int err = CreateShort(name, true, fd_, diskName_);
  recordSize_ = recordSize;
  written_ = false;
  return err;
}

void File::Read(void* buffer, int count) {
  if (fd_ < 0) RunError(kFileNotOpen);
  const std::size_t bytes = static_cast<std::size_t>(count) * recordSize_;
  if (const int err = ReadAll(fd_, buffer, bytes); err != 0) RunError(err);
}

bool File::TryRead(void* buffer, int count) {
  const std::size_t bytes = static_cast<std::size_t>(count) * recordSize_;
  return fd_ >= 0 && ReadAll(fd_, buffer, bytes) == 0;
}

void File::Write(const void* buffer, int count) {
  const int err = TryWrite(buffer, count);
  if (err != 0) RunError(err);
}

int File::TryWrite(const void* buffer, int count) {
  if (fd_ < 0) return kFileNotOpen;
  if (g_writesLeft == 0) return kDiskWrite;
  if (g_writesLeft > 0) --g_writesLeft;
  written_ = true;
  const auto* p = static_cast<const unsigned char*>(buffer);
  std::size_t left = static_cast<std::size_t>(count) * recordSize_;
  while (left > 0) {
    const ssize_t r = ::write(fd_, p, left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return kDiskWrite;
    p += r;
    left -= static_cast<std::size_t>(r);
  }
  return 0;
}

void File::Seek(std::int32_t rec) {
  if (fd_ < 0) RunError(kFileNotOpen);
  if (::lseek(fd_, static_cast<off_t>(rec) * recordSize_, SEEK_SET) < 0)
    RunError(ErrorNumber(errno));
}

std::int32_t File::Pos() {
  if (fd_ < 0) RunError(kFileNotOpen);
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) RunError(ErrorNumber(errno));
  return static_cast<std::int32_t>(at / recordSize_);
}

std::int32_t File::Size() {
  if (fd_ < 0) RunError(kFileNotOpen);
  struct stat st;
  if (::fstat(fd_, &st) != 0) RunError(ErrorNumber(errno));
  return static_cast<std::int32_t>(std::min<off_t>(st.st_size / recordSize_, INT32_MAX));
}

void File::Truncate() {
  if (fd_ < 0) RunError(kFileNotOpen);
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(fd_, at) != 0) RunError(ErrorNumber(errno));
  written_ = true;
}

void File::Close() {
  const int err = TryClose();
  if (err != 0) RunError(err);
}

int File::TryClose() {
  if (fd_ < 0) return kFileNotOpen;
  int err = 0;
  // A write the system accepted but could not store shows up here, before the file is
  // counted as complete (a save renames it over the old file only then).
  if (written_ && ::fsync(fd_) != 0 && errno != EINVAL) err = ErrorNumber(errno);
  if (::close(fd_) != 0 && err == 0) err = ErrorNumber(errno);
  if (g_failCloses && err == 0) err = kAccessDenied;
  fd_ = -1;
  written_ = false;
  return err;
}

int Erase(std::string_view name) {
  if (!Fits83(name)) return kInvalidName;
  const std::string disk = ResolveName(name);
  struct stat st;
  if (!StatEntry(disk, st)) return ErrorNumber(errno);
  if (S_ISLNK(st.st_mode)) return kFileNotFound;
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  // Should the entry have become a link meanwhile, unlinkat removes the link itself.
  return ::unlinkat(Folder(), disk.c_str(), 0) == 0 ? 0 : ErrorNumber(errno);
}

int Rename(std::string_view from, std::string_view to) {
  if (!Fits83(from) || !Fits83(to)) return kInvalidName;
  const std::string src = ResolveName(from), dst = ResolveName(to);
  if (!IsRegular(src)) return kFileNotFound;
  struct stat st;
  if (src != dst && StatEntry(dst, st) && !S_ISLNK(st.st_mode)) {
    // The replaced file must be one that could have been written: renaming over a
    // read-only file would bypass its protection. A link is replaced itself, never
    // followed.
    if (!S_ISREG(st.st_mode) || ::faccessat(Folder(), dst.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0)
      return kAccessDenied;
  }
  if (::renameat(Folder(), src.c_str(), Folder(), dst.c_str()) != 0) return ErrorNumber(errno);
  SyncFolder();
  return 0;
}

int FindFirst(std::string_view pattern, Byte attr, SearchRec& rec) {
  // The directory is read once, as it stands now; sorted, the order is fixed.
  rec.found.clear();
  for (Found& f : Search(pattern)) rec.found.emplace_back(std::move(f.name), f.size);
  rec.attr = attr;
  rec.next = 0;
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  if (rec.next >= rec.found.size()) return kNoMoreFiles;
  rec.name = rec.found[rec.next].first;
  rec.size = rec.found[rec.next].second;
  rec.attr = Archive;
  ++rec.next;
  return 0;
}

namespace testing {
void FailWritesAfter(int n) {
  g_writesLeft = n;
}
void FailCloses(bool on) {
  g_failCloses = on;
}
void ClearFaults() {
  g_writesLeft = -1;
  g_failCloses = false;
}
int FolderSyncs() {
  return g_folderSyncs;
}
}  // namespace testing

}  // namespace dos
