// Whose allowance a request without a token takes: behind the trusted balancer, the client it
// names last in X-Forwarded-For; from anyone else, the peer itself, whatever it claims.
#include "server/client_address.h"

#include <gtest/gtest.h>

#include <vector>

#include "server_process.h"

namespace server {
namespace {

constexpr const char* kBalancer = "10.0.0.2";

struct Case {
  const char* name;
  std::optional<std::string> trustedProxy;
  std::string peer;
  std::vector<std::string> forwardedFor;  // one header each
  std::string client;
};

class ClientAddressTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClientAddressTest, NamesWhoseAllowanceItIs) {
  HttpRequest request;
  request.remoteAddress = GetParam().peer;
  for (const auto& value : GetParam().forwardedFor)
    request.headers.emplace("X-Forwarded-For", value);
  EXPECT_EQ(ClientAddress(request, GetParam().trustedProxy), GetParam().client);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ClientAddressTest,
    ::testing::Values(
        Case{"NoBalancer", std::nullopt, "203.0.113.5", {"198.51.100.1"}, "203.0.113.5"},
        Case{"ForgedByAClient", kBalancer, "203.0.113.5", {"198.51.100.1"}, "203.0.113.5"},
        Case{"FromTheBalancer", kBalancer, kBalancer, {"198.51.100.1"}, "198.51.100.1"},
        Case{"ClientsOwnEntriesBeforeIt",
             kBalancer,
             kBalancer,
             {"1.2.3.4, 198.51.100.1"},
             "198.51.100.1"},
        Case{"SpacesAround", kBalancer, kBalancer, {"1.2.3.4 ,  198.51.100.1 "}, "198.51.100.1"},
        Case{"SeveralHeaders", kBalancer, kBalancer, {"1.2.3.4", "198.51.100.1"}, "198.51.100.1"},
        Case{"BalancerWithoutHeader", kBalancer, kBalancer, {}, kBalancer},
        Case{"EmptyLastEntry", kBalancer, kBalancer, {"1.2.3.4, "}, kBalancer}),
    [](const auto& row) { return std::string(row.param.name); });

// The whole way through a server: behind a balancer on loopback, two clients it forwards each
// have their own allowance, and one that names no client takes the balancer's own.
TEST(BehindABalancer, EachForwardedClientHasItsOwnAllowance) {
  server_test::TempDir dir;
  server_test::ServerProcess server(
      {"--data", dir.path().string(), "--address-rate-limit", "2", "--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(server.running());
  auto balancer = server.Client();
  auto status = [&](const char* client) {
    const auto answer = balancer->Get("/v1/config", {{"X-Forwarded-For", client}});
    return answer ? answer->status : 0;
  };
  EXPECT_EQ(status("198.51.100.1"), 200);
  EXPECT_EQ(status("198.51.100.1"), 200);
  EXPECT_EQ(status("198.51.100.1"), 429);
  EXPECT_EQ(status("198.51.100.2"), 200);
  EXPECT_EQ(status(""), 200);
}

}  // namespace
}  // namespace server
