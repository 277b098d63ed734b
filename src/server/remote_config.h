// The remote tuning values the server hands out, from its own file, checked against the ranges
// the game checks (its designer data's remote.ranges), so the server never offers a value the
// game would refuse. Re-read on demand (SIGHUP); a bad file keeps the values in force.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace server {

// Where each numeric key must lie; keys not listed here (showNext) are booleans.
using TuningRanges = std::map<std::string, std::pair<double, double>, std::less<>>;

// Reads remote.ranges of the game's data file; throws std::runtime_error naming the file.
TuningRanges ReadTuningRanges(const std::string& gameData);

struct TuningSnapshot {
  std::string body;  // the JSON object served, only the keys the file sets
  std::string etag;  // strong, quoted: it changes exactly when the body does
};

// The snapshot of a tuning file, or the reason it cannot be served ("FILE: what is wrong").
struct TuningRead {
  std::shared_ptr<const TuningSnapshot> snapshot;
  std::string error;
};
TuningRead ReadTuningFile(const std::string& file, const TuningRanges& ranges);

class RemoteConfig {
 public:
  // Without a file the server serves an empty object. Throws std::runtime_error for a file
  // that cannot be served, since starting without its values would hand out defaults silently.
  RemoteConfig(std::optional<std::string> file, TuningRanges ranges);

  std::shared_ptr<const TuningSnapshot> Current() const;  // thread-safe
  // Reads the file again: "" when its values are in force, else why the old ones stay.
  std::string Reload();

 private:
  std::optional<std::string> file_;
  TuningRanges ranges_;
  mutable std::mutex guard_;
  std::shared_ptr<const TuningSnapshot> current_;
};

}  // namespace server
