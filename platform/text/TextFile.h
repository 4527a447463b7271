#pragma once
// A file opened by its UTF-16 name, in the C run-time's modes "rb", "wb" and
// "ab". Every failing operation sets the thread's last error (LastError.h).
// Owns its stream: the destructor closes it. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

class TextFile {
 public:
  enum class Origin { Begin, Current, End };

  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens name (converted to UTF-8) in mode "rb", "wb" or "ab". A directory
  // is refused like a missing file (2); a missing folder on the way gives 3.
  bool Open(std::u16string_view name, const char* mode);
  bool IsOpen() const { return file_ != nullptr; }

  // Closes the stream; false when none was open or when closing failed (the
  // stream is gone either way).
  bool Close();

  bool Seek(int64_t offset, Origin origin);
  // The current offset, or -1.
  int64_t Tell();
  // Reads exactly size bytes; a short read fails (38 at the end of the file).
  bool Read(void* buffer, size_t size);
  // Writes exactly size bytes; a short write fails.
  bool Write(const void* buffer, size_t size);
  bool Flush();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace platform
