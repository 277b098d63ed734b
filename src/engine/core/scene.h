// The one scene: owns every object, runs the frame, and offers the queries game code needs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bit_list.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"

namespace engine {

class RenderTarget;
class AudioDevice;
class HttpClient;

class Scene {
 public:
  explicit Scene(std::uint64_t seed = 1);
  ~Scene();

  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Assembly: objects made here are awakened together by Load(), in creation order.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Load();

  // After Load: builds an object tree from a prefab and awakens it at once.
  template <class Prefab>
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

  // Deferred to the end of the frame; the object and its children stay usable until then.
  void Destroy(GameObject& object);
  bool IsAlive(std::uint64_t objectId) const;
  // Changes whenever the object tree does: an object made, destroyed or moved to another parent,
  // switched on or off in the hierarchy, or given a component. Caches of the tree's shape (the
  // widget walk's order) are kept while it stays the same.
  std::uint64_t treeStamp() const { return treeStamp_; }

  // The scene's own steps of a frame. The frame loop (engine::Tick, in engine/frame, above the
  // systems it calls between them) runs them in their order; nothing else does.
  // Marks the scene as running a frame, for as long as it lives.
  class TickingScope {
   public:
    explicit TickingScope(Scene& scene) : scene_(scene) { scene_.ticking_ = true; }
    ~TickingScope() { scene_.ticking_ = false; }
    TickingScope(const TickingScope&) = delete;
    TickingScope& operator=(const TickingScope&) = delete;

   private:
    Scene& scene_;
  };
  void AdvanceTime(float dt);  // the frame's time and count
  void RunPosted();            // a command may post another: that one waits for the next frame
  void RunPendingStarts();
  void RunUpdates();
  void DestroyPending();

  // A command from outside the frame (a replayed player's press on a button): it runs in the next
  // frame, at the moment a press on a button acts.
  void Post(std::function<void()> command) { posted_.push_back(std::move(command)); }
  // The frame a command given now acts in: this one inside a frame, the next one between frames (a
  // window's focus is lost between them).
  std::int64_t CommandFrame() const { return ticking_ ? time_.frameCount : time_.frameCount + 1; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Application& application() { return application_; }
  RoutineScheduler& routines() { return routines_; }

  void SetRenderTarget(RenderTarget* target) { renderTarget_ = target; }
  RenderTarget* renderTarget() const { return renderTarget_; }
  void SetAudioDevice(AudioDevice* device) { audioDevice_ = device; }
  AudioDevice* audioDevice() const { return audioDevice_; }
  // Polled every frame; none means the game is offline. It must outlive the scene's frames.
  void SetHttpClient(HttpClient* client) { httpClient_ = client; }
  HttpClient* httpClient() const { return httpClient_; }

  // Components of one type that registered themselves, in creation order.
  template <class T>
  std::vector<T*>& Registry();
  template <class T>
  void Unregister(T* item);

  // Per-scene state of an engine subsystem (contact lists, layout caches), made on first use.
  template <class T>
  T& Service();

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class GameObject;
  friend class Transform;
  void TreeChanged() { ++treeStamp_; }
  struct RegistryBase {
    virtual ~RegistryBase() = default;
  };
  template <class T>
  struct TypedRegistry : RegistryBase {
    std::vector<T*> items;
  };
  template <class T>
  struct TypedService : RegistryBase {
    T value;
  };
  static std::size_t NextRegistryIndex();
  static std::size_t NextServiceIndex();

  void Awaken(GameObject& root);
  void AddBehaviour(Behaviour& b);
  void AwakenBehaviour(Behaviour& b);
  void QueueStart(Behaviour& b);
  void OnActiveChanged(GameObject& object, bool active);
  void RefreshUpdates(Behaviour& b);
  void DestroyNow(GameObject& object);

  Time time_;
  Random random_;
  Input input_;
  Application application_;
  RoutineScheduler routines_{time_};
  // In the order they were made, so by id: IsAlive looks an id up by halves.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // Beside each behaviour: started, active and with an Update of its own, so the Update walk skips
  // the idle ones 64 at a time.
  BitList updates_;
  // Awakened behaviours of active objects awaiting Start, in awakening order; those of inactive
  // objects wait outside it until activation, so an idle frame does not walk the pooled ones.
  std::vector<Behaviour*> unstarted_;
  std::size_t startCursor_ = 0;      // during the pending-start step: the Start running,
  std::uint64_t startingOrder_ = 0;  // and its awakening order (0 outside the step)
  std::uint64_t awakenings_ = 0;
  std::vector<GameObject*> toDestroy_;
  std::uint64_t treeStamp_ = 1;
  std::vector<std::unique_ptr<RegistryBase>> registries_;
  std::vector<std::unique_ptr<RegistryBase>> services_;
  std::uint64_t nextId_ = 1;
  bool loaded_ = false;
  int walkingBehaviours_ = 0;
  std::vector<std::function<void()>> posted_;
  bool ticking_ = false;
  RenderTarget* renderTarget_ = nullptr;
  AudioDevice* audioDevice_ = nullptr;
  HttpClient* httpClient_ = nullptr;
};

template <class Prefab>
GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
  GameObject& root = prefab(*this, parent);
  if (loaded_) Awaken(root);
  return root;
}

template <class T>
std::vector<T*>& Scene::Registry() {
  static const std::size_t index = NextRegistryIndex();
  if (registries_.size() <= index) registries_.resize(index + 1);
  if (!registries_[index]) registries_[index] = std::make_unique<TypedRegistry<T>>();
  return static_cast<TypedRegistry<T>*>(registries_[index].get())->items;
}

template <class T>
T& Scene::Service() {
  static const std::size_t index = NextServiceIndex();
  if (services_.size() <= index) services_.resize(index + 1);
  if (!services_[index]) services_[index] = std::make_unique<TypedService<T>>();
  return static_cast<TypedService<T>*>(services_[index].get())->value;
}

template <class T>
void Scene::Unregister(T* item) {
  std::erase(Registry<T>(), item);
}

}  // namespace engine
