// The browser's frame loop: the page calls back once per display refresh, and the program must
// return to it between frames instead of looping.
#pragma once

#include <functional>

namespace engine::backend {

struct BrowserLoop {
  std::function<bool()> frame;         // one frame; false ends the loop
  std::function<void()> hidden;        // the page was hidden: it gets no frames until shown again
  std::function<void()> back;          // the phone's back button
  std::function<void()> touched;       // a touch, click or key, in the page's handler of it
  std::function<void()> reshaped;      // the safe area changed without a resize
  std::function<void()> filesArrived;  // files the page fetched late are in the file system
  std::function<int()> finish;         // after the last frame; returns the program's exit code
};

// Calls `frame` once per animation frame until it returns false, then `finish`. The page calls
// the others between frames through frosting_page_hidden(), frosting_page_back(),
// frosting_page_touched(), frosting_page_reshaped() and frosting_files_arrived(). Does not return:
// main gives way to the page here, and its objects stay alive (no destructor runs) for the frames
// to use.
void RunInBrowser(BrowserLoop loop);

}  // namespace engine::backend
