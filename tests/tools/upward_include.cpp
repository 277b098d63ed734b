// Compiled with the persistence layer's include roots by the test upward_include_refused: an
// include of a folder above must not even be found.
#include "game/game_manager.h"
