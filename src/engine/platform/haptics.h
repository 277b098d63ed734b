// Vibration requests from the game to the device. The backend installs what the platform has
// (a rumbling controller, the browser's vibrate); without one a request does nothing. Every
// request is recorded, so a headless run shows what a device would have felt.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

struct Vibration {
  float seconds = 0;
  float strength = 1;  // 0 to 1

  bool operator==(const Vibration&) const = default;
};

class Haptics {
 public:
  Haptics() { requests_.reserve(kKept); }
  void Vibrate(Vibration v);

  // The latest requests, oldest first; a long run keeps only the last kKept, in storage reserved
  // once (dropping the oldest moves a few bytes, where a queue would take and free blocks).
  static constexpr std::size_t kKept = 64;
  const std::vector<Vibration>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

  // Installed by a backend that can vibrate.
  std::function<void(const Vibration&)> vibrateHook;

 private:
  std::vector<Vibration> requests_;
};

}  // namespace engine
