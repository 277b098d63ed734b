// Routes this frame's pointer to the widgets, before any Update. A press goes to the topmost
// raycast target under it (widgets inside a scroll viewport count only inside it): it sets the
// pointer-over-widget flag and clicks the button the widget belongs to (the widget's object or
// an ancestor) at once, as a tap acts on the press.
//
// Inside a ScrollRect the press is the list's instead: it may turn into a drag, so the button
// clicks on the release, if the press never moved past the list's drag threshold, and the
// release still lies on that button (checked again at the release point, so an entry destroyed
// meanwhile is simply not there). The wheel goes to the list under the pointer.
#pragma once

namespace engine {
class Scene;
}

namespace engine::ui {

void DispatchPointer(Scene& scene);

}  // namespace engine::ui
