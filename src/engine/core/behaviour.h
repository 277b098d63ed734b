// Game logic attached to an object. The lifecycle, in the order the scene calls it:
//
// clang-format off
//   Awake()             once, when the object is created (also when it is created inactive);
//                       objects of one scene load are awakened in creation order
//   OnEnable()          right after Awake if active, and whenever it becomes active in the
//                       hierarchy
//   Start()             once, in the pending-start step of the first frame in which it is active
//   Update()            every frame while active, in scene (creation) order
//   OnTriggerEnter2D()  when its collider begins to touch another, in the physics step
//   OnDisable()         whenever it stops being active in the hierarchy (its routines end first)
//   OnDestroy()         when the object is destroyed, at the end of the frame
// clang-format on
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class BoxCollider2D;

class Behaviour : public Component {
 public:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default does nothing, and says so the first time: the scene then stops calling it.
  virtual void Update() { emptyUpdate_ = true; }
  virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // start / stop pair: the routine belongs to this behaviour until it ends or is stopped.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class Scene;
  bool started_ = false;
  bool queued_ = false;           // in the scene's pending-start list
  bool emptyUpdate_ = false;      // Update is the default one
  std::uint64_t awakeOrder_ = 0;  // 0 until awakened; pending Starts run in this order
  std::size_t sceneIndex_ = 0;    // its place in the scene's behaviour list
};

}  // namespace engine
