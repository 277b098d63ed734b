// SDL events fed to the input translation one frame at a time, without a window.
#include "engine/backend/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::backend {
namespace {

// Feeds hand-built SDL events to TranslateEvent and checks the Input that results, without a
// window. The helpers zero an event and fill in a few fields; the tables list the events of each
// frame beside what that frame should see. The order within a frame matters: translate its events,
// call BeginFrame, then read the getters. One Input lives through all frames of a case, so later
// frames show what carries over, such as the position and a held button, and what lasts a single
// frame, such as a press, movement or scrolling.
SDL_Event MouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Button presses and releases share one event structure, so only the type has to change.
SDL_Event MouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e = MouseDown(x, y, button, which);
  e.type = SDL_MOUSEBUTTONUP;
  return e;
}

// `which` tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL puts on mouse events it makes from
// touches.
SDL_Event Wheel(float lines, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = which;
  e.wheel.direction = direction;
  // The whole-line field loses fractions: Wheel(0.5f) stores 0 here and 0.5 in preciseY, so the
  // case that adds up to 1.5 lines needs the precise field to be read.
  e.wheel.y = static_cast<Sint32>(lines);
  e.wheel.preciseY = lines;
  return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Unlike mouse events, x and y are shares of the window from 0 to 1. The device SDL_MOUSE_TOUCHID
// marks a touch SDL makes from a mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  // Derived from the scancode so that the two key fields agree, whichever one the translation
  // reads.
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  // Not zero for the repeats a held key sends, which must not cancel again.
  e.key.repeat = repeat;
  return e;
}

// Positions are in screen pixels; {} is the origin, where the pointer stays until an event moves
// it.
struct Expected {
  bool down;
  Vec2 position;
  bool cancel;
};

// The two lists run in step and must be equally long; an empty inner list is a frame without
// events.
struct Case {
  const char* name;
  std::vector<std::vector<SDL_Event>> frames;  // events queued before each frame
  std::vector<Expected> expected;              // the input each frame sees
};

// A 400 × 800 pixel screen in a window of half that many points (a high-dpi display).
const InputGeometry kGeometry{{400, 800}, {2, 2}};

