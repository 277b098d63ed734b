// Replacing a small file so that a crash or power cut leaves either the old file or the new one,
// never a torn mix: the save file and the settings file are both written this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "persistence/result.h"

namespace persistence {

// Writes `bytes` to "<path>.tmp", flushes it to the device, moves the file at `path` to
// `previous` when that is not empty (replacing the one there) and renames the temporary file to
// `path`. On any failure the old file is left as it was, the temporary file is removed, and the
// error says why.
Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& previous = {});

// "<what> <path>: <the system's reason>", from errno.
std::string SystemError(const std::string& what, const std::filesystem::path& path);

}  // namespace persistence
