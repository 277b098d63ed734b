// Vibration requests from the game to the device. The backend installs what the platform has
// (a rumbling controller, the browser's vibrate); without one a request does nothing. Every
// request is recorded, so a headless run shows what a device would have felt.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace engine {

struct Vibration {
  float seconds = 0;
  float strength = 1;  // 0 to 1

  bool operator==(const Vibration&) const = default;
};

class Haptics {
 public:
  void Vibrate(Vibration v);

  // The latest requests, oldest first; a long run keeps only the last kKept.
  static constexpr std::size_t kKept = 64;
  const std::deque<Vibration>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

  // Installed by a backend that can vibrate.
  std::function<void(const Vibration&)> vibrateHook;

 private:
  std::deque<Vibration> requests_;
};

}  // namespace engine
