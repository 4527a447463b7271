#include "platform/net/PartFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/text/LastError.h"

namespace platform::net_detail {

namespace {

std::atomic<unsigned> g_partCounter{0};

// "<folder>/.<name>.<pid>-<n>.part": hidden, unique among concurrent
// downloads, and short enough even for a target name near the length limit.
std::string PartPathFor(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  constexpr std::size_t kMaxNameKept = 200;
  if (name.size() > kMaxNameKept) name.resize(kMaxNameKept);
  return folder + "." + name + "." + std::to_string(::getpid()) + "-" +
         std::to_string(g_partCounter.fetch_add(1)) + ".part";
}

}  // namespace

PartFile::PartFile(std::string target) : target_(std::move(target)) {
  if (target_.empty() || target_.back() == '/') {
    Fail(ENOENT, true);
    return;
  }
  // A leftover of a crashed run may hold a name: try a few others.
  for (int attempt = 0; attempt < 8; ++attempt) {
    path_ = PartPathFor(target_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno, true);
    return;
  }
  created_ = true;
}

PartFile::~PartFile() {
  if (fd_ >= 0) ::close(fd_);
  if (created_ && !committed_) ::unlink(path_.c_str());
}

bool PartFile::Write(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno != EINTR) Fail(errno, false);
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return error_ == 0;
}

std::uint32_t PartFile::Commit() {
  if (error_ != 0) return error_;
  if (::fsync(fd_) != 0) {
    Fail(errno, false);
    return error_;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(errno, false);
    return error_;
  }
  if (std::rename(path_.c_str(), target_.c_str()) != 0) {
    Fail(errno, true);
    return error_;
  }
  committed_ = true;
  return 0;
}

void PartFile::Fail(int errnoValue, bool creating) {
  if (error_ != 0) return;
  // Creating a file, a missing name can only be a missing folder.
  error_ = creating && errnoValue == ENOENT ? kErrorPathNotFound : ErrorFromErrno(errnoValue);
}

}  // namespace platform::net_detail
