// Who a request without a token counts as for the rate limit: its peer's address, or, when the
// peer is the load balancer in front of the server, the address the balancer says it serves.
#pragma once

#include <optional>
#include <string>

#include "server/http_message.h"

namespace server {

// `trustedProxy` is the balancer's address. Only its X-Forwarded-For is believed, and only the
// last entry, the one it added itself: the earlier ones are whatever the client sent.
std::string ClientAddress(const HttpRequest& request,
                          const std::optional<std::string>& trustedProxy);

}  // namespace server
