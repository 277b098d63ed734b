// GetComponent: the first component of a kind on one object; IsAlive: which objects a scene still
// holds.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"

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
  Scene scene_;
};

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
