#include "engine/platform/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A start of three steps with the page's turn between them, ending with `code` after the step
// `stopAfter` (0: before the first gives way; 3: after the last).
StartUp ThreeSteps(std::vector<std::string>& done, int stopAfter, int code) {
  std::string kept = "kept across turns";  // a local of the start, as main's objects are
  done.push_back("data");
  if (stopAfter == 1) co_return code;
  co_await GiveWay();
  done.push_back("window");
  if (stopAfter == 2) co_return code;
  co_await GiveWay();
  done.push_back("scene with " + kept);
  co_return code;
}

// Off the browser a start runs straight through its turns, as main did in one piece, and its
// code is the program's.
TEST(StartUp, OffTheBrowserRunsEveryStepInOrderAndGivesItsCode) {
  struct Case {
    int stopAfter;
    int code;
    std::vector<std::string> done;
  };
  const std::vector<Case> cases = {
      {3, 0, {"data", "window", "scene with kept across turns"}},
      {3, 2, {"data", "window", "scene with kept across turns"}},
      {2, 1, {"data", "window"}},
      {1, 1, {"data"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> done;
    EXPECT_EQ(ThreeSteps(done, c.stopAfter, c.code).Finish(), c.code) << c.stopAfter;
    EXPECT_EQ(done, c.done) << c.stopAfter;
  }
}

}  // namespace
}  // namespace engine
