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

// An object keeps its first few answers in itself and the rest in a list: answers of both kinds,
// found and not, must survive later additions, which forget only the kinds that found nothing.
TEST_F(SceneQueryTest, GetComponentAnswersStayRightPastTheAnswersHeldInTheObject) {
  class A : public Behaviour {};
  class B : public Behaviour {};
  class C : public Behaviour {};
  class D : public Behaviour {};
  class E : public Behaviour {};
  class F : public Behaviour {};
  GameObject& object = scene_.CreateObject("o");
  A& a = object.AddComponent<A>();
  C& c = object.AddComponent<C>();
  E& e = object.AddComponent<E>();
  // Asked in an order that mixes found and missing kinds, more kinds than the object holds.
  EXPECT_EQ(object.GetComponent<B>(), nullptr);
  EXPECT_EQ(object.GetComponent<A>(), &a);
  EXPECT_EQ(object.GetComponent<D>(), nullptr);
  EXPECT_EQ(object.GetComponent<C>(), &c);
  EXPECT_EQ(object.GetComponent<F>(), nullptr);
  EXPECT_EQ(object.GetComponent<E>(), &e);
  D& d = object.AddComponent<D>();
  EXPECT_EQ(object.GetComponent<B>(), nullptr);
  F& f = object.AddComponent<F>();
  B& b = object.AddComponent<B>();
  for (int round = 0; round < 2; ++round) {  // the second round reads the remembered answers
    SCOPED_TRACE(round);
    EXPECT_EQ(object.GetComponent<A>(), &a);
    EXPECT_EQ(object.GetComponent<B>(), &b);
    EXPECT_EQ(object.GetComponent<C>(), &c);
    EXPECT_EQ(object.GetComponent<D>(), &d);
    EXPECT_EQ(object.GetComponent<E>(), &e);
    EXPECT_EQ(object.GetComponent<F>(), &f);
  }
}

// Objects are found alive by id among those made before and after ones destroyed.
TEST_F(SceneQueryTest, IsAliveKnowsEachObjectAfterOthersAreDestroyed) {
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(scene_.CreateObject("o").id());
  scene_.Load();
  for (std::size_t gone : {0u, 3u, 6u}) {
    for (const auto& object : scene_.objects()) {
      if (object->id() == ids[gone]) scene_.Destroy(*object);
    }
  }
  Tick(scene_, 0.02f);
  const std::uint64_t later = scene_.CreateObject("later").id();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scene_.IsAlive(ids[i]), i != 0 && i != 3 && i != 6);
  }
  EXPECT_TRUE(scene_.IsAlive(later));
  EXPECT_FALSE(scene_.IsAlive(later + 1)) << "an id not yet given";
  EXPECT_FALSE(scene_.IsAlive(0)) << "no object has id 0";
}

}  // namespace
}  // namespace engine
