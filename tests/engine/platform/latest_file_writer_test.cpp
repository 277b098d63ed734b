#include "engine/platform/latest_file_writer.h"

#include <gtest/gtest.h>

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

// Each case runs with the writer thread, where there are threads, and without it (the browser
// build's way): the game must see the same files and the same failures either way.
class LatestFile : public ::testing::TestWithParam<bool> {
 protected:
  FileReplacer Replacer() const {
    return FileReplacer(path_, {.previous = folder_ / "data.prev", .ownerOnly = false});
  }

  // Members are initialised in this order, and the path is built from the folder.
  const support::ScratchFolder folder_{"frosting-latest"};
  const fs::path path_ = folder_ / "data.bin";
};

TEST_P(LatestFile, TheLastBytesHandedOverAreOnTheDeviceOnceWaitedFor) {
  LatestFileWriter writer(Replacer(), GetParam());
  Bytes bytes;
  for (std::uint8_t save = 1; save <= 20; ++save) {
    // Length and value both change with each save, so an older or mixed content cannot pass for
    // the last one.
    bytes.assign(save, save);
    writer.Write(bytes);
    EXPECT_TRUE(bytes.empty());  // a spare buffer comes back
  }
  writer.Wait();
  EXPECT_EQ(Contents(path_), Bytes(20, 20));
  EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_P(LatestFile, WhatIsHandedOverBeforeTheEndIsWrittenAtTheEnd) {
  {
    LatestFileWriter writer(Replacer(), GetParam());
    Bytes bytes{1, 2, 3};
    // There is no Wait here: the end of the block destroys the writer, which must finish the write
    // first.
    writer.Write(bytes);
  }
  EXPECT_EQ(Contents(path_), (Bytes{1, 2, 3}));
}

TEST_P(LatestFile, AFailureIsReportedOnceAndTheNextWriteGoesThrough) {
  LatestFileWriter writer(Replacer(), GetParam());
  Bytes bytes{1};
  writer.Write(bytes);
  writer.Wait();
  fs::create_directory(folder_ / "data.bin.tmp");  // the temporary file cannot be made
  bytes = {2};
  writer.Write(bytes);
  writer.Wait();
  const std::vector<std::string> failures = writer.TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("data.bin.tmp"), std::string::npos) << failures[0];
  EXPECT_TRUE(writer.TakeFailures().empty());
  // The failed write has left the earlier content in place.
  EXPECT_EQ(Contents(path_), Bytes{1});

  fs::remove(folder_ / "data.bin.tmp");
  bytes = {3};
  writer.Write(bytes);
  writer.Wait();
  EXPECT_TRUE(writer.TakeFailures().empty());
  EXPECT_EQ(Contents(path_), Bytes{3});
}

std::string Way(const ::testing::TestParamInfo<bool>& row) {
  return row.param ? "thread" : "inline";
}
INSTANTIATE_TEST_SUITE_P(Both, LatestFile,
                         ::testing::ValuesIn(kThreads ? std::vector<bool>{true, false}
                                                      : std::vector<bool>{false}),
                         Way);

}  // namespace
}  // namespace engine
