// Replacing a small file so that a crash or power cut leaves either the old file or the new one,
// never a torn mix: the save file and the settings file are both written this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "persistence/result.h"

namespace persistence {

// Replaces the file at `path` again and again; the file names are worked out once, so a
// replacement allocates nothing.
class FileReplacer {
 public:
  // `previous`, when not empty, receives the file each replacement takes the place of.
  explicit FileReplacer(std::filesystem::path path, std::filesystem::path previous = {});

  // Writes `bytes` to "<path>.tmp" (made from the previous copy's file when there is a file at
  // `path` to take its place), flushes it to the device, moves the file at `path` to `previous`
  // and renames the temporary file to `path`. On any failure the old file is left as it was, the
  // temporary file is removed, and the error says why.
  Status Replace(std::span<const std::uint8_t> bytes) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  int OpenTemporary() const;

  std::filesystem::path path_;
  std::filesystem::path previous_;
  std::filesystem::path temporary_;
  std::filesystem::path folder_;
};

// One replacement (see FileReplacer::Replace).
Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& previous = {});

// "<what> <path>: <the system's reason>", from errno.
std::string SystemError(const std::string& what, const std::filesystem::path& path);

}  // namespace persistence
