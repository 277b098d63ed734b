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

std::string ClientAddress(const HttpRequest& request,
                          const std::optional<std::string>& trustedProxy) {
  const auto headers = request.HeaderValues("X-Forwarded-For");
  if (!trustedProxy || request.remoteAddress != *trustedProxy || headers.empty()) {
    return request.remoteAddress;
  }
  const std::string& value = headers.back();
  const std::string_view last = Trimmed(std::string_view(value).substr(value.rfind(',') + 1));
  return last.empty() ? request.remoteAddress : std::string(last);
}

}  // namespace server
