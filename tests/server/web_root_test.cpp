// With --web-root the server hands out the web build's files beside the API, from one origin.
#include <gtest/gtest.h>

#include <fstream>

#include "backend_fixture.h"

namespace server_test {
namespace {

TEST(WebRoot, ServesTheBuildsFilesAndTheApiFromOneOrigin) {
  TempDir data, site;
  // The temporary stream closes at the end of the statement, so the content is in the file before
  // the server starts.
  std::ofstream(site.path() / "index.html") << "<title>page</title>";
  std::ofstream(site.path() / "game.wasm") << "wasm";
  std::filesystem::create_directories(data.path() / "secret");
  std::ofstream(data.path() / "secret" / "file") << "private";
  ServerProcess server(
      {"--data", data.path().string(), "--rate-limit", "0", "--web-root", site.path().string()});
  auto client = server.Client();

  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<title>page</title>");
  auto wasm = client->Get("/game.wasm");
  ASSERT_TRUE(wasm);
  // Browsers compile WebAssembly while it downloads only if it comes with this content type.
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(Send(*client, "GET", "/v1/config").status, 200);
  EXPECT_EQ(Send(*client, "GET", "/missing.js").status, 404);
  // Both folders lie side by side in the system's temporary folder, so this path leads from the
  // web root to a file that exists. The 404 therefore cannot come from a wrong path.
  const std::string outside = "/../" + data.path().filename().string() + "/secret/file";
  EXPECT_EQ(Send(*client, "GET", outside).status, 404) << "nothing outside the web root";
}

TEST(CrossOrigin, APageFromAnotherOriginMayCallTheApi) {
  TempDir data;
  ServerProcess server({"--data", data.path().string(), "--rate-limit", "0"});
  auto client = server.Client();
  // This is the question a browser asks by itself before a cross-origin PUT with an Authorization
  // header; unless the answer allows both, the PUT is never sent.
  auto preflight = client->Options("/v1/leaderboards/total/score",
                                   {{"Origin", "http://127.0.0.1:8080"},
                                    {"Access-Control-Request-Method", "PUT"},
                                    {"Access-Control-Request-Headers", "authorization"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("PUT"),
            std::string::npos);
  // The search is case-sensitive: the header's name must be listed with a capital A, though the
  // request asks in lower case.
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
            std::string::npos);
  // The preflight's permission is not enough: the answer to the request itself must also allow the
  // origin, or the page cannot read it.
  auto config = client->Get("/v1/config", {{"Origin", "http://127.0.0.1:8080"}});
  ASSERT_TRUE(config);
  EXPECT_EQ(config->get_header_value("Access-Control-Allow-Origin"), "*");
  // A page's script sees ETag on a cross-origin answer only if the server exposes it.
  EXPECT_NE(config->get_header_value("Access-Control-Expose-Headers").find("ETag"),
            std::string::npos);
}

TEST(WebRoot, AMissingFolderStopsStartUp) {
  TempDir data;
  // Runs the program to its end instead of through ServerProcess, which would fail the test for
  // want of a "listening on" line. The folder "none" is never created.
  const Finished run = RunServerProgram({"--listen", "127.0.0.1:0", "--data", data.path().string(),
                                         "--web-root", (data.path() / "none").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("is not a folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace server_test
