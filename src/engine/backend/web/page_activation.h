// Whether the player has touched the page yet (a touch, a click or a key, ever since it loaded):
// until then a browser plays no sound.
#pragma once

namespace engine::backend {

// True from the player's first touch on, and always where the browser cannot tell.
bool PageActivated();

}  // namespace engine::backend
