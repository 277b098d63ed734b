// Scrolling lists: drags, the wheel and the scrollbar move the content within its overflow;
// entries click on a release that never dragged, and only where the viewport shows them.
#include "engine/ui/scroll.h"
#include "engine/frame/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_render_target.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "support/recorder.h"

namespace engine {
namespace {

// On a 640 × 1000 screen, with a canvas of that shape, canvas units are pixels (y flipped). In
// screen pixels:
//   header    {120, 200, 400, 150}, a button just above the list, drawn before it
//   viewport  {120, 350, 400, 300}, the list; entry i is 100 tall at y 350 + 100 i - offset
//   bar       {530, 350, 20, 300}, the scrollbar, with a handle
//   outside   {120, 700, 400, 100}, a button elsewhere
struct ListScreen {
  explicit ListScreen(int entries = 10) {
    scene.application().screenSize = {640, 1000};
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>().referenceHeight = 1000;
    AddButton(canvas, "header").Place({0.5f, 1}, {0, -275}, {400, 150});

    GameObject& viewport = scene.CreateObject("viewport", &canvas);
    viewport.AddComponent<RectTransform>().sizeDelta = {400, 300};
    viewport.AddComponent<Image>();
    list = &viewport.AddComponent<ScrollRect>();
    GameObject& contentObject = scene.CreateObject("content", &viewport);
    content = &contentObject.AddComponent<RectTransform>();
    for (int i = 0; i < entries; ++i) AddButton(contentObject, "entry" + std::to_string(i));
    StackChildren(*content, 100, 0);
    list->content = content;
    list->inertia = false;

    GameObject& barObject = scene.CreateObject("bar", &canvas);
    barObject.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {220, 0}, {20, 300});
    bar = &barObject.AddComponent<Scrollbar>();
    GameObject& handle = scene.CreateObject("handle", &barObject);
    bar->handle = &handle.AddComponent<RectTransform>();
    handle.AddComponent<Image>();
    list->verticalScrollbar = bar;

    AddButton(canvas, "outside").Place({0.5f, 0}, {0, 250}, {400, 100});
    scene.SetRenderTarget(&frame);
    scene.Load();
    engine::Tick(scene, support::kFrame);
  }
  RectTransform& AddButton(GameObject& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    object.AddComponent<Image>();
    object.AddComponent<TextLabel>().text = name;
    object.AddComponent<Button>().AddListener([this, name] { clicks += name + " "; });
    return rect;
  }

  void Press(Vec2 at) {
    Frame([&] { scene.input().QueuePointerDown(at); });
  }
  void MoveTo(Vec2 at) {
    Frame([&] { scene.input().QueuePointerMove(at); });
  }
  void Release(Vec2 at) {
    Frame([&] { scene.input().QueuePointerUp(at); });
  }
  void Tap(Vec2 at) {
    Frame([&] {
      scene.input().QueuePointerDown(at);
      scene.input().QueuePointerUp(at);
    });
  }
  void Wheel(Vec2 at, float lines) {
    Frame([&] {
      scene.input().QueuePointerMove(at);
      scene.input().QueueScroll(lines);
    });
  }
  // Press, move there in a straight line at most 20 pixels a frame, release where it ends.
  void Drag(Vec2 from, Vec2 to) {
    Press(from);
    Vec2 way = to - from;
    int steps = static_cast<int>(std::ceil(std::max(std::abs(way.x), std::abs(way.y)) / 20));
    for (int k = 1; k <= steps; ++k) {
      float share = static_cast<float>(k) / static_cast<float>(steps);
      MoveTo({from.x + way.x * share, from.y + way.y * share});
    }
    Release(to);
  }
  void Frame(const std::function<void()>& queue) {
    queue();
    engine::Tick(scene, support::kFrame);
  }
  float offset() const { return content->anchoredPosition.y; }
  GameObject& Entry(int i) const {
    return content->transform().children()[static_cast<std::size_t>(i)]->gameObject();
  }

