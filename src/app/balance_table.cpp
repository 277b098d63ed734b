/*
 * Turns batches of simulated plays into a CSV and a Markdown table. Both writers reduce a batch
 * through Summarise, which takes shares over the whole batch but means over its passed plays, so a
 * mean can be absent and then prints as empty text. The CSV treats batches independently, while
 * the Markdown writer relies on their order to fold consecutive skills into one row.
 */
#include "app/balance_table.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// Lost plays are skipped because their grade is -1 and would drag the mean down: grades 2, 1 and
// -1 give 1.5. With no passes the result is empty, which also avoids dividing by zero.
std::optional<double> MeanOverPasses(const BalanceBatch& batch,
                                     double (*value)(const BalancePlay&)) {
  double sum = 0;
  int passes = 0;
  for (const BalancePlay& play : batch.plays) {
    if (!play.passed) continue;
    sum += value(play);
    ++passes;
  }
  if (passes == 0) return std::nullopt;
  return sum / passes;
}

double Share(const BalanceBatch& batch, bool (*counts)(const BalancePlay&)) {
  if (batch.plays.empty()) return 0;
  double n = 0;
  for (const BalancePlay& play : batch.plays) n += counts(play);
  return n / static_cast<double>(batch.plays.size());
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Fixed(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : "";
}

std::string RunName(const BalanceBatch& b) {
  return (b.challenge ? "challenge " : "stage ") + std::to_string(b.number);
}

// Skill is not compared, so batches that differ in it alone count as one run.
bool SameRun(const BalanceBatch& a, const BalanceBatch& b) {
  return a.challenge == b.challenge && a.number == b.number;
}

// "97% · 24.1 s · 3.2 · 1.4": pass rate, then time used, cream left and grade of the passes.
std::string Cell(const BalanceBatch& batch) {
  BalanceSummary s = Summarise(batch);
  std::string cell = Fixed(s.passRate * 100, 0) + "%";
  // The three means are present or absent together, since they are taken over the same passes, so
  // testing one covers the others.
  if (s.timeUsed) {
    cell +=
        " · " + Fixed(s.timeUsed, 1) + " s · " + Fixed(s.creamLeft, 1) + " · " + Fixed(s.grade, 1);
  }
  return cell;
}

}  // namespace

BalanceSummary Summarise(const BalanceBatch& batch) {
  BalanceSummary s;
  s.passRate = Share(batch, [](const BalancePlay& p) { return p.passed; });
  s.timeUsed =
      MeanOverPasses(batch, [](const BalancePlay& p) { return static_cast<double>(p.timeUsed); });
  if (s.timeUsed && batch.timeLimit > 0) s.timeShare = *s.timeUsed / batch.timeLimit;
  s.creamLeft =
      MeanOverPasses(batch, [](const BalancePlay& p) { return static_cast<double>(p.creamLeft); });
  s.grade =
      MeanOverPasses(batch, [](const BalancePlay& p) { return static_cast<double>(p.grade); });
  // With at least one play, the pass rate and the two loss shares add up to 1: of 10 plays, 7
  // passed, 2 lost to time and 1 lost to cream give 0.7, 0.2 and 0.1.
  s.lostToTime = Share(batch, [](const BalancePlay& p) { return !p.passed && !p.outOfCream; });
  s.lostToCream = Share(batch, [](const BalancePlay& p) { return !p.passed && p.outOfCream; });
  return s;
}

void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceBatch>& batches) {
  out << "kind,number,skill,plays,time_limit,goal,cream,speed,pass_rate,time_used,time_share,"
         "cream_left,grade,lost_to_time,lost_to_cream\n";
  for (const BalanceBatch& b : batches) {
    BalanceSummary s = Summarise(b);
    // The order of these fields must match the header above.
    out << (b.challenge ? "challenge" : "stage") << ',' << b.number << ',' << Fixed(b.skill, 2)
        << ',' << b.plays.size() << ',' << Fixed(b.timeLimit, 1) << ',' << b.goal << ',' << b.cream
        << ',' << Fixed(b.speed, 2) << ',' << Fixed(s.passRate, 3) << ',' << Fixed(s.timeUsed, 2)
        << ',' << Fixed(s.timeShare, 3) << ',' << Fixed(s.creamLeft, 2) << ',' << Fixed(s.grade, 2)
        << ',' << Fixed(s.lostToTime, 3) << ',' << Fixed(s.lostToCream, 3) << '\n';
  }
}

void WriteBalanceMarkdown(std::ostream& out, const std::vector<BalanceBatch>& batches) {
  if (batches.empty()) return;
  // The first run's length sets the column count for the whole table: stage 0 three times, then
  // stage 1, gives 3, and rows then start at batches 0, 3, 6.
  std::size_t skills = 1;
  while (skills < batches.size() && SameRun(batches[skills], batches[0])) ++skills;
  out << "Each skill's cell: pass rate, then over the passed plays the time used, the cream left "
         "and the grade (0 to 2). "
      << batches[0].plays.size() << " plays a cell.\n\n| Run | Time | Goal | Cream | Speed |";
  for (std::size_t s = 0; s < skills; ++s) out << " Skill " << Fixed(batches[s].skill, 2) << " |";
  out << "\n| --- | ---: | ---: | ---: | ---: |";
  for (std::size_t s = 0; s < skills; ++s) out << " --- |";
  out << '\n';
  for (std::size_t i = 0; i < batches.size(); i += skills) {
    const BalanceBatch& b = batches[i];
    out << "| " << RunName(b) << " | " << Fixed(b.timeLimit, 1) << " s | " << b.goal << " | "
        << b.cream << " | " << Fixed(b.speed, 2) << " |";
    for (std::size_t s = i; s < i + skills && s < batches.size(); ++s)
      out << ' ' << Cell(batches[s]) << " |";
    out << '\n';
  }
}

bool WriteBalanceTables(const std::filesystem::path& dir,
                        const std::vector<BalanceBatch>& batches) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  std::ofstream csv(dir / "balance.csv", std::ios::trunc);
  WriteBalanceCsv(csv, batches);
  std::ofstream markdown(dir / "balance.md", std::ios::trunc);
  WriteBalanceMarkdown(markdown, batches);
  // Closing flushes what is buffered, so a late write error reaches the stream state before good()
  // reads it. A folder that could not be made shows up here too, because the files then failed to
  // open.
  csv.close();
  markdown.close();
  return csv.good() && markdown.good();
}
