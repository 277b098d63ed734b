// Draws one frame: the world (sprites and world-space texts, by sorting order) through the main
// camera, then every canvas on top, each widget tree depth first.
#pragma once

namespace engine {
class Scene;
class RenderTarget;
}  // namespace engine

namespace engine::render {

void DrawScene(Scene& scene, RenderTarget& target);

// Hands the target every sprite the scene holds, shown or not, at the box it would be drawn in
// now: the world's sprite renderers and every widget's image, inactive ones too (RenderTarget::
// Foresee). Particles are left out: their sizes change as they live.
void ForeseeScene(Scene& scene, RenderTarget& target);

}  // namespace engine::render
