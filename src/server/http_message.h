// A request as the HTTP front hands it to the services and the answer they give back: plain
// values with no tie to the library that reads and writes the bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Header names compare without regard to case, as HTTP has them.
struct Caseless {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
using HttpHeaders = std::multimap<std::string, std::string, Caseless>;

struct HttpRequest {
  std::string method;                        // "GET", "POST"...
  std::string path;                          // percent-decoded, without the query
  std::map<std::string, std::string> query;  // percent-decoded; the first of a repeated name
  HttpHeaders headers;
  std::string body;
  std::string remoteAddress;  // the peer's address, as text

  // The first value of a header, "" when absent; Count says how many there are.
  std::string Header(std::string_view name) const;
  std::size_t HeaderCount(std::string_view name) const;
  std::vector<std::string> HeaderValues(std::string_view name) const;
  bool HasParam(const std::string& name) const { return query.contains(name); }
  const std::string& Param(const std::string& name) const { return query.at(name); }
};

// A file, or a stretch of it, as a response body: the front streams it from the descriptor,
// which the response owns.
class FileSlice {
 public:
  FileSlice(int fd, std::uint64_t offset, std::uint64_t length)
      : fd_(fd), offset_(offset), length_(length) {}
  ~FileSlice();
  FileSlice(FileSlice&& other) noexcept;
  FileSlice& operator=(FileSlice&& other) noexcept;
  FileSlice(const FileSlice&) = delete;
  FileSlice& operator=(const FileSlice&) = delete;

  int fd() const { return fd_; }
  std::uint64_t offset() const { return offset_; }
  std::uint64_t length() const { return length_; }

 private:
  int fd_ = -1;
  std::uint64_t offset_ = 0, length_ = 0;
};

struct HttpResponse {
  int status = 200;
  HttpHeaders headers;
  std::string body;
  std::optional<FileSlice> file;  // sent instead of `body` when set
  bool headOnly = false;          // HEAD: the headers of the body, not the body
  std::string route;              // which route answered, for the metrics; "" for none

  void SetHeader(std::string name, std::string value);
  void SetContent(std::string content, std::string contentType);
  std::string Header(std::string_view name) const;
};

// %XX decoded and, in a query, '+' as a space; nullopt for a broken escape or a NUL.
std::optional<std::string> PercentDecoded(std::string_view text, bool query);
// The target of a request line split into its path and query parameters; nullopt when either
// part cannot be decoded.
std::optional<std::pair<std::string, std::map<std::string, std::string>>> SplitTarget(
    std::string_view target);

}  // namespace server
