/*
 * Picks the address a request counts under: the connection's peer, unless that peer is the
 * configured proxy and its forwarding header ends in a non-empty entry.
 */
#include "server/client_address.h"

#include <string_view>

namespace server {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ClientAddress(const httplib::Request& request,
                          const std::optional<std::string>& trustedProxy) {
  const char* header = "X-Forwarded-For";
  const std::size_t headers = request.get_header_value_count(header);
  if (!trustedProxy || request.remote_addr != *trustedProxy || headers == 0) {
    return request.remote_addr;
  }
  // The header may be repeated, so the last one is read.
  const std::string value = request.get_header_value(header, headers - 1);
  // "a, b" gives "b". Without a comma rfind returns npos, and npos + 1 wraps to 0, which keeps the
  // whole value.
  const std::string_view last = Trimmed(std::string_view(value).substr(value.rfind(',') + 1));
  return last.empty() ? request.remote_addr : std::string(last);
}

}  // namespace server
