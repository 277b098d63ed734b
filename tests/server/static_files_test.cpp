// The web build's files as the server hands them out: the precompressed sibling a client
// accepts, types, caching by name, ETag revalidation, one range at most, and nothing reached
// through a link or a path that climbs out.
#include "server/static_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "raw_http.h"
#include "server_process.h"

namespace server_test {
namespace {

std::string Get(const std::string& path, const std::string& headers = "",
                const std::string& method = "GET") {
  return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

class StaticSite : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& root = site_.path();
    std::ofstream(root / "index.html") << "<title>page</title>";
    std::ofstream(root / "sw.js") << "self.x = 1;";
    std::ofstream(root / "manifest.webmanifest") << "{}";
    std::filesystem::create_directories(root / "icons");
    std::ofstream(root / "icons" / "icon.svg") << "<svg/>";
    for (const char* name : {"frostingline.0123abcd.wasm", "frostingline.0123abcd.js"}) {
      std::ofstream(root / name) << "plain:" << name;
      std::ofstream(root / (std::string(name) + ".br")) << "br:" << name;
      std::ofstream(root / (std::string(name) + ".gz")) << "gz:" << name;
    }
    std::ofstream(root / "songs.89abcdef01.data") << std::string(1024 * 1024, 's');
    std::ofstream(secret_.path() / "secret.txt") << "private";
    std::filesystem::create_symlink(secret_.path() / "secret.txt", root / "link.txt");
    std::filesystem::create_directory_symlink(secret_.path(), root / "linked");
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--data", data_.path().string(), "--rate-limit", "0", "--web-root", root.string()});
    ASSERT_TRUE(server_->running());
  }

  RawAnswer Ask(const std::string& request, bool headOnly = false) {
    RawConnection connection(server_->port());
    EXPECT_TRUE(connection.Send(request));
    auto answer = connection.Read(headOnly);
    EXPECT_TRUE(answer) << request;
    return answer.value_or(RawAnswer{});
  }

