#include "services/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace services_file {

std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool Write(const std::string& path, const std::string& text, bool ownerOnly, const char* tag) {
  const std::string temporary = path + ".new";
  // The mode is given at creation, so the file is never readable by others, not even briefly.
  mode_t mode = ownerOnly ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  bool written = fd >= 0 && (!ownerOnly || ::fchmod(fd, mode) == 0) && WriteAll(fd, text);
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  engine::Log(tag, "cannot write " + path + ": " + std::strerror(errno));
  std::remove(temporary.c_str());
  return false;
}

void SetAside(const std::string& path, const std::string& why, const char* tag) {
  std::error_code error;
  for (int n = 1;; ++n) {
    const std::string target = path + ".damaged-" + std::to_string(n);
    if (std::filesystem::exists(target, error)) continue;
    std::filesystem::rename(path, target, error);
    engine::Log(tag, path + " " + why +
                         (error ? "; it could not be moved aside: " + error.message()
                                : "; moved aside as " + target));
    return;
  }
}

}  // namespace services_file
