/*
 * Wraps one C stdio stream behind a UTF-16 name and reports failures in Windows error numbering.
 * Open accepts only the three binary modes, opens with close-on-exec, refuses directories, and
 * splits ENOENT into missing file or missing folder. Every other method first checks for an open
 * stream and sets 6 without one. Read and Write clear errno before the transfer so that a short
 * transfer without a system error can be told apart.
 */
#include "platform/text/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/text/LastError.h"
#include "platform/text/Utf.h"

namespace platform {
namespace {

// Windows tells a missing file from a missing folder; errno does not.
uint32_t MissingError(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // No slash means a name in the current folder, and a slash at 0 means a file in the root; both
  // folders exist, so the file is what is missing.
  if (slash == std::string::npos || slash == 0) return kErrorFileNotFound;
  struct stat st{};
  const std::string folder = path.substr(0, slash);
  // For "/a/b/c.txt" with /a/b absent, or /a/b a regular file, the result is 3.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrorPathNotFound;
  return kErrorFileNotFound;
}

}  // namespace

TextFile::~TextFile() {
  if (file_) std::fclose(file_);
}

bool TextFile::Open(std::u16string_view name, const char* mode) {
  // Any stream already open is closed first, and the result of that close is not checked.
  Close();
  const bool read = std::strcmp(mode, "rb") == 0;
  const bool write = std::strcmp(mode, "wb") == 0;
  const bool append = std::strcmp(mode, "ab") == 0;
  // Only these exact strings pass; "r" or "rb+" fails with 87.
  if (!read && !write && !append) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  const std::string path = Utf16ToUtf8(name);
  // An embedded NUL would cut the name short at c_str(), so it is refused with 123.
  if (path.empty() || path.find('\0') != std::string::npos) {
    SetLastError(path.empty() ? kErrorPathNotFound : kErrorInvalidName);
    return false;
  }
  const std::string fullMode = std::string(mode) + "e";  // close on exec
  std::FILE* file = std::fopen(path.c_str(), fullMode.c_str());
  if (!file) {
    const int err = errno;
    if (err == ENOENT) SetLastError(MissingError(path));
    else if (err == EISDIR) SetLastError(kErrorFileNotFound);
    else SetLastErrorFromErrno(err);
    return false;
  }
  struct stat st{};
  // fopen can open a directory for reading, so fstat catches that case and reports it as a missing
  // file.
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    SetLastError(kErrorFileNotFound);
    return false;
  }
  file_ = file;
  return true;
}

bool TextFile::Close() {
  if (!file_) return false;
  const int r = std::fclose(file_);
  // Cleared before checking the result, because the stream cannot be used after fclose whether or
  // not it succeeded.
  file_ = nullptr;
  if (r != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool TextFile::Seek(int64_t offset, Origin origin) {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  const int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

int64_t TextFile::Tell() {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return -1;
  }
  const off_t pos = ftello(file_);
  // ftello has already returned -1 here, and that value is passed through.
  if (pos < 0) SetLastErrorFromErrno(errno);
  return pos;
}

bool TextFile::Read(void* buffer, size_t size) {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  if (size == 0) return true;
  errno = 0;
  if (std::fread(buffer, size, 1, file_) == 1) return true;
  // A short read with no errno set means the file ended, which gives 38.
  if (std::ferror(file_) && errno != 0) SetLastErrorFromErrno(errno);
  else SetLastError(kErrorHandleEof);
  // Resets the end-of-file and error flags so they do not carry into the next call's ferror test.
  std::clearerr(file_);
  return false;
}

bool TextFile::Write(const void* buffer, size_t size) {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  if (size == 0) return true;
  errno = 0;
  if (std::fwrite(buffer, size, 1, file_) == 1) return true;
  // Falls back to EIO, which maps to 1117, when fwrite fails without setting errno.
  SetLastErrorFromErrno(errno != 0 ? errno : EIO);
  std::clearerr(file_);
  return false;
}

bool TextFile::Flush() {
  if (!file_) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  if (std::fflush(file_) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

}  // namespace platform
