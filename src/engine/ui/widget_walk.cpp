#include "engine/ui/widget_walk.h"

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widgets.h"

namespace engine::ui {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// The active widgets of every canvas in walk order, with what the walk asks of each, kept
// while the scene's tree stays the same. Rectangles are laid out anew every frame: widgets move
// by their fields, which no stamp follows, and laying one out is a few multiplications.
struct WidgetOrder {
  struct Node {
    Widget widget;
    const RectTransform* rect;  // null: passes its parent's rectangle through
    std::uint32_t parent;       // kNone for the canvas root
    std::uint32_t viewport;     // the nearest scroll viewport around it, or kNone
  };
  struct Root {
    Canvas* canvas;
    std::uint32_t begin, end;
  };

  std::uint64_t stamp = 0;
  std::vector<Node> nodes;
  std::vector<Root> roots;
  std::vector<Rect> canvasRects;  // this frame's, one per node
  std::vector<Rect> viewports;    // this frame's, at the scroll nodes' indices
};

// `all`: inactive objects too.
void Add(WidgetOrder& order, GameObject& object, std::uint32_t parent, std::uint32_t viewport,
         Button* owner, bool all) {
  if (!all && !object.activeInHierarchy()) return;
  auto* rect = object.GetComponent<RectTransform>();
  // The canvas root needs no RectTransform, and a nested canvas lays out within its parent.
  if (object.GetComponent<Canvas>()) rect = nullptr;
  auto* button = object.GetComponent<Button>();
  if (button) owner = button;
  const Widget widget{&object,
                      object.GetComponent<Image>(),
                      button,
                      object.GetComponent<TextLabel>(),
                      object.GetComponent<ScrollRect>(),
                      owner,
                      rect && rect->coversWindow && rect->tilesAcross};
  const bool scroll = widget.scroll != nullptr;
  const auto self = static_cast<std::uint32_t>(order.nodes.size());
  order.nodes.push_back({widget, rect, parent, viewport});
  for (Transform* child : object.transform().children()) {
    Add(order, child->gameObject(), self, scroll ? self : viewport, owner, all);
  }
}

void Rebuild(WidgetOrder& order, Scene& scene, bool all) {
  order.nodes.clear();
  order.roots.clear();
  for (Canvas* canvas : scene.Registry<Canvas>()) {
    GameObject& root = canvas->gameObject();
    if (root.transform().parent()) continue;  // nested canvases draw with their parent
    const auto begin = static_cast<std::uint32_t>(order.nodes.size());
    Add(order, root, kNone, kNone, nullptr, all);
    order.roots.push_back({canvas, begin, static_cast<std::uint32_t>(order.nodes.size())});
  }
  order.canvasRects.resize(order.nodes.size());
  order.viewports.resize(order.nodes.size());
  order.stamp = scene.treeStamp();
}

// Few canvases, set at assembly: an insertion sort keeps creation order among equals and
// allocates nothing.
void SortByOrder(std::vector<WidgetOrder::Root>& roots) {
  for (std::size_t i = 1; i < roots.size(); ++i) {
    for (std::size_t j = i; j > 0 && roots[j - 1].canvas->sortOrder > roots[j].canvas->sortOrder;
         --j) {
      std::swap(roots[j - 1], roots[j]);
    }
  }
}

// The widgets' components lie wherever each was allocated, and a frame's drawing on other threads
// leaves few of them in the cache: asking for those a few widgets ahead lets their loads overlap
// instead of the walk waiting on each in turn.
constexpr std::uint32_t kAhead = 4;
void Prefetch(const WidgetOrder::Node& node) {
  const Widget& w = node.widget;
  __builtin_prefetch(node.rect);
  __builtin_prefetch(&w.object->transform().localScale);  // the layout scales by it
  if (w.image) __builtin_prefetch(&w.image->enabled);
  if (w.label) __builtin_prefetch(&w.label->enabled);
}

void Walk(WidgetOrder& order, const WidgetOrder::Root& root, Vec2 screen, WidgetVisitor visit,
          void* context) {
  const Canvas& canvas = *root.canvas;
  const float scale = canvas.Scale(screen);
  for (std::uint32_t i = root.begin; i < root.end; ++i) {
    if (i + kAhead < root.end) Prefetch(order.nodes[i + kAhead]);
    const WidgetOrder::Node& node = order.nodes[i];
    const Rect parentRect =
        node.parent == kNone ? canvas.Bounds(screen) : order.canvasRects[node.parent];
    const Rect canvasRect =
        node.rect ? canvas.LayoutOf(*node.rect, parentRect, screen) : parentRect;
    order.canvasRects[i] = canvasRect;
    const Rect screenRect = canvas.ToScreen(canvasRect, screen);
    const Rect* clip = node.viewport == kNone ? nullptr : &order.viewports[node.viewport];
    visit(context, node.widget, screenRect, clip, scale);
    // A scroll viewport shows its content only inside itself (and inside any viewport around it).
    if (node.widget.scroll) order.viewports[i] = clip ? clip->Intersection(screenRect) : screenRect;
  }
}

}  // namespace

void WalkWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context) {
  WidgetOrder& order = scene.Service<WidgetOrder>();
  if (order.stamp != scene.treeStamp()) Rebuild(order, scene, false);
  SortByOrder(order.roots);
  for (const WidgetOrder::Root& root : order.roots) Walk(order, root, screen, visit, context);
}

void WalkAllWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context) {
  WidgetOrder order;
  Rebuild(order, scene, true);
  SortByOrder(order.roots);
  for (const WidgetOrder::Root& root : order.roots) Walk(order, root, screen, visit, context);
}

}  // namespace engine::ui
