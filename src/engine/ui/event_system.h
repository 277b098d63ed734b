// Routes this frame's press to the topmost widget under the pointer: sets the pointer-over-widget
// flag and clicks the button the widget belongs to (the widget's object or an ancestor).
#pragma once

namespace engine {
class Scene;
}

namespace engine::ui {

void DispatchPointer(Scene& scene);

}  // namespace engine::ui
