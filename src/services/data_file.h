// The services' small files in the data folder (credentials, cached tuning, the event queue):
// replaced durably (see engine::FileReplacer), so a crash leaves the old file or the new one.
#pragma once

#include <optional>
#include <string>

namespace services_file {

// Empty when the file does not exist or cannot be read. A file larger than any of ours
// (engine::kMaxSideFileBytes) is not read: it is set aside (see SetAside) and counts as missing.
std::optional<std::string> Read(const std::string& path, const char* tag);

// `ownerOnly` creates it readable and writable by its owner only (0600). False on failure, with a
// log line under `tag`.
bool Write(const std::string& path, const std::string& text, bool ownerOnly, const char* tag);

// Moves a file that cannot be used to the first free "<path>.damaged-N", with a log line saying
// why, so that nothing in it is lost and the game goes on without it.
void SetAside(const std::string& path, const std::string& why, const char* tag);

}  // namespace services_file
