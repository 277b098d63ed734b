#include "engine/platform/durable_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class DurableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "frosting-durable-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  static Bytes Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }

  fs::path folder_;
};

// Owner-only holds for a fresh file, a left-over temporary file and the reused previous copy
// alike, whatever mode they were made with.
TEST_F(DurableFile, AnOwnerOnlyFileIsNeverReadableByOthers) {
  const fs::path path = folder_ / "login.json";
  Put(folder_ / "login.json.tmp", {1});  // left by a crash, readable by anyone
  ::chmod((folder_ / "login.json.tmp").c_str(), 0644);
  const FileReplacer file(path, {.previous = folder_ / "login.json.prev", .ownerOnly = true});
  for (std::uint8_t save = 1; save <= 3; ++save) {
    ASSERT_EQ(file.Replace(Bytes(save, save)), "") << int{save};
    EXPECT_EQ(Contents(path), Bytes(save, save));
    EXPECT_EQ(Mode(path), 0600u) << int{save};
    if (save > 1) ::chmod((folder_ / "login.json.prev").c_str(), 0644);  // reused next
  }
  const fs::path plain = folder_ / "queue.json";
  ASSERT_EQ(ReplaceFile(plain, Bytes{7}), "");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Mode(plain), 0666u & ~static_cast<unsigned>(mask));
}

TEST_F(DurableFile, AFailedReplacementLeavesTheOldFileAndNoTemporaryOne) {
  const fs::path path = folder_ / "settings.json";
  ASSERT_EQ(ReplaceFile(path, Bytes{1, 2}), "");
  fs::create_directory(folder_ / "settings.json.tmp");  // the temporary file cannot be made
  const std::string failure = ReplaceFile(path, Bytes{3});
  EXPECT_NE(failure.find("cannot create " + (folder_ / "settings.json.tmp").string()),
            std::string::npos)
      << failure;
  EXPECT_EQ(Contents(path), (Bytes{1, 2}));
  fs::remove(folder_ / "settings.json.tmp");
  EXPECT_NE(ReplaceFile(folder_ / "missing-folder" / "a.json", Bytes{3}), "");
  EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"});
}

// Names are tried in order and a taken one (even a dangling link) is never replaced.
TEST_F(DurableFile, DamagedFilesGoAsideUnderTheFirstFreeName) {
  const struct {
    const char* mark;
    const char* first;
    const char* second;
  } cases[] = {{"", "queue.json.damaged-1", "queue.json.damaged-2"},
               {"20261224T001500Z", "queue.json.damaged-20261224T001500Z",
                "queue.json.damaged-20261224T001500Z-2"}};
  for (const auto& c : cases) {
    const fs::path path = folder_ / "queue.json";
    Put(path, {1});
    const AsideResult first = SetAside(path, c.mark);
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.path, folder_ / c.first);
    fs::remove(first.path);
    fs::create_symlink("nowhere", first.path);
    Put(path, {2});
    const AsideResult copy = SetAside(path, c.mark, Aside::Copy);
    ASSERT_TRUE(copy) << copy.error;
    EXPECT_EQ(copy.path, folder_ / c.second);
    EXPECT_EQ(Contents(copy.path), Bytes{2});
    EXPECT_EQ(Contents(path), Bytes{2});  // a copy leaves the file in place
    fs::remove(path);
    const AsideResult none = SetAside(path, c.mark);  // nothing left to move
    EXPECT_FALSE(none);
    EXPECT_NE(none.error.find("cannot move aside"), std::string::npos) << none.error;
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
  }
}

}  // namespace
}  // namespace engine
