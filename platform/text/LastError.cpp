/*
 * Keeps a per-thread error code in Windows numbering and turns errno values and codes into that
 * numbering and message text. ErrorFromErrno scans a fixed errno table, and SystemMessage scans a
 * fixed message table. An errno value with no row keeps its own number tagged with
 * kErrorFromErrnoBit, and only such tagged codes fall back to strerror_r for their text.
 */
#include "platform/text/LastError.h"

#include <cerrno>
#include <cstring>

#include "platform/text/Utf.h"

namespace platform {
namespace {

// thread_local, so each thread reads back only its own failures; a thread that never failed sees
// 0.
thread_local uint32_t tLastError = 0;

struct ErrnoRow {
  int err;
  uint32_t code;
};

// The scan takes the first matching row, and several errno values share one code (EACCES, EPERM
// and EISDIR all give 5), so the mapping cannot be reversed.
constexpr ErrnoRow kErrnoTable[] = {
    {0, kErrorSuccess},
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EROFS, kErrorWriteProtect},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {ETXTBSY, kErrorSharingViolation},
    {EBUSY, kErrorBusy},
    {EEXIST, kErrorFileExists},
    {EINVAL, kErrorInvalidParameter},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {ENAMETOOLONG, kErrorFilenameTooLong},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EFBIG, kErrorFileTooLarge},
    {EOVERFLOW, kErrorFileTooLarge},
    {EILSEQ, kErrorNoUnicodeTranslation},
    {EIO, kErrorIoDevice},
    {ENODEV, kErrorPathNotFound},
    {ENXIO, kErrorFileNotFound},
};

struct MessageRow {
  uint32_t code;
  const char16_t* text;
};

// Codes without a named constant appear as bare numbers; a code missing here yields text only if
// it carries the errno bit.
constexpr MessageRow kMessages[] = {
    {kErrorSuccess, u"操作成功完成。"},
    {1, u"函数不正确。"},
    {kErrorFileNotFound, u"系统找不到指定的文件。"},
    {kErrorPathNotFound, u"系统找不到指定的路径。"},
    {kErrorTooManyOpenFiles, u"系统无法打开文件。"},
    {kErrorAccessDenied, u"拒绝访问。"},
    {kErrorInvalidHandle, u"句柄无效。"},
    {kErrorNotEnoughMemory, u"存储空间不足，无法处理此命令。"},
    {14, u"存储空间不足，无法完成此操作。"},
    {kErrorWriteProtect, u"介质受写入保护。"},
    {21, u"设备未就绪。"},
    {29, u"系统无法写入指定的设备。"},
    {30, u"系统无法从指定的设备上读取。"},
    {kErrorSharingViolation, u"另一个程序正在使用此文件，进程无法访问。"},
    {kErrorHandleEof, u"已到文件结尾。"},
    {39, u"磁盘已满。"},
    {50, u"不支持该请求。"},
    {kErrorFileExists, u"文件存在。"},
    {kErrorInvalidParameter, u"参数错误。"},
    {kErrorDiskFull, u"磁盘空间不足。"},
    {kErrorInsufficientBuffer, u"传递给系统调用的数据区域太小。"},
    {kErrorInvalidName, u"文件名、目录名或卷标语法不正确。"},
    {kErrorDirNotEmpty, u"目录不是空的。"},
    {kErrorBusy, u"所要求的资源在使用中。"},
    {kErrorAlreadyExists, u"当文件已存在时，无法创建该文件。"},
    {kErrorFilenameTooLong, u"文件名或扩展名太长。"},
    {kErrorFileTooLarge, u"文件大小超出所允许的限制，无法保存。"},
    {267, u"目录名称无效。"},
    {kErrorNoUnicodeTranslation, u"在多字节的目标代码页中，没有此 Unicode 字符可以映射到的字符。"},
    {kErrorIoDevice, u"由于 I/O 设备错误，无法运行此项请求。"},
};

}  // namespace

uint32_t LastError() { return tLastError; }

void SetLastError(uint32_t code) { tLastError = code; }

uint32_t ErrorFromErrno(int err) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.err == err) return row.code;
  }
  // For example, an errno of 11 with no row becomes 0x2000000B.
  return kErrorFromErrnoBit | static_cast<uint32_t>(err);
}

void SetLastErrorFromErrno(int err) { tLastError = ErrorFromErrno(err); }

std::u16string SystemMessage(uint32_t code) {
  for (const MessageRow& row : kMessages) {
    if (row.code == code) return row.text;
  }
  if (code & kErrorFromErrnoBit) {
    char buffer[256];
    // The GNU strerror_r returns its text, not always in buffer.
    const char* text = strerror_r(static_cast<int>(code & ~kErrorFromErrnoBit), buffer, sizeof buffer);
    // The text is decoded as UTF-8, with any invalid byte becoming U+FFFD.
    return Utf8ToUtf16(text);
  }
  // A plain Windows-numbered code that has no row ends here.
  return {};
}

}  // namespace platform
