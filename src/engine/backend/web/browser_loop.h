// The browser's frame loop: the page calls back once per display refresh, and the program must
// return to it between frames instead of looping.
#pragma once

#include <functional>

namespace engine::backend {

// Calls `frame` once per animation frame until it returns false, then `finish`, whose result is
// the program's exit code. Does not return: main gives way to the page here, and its objects
// stay alive (no destructor runs) for the frames to use.
void RunInBrowser(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine::backend
