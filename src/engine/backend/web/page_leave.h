// Leaving the game's page, as the browser's back button would.
#pragma once

namespace engine::backend {

// Lets the page's step of history go: the page goes back past it once the frame is over.
void PageLeave();

}  // namespace engine::backend
