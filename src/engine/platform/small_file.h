// Whole small files read at start-up (the save, the settings, the services' files), never beyond
// the caller's limit: a file grown huge by damage or by hand costs a refusal and a log line, not
// the memory and the seconds of reading it, nor a huge copy written back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct SmallFile {
  enum class Status { Missing, Read, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string bytes;  // Read: the whole file
  std::string error;  // TooLarge, Unreadable: why, naming the file
};

// Reads at most `maxBytes` + 1 bytes: one beyond the limit tells a file that is too large from
// one that is just large enough.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
