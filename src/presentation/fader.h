// The full-screen overlay behind the menus: it dims the play field while a menu is up.
#pragma once

#include "engine/core/behaviour.h"

class Fader : public engine::Behaviour {};
