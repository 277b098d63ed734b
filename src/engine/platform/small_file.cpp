#include "engine/platform/small_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/platform/durable_file.h"

namespace engine {

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
  SmallFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return file;  // Missing
    file.status = SmallFile::Status::Unreadable;
    file.error = SystemError("cannot open", path);
    return file;
  }
  file.status = SmallFile::Status::Read;
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.status = SmallFile::Status::Unreadable;
      file.error = SystemError("cannot read", path);
      break;
    }
    if (got == 0) break;
    file.bytes.append(chunk, static_cast<std::size_t>(got));
    if (file.bytes.size() > maxBytes) {
      file.status = SmallFile::Status::TooLarge;
      file.error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
  }
  ::close(fd);
  if (file.status != SmallFile::Status::Read) file.bytes.clear();
  return file;
}

}  // namespace engine
