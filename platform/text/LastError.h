#pragma once
// The calling thread's last error code, numbered as on Windows (2 file not
// found, 3 path not found, 5 access denied, 112 disk full, ...), and the
// system's text for a code. Platform services set it when they fail.
#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t kErrorSuccess = 0;
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorTooManyOpenFiles = 4;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorWriteProtect = 19;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorHandleEof = 38;
constexpr uint32_t kErrorFileExists = 80;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorInsufficientBuffer = 122;
constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorDirNotEmpty = 145;
constexpr uint32_t kErrorBusy = 170;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorFilenameTooLong = 206;
constexpr uint32_t kErrorFileTooLarge = 223;
constexpr uint32_t kErrorNoUnicodeTranslation = 1113;
constexpr uint32_t kErrorIoDevice = 1117;
// An errno value without a Windows counterpart is kept as this bit | errno.
constexpr uint32_t kErrorFromErrnoBit = 0x20000000;

// The calling thread's last error code (0 when nothing failed yet).
uint32_t LastError();
void SetLastError(uint32_t code);

// Maps an errno value to the Windows numbering.
uint32_t ErrorFromErrno(int err);
// SetLastError(ErrorFromErrno(err)).
void SetLastErrorFromErrno(int err);

// The system's text for a code, as a Simplified Chinese system words it,
// without a line break at its end; empty for a code the system has no text
// for.
std::u16string SystemMessage(uint32_t code);

}  // namespace platform
