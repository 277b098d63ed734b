// What the built-in players know of the belt: which cakes are worth a drop, how long a drop
// falls to one, and where a tap on the play field lands on screen.
#pragma once

#include "app/designer_data.h"
#include "engine/base/math.h"
#include "engine/core/game_object.h"

class GameManager;

// Active, not yet filled, not fake, and in a challenge of the challenge's colour.
bool WorthFilling(const engine::GameObject& cake, const GameManager& gm);
// From the nozzle to a cake's top, a little below the full height of the art.
float DropFallTime(const DesignerData::Playfield& playfield);
// A point of the play field clear of every button.
engine::Vec2 PlayFieldTap(engine::Vec2 screenSize);
