#include "server/http_message.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server {

bool Caseless::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string HttpRequest::Header(std::string_view name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

std::size_t HttpRequest::HeaderCount(std::string_view name) const {
  const auto [first, last] = headers.equal_range(name);
  return static_cast<std::size_t>(std::distance(first, last));
}

std::vector<std::string> HttpRequest::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  const auto [first, last] = headers.equal_range(name);
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

FileSlice::~FileSlice() {
  if (fd_ >= 0) ::close(fd_);
}

FileSlice::FileSlice(FileSlice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), offset_(other.offset_), length_(other.length_) {}

FileSlice& FileSlice::operator=(FileSlice&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    offset_ = other.offset_;
    length_ = other.length_;
  }
  return *this;
}

void HttpResponse::SetHeader(std::string name, std::string value) {
  headers.erase(name);
  headers.emplace(std::move(name), std::move(value));
}

void HttpResponse::SetContent(std::string content, std::string contentType) {
  body = std::move(content);
  SetHeader("Content-Type", std::move(contentType));
}

std::string HttpResponse::Header(std::string_view name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

std::optional<std::string> PercentDecoded(std::string_view text, bool query) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const char* digits = text.data() + i + 1;
      unsigned byte = 0;
      if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
      c = static_cast<char>(byte);
      i += 2;
    } else if (query && c == '+') {
      c = ' ';
    }
    if (c == '\0') return std::nullopt;
    decoded.push_back(c);
  }
  return decoded;
}

std::optional<std::pair<std::string, std::map<std::string, std::string>>> SplitTarget(
    std::string_view target) {
  const auto mark = target.find('?');
  auto path = PercentDecoded(target.substr(0, mark), false);
  if (!path) return std::nullopt;
  std::map<std::string, std::string> query;
  if (mark != std::string_view::npos) {
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
      const auto amp = rest.find('&');
      const std::string_view pair = rest.substr(0, amp);
      rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
      if (pair.empty()) continue;
      const auto equals = pair.find('=');
      auto name = PercentDecoded(pair.substr(0, equals), true);
      auto value = PercentDecoded(
          equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1), true);
      if (!name || !value) return std::nullopt;
      query.emplace(std::move(*name), std::move(*value));
    }
  }
  return std::make_pair(std::move(*path), std::move(query));
}

}  // namespace server
