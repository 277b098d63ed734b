// Replays the fuzzer's seed corpus through the decoder: files named valid-* decode whole, files
// named damaged-* fail or lose a part, with a reason either way; none crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "persistence/save_file.h"

namespace persistence {
namespace {

namespace fs = std::filesystem;

TEST(SaveFileCorpus, EveryCorpusFileDecodesOrFailsAsNamed) {
  const fs::path corpus = FROSTING_SAVE_CORPUS_DIR;
  int valid = 0;
  int damaged = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    Result<DecodedSave> decoded = save_file::Decode(bytes);
    if (name.starts_with("valid-")) {
      ASSERT_TRUE(decoded.ok()) << decoded.error();
      EXPECT_EQ(decoded->damage, "");
      ++valid;
    } else if (name.starts_with("damaged-")) {
      EXPECT_FALSE(decoded ? decoded->damage.empty() : decoded.error().empty());
      ++damaged;
    }
  }
  EXPECT_GT(valid, 0);
  EXPECT_GT(damaged, 0);
}

}  // namespace
}  // namespace persistence
