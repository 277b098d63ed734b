// Work shared out to worker processes comes back whole and in order, or fails loudly.
#include "app/worker_processes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/balance.h"
#include "app/balance_table.h"

namespace {

// Checks that RunInWorkers gives the same outputs in item order for different worker counts, and
// that one throwing item makes the whole call throw. Item i carries i * 100 newlines, so item 6
// ends in 600 of them and outputs split at line ends would not match. The last test compares whole
// balance tables made with three jobs and with one.
std::string Item(int i) {
  return "item " + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 100, '\n');
}

TEST(WorkerProcesses, GiveBackEveryOutputInOrderWhateverTheirNumber) {
  std::vector<std::string> expected;
  for (int i = 0; i < 7; ++i) expected.push_back(Item(i));
  // Nine jobs for seven items covers having more workers than work.
  for (int jobs : {1, 2, 3, 9}) EXPECT_EQ(RunInWorkers(7, jobs, Item), expected) << jobs;
  EXPECT_TRUE(RunInWorkers(0, 4, Item).empty());
}

TEST(WorkerProcesses, AFailingItemFailsTheWhole) {
  auto work = [](int i) {
    if (i == 3) throw std::runtime_error("no cake today");
    return Item(i);
  };
  for (int jobs : {1, 2}) EXPECT_THROW(RunInWorkers(5, jobs, work), std::runtime_error) << jobs;
}

TEST(WorkerProcesses, SharingTheBalanceRunsChangesNoResult) {
  DesignerData data = DesignerData::Load(FROSTING_ASSETS_DIR);
  engine::TextResources resources(FROSTING_ASSETS_DIR);
  BalanceSetup setup;
  setup.firstStage = 3;
  setup.lastStage = 4;
  setup.challenges = {1};
  setup.skills = {0.7f};
  setup.plays = 2;
  auto csv = [&](int jobs) {
    setup.jobs = jobs;
    std::ostringstream out;
    WriteBalanceCsv(out, RunBalance(data, resources, setup));
    return out.str();
  };
  EXPECT_EQ(csv(3), csv(1));
}

}  // namespace
