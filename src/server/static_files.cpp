#include "server/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

namespace server {
namespace {

// Opened once at start-up; every path is opened relative to it, a part at a time.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

HttpResponse Error(int status, std::string_view message) {
  HttpResponse response;
  response.status = status;
  response.SetContent(nlohmann::json{{"error", message}}.dump(), "application/json");
  return response;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether Accept-Encoding allows `coding`: named (or `*`) with a weight above zero.
bool Accepts(const std::string& acceptEncoding, std::string_view coding) {
  bool named = false, any = false, namedRefused = false;
  std::string_view rest = acceptEncoding;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto semicolon = item.find(';');
    const std::string_view token = Trimmed(item.substr(0, semicolon));
    bool refused = false;
    if (semicolon != std::string_view::npos) {
      std::string_view weight = Trimmed(item.substr(semicolon + 1));
      if (weight.starts_with("q=") || weight.starts_with("Q=")) {
        weight = Trimmed(weight.substr(2));
        refused = weight.find_first_not_of("0.") == std::string_view::npos;
      }
    }
    if (SameLetters(token, coding)) (refused ? namedRefused : named) = true;
    if (token == "*" && !refused) any = true;
  }
  return named || (any && !namedRefused);
}

struct Range {
  std::uint64_t first = 0, length = 0;
};

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// One range of "bytes=a-b", "bytes=a-" or "bytes=-n" within a file of `size` bytes. A header
// naming several ranges, or none we read, is ignored: the whole file goes out, once.
enum class RangeAsked { kNone, kOne, kUnsatisfiable };
RangeAsked ReadRange(const std::string& header, std::uint64_t size, Range& range) {
  std::string_view text = Trimmed(header);
  if (!text.starts_with("bytes=")) return RangeAsked::kNone;
  text = Trimmed(text.substr(6));
  if (text.find(',') != std::string_view::npos) return RangeAsked::kNone;
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) return RangeAsked::kNone;
  const auto from = Number(Trimmed(text.substr(0, dash)));
  const auto to = Number(Trimmed(text.substr(dash + 1)));
  if (!from) {
    if (!to) return RangeAsked::kNone;
    if (*to == 0 || size == 0) return RangeAsked::kUnsatisfiable;
    range.length = std::min(*to, size);
    range.first = size - range.length;
    return RangeAsked::kOne;
  }
  if (to && *to < *from) return RangeAsked::kNone;
  if (*from >= size) return RangeAsked::kUnsatisfiable;
  range.first = *from;
  range.length = std::min(to ? *to + 1 : size, size) - *from;
  return RangeAsked::kOne;
}

// The parts of a path, or nullopt for one that could step outside the root.
std::optional<std::vector<std::string>> PathParts(std::string path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  if (path.back() == '/') path += "index.html";
  std::vector<std::string> parts;
  std::size_t at = 1;
  while (at <= path.size()) {
    const auto slash = std::min(path.find('/', at), path.size());
    std::string part = path.substr(at, slash - at);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    parts.push_back(std::move(part));
    at = slash + 1;
  }
  return parts;
}

// A regular file `name` in `dir`, never through a symbolic link; -1 when there is none.
int OpenFileIn(int dir, const std::string& name, struct stat& info) {
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string EntityTag(const struct stat& info, std::string_view coding) {
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%.*s\"",
                static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ULL +
                    static_cast<unsigned long long>(info.st_mtim.tv_nsec),
                coding.empty() ? "" : "-", static_cast<int>(coding.size()), coding.data());
  return tag;
}

bool Matches(const std::string& ifNoneMatch, const std::string& tag) {
  if (Trimmed(ifNoneMatch) == "*") return true;
  std::string_view rest = ifNoneMatch;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view item = Trimmed(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (item.starts_with("W/")) item.remove_prefix(2);  // weak comparison, as If-None-Match has
    if (item == tag) return true;
  }
  return false;
}

}  // namespace

struct StaticFiles::Root {
  Descriptor folder;
};

std::optional<StaticFiles> StaticFiles::Open(const std::string& root) {
  Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return std::nullopt;
  auto opened = std::make_shared<Root>();
  opened->folder = std::move(folder);
  return StaticFiles(std::move(opened));
}

std::string ContentTypeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".ogg", "audio/ogg"},
      {".mp3", "audio/mpeg"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    for (const auto& [extension, type] : kTypes) {
      if (SameLetters(name.substr(dot), extension)) return std::string(type);
    }
  }
  return "application/octet-stream";
}

bool IsHashedName(std::string_view name) {
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;) {
    const auto next = name.find('.', dot + 1);
    if (next == std::string_view::npos) return false;
    const auto part = name.substr(dot + 1, next - dot - 1);
    const bool hex = part.size() >= 8 && std::all_of(part.begin(), part.end(), [](char c) {
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (hex) return true;
    dot = next;
  }
  return false;
}

HttpResponse StaticFiles::Serve(const HttpRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    auto refused = Error(405, "only GET and HEAD here");
    refused.SetHeader("Allow", "GET, HEAD");
    return refused;
  }
  const auto parts = PathParts(request.path);
  if (!parts) return Error(404, "not found");
  // Every folder on the way opened without following a link, so none leads outside.
  Descriptor dir;
  int at = root_->folder.get();
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
    Descriptor next(
        ::openat(at, (*parts)[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return Error(404, "not found");
    dir = std::move(next);
    at = dir.get();
  }
  const std::string& name = parts->back();
  const std::string accepted = request.Header("Accept-Encoding");
  struct stat info {};
  std::string coding;
  Descriptor file;
  for (const char* candidate : {"br", "gzip"}) {
    if (!Accepts(accepted, candidate)) continue;
    const std::string sibling = name + (candidate == std::string_view("br") ? ".br" : ".gz");
    file = Descriptor(OpenFileIn(at, sibling, info));
    if (file.get() >= 0) {
      coding = candidate;
      break;
    }
  }
  if (file.get() < 0) file = Descriptor(OpenFileIn(at, name, info));
  if (file.get() < 0) return Error(404, "not found");

  HttpResponse response;
  response.route = "static";
  response.headOnly = request.method == "HEAD";
  response.SetHeader("Content-Type", ContentTypeOf(name));
  response.SetHeader("Vary", "Accept-Encoding");
  response.SetHeader("Accept-Ranges", "bytes");
  if (!coding.empty()) response.SetHeader("Content-Encoding", coding);
  const std::string tag = EntityTag(info, coding);
  response.SetHeader("ETag", tag);
  response.SetHeader("Cache-Control",
                     IsHashedName(name) ? "public, max-age=31536000, immutable" : "no-cache");
  if (request.HeaderCount("If-None-Match") > 0 && Matches(request.Header("If-None-Match"), tag)) {
    response.status = 304;
    return response;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  Range range{0, size};
  const bool rangeHonoured =
      request.HeaderCount("Range") == 1 &&
      (request.HeaderCount("If-Range") == 0 || request.Header("If-Range") == tag);
  switch (rangeHonoured ? ReadRange(request.Header("Range"), size, range) : RangeAsked::kNone) {
    case RangeAsked::kUnsatisfiable:
      response.status = 416;
      response.SetHeader("Content-Range", "bytes */" + std::to_string(size));
      response.headOnly = false;
      return response;
    case RangeAsked::kOne:
      response.status = 206;
      response.SetHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                              std::to_string(range.first + range.length - 1) + "/" +
                                              std::to_string(size));
      break;
    case RangeAsked::kNone:
      break;
  }
  response.file.emplace(file.release(), range.first, range.length);
  return response;
}

}  // namespace server
