// A recipe for an object tree: builds it in a scene under a parent and returns its root. Pools
// and lists keep one to make their entries; Scene::Instantiate awakens what it builds.
#pragma once

#include <functional>

namespace engine {

class Scene;
class GameObject;

using Prefab = std::function<GameObject&(Scene&, GameObject* parent)>;

}  // namespace engine
