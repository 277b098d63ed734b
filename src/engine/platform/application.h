// Application services: what the game asks of the platform. The backend fills in the facts
// (screen, language, paths) and the hooks; the game reads facts and makes requests.
#pragma once

#include <functional>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/platform/haptics.h"

namespace engine {

// The default window and headless screen, in pixels: a phone held upright.
inline constexpr Vec2 kDesignScreen{405, 720};

class Application {
 public:
  // Requests.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // -1: the platform default
  int targetFrameRate() const { return targetFrameRate_; }

  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }  // -1: never sleep
  int sleepTimeout() const { return sleepTimeout_; }

  void OpenURL(const std::string& url);
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

  // Back on the first screen where the program cannot quit (a web page): the press goes on to
  // the system, which leaves the program (the browser goes back a page).
  void LeaveToSystem() {
    if (leaveHook) leaveHook();
  }

  void ReclaimMemory() { ++reclaimRequests_; }
  int reclaimRequests() const { return reclaimRequests_; }

  Haptics haptics;

  // Facts.
  std::string persistentDataPath;
  std::string deviceLanguage = "English";  // English name of the device language, e.g. "Spanish"
  std::string deviceUniqueIdentifier;
  Vec2 screenSize = kDesignScreen;                        // pixels
  Rect safeArea{0, 0, kDesignScreen.x, kDesignScreen.y};  // pixels, y down from the top left
  bool canQuit = true;  // false where the program is a page that only the player closes

  // Raised by the backend on the game thread. A phone may end the app at any moment once it is
  // in the background.
  Event focusLost;
  Event enteredBackground;

  // Hooks a backend installs.
  std::function<void(const std::string&)> openUrlHook;
  std::function<void()> leaveHook;

 private:
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
  int sleepTimeout_ = 0;
  int reclaimRequests_ = 0;
  std::string lastOpenedUrl_;
};

}  // namespace engine