TEST(SdlInput, TranslatesPointerAndBackEvents) {
  const Case cases[] = {
      {"a click lands in pixels", {{MouseDown(10, 20)}}, {{true, {20, 40}, false}}},
      {"other buttons do not press", {{MouseDown(10, 20, SDL_BUTTON_RIGHT)}}, {{false, {}, false}}},
      {"moving only moves", {{MouseMove(50, 60)}}, {{false, {100, 120}, false}}},
      {"a touch lands at its share of the screen",
       {{Finger(SDL_FINGERDOWN, 0.5f, 0.25f)}},
       {{true, {200, 200}, false}}},
      {"a touch and the click made from it press once, at the touch",
       {{Finger(SDL_FINGERDOWN, 0.5f, 0.25f), MouseDown(7, 7, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         MouseMove(7, 7, SDL_TOUCH_MOUSEID)},
        {MouseDown(7, 7, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}},
       {{true, {200, 200}, false}, {false, {200, 200}, false}}},
      {"a touch made from a click is not a second press",
       {{MouseDown(10, 20)}, {Finger(SDL_FINGERDOWN, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)}},
       {{true, {20, 40}, false}, {false, {20, 40}, false}}},
      {"a finger drag moves the pointer",
       {{Finger(SDL_FINGERMOTION, 0.25f, 0.5f)}},
       {{false, {100, 400}, false}}},
      {"escape cancels", {{Key(SDL_SCANCODE_ESCAPE)}}, {{false, {}, true}}},
      {"the back key cancels", {{Key(SDL_SCANCODE_AC_BACK)}}, {{false, {}, true}}},
      {"a held key cancels once",
       {{Key(SDL_SCANCODE_ESCAPE)}, {Key(SDL_SCANCODE_ESCAPE, 1)}},
       {{false, {}, true}, {false, {}, false}}},
      {"other keys do nothing", {{Key(SDL_SCANCODE_SPACE)}}, {{false, {}, false}}},
      {"a press lasts one frame",
       {{MouseDown(1, 1)}, {}},
       {{true, {2, 2}, false}, {false, {2, 2}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      for (const SDL_Event& e : c.frames[f])
        EXPECT_EQ(TranslateEvent(e, kGeometry, input), EventEffect::None);
      input.BeginFrame();
      EXPECT_EQ(input.GetMouseButtonDown(), c.expected[f].down);
      EXPECT_EQ(input.mousePosition(), c.expected[f].position);
      EXPECT_EQ(input.GetButtonDown(engine::InputButton::Cancel), c.expected[f].cancel);
    }
  }
}

// What one frame sees of a drag: `held` lasts from press to release, `up` is true for one frame,
// `delta` is the movement since the previous frame in pixels, and `scroll` is in wheel lines.
struct Drag {
  bool held;
  bool up;
  Vec2 position;
  Vec2 delta;
  float scroll;
};

struct DragCase {
  const char* name;
  std::vector<std::vector<SDL_Event>> frames;
  std::vector<Drag> expected;
};

TEST(SdlInput, TracksHoldReleaseMovementAndWheel) {
  // In the first case's third frame the release at (10, 40) outdoes the move to (10, 35): the
  // position goes from y 60 to 80, a delta of 20. A tap within one frame is the exception and
  // stays at the press, (20, 20) and not (24, 24). A press also restarts the movement, so the jump
  // from (200, 200) to (20, 20) gives no delta.
  const DragCase cases[] = {
      {"a mouse drag: held while moving, released where it ends",
       {{MouseDown(10, 10)}, {MouseMove(10, 30)}, {MouseMove(10, 35), MouseUp(10, 40)}, {}},
       {{true, false, {20, 20}, {0, 0}, 0},
        {true, false, {20, 60}, {0, 40}, 0},
        {false, true, {20, 80}, {0, 20}, 0},
        {false, false, {20, 80}, {0, 0}, 0}}},
      {"a tap within one frame: pressed and released at the press",
       {{MouseDown(10, 10), MouseUp(12, 12)}},
       {{false, true, {20, 20}, {0, 0}, 0}}},
      {"a press far from the last pointer is no movement",
       {{MouseMove(100, 100)}, {MouseDown(10, 10)}},
       {{false, false, {200, 200}, {200, 200}, 0}, {true, false, {20, 20}, {0, 0}, 0}}},
      {"a finger drag and lift",
       {{Finger(SDL_FINGERDOWN, 0.5f, 0.5f)},
        {Finger(SDL_FINGERMOTION, 0.5f, 0.25f)},
        {Finger(SDL_FINGERUP, 0.5f, 0.25f)}},
       {{true, false, {200, 400}, {0, 0}, 0},
        {true, false, {200, 200}, {0, -200}, 0},
        {false, true, {200, 200}, {0, 0}, 0}}},
      {"the lift SDL makes from a touch, or the release a click makes from it, is dropped",
       {{Finger(SDL_FINGERDOWN, 0.5f, 0.5f)},
        {MouseUp(1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
        {MouseDown(5, 5)},
        {Finger(SDL_FINGERUP, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}},
       {{true, false, {200, 400}, {0, 0}, 0},
        {true, false, {200, 400}, {0, 0}, 0},
        {true, false, {10, 10}, {0, 0}, 0},
        {true, false, {10, 10}, {0, 0}, 0}}},
      {"another button's release is not the pointer's",
       {{MouseDown(5, 5)}, {MouseUp(5, 5, SDL_BUTTON_RIGHT)}},
       {{true, false, {10, 10}, {0, 0}, 0}, {true, false, {10, 10}, {0, 0}, 0}}},
      {"wheel lines add up within a frame and last one frame",
       {{Wheel(1), Wheel(0.5f)}, {Wheel(-2)}, {}},
       {{false, false, {}, {}, 1.5f}, {false, false, {}, {}, -2}, {false, false, {}, {}, 0}}},
      {"a flipped wheel reads as the user meant it",
       {{Wheel(-1, SDL_MOUSEWHEEL_FLIPPED)}},
       {{false, false, {}, {}, 1}}},
      {"a wheel SDL makes from touch is dropped",
       {{Wheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)}},
       {{false, false, {}, {}, 0}}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    // Checked fatally because the loop indexes `expected` by the number of frames.
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      for (const SDL_Event& e : c.frames[f]) TranslateEvent(e, kGeometry, input);
      input.BeginFrame();
      const Drag& want = c.expected[f];
      EXPECT_EQ(input.GetMouseButton(), want.held);
      EXPECT_EQ(input.GetMouseButtonUp(), want.up);
      EXPECT_EQ(input.mousePosition(), want.position);
      EXPECT_EQ(input.mouseDelta(), want.delta);
      // Compared as floats since lines may be fractions; a frame without wheel events must read 0
      // again.
      EXPECT_FLOAT_EQ(input.mouseScrollDelta(), want.scroll);
    }
  }
}

TEST(SdlInput, ReportsQuitResizeAndExposure) {
  Input input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  EXPECT_EQ(TranslateEvent(reset, kGeometry, input), EventEffect::TexturesLost);
  EXPECT_EQ(TranslateEvent(quit, kGeometry, input), EventEffect::Quit);
  EXPECT_EQ(TranslateEvent(resized, kGeometry, input), EventEffect::Resized);
  EXPECT_EQ(TranslateEvent(exposed, kGeometry, input), EventEffect::Exposed);
  EXPECT_EQ(TranslateEvent(moved, kGeometry, input), EventEffect::None);
}

}  // namespace
}  // namespace engine::backend
