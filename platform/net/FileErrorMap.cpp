/*
 * Translates a POSIX errno value into the Windows system error number that stands for the same
 * failure, so callers can report file errors as Windows last-error codes.
 */
#include "platform/net/FileErrorMap.h"

#include <cerrno>

namespace platform::net_detail {

namespace {
// Windows system error codes used here.
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPathNotFound = 3;
constexpr std::uint32_t kTooManyOpenFiles = 4;
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kNotEnoughMemory = 8;
constexpr std::uint32_t kNotSameDevice = 17;
constexpr std::uint32_t kWriteProtect = 19;
constexpr std::uint32_t kGenFailure = 31;
constexpr std::uint32_t kSharingViolation = 32;
constexpr std::uint32_t kFileExists = 80;
constexpr std::uint32_t kInvalidParameter = 87;
constexpr std::uint32_t kDiskFull = 112;
constexpr std::uint32_t kFilenameTooLong = 206;
constexpr std::uint32_t kFileTooLarge = 223;
constexpr std::uint32_t kIoDevice = 1117;
constexpr std::uint32_t kCantResolveFilename = 1921;
}  // namespace

std::uint32_t LastErrorFromErrno(int errnoValue, bool creating) {
  switch (errnoValue) {
    // A missing entry while creating means a folder on the path is absent, so it is a path error;
    // when opening, the file itself is missing.
    case ENOENT: return creating ? kPathNotFound : kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    // Permission refusals and a folder found where a file was wanted all read as access denied.
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    case EROFS: return kWriteProtect;
    case ENOSPC:
    // An exhausted disk quota counts as a full disk.
    case EDQUOT: return kDiskFull;
    case ENAMETOOLONG: return kFilenameTooLong;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case EXDEV: return kNotSameDevice;
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case EEXIST: return kFileExists;
    case EINVAL: return kInvalidParameter;
    case EFBIG: return kFileTooLarge;
    case EIO: return kIoDevice;
    case ELOOP: return kCantResolveFilename;
    // Any other value, zero included, becomes the general failure code.
    default: return kGenFailure;
  }
}

}  // namespace platform::net_detail
