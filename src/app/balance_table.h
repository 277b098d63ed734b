// The balance simulator's tables: one CSV row per run and skill for tools, and a Markdown table
// with a row per run and a column per skill for people. Means of time used, cream left and
// grade are over the passed plays (empty when none passed); lost plays split into time and cream.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "app/balance.h"

struct BalanceSummary {
  double passRate = 0;
  std::optional<double> timeUsed;   // seconds
  std::optional<double> timeShare;  // of the time limit
  std::optional<double> creamLeft;
  std::optional<double> grade;
  double lostToTime = 0;  // shares of all plays
  double lostToCream = 0;
};

BalanceSummary Summarise(const BalanceBatch& batch);

void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceBatch>& batches);
// Expects the batches of one run next to each other, at the same skills in the same order.
void WriteBalanceMarkdown(std::ostream& out, const std::vector<BalanceBatch>& batches);
// balance.csv and balance.md in `dir`, which is made when missing. False when a file cannot be
// written.
bool WriteBalanceTables(const std::filesystem::path& dir, const std::vector<BalanceBatch>& batches);
