// FindFirst and SceneCache: the first live behaviour of a kind, and a cache that notices when it
// is gone. GetComponent: the first component of a kind on one object.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "support/recorder.h"

namespace engine {
namespace {

class Manager : public Behaviour {};
class SpecialManager : public Manager {};
class Unrelated : public Behaviour {};
// An interface a behaviour implements, as a lower layer declares for a higher one.
class Service {
 public:
  virtual ~Service() = default;
};
class ServingManager : public Manager, public Service {};

class SceneQueryTest : public ::testing::Test {
 protected:
  template <class T>
  T& Add(const char* name) {
    return scene_.CreateObject(name).AddComponent<T>();
  }
  Scene scene_;
};

TEST_F(SceneQueryTest, FindFirstTakesTheFirstLiveOneInSceneOrder) {
  Add<Unrelated>("u");
  Manager& off = Add<Manager>("off");
  off.gameObject().SetActive(false);
  SpecialManager& first = Add<SpecialManager>("first");
  Manager& second = Add<Manager>("second");
  scene_.Load();

  EXPECT_EQ(scene_.FindFirst<Manager>(), &first) << "inactive skipped, derived kinds count";
  EXPECT_EQ(scene_.FindFirst<SpecialManager>(), &first);

  scene_.Destroy(first.gameObject());
  EXPECT_EQ(scene_.FindFirst<Manager>(), &second) << "one being destroyed is not live";

  second.gameObject().SetActive(false);
  EXPECT_EQ(scene_.FindFirst<Manager>(), nullptr);
  off.gameObject().SetActive(true);
  EXPECT_EQ(scene_.FindFirst<Manager>(), &off);
}

TEST_F(SceneQueryTest, CacheLooksUpAgainOnlyAfterDestruction) {
  Manager& first = Add<Manager>("first");
  Manager& second = Add<Manager>("second");
  scene_.Load();
  SceneCache<Manager> cache;
  EXPECT_EQ(cache.Get(scene_), &first);

  scene_.Destroy(first.gameObject());
  engine::Tick(scene_, support::kFrame);
  EXPECT_EQ(cache.Get(scene_), &second);

  scene_.Destroy(second.gameObject());
  engine::Tick(scene_, support::kFrame);
  EXPECT_EQ(cache.Get(scene_), nullptr);

  // A new one made later is found on the next call.
  auto prefab = [](Scene& scene, GameObject* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("late", parent);
    object.AddComponent<Manager>();
    return object;
  };
  GameObject& late = scene_.Instantiate(prefab);
  EXPECT_EQ(cache.Get(scene_), late.GetComponent<Manager>());
}

TEST_F(SceneQueryTest, AnInterfaceIsFoundThroughTheBehaviourImplementingIt) {
  Manager& plain = Add<Manager>("plain");
  ServingManager& serving = Add<ServingManager>("serving");
  scene_.Load();

  EXPECT_EQ(scene_.FindFirst<Manager>(), &plain);
  EXPECT_EQ(scene_.One<Service>(), static_cast<Service*>(&serving));

  scene_.Destroy(serving.gameObject());
  engine::Tick(scene_, support::kFrame);
  EXPECT_EQ(scene_.One<Service>(), nullptr) << "the scene's cache noticed it is gone";
}

// The cache keys on the object id, so an object allocated where a destroyed one was is no match.
TEST_F(SceneQueryTest, CacheIsNotFooledByANewObjectOfAnotherScene) {
  SceneCache<Manager> cache;
  {
    Scene earlier;
    earlier.CreateObject("old").AddComponent<Manager>();
    earlier.Load();
    ASSERT_NE(cache.Get(earlier), nullptr);
  }
  Manager& now = Add<Manager>("now");
  scene_.Load();
  EXPECT_EQ(cache.Get(scene_), &now);
}

// Answers are remembered per kind; asking before a component of the kind is added must not hide
// it afterwards, and a derived or cross-cast kind answers with the first component that is one.
TEST_F(SceneQueryTest, GetComponentFindsTheFirstOfAKindAlsoAfterLaterAdditions) {
  GameObject& object = scene_.CreateObject("o");
  object.AddComponent<Unrelated>();
  EXPECT_EQ(object.GetComponent<Manager>(), nullptr);
  EXPECT_EQ(object.GetComponent<Service>(), nullptr);

  ServingManager& serving = object.AddComponent<ServingManager>();
  object.AddComponent<Manager>();
  EXPECT_EQ(object.GetComponent<Manager>(), &serving) << "the first one that is a Manager";
  EXPECT_EQ(object.GetComponent<Service>(), static_cast<Service*>(&serving));
  EXPECT_EQ(object.GetComponent<ServingManager>(), &serving);
  EXPECT_EQ(object.GetComponent<SpecialManager>(), nullptr);

  SpecialManager& special = object.AddComponent<SpecialManager>();
  EXPECT_EQ(object.GetComponent<SpecialManager>(), &special);
  EXPECT_EQ(object.GetComponent<Manager>(), &serving) << "still the first, not the newest";
}

}  // namespace
}  // namespace engine
