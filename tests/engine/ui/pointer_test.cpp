// The frame's press goes to the topmost raycast target under the pointer, before any Update.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "support/recorder.h"

namespace engine {
namespace {

// On a 640 × 1000 screen, with canvases of that shape, canvas units are pixels (y flipped):
//   back   the whole screen                      front  {220, 400, 200, 200}, drawn above back
//   icon   {295, 475, 50, 50}, a child of front  cover  the whole screen, not a raycast target
//   popup  {200, 380, 240, 240} on a canvas sorted above the first, inactive unless a case says
struct Screen {
  Screen() {
    scene.application().screenSize = {640, 1000};
    GameObject& popupCanvas = scene.CreateObject("popup canvas");
    Canvas& popupFrame = popupCanvas.AddComponent<Canvas>();
    popupFrame.sortOrder = 1;
    popupFrame.referenceHeight = 1000;
    popupCanvas.SetActive(false);
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>().referenceHeight = 1000;

    back = &AddButton(canvas, "back");
    back->gameObject().GetComponent<RectTransform>()->Stretch();
    front = &AddButton(canvas, "front");
    front->gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 200};
    GameObject& icon = scene.CreateObject("icon", &front->gameObject());
    icon.AddComponent<RectTransform>().sizeDelta = {50, 50};
    icon.AddComponent<Image>();
    GameObject& cover = scene.CreateObject("cover", &canvas);
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<Image>().raycastTarget = false;
    popup = &AddButton(popupCanvas, "popup");
    popup->gameObject().GetComponent<RectTransform>()->sizeDelta = {240, 240};

    // Reads the flag from inside the frame, as game code does.
    watcher = &support::AddRecorded(scene, log, "watcher");
    watcher->onUpdate = [this](support::Recorder&) {
      overInUpdate = scene.input().IsPointerOverWidget();
      clicksSeenInUpdate = clicks;
    };
    scene.Load();
  }
  Button& AddButton(GameObject& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<RectTransform>();
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    button.AddListener([this, name] { clicks += name + " "; });
    return button;
  }
  void Press(Vec2 pixel) {
    scene.input().QueuePointerDown(pixel);
    engine::Tick(scene, support::kFrame);
  }

  support::CallLog log;
  Scene scene;
  Button* back = nullptr;
  Button* front = nullptr;
  Button* popup = nullptr;
  support::Recorder* watcher = nullptr;
  std::string clicks;
  std::string clicksSeenInUpdate;
  bool overInUpdate = false;
};

TEST(Pointer, PressClicksTheTopmostButtonUnderIt) {
  struct Case {
    const char* name;
    Vec2 pointer;
    std::function<void(Screen&)> change;
    std::string clicks;
    bool over;
  };
  const Vec2 inFront{230, 410}, onIcon{320, 500}, corner{10, 10};
  const Case cases[] = {
      {"front", inFront, nullptr, "front ", true},
      {"a child image belongs to its button", onIcon, nullptr, "front ", true},
      {"back, around the front", corner, nullptr, "back ", true},
      {"a disabled button blocks and does not click", inFront,
       [](Screen& s) { s.front->interactable = false; }, "", true},
      {"an inactive button is not there", inFront,
       [](Screen& s) { s.front->gameObject().SetActive(false); }, "back ", true},
      {"an image that is no raycast target is passed over", inFront,
       [](Screen& s) { s.front->gameObject().GetComponent<Image>()->raycastTarget = false; },
       "back ", true},
      {"a disabled image is passed over", inFront,
       [](Screen& s) { s.front->gameObject().GetComponent<Image>()->enabled = false; }, "back ",
       true},
      {"nothing under the pointer", corner,
       [](Screen& s) { s.back->gameObject().SetActive(false); }, "", false},
      {"a canvas sorted above wins", inFront,
       [](Screen& s) { s.scene.objects().front()->SetActive(true); }, "popup ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    engine::Tick(screen.scene, support::kFrame);
    if (c.change) c.change(screen);
    screen.Press(c.pointer);
    EXPECT_EQ(screen.clicks, c.clicks);
    EXPECT_EQ(screen.clicksSeenInUpdate, c.clicks) << "the click acts before the Updates";
    EXPECT_EQ(screen.overInUpdate, c.over);

    engine::Tick(screen.scene, support::kFrame);
    EXPECT_FALSE(screen.overInUpdate) << "the flag is for the frame of the press";
    EXPECT_EQ(screen.clicks, c.clicks) << "one press, one click";
  }
}

// A listener added by a click action: the vector of actions grows while one of them runs.
TEST(Button, ActionMayAddListenersThatRunFromTheNextClick) {
  Scene scene;
  Button& button = scene.CreateObject("button").AddComponent<Button>();
  std::string calls;
  button.AddListener([&button, &calls] {
    for (int i = 0; i < 8; ++i) button.AddListener([&calls] { calls += 'n'; });
    calls += 'a';  // the running action's captures must still be there
  });
  button.Click();
  EXPECT_EQ(calls, "a");
  calls.clear();
  button.interactable = false;
  button.Click();
  EXPECT_EQ(calls, "");
  button.interactable = true;
  button.Click();
  EXPECT_EQ(calls, "a" + std::string(8, 'n'));
}

}  // namespace
}  // namespace engine
