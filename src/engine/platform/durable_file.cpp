#include "engine/platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kAnyone = kOwnerOnly | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

std::string WriteAll(int fd, std::span<const std::uint8_t> bytes,
                     const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return SystemError("cannot write", path);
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

bool Taken(const std::filesystem::path& target) {
  std::error_code ec;
  return std::filesystem::symlink_status(target, ec).type() !=
         std::filesystem::file_type::not_found;
}

// Sets errno on failure, as rename does.
bool CopyTo(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  const bool copied = std::filesystem::copy_file(from, to, ec);
  if (ec) errno = ec.value();
  return copied;
}

}  // namespace

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

FileReplacer::FileReplacer(std::filesystem::path path, FileOptions options)
    : path_(std::move(path)), options_(std::move(options)), folder_(path_.parent_path()) {
  temporary_ = path_;
  temporary_ += ".tmp";
  if (folder_.empty()) folder_ = ".";
}

// The previous copy's file, written over, when the file at the path is there to take its place:
// the replacement drops that copy anyway, and reusing its file spares the device a new file's
// allocation and the old one's discard (most of a save's processor time). A fresh file otherwise.
// An owner-only file is given its mode at creation, so it is never readable by others, not even
// briefly, and again once open, for a reused or left-over file made with another.
int FileReplacer::OpenTemporary() const {
  const std::filesystem::path& previous = options_.previous;
  int fd = -1;
  if (!previous.empty() && ::access(path_.c_str(), F_OK) == 0 &&
      ::rename(previous.c_str(), temporary_.c_str()) == 0) {
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CLOEXEC);
  }
  const mode_t mode = options_.ownerOnly ? kOwnerOnly : kAnyone;
  if (fd < 0) fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd >= 0 && options_.ownerOnly && ::fchmod(fd, mode) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string FileReplacer::Replace(std::span<const std::uint8_t> bytes) const {
  const int fd = OpenTemporary();
  if (fd < 0) {
    std::string error = SystemError("cannot create", temporary_);
    ::unlink(temporary_.c_str());
    return error;
  }
  std::string error = WriteAll(fd, bytes, temporary_);
  if (error.empty() && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    error = SystemError("cannot cut", temporary_);
  }
  // The data and its length reach the device; times the file carries need not.
  if (error.empty() && ::fdatasync(fd) != 0) error = SystemError("cannot flush", temporary_);
  if (::close(fd) != 0 && error.empty()) error = SystemError("cannot close", temporary_);
  // Without a file to keep (or when it cannot be moved) an older previous copy stays behind, and
  // the write goes ahead.
  const std::filesystem::path& previous = options_.previous;
  const bool kept =
      error.empty() && !previous.empty() && ::rename(path_.c_str(), previous.c_str()) == 0;
  if (error.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = SystemError("cannot rename " + temporary_.string() + " to", path_);
    if (kept) ::rename(previous.c_str(), path_.c_str());  // the old file back in place
  }
  if (!error.empty()) {
    ::unlink(temporary_.c_str());
    return error;
  }
  SyncFolder(folder_);
  return {};
}

std::string ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        FileOptions options) {
  return FileReplacer(path, std::move(options)).Replace(bytes);
}

AsideResult SetAside(const std::filesystem::path& path, const std::string& mark, Aside how) {
  const std::string base = path.filename().string() + ".damaged-" + mark;
  const char* verb = how == Aside::Move ? "move" : "copy";
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    AsideResult result;
    result.path = path;
    if (mark.empty()) {
      result.path.replace_filename(base + std::to_string(n));
    } else {
      result.path.replace_filename(n == 1 ? base : base + "-" + std::to_string(n));
    }
    if (Taken(result.path)) continue;  // rename would replace it
    const bool put = how == Aside::Move ? ::rename(path.c_str(), result.path.c_str()) == 0
                                        : CopyTo(path, result.path);
    if (!put) result.error = SystemError(std::string("cannot ") + verb + " aside", path);
    return result;
  }
  return {{},
          std::string("cannot ") + verb + " aside " + path.string() + ": " +
              std::to_string(kMaxTries) + " set-aside names are taken"};
}

}  // namespace engine
