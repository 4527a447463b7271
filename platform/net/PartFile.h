#pragma once
// A new file beside a target path that receives a download and takes the
// target's place only when it is complete.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net_detail {

class PartFile {
 public:
  // Creates an empty temporary file in the folder of `target` (UTF-8 path).
  // On failure Error() holds the last-error code and nothing was created.
  explicit PartFile(std::string target);
  // Removes the temporary file unless Commit() put it in place.
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // 0, or the last-error code of the first failure.
  std::uint32_t Error() const { return error_; }
  // Appends bytes; false (with Error() set) when the write fails.
  bool Write(const char* data, std::size_t size);
  // Flushes the file to disk and renames it over the target. Returns Error().
  std::uint32_t Commit();

 private:
  void Fail(int errnoValue, bool creating);

  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
  std::uint32_t error_ = 0;
};

}  // namespace platform::net_detail
