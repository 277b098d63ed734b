// Small files that must survive a crash or power cut: replaced whole, so that the device holds
// either the old file or the new one and never a torn mix, and damaged files kept aside rather
// than deleted. The save file, the settings and the services' files are all written this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct FileOptions {
  // "<path>.prev" or the like: when not empty, it receives the file each replacement takes the
  // place of.
  std::filesystem::path previous;
  // Readable and writable by its owner only (0600), from the moment the file is created: for
  // credentials. Otherwise the mode the process's umask leaves of 0666.
  bool ownerOnly = false;
};

// The bytes of a text, for writing it as a file.
inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Replaces the file at `path` again and again; the file names are worked out once, so a
// replacement allocates nothing.
class FileReplacer {
 public:
  explicit FileReplacer(std::filesystem::path path, FileOptions options = {});

  // Writes `bytes` to "<path>.tmp" (made from the previous copy's file when there is a file at
  // `path` to take its place), flushes it to the device, moves the file at `path` to the
  // previous copy and renames the temporary file to `path`, then flushes the folder. On any
  // failure the old file is left as it was and the temporary file is removed. Returns why it
  // failed; empty when it did not.
  [[nodiscard]] std::string Replace(std::span<const std::uint8_t> bytes) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  int OpenTemporary() const;

  std::filesystem::path path_;
  FileOptions options_;
  std::filesystem::path temporary_;
  std::filesystem::path folder_;
};

// One replacement (see FileReplacer::Replace).
[[nodiscard]] std::string ReplaceFile(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes,
                                      FileOptions options = {});

enum class Aside { Move, Copy };  // Copy: for a file still in use, which stays where it is

struct AsideResult {
  std::filesystem::path path;  // where the file went
  std::string error;           // why it could not go; empty when it went
  explicit operator bool() const { return error.empty(); }
};

// Puts a damaged file aside under the first free name of "<name>.damaged-<mark>",
// "<name>.damaged-<mark>-2", ... in the same folder (without a mark: "<name>.damaged-1",
// "-2", ...). Never replaces a file and never deletes one.
AsideResult SetAside(const std::filesystem::path& path, const std::string& mark,
                     Aside how = Aside::Move);

// "<what> <path>: <the system's reason>", from errno.
std::string SystemError(const std::string& what, const std::filesystem::path& path);

}  // namespace engine
