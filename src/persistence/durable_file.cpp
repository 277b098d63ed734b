#include "persistence/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace persistence {
namespace {

Status WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Error{SystemError("cannot write", path)};
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

// The rename is durable only once the folder itself reaches the device; a folder that cannot be
// synced still holds the new file, so this is not a failure of the write.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// False when there was no file to keep or it could not be moved; that leaves an older copy
// behind, and the write itself goes ahead.
bool Keep(const std::filesystem::path& path, const std::filesystem::path& previous) {
  return !previous.empty() && ::rename(path.c_str(), previous.c_str()) == 0;
}

}  // namespace

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& previous) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Error{SystemError("cannot create", temporary)};
  Status status = WriteAll(fd, bytes, temporary);
  if (status && ::fsync(fd) != 0) status = Error{SystemError("cannot flush", temporary)};
  if (::close(fd) != 0 && status) status = Error{SystemError("cannot close", temporary)};
  const bool kept = status && Keep(path, previous);
  if (status && ::rename(temporary.c_str(), path.c_str()) != 0) {
    status = Error{SystemError("cannot rename " + temporary.string() + " to", path)};
    if (kept) ::rename(previous.c_str(), path.c_str());  // the old file back in place
  }
  if (!status) {
    ::unlink(temporary.c_str());
    return status;
  }
  SyncFolder(path.parent_path());
  return {};
}

}  // namespace persistence
