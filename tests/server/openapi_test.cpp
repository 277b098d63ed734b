// The API's description in docs/openapi.json names every route the server has, with its
// method, and no route it has not.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "server/service_api.h"

namespace {

TEST(OpenApi, DescribesEveryRouteAndNoOther) {
  std::ifstream file(std::string(FROSTING_ASSETS_DIR) + "/../docs/openapi.json");
  ASSERT_TRUE(file) << "docs/openapi.json";
  const auto doc = nlohmann::json::parse(file);
  EXPECT_EQ(doc["openapi"].get<std::string>().substr(0, 2), "3.");
  std::set<std::pair<std::string, std::string>> described;
  for (const auto& [path, operations] : doc["paths"].items()) {
    // A "{board}" part is a route's "*".
    std::string pattern;
    for (std::size_t at = 0; at < path.size();) {
      if (path[at] == '{') {
        pattern += '*';
        at = path.find('}', at) + 1;
      } else {
        pattern += path[at++];
      }
    }
    for (const auto& [method, operation] : operations.items()) {
      std::string upper = method;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      described.emplace(upper, pattern);
      EXPECT_TRUE(operation.contains("responses")) << method << " " << path;
    }
  }
  const auto routes = server::ServiceRoutes();
  const std::set<std::pair<std::string, std::string>> served(routes.begin(), routes.end());
  for (const auto& route : served) {
    EXPECT_TRUE(described.contains(route)) << route.first << " " << route.second << " undescribed";
  }
  for (const auto& route : described) {
    EXPECT_TRUE(served.contains(route)) << route.first << " " << route.second << " not served";
  }
}

}  // namespace
