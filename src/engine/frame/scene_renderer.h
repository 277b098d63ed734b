// Draws one frame: the world (sprites and world-space texts, by sorting order) through the main
// camera, then every canvas on top, each widget tree depth first.
#pragma once

namespace engine {
class Scene;
class RenderTarget;
}  // namespace engine

namespace engine::render {

void DrawScene(Scene& scene, RenderTarget& target);

}  // namespace engine::render
