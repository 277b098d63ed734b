// A fresh folder of a test's own under the system's temporary folder, removed with it, and the
// bytes of the files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

using Bytes = std::vector<std::uint8_t>;

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> Names() const;  // sorted

 private:
  std::filesystem::path path_;
};

Bytes Contents(const std::filesystem::path& path);  // empty when the file cannot be read
void Put(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace support
