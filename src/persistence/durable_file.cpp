#include "persistence/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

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
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

FileReplacer::FileReplacer(std::filesystem::path path, std::filesystem::path previous)
    : path_(std::move(path)), previous_(std::move(previous)), folder_(path_.parent_path()) {
  temporary_ = path_;
  temporary_ += ".tmp";
  if (folder_.empty()) folder_ = ".";
}

// The previous copy's file, written over, when the file at the path is there to take its place:
// the replacement drops that copy anyway, and reusing its file spares the device a new file's
// allocation and the old one's discard (most of a save's processor time). A fresh file otherwise.
int FileReplacer::OpenTemporary() const {
  if (!previous_.empty() && ::access(path_.c_str(), F_OK) == 0 &&
      ::rename(previous_.c_str(), temporary_.c_str()) == 0) {
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

Status FileReplacer::Replace(std::span<const std::uint8_t> bytes) const {
  const int fd = OpenTemporary();
  if (fd < 0) return Error{SystemError("cannot create", temporary_)};
  Status status = WriteAll(fd, bytes, temporary_);
  if (status && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    status = Error{SystemError("cannot cut", temporary_)};
  }
  // The data and its length reach the device; times the file carries need not.
  if (status && ::fdatasync(fd) != 0) status = Error{SystemError("cannot flush", temporary_)};
  if (::close(fd) != 0 && status) status = Error{SystemError("cannot close", temporary_)};
  // Without a file to keep (or when it cannot be moved) an older previous copy stays behind, and
  // the write goes ahead.
  const bool kept = status && !previous_.empty() && ::rename(path_.c_str(), previous_.c_str()) == 0;
  if (status && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    status = Error{SystemError("cannot rename " + temporary_.string() + " to", path_)};
    if (kept) ::rename(previous_.c_str(), path_.c_str());  // the old file back in place
  }
  if (!status) {
    ::unlink(temporary_.c_str());
    return status;
  }
  SyncFolder(folder_);
  return {};
}

Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   const std::filesystem::path& previous) {
  return FileReplacer(path, previous).Replace(bytes);
}

}  // namespace persistence
