// Whole-file reads and writes of the fast-resume data, and its file name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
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
  std::string temp = path + ".XXXXXX";
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.get() < 0) return -1;
  ::fchmod(file.get(), 0644);
  const bool written = WriteAll(file.get(), bytes.data(), bytes.size()) && ::fsync(file.get()) == 0;
  if (!file.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return -3;
  }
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