  Scene scene;
  RecordingRenderTarget frame{{640, 1000}};
  ScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  std::string clicks;
};

// At offset 0 this point lies on entry 1 (y 450 to 550), so a drag from here starts on a button
// that could click.
const Vec2 kInList{320, 500};

TEST(ScrollRect, DragMovesTheContentWithinItsOverflow) {
  struct Case {
    const char* name;
    int entries;
    float startOffset;
    Vec2 to;
    float offset;
  };
  // The overflow is 100 per entry less 300, and never below 0: 700 for ten entries, 0 for three or
  // two. Dragging from y 500 to 300 adds 200, while dragging down to 650 takes 150 off 400 and
  // leaves 250.
  const Case cases[] = {
      {"dragging up shows what lies below", 10, 0, {320, 300}, 200},
      {"dragging down shows what lies above", 10, 400, {320, 650}, 250},
      {"sideways moves nothing", 10, 100, {100, 500}, 100},
      {"no further than the last entry", 10, 0, {320, -2000}, 700},
      {"no further than the first entry", 10, 300, {320, 2000}, 0},
      {"content that fits does not move", 3, 0, {320, 300}, 0},
      {"nor content shorter than the viewport", 2, 0, {320, 700}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen screen(c.entries);
    // Written with no tick before the press, so the scrollbar still holds the value for offset 0.
    // The list must accept the new position and not pull the content back to the bar's value.
    screen.content->anchoredPosition.y = c.startOffset;
    screen.Drag(kInList, c.to);
    EXPECT_FLOAT_EQ(screen.offset(), c.offset);
    EXPECT_FALSE(screen.list->pressed());
    EXPECT_EQ(screen.clicks, "") << "a drag clicks nothing";
  }
}

TEST(ScrollRect, ContentFollowsThePointerDuringTheDrag) {
  ListScreen screen;
  screen.Press(kInList);
  screen.MoveTo({320, 495});
  EXPECT_FLOAT_EQ(screen.offset(), 0) << "within the threshold it is still a tap";
  EXPECT_FALSE(screen.list->dragging());
  screen.MoveTo({320, 440});
  EXPECT_TRUE(screen.list->dragging());
  // 500 - 440 = 60: the distance counts from the press, so the pixels used up by the threshold are
  // not lost.
  EXPECT_FLOAT_EQ(screen.offset(), 60) << "the content keeps its place under the finger";
  screen.MoveTo({320, 470});
  EXPECT_FLOAT_EQ(screen.offset(), 30);
}

TEST(ScrollRect, AFlingCoastsToRestWithinTheOverflow) {
  ListScreen screen;
  screen.list->inertia = true;
  screen.Drag(kInList, {320, 400});
  float released = screen.offset();
  support::TickFrames(screen.scene, 5);
  EXPECT_GT(screen.offset(), released) << "it goes on after the release";
  // 600 frames give the fling ample time to stop; the ten after them show that the offset no
  // longer changes.
  support::TickFrames(screen.scene, 600);
  float rest = screen.offset();
  support::TickFrames(screen.scene, 10);
  EXPECT_FLOAT_EQ(screen.offset(), rest) << "and comes to rest";
  EXPECT_LE(rest, 700);

  // A drag that pauses before the release does not fling.
  screen.content->anchoredPosition.y = 0;
  screen.Press(kInList);
  screen.MoveTo({320, 400});
  // The pointer stays down but still, so the speed of the earlier move must have died away by the
  // release. Only the 100 pixels dragged remain, give or take 1.
  support::TickFrames(screen.scene, 30);
  screen.Release({320, 400});
  support::TickFrames(screen.scene, 30);
  EXPECT_NEAR(screen.offset(), 100, 1);

  // A press catches a coasting list.
  screen.Drag(kInList, {320, 400});
  screen.Press(kInList);
  // Read after the press has been handled, while the pointer is still down; from here on the list
  // must stay put, with no leftover speed.
  float caught = screen.offset();
  support::TickFrames(screen.scene, 10);
  EXPECT_FLOAT_EQ(screen.offset(), caught);
}

TEST(ScrollRect, WheelOverTheListScrollsIt) {
  struct Case {
    const char* name;
    float startOffset;
    Vec2 at;
    float lines;
    float offset;
  };
  // A line is 60 units and negative lines go down: -2 lines add 120, and 1 line takes 300 to 240.
  // Past the ends the result is limited: 30 - 180 gives 0, and 650 + 180 gives 700.
  const Case cases[] = {
      {"down two lines", 0, kInList, -2, 120},
      {"up a line", 300, kInList, 1, 240},
      {"not above the top", 30, kInList, 3, 0},
      {"not below the last entry", 650, kInList, -3, 700},
      {"not from outside the viewport", 300, {320, 750}, -2, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen screen;
    screen.content->anchoredPosition.y = c.startOffset;
    screen.Wheel(c.at, c.lines);
    EXPECT_FLOAT_EQ(screen.offset(), c.offset);
  }
}

TEST(ScrollRect, ScrollbarFollowsTheContentAndMovesIt) {
  ListScreen screen;
  EXPECT_FLOAT_EQ(screen.bar->value, 1) << "the list opens at the top";
  EXPECT_FLOAT_EQ(screen.bar->size, 0.3f) << "300 of 1000 shown";
  screen.Drag(kInList, {320, -1000});
  EXPECT_FLOAT_EQ(screen.bar->value, 0);
  EXPECT_FLOAT_EQ(screen.bar->handle->anchorMin.y, 0) << "the handle sits at the bottom";
  EXPECT_FLOAT_EQ(screen.bar->handle->anchorMax.y, 0.3f);

  screen.bar->value = 1;
  engine::Tick(screen.scene, support::kFrame);
  EXPECT_FLOAT_EQ(screen.offset(), 0) << "value 1 shows the top";
  EXPECT_FLOAT_EQ(screen.bar->handle->anchorMax.y, 1);
  screen.bar->value = 0.5f;
  engine::Tick(screen.scene, support::kFrame);
  EXPECT_FLOAT_EQ(screen.offset(), 350);

  // Entries removed: the content shrinks under the offset, which follows it back.
  for (int i = 0; i < 6; ++i) screen.Entry(i).SetActive(false);
  StackChildren(*screen.content, 100, 0);
  engine::Tick(screen.scene, support::kFrame);
  EXPECT_FLOAT_EQ(screen.offset(), 100);
  EXPECT_FLOAT_EQ(screen.bar->value, 0);
  EXPECT_TRUE(screen.bar->gameObject().activeSelf());

  // Down to what the viewport shows whole: nothing to scroll, no bar; back up, the bar again.
  screen.Entry(6).SetActive(false);
  StackChildren(*screen.content, 100, 0);
  engine::Tick(screen.scene, support::kFrame);
  EXPECT_FALSE(screen.bar->gameObject().activeSelf());
  screen.Entry(0).SetActive(true);
  StackChildren(*screen.content, 100, 0);
  engine::Tick(screen.scene, support::kFrame);
  EXPECT_TRUE(screen.bar->gameObject().activeSelf());
}

TEST(ScrollRect, EntriesClickOnAReleaseThatNeverDragged) {
  struct Case {
    const char* name;
    std::function<void(ListScreen&)> act;
    std::string clicks;
  };
  const Vec2 entry1{320, 480};  // y 450..550 at the top
  const Case cases[] = {
      {"a tap within one frame", [&](ListScreen& s) { s.Tap(entry1); }, "entry1 "},
      {"a press held still, then released",
       [&](ListScreen& s) {
         s.Press(entry1);
         support::TickFrames(s.scene, 20);
         s.Release(entry1);
       },
       "entry1 "},
      {"a wobble within the threshold",
       [&](ListScreen& s) {
         s.Press(entry1);
         s.MoveTo({326, 474});
         s.Release({326, 474});
       },
       "entry1 "},
      {"a drag",
       [&](ListScreen& s) {
         s.Drag(entry1, {320, 380});
       },
       ""},
      {"a drag that comes back to where it began",
       [&](ListScreen& s) {
         s.Press(entry1);
         s.MoveTo({320, 440});
         s.MoveTo(entry1);
         s.Release(entry1);
       },
       ""},
      {"a release whose entry went away meanwhile",
       [&](ListScreen& s) {
         s.Press(entry1);
         s.Entry(1).SetActive(false);
         s.Release(entry1);
       },
       ""},
      {"a tap on a gap between entries",
       [&](ListScreen& s) {
         s.Entry(2).SetActive(false);
         s.Tap({320, 600});
       },
       ""},
      {"a scrolled entry clicks where it now shows",
       [&](ListScreen& s) {
         s.content->anchoredPosition.y = 250;
         engine::Tick(s.scene, support::kFrame);
         s.Tap({320, 420});
       },
       "entry3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen screen;
    c.act(screen);
    EXPECT_EQ(screen.clicks, c.clicks);
    engine::Tick(screen.scene, support::kFrame);
    EXPECT_EQ(screen.clicks, c.clicks) << "one press, at most one click";
  }
}

TEST(ScrollRect, PressesOnTheListAreNotClicksYet) {
  ListScreen screen;
  screen.Press({320, 480});
  EXPECT_EQ(screen.clicks, "") << "the entry waits for the release";
  EXPECT_TRUE(screen.scene.input().IsPointerOverWidget());
  screen.Release({320, 480});
  EXPECT_EQ(screen.clicks, "entry1 ");

  screen.clicks.clear();
  screen.Press({320, 750});
  EXPECT_EQ(screen.clicks, "outside ") << "a button outside any list clicks on the press";
  // The button has already acted on the press, so its release must not add a second click.
  screen.Release({320, 750});
  EXPECT_EQ(screen.clicks, "outside ");
}

TEST(ScrollRect, EntriesOutsideTheViewportTakeNoPress) {
  struct Case {
    const char* name;
    float offset;
    Vec2 at;
    std::string clicks;
  };
  const Case cases[] = {
      // Entry 1 lies at y 300..400, over the header, and is drawn after it.
      {"scrolled up over the header", 150, {320, 320}, "header "},
      // Entry 3 lies at y 650..750, below the viewport, partly over the outside button.
      {"below the viewport", 0, {320, 690}, ""},
      {"below the viewport, over another button", 0, {320, 720}, "outside "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScreen screen;
    screen.content->anchoredPosition.y = c.offset;
    engine::Tick(screen.scene, support::kFrame);
    screen.Tap(c.at);
    EXPECT_EQ(screen.clicks, c.clicks);
    EXPECT_FALSE(screen.list->pressed());
  }
}

TEST(ScrollRect, EntriesDrawOnlyInsideTheViewport) {
  ListScreen screen;
  screen.content->anchoredPosition.y = 150;
  engine::Tick(screen.scene, support::kFrame);
  const Rect viewport{120, 350, 400, 300};
  std::vector<std::string> drawn;
  for (const auto& text : screen.frame.texts()) {
    if (text.text.rfind("entry", 0) == 0) {
      drawn.push_back(text.text);
      ASSERT_TRUE(text.clip.has_value()) << text.text;
      EXPECT_EQ(*text.clip, viewport) << text.text;
    } else {
      EXPECT_FALSE(text.clip.has_value()) << text.text << " lies outside the list";
    }
  }
  // Entry 0 (y 200..300) lies wholly outside; entries 1 and 4 show in part.
  EXPECT_EQ(drawn, (std::vector<std::string>{"entry1", "entry2", "entry3", "entry4"}));
}

TEST(StackChildren, StacksActiveEntriesAndSizesTheContent) {
  Scene scene;
  GameObject& content = scene.CreateObject("content");
  RectTransform& rect = content.AddComponent<RectTransform>();
  std::vector<RectTransform*> entries;
  for (int i = 0; i < 4; ++i) {
    entries.push_back(&scene.CreateObject("entry", &content).AddComponent<RectTransform>());
  }
  scene.CreateObject("no rectangle", &content);
  entries[1]->gameObject().SetActive(false);
  scene.Load();
  scene.Destroy(entries[3]->gameObject());

  rect.sizeDelta.x = -40;  // an inset that keeps the entries clear of the scroll bar
  StackChildren(rect, 80, 10);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, -40) << "the inset is kept";
  EXPECT_EQ(rect.Layout({0, 0, 300, 500}).w, 260);
  EXPECT_EQ(entries[0]->anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(entries[2]->anchoredPosition, (Vec2{0, -90}));
  EXPECT_FLOAT_EQ(rect.sizeDelta.y, 170) << "two entries and one gap";
  Rect second = entries[2]->Layout({0, 0, 300, 170});
  EXPECT_EQ(second, (Rect{0, 0, 300, 80})) << "full width, at the bottom of the content";

  for (RectTransform* e : entries) e->gameObject().SetActive(false);
  StackChildren(rect, 80, 10);
  EXPECT_FLOAT_EQ(rect.sizeDelta.y, 0);
}

}  // namespace
}  // namespace engine
