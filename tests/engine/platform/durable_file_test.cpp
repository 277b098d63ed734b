#include "engine/platform/durable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::Contents;
using support::Put;

unsigned Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Owner-only holds for a fresh file, a left-over temporary file and the reused previous copy
// alike, whatever mode they were made with.
TEST(DurableFile, AnOwnerOnlyFileIsNeverReadableByOthers) {
  const support::ScratchFolder folder("frosting-durable");
  const fs::path path = folder / "login.json";
  Put(folder / "login.json.tmp", {1});  // left by a crash, readable by anyone
  ::chmod((folder / "login.json.tmp").c_str(), 0644);
  const FileReplacer file(path, {.previous = folder / "login.json.prev", .ownerOnly = true});
  for (std::uint8_t save = 1; save <= 3; ++save) {
    ASSERT_EQ(file.Replace(Bytes(save, save)), "") << int{save};
    EXPECT_EQ(Contents(path), Bytes(save, save));
    EXPECT_EQ(Mode(path), 0600u) << int{save};
    if (save > 1) ::chmod((folder / "login.json.prev").c_str(), 0644);  // reused next
  }
  const fs::path plain = folder / "queue.json";
  ASSERT_EQ(ReplaceFile(plain, Bytes{7}), "");
  Put(folder / "made-as-usual", {});
  EXPECT_EQ(Mode(plain), Mode(folder / "made-as-usual"));  // what the umask leaves of 0666
}

TEST(DurableFile, AFailedReplacementLeavesTheOldFileAndNoTemporaryOne) {
  const support::ScratchFolder folder("frosting-durable");
  const fs::path path = folder / "settings.json";
  ASSERT_EQ(ReplaceFile(path, Bytes{1, 2}), "");
  fs::create_directory(folder / "settings.json.tmp");  // the temporary file cannot be made
  const std::string failure = ReplaceFile(path, Bytes{3});
  EXPECT_NE(failure.find("cannot create " + (folder / "settings.json.tmp").string()),
            std::string::npos)
      << failure;
  EXPECT_EQ(Contents(path), (Bytes{1, 2}));
  fs::remove(folder / "settings.json.tmp");
  EXPECT_NE(ReplaceFile(folder / "missing-folder" / "a.json", Bytes{3}), "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.json"});
}

// Names are tried in order and a taken one (even a dangling link) is never replaced.
TEST(DurableFile, DamagedFilesGoAsideUnderTheFirstFreeName) {
  const struct {
    const char* mark;
    const char* first;
    const char* second;
  } cases[] = {{"", "queue.json.damaged-1", "queue.json.damaged-2"},
               {"20261224T001500Z", "queue.json.damaged-20261224T001500Z",
                "queue.json.damaged-20261224T001500Z-2"}};
  for (const auto& c : cases) {
    const support::ScratchFolder folder("frosting-durable");
    const fs::path path = folder / "queue.json";
    Put(path, {1});
    const AsideResult first = SetAside(path, c.mark);
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.path, folder / c.first);
    fs::remove(first.path);
    fs::create_symlink("nowhere", first.path);
    Put(path, {2});
    const AsideResult copy = SetAside(path, c.mark, Aside::Copy);
    ASSERT_TRUE(copy) << copy.error;
    EXPECT_EQ(copy.path, folder / c.second);
    EXPECT_EQ(Contents(copy.path), Bytes{2});
    EXPECT_EQ(Contents(path), Bytes{2});  // a copy leaves the file in place
    fs::remove(path);
    const AsideResult none = SetAside(path, c.mark);  // nothing left to move
    EXPECT_FALSE(none);
    EXPECT_NE(none.error.find("cannot move aside"), std::string::npos) << none.error;
  }
}

}  // namespace
}  // namespace engine
