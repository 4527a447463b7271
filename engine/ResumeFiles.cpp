// Whole-file reads and writes of the fast-resume data, and its file name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DownloadEngine.h"
#include "engine/EngineSettings.h"
#include "engine/TorrentTasks.h"

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a late write error
  // can surface here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr size_t kTempSuffixLength = 6;

bool IsTempSuffix(std::string_view suffix) {
  if (suffix.size() != kTempSuffixLength) return false;
  for (char c : suffix)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes the temporaries of this target that an earlier write left when
// the program died between creating and renaming one. Only regular files
// with this target's own prefix go: nothing else in the user's folder.
void RemoveLeftoverTemporaries(const std::string& folder, std::string_view prefix) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix) && IsTempSuffix(name.substr(prefix.size()))) leftovers.emplace_back(name);
  }
  for (const std::string& name : leftovers) {
    struct stat info {};
    if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(::dirfd(dir.get()), name.c_str(), 0);
  }
}

// Makes a rename in the folder durable: without it a crash soon after can
// bring back the old name's content or none at all on some file systems.
void SyncFolder(const std::string& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Not every file system can sync a folder; the file itself is synced.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

int ReadBytesFromFile(const std::string& path, std::vector<char>& bytes) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return -1;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  if (info.st_size > kMaxResumeFileBytes) return -2;
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -3;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int WriteBytesToFile(const std::string& path, const std::vector<char>& bytes) {
  // Written beside the target and renamed over it: a reader sees the old or
  // the new file whole, and a crash mid-write leaves the old file intact.
  const std::string folder = FolderOf(path);
  const std::string prefix = ResumeTemporaryPrefix(FileNameOf(path));
  RemoveLeftoverTemporaries(folder, prefix);
  std::string temp = folder + "/" + prefix + std::string(kTempSuffixLength, 'X');
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) return -1;
  ::fchmod(file.get(), 0644);
  const bool written = WriteAll(file.get(), bytes.data(), bytes.size()) && ::fsync(file.get()) == 0;
  if (!file.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return -3;
  }
  SyncFolder(folder);
  return 0;
}

std::string ResumeFilePath(const std::string& saveFolder, const std::string& torrentName) {
  std::string path = saveFolder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\' && path.back() != ':') path += '/';
  path += torrentName;
  path += ".resume";
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string ResumeTemporaryPrefix(const std::string& targetName) {
  // FNV-1a of the target's name: short whatever the name's length, and
  // another target's temporaries never match.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : targetName) hash = (hash ^ c) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return ".resume-" + std::string(hex) + "-";
}
