#include "engine/platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // isspace also takes the '\r' that a CRLF line keeps after the split at '\n'.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
  std::string wanted = Lower(name);
  for (const auto& [key, value] : headers)
    if (key == wanted) return value;
  return {};
}

std::string ReplyTooLarge(std::size_t maxReplyBytes) {
  return "reply larger than " + std::to_string(maxReplyBytes) + " bytes";
}

void AddHeaderLines(std::string_view lines, HttpHeaders& out) {
  while (!lines.empty()) {
    std::size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
    std::size_t colon = line.find(':');
    // "Content-Type: text/html\r" becomes "content-type" and "text/html". Only the first colon
    // splits, so a value may hold more of them.
    if (colon == std::string_view::npos || colon == 0) continue;
    out.emplace_back(Lower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  }
}

}  // namespace engine