  TempDir data_, site_, secret_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(StaticSite, PicksThePrecompressedSiblingTheClientAccepts) {
  struct Row {
    const char* acceptEncoding;
    std::string body, encoding;
  };
  const std::string wasm = "frostingline.0123abcd.wasm";
  for (const Row& row :
       {Row{"gzip, deflate, br", "br:" + wasm, "br"}, Row{"gzip", "gz:" + wasm, "gzip"},
        Row{"br;q=0, gzip", "gz:" + wasm, "gzip"}, Row{"*", "br:" + wasm, "br"},
        Row{"", "plain:" + wasm, ""}, Row{"identity", "plain:" + wasm, ""}}) {
    SCOPED_TRACE(row.acceptEncoding);
    const auto answer =
        Ask(Get("/" + wasm, std::string("Accept-Encoding: ") + row.acceptEncoding + "\r\n"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, row.body);
    EXPECT_EQ(answer.headers.count("content-encoding") ? answer.headers.at("content-encoding") : "",
              row.encoding);
    EXPECT_EQ(answer.headers.at("content-type"), "application/wasm");
    EXPECT_EQ(answer.headers.at("vary"), "Accept-Encoding");
  }
}

TEST_F(StaticSite, TypesAndCachingFollowTheName) {
  struct Row {
    const char* path;
    const char* type;
    const char* cache;
  };
  const char* immutable = "public, max-age=31536000, immutable";
  for (const Row& row : {Row{"/", "text/html; charset=utf-8", "no-cache"},
                         Row{"/index.html", "text/html; charset=utf-8", "no-cache"},
                         Row{"/sw.js", "text/javascript", "no-cache"},
                         Row{"/manifest.webmanifest", "application/manifest+json", "no-cache"},
                         Row{"/icons/icon.svg", "image/svg+xml", "no-cache"},
                         Row{"/frostingline.0123abcd.js", "text/javascript", immutable},
                         Row{"/songs.89abcdef01.data", "application/octet-stream", immutable}}) {
    SCOPED_TRACE(row.path);
    auto answer = Ask(Get(row.path));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.headers["content-type"], row.type);
    EXPECT_EQ(answer.headers["cache-control"], row.cache);
    EXPECT_FALSE(answer.headers["etag"].empty());
  }
}

TEST_F(StaticSite, AnUnchangedFileIsRevalidatedByItsTag) {
  const auto first = Ask(Get("/sw.js"));
  const std::string tag = first.headers.at("etag");
  const auto again = Ask(Get("/sw.js", "If-None-Match: \"other\", " + tag + "\r\n"));
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "");
  EXPECT_EQ(again.headers.at("etag"), tag);
  const auto gzipped = Ask(Get("/frostingline.0123abcd.js", "Accept-Encoding: gzip\r\n"));
  const auto plain = Ask(Get("/frostingline.0123abcd.js"));
  EXPECT_NE(gzipped.headers.at("etag"), plain.headers.at("etag")) << "one tag per encoding";
  std::ofstream(site_.path() / "sw.js") << "self.x = 22;";
  EXPECT_EQ(Ask(Get("/sw.js", "If-None-Match: " + tag + "\r\n")).status, 200);
}

TEST_F(StaticSite, OneRangeIsServedAndABombOfThemIsNot) {
  const auto one = Ask(Get("/songs.89abcdef01.data", "Range: bytes=10-19\r\n"));
  EXPECT_EQ(one.status, 206);
  EXPECT_EQ(one.body, std::string(10, 's'));
  EXPECT_EQ(one.headers.at("content-range"), "bytes 10-19/1048576");
  const auto tail = Ask(Get("/songs.89abcdef01.data", "Range: bytes=-5\r\n"));
  EXPECT_EQ(tail.status, 206);
  EXPECT_EQ(tail.body.size(), 5u);
  EXPECT_EQ(Ask(Get("/songs.89abcdef01.data", "Range: bytes=2000000-\r\n")).status, 416);

  std::string bomb = "Range: bytes=0-";
  for (int i = 0; i < 399; ++i) bomb += ",0-";
  const auto whole = Ask(Get("/songs.89abcdef01.data", bomb + "\r\n"));
  EXPECT_EQ(whole.status, 200) << "several ranges: the file goes out once, whole";
  EXPECT_EQ(whole.body.size(), 1024u * 1024u);
}

TEST_F(StaticSite, HeadGivesTheHeadersAlone) {
  RawConnection connection(server_->port());
  ASSERT_TRUE(connection.Send(Get("/songs.89abcdef01.data", "", "HEAD") + Get("/sw.js")));
  const auto head = connection.Read(true);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->headers.at("content-length"), "1048576");
  const auto next = connection.Read();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->body, "self.x = 1;") << "the HEAD sent no body before it";
}

TEST_F(StaticSite, NothingOutsideTheRootIsReached) {
  struct Row {
    std::string path;
    int status;
  };
  const std::string outside = secret_.path().filename().string();
  for (const Row& row :
       {Row{"/link.txt", 404}, Row{"/linked/secret.txt", 404},
        Row{"/../" + outside + "/secret.txt", 404}, Row{"/%2e%2e/" + outside + "/secret.txt", 404},
        Row{"/icons/../index.html", 404}, Row{"/index.html%00.txt", 400}, Row{"/icons", 404},
        Row{"/missing.js", 404}}) {
    SCOPED_TRACE(row.path);
    const auto answer = Ask(Get(row.path));
    EXPECT_EQ(answer.status, row.status);
    EXPECT_EQ(answer.body.find("private"), std::string::npos);
  }
  EXPECT_EQ(Ask("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").status, 405);
}

TEST(HashedNames, AreTheOnesWithEightOrMoreHexDigitsBetweenDots) {
  EXPECT_TRUE(server::IsHashedName("frostingline.0123abcd.wasm"));
  EXPECT_TRUE(server::IsHashedName("songs.0123456789abcdef.data.br"));
  EXPECT_FALSE(server::IsHashedName("index.html"));
  EXPECT_FALSE(server::IsHashedName("frostingline.0123abc.js")) << "seven digits";
  EXPECT_FALSE(server::IsHashedName("deadbeef01.js")) << "no dot before it";
  EXPECT_FALSE(server::IsHashedName("app.0123abcz.js"));
}

}  // namespace
}  // namespace server_test
