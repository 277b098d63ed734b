#include "server/remote_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game/remote_range.h"
#include "server/token.h"

namespace server {
namespace {

using nlohmann::json;

constexpr const char* kBooleanKeys[] = {"showNext"};
// Keys the game reads as whole numbers; the other ranged keys may have a fraction.
constexpr const char* kIntegerKeys[] = {"remoteFakeProbMax", "remoteSpecialProbMax"};

bool IsOneOf(const std::string& key, std::span<const char* const> keys) {
  for (const char* known : keys) {
    if (key == known) return true;
  }
  return false;
}

// Why this value cannot be served for this key, or "" when it can.
std::string CheckValue(const std::string& key, const json& value, const TuningRanges& ranges) {
  if (IsOneOf(key, kBooleanKeys)) return value.is_boolean() ? "" : "must be true or false";
  const auto range = ranges.find(key);
  if (range == ranges.end()) return "is not a remote tuning key";
  const bool integer = IsOneOf(key, kIntegerKeys);
  if (integer ? !value.is_number_integer() : !value.is_number()) {
    return integer ? "must be a whole number" : "must be a number";
  }
  const double number = value.get<double>();
  const auto [low, high] = range->second;
  // Weighed as the game weighs it (the bounds are floats already).
  const RemoteRange bounds{static_cast<float>(low), static_cast<float>(high)};
  if (!(integer ? bounds.Contains(number) : bounds.ContainsAsFloat(number))) {
    std::ostringstream why;
    why << "must lie in " << low << ".." << high;
    return why.str();
  }
  return "";
}

std::shared_ptr<const TuningSnapshot> Snapshot(const json& values) {
  std::string body = values.dump();
  const auto hash = Sha256(body);
  // Appended rather than "\"" + ...: GCC 12 warns falsely (-Wrestrict) on a literal plus a
  // temporary string.
  std::string etag = "\"";
  etag.append(Base64Url(std::span(hash).first(16))).append("\"");
  return std::make_shared<const TuningSnapshot>(TuningSnapshot{std::move(body), std::move(etag)});
}

}  // namespace

TuningRanges ReadTuningRanges(const std::string& gameData) {
  std::ifstream in(gameData);
  // With exceptions off, a missing or malformed file gives a discarded value, which ends in the
  // error below.
  const auto data = json::parse(in, nullptr, false);
  const json* ranges = nullptr;
  if (!data.is_discarded() && data.contains("remote") && data["remote"].is_object()) {
    const auto found = data["remote"].find("ranges");
    // Points into data, which therefore has to outlive the loop below.
    if (found != data["remote"].end() && found->is_object()) ranges = &*found;
  }
  if (!ranges) throw std::runtime_error(gameData + ": no remote.ranges object");
  TuningRanges result;
  for (const auto& [key, range] : ranges->items()) {
    if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number()) {
      throw std::runtime_error(gameData + ": remote.ranges." + key + " must be [min, max]");
    }
    // The game holds its bounds as floats: the server checks against the same rounded ones,
    // or it could hand out a value at an edge that the game then refuses.
    result[key] = {static_cast<float>(range[0].get<double>()),
                   static_cast<float>(range[1].get<double>())};
  }
  return result;
}

TuningRead ReadTuningFile(const std::string& file, const TuningRanges& ranges) {
  std::ifstream in(file);
  if (!in) return {nullptr, file + ": cannot be read"};
  const auto values = json::parse(in, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    return {nullptr, file + ": not a JSON object"};
  }
  for (const auto& [key, value] : values.items()) {
    // The first bad key refuses the whole file, so a snapshot never holds part of one.
    if (auto why = CheckValue(key, value, ranges); !why.empty()) {
      return {nullptr, file + ": " + key + " " + why};
    }
  }
  return {Snapshot(values), ""};
}

// current_ starts as an empty object, so it is never null; without a file it stays that way.
RemoteConfig::RemoteConfig(std::optional<std::string> file, TuningRanges ranges)
    : file_(std::move(file)), ranges_(std::move(ranges)), current_(Snapshot(json::object())) {
  if (auto why = Reload(); !why.empty()) throw std::runtime_error(why);
}

std::shared_ptr<const TuningSnapshot> RemoteConfig::Current() const {
  std::lock_guard lock(guard_);
  return current_;
}

std::string RemoteConfig::Reload() {
  if (!file_) return "";
  // Reading and checking happen before the lock is taken, so requests wait for no more than a
  // pointer swap.
  auto read = ReadTuningFile(*file_, ranges_);
  if (!read.snapshot) return read.error;
  std::lock_guard lock(guard_);
  // A request that already holds the old snapshot keeps it alive through its own shared_ptr.
  current_ = std::move(read.snapshot);
  return "";
}

}  // namespace server
