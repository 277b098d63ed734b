/*
 * Moves the bodies, then reports the contacts that begin. Components enter and leave the scene's
 * active lists through their attach, detach and activity hooks, and Step walks those lists. All
 * bodies move before any box is swept, because the sweep needs both the old and the new position.
 * The pairs found are kept for the next step, so a contact that lasts is not reported again.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/physics/active_components.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void Rigidbody2D::OnAttach() { scene().Service<ActiveComponents<Rigidbody2D>>().Attach(*this); }
void Rigidbody2D::OnDetach() { scene().Service<ActiveComponents<Rigidbody2D>>().Detach(*this); }
void Rigidbody2D::OnActiveInHierarchyChanged(bool active) {
  scene().Service<ActiveComponents<Rigidbody2D>>().ActiveChanged(*this, active);
}

void BoxCollider2D::OnAttach() { scene().Service<ActiveComponents<BoxCollider2D>>().Attach(*this); }
void BoxCollider2D::OnDetach() { scene().Service<ActiveComponents<BoxCollider2D>>().Detach(*this); }
void BoxCollider2D::OnActiveInHierarchyChanged(bool active) {
  scene().Service<ActiveComponents<BoxCollider2D>>().ActiveChanged(*this, active);
}

Rect BoxCollider2D::WorldBox() const { return BoxAt(transform().world()); }

Rect BoxCollider2D::BoxAt(const Transform::World& world) const {
  // The scale's sign is dropped for the size but kept for the offset, so a mirrored object carries
  // its box to the other side: at position 0, scale -2, width 1 and offset 3, the centre is -6 and
  // the box starts at -7.
  Vec2 s{size.x * std::abs(world.scale.x), size.y * std::abs(world.scale.y)};
  Vec2 c = world.position + offset * world.scale;
  return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

void MoveBody(Rigidbody2D& body, float dt) {
  Transform& t = body.transform();
  // Both fields are written for a resting body too; otherwise the sweep would reuse an earlier
  // frame's move.
  body.previous_ = t.position();
  body.moved_ = body.velocity.x != 0 || body.velocity.y != 0;
  if (body.moved_) t.SetPosition(body.previous_ + body.velocity * dt);
}

namespace physics {
namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;  // object ids, smaller first

// A snapshot taken before any callback runs: callbacks may change the active list, but not the
// list the pair loops walk.
struct Candidate {
  BoxCollider2D* collider;
  Rect swept;
  bool hasBody;
};

// Reused from frame to frame, so a steady frame allocates nothing.
struct ContactState {
  std::vector<Pair> touching;  // pairs that touched at the end of the previous step
  std::vector<Pair> next;
  std::vector<Candidate> candidates;
};

// The area the box covered during the frame: from its start-of-frame position to the current one.
Rect SweptBox(const BoxCollider2D& collider, const Rigidbody2D* body) {
  const Transform::World world = collider.transform().world();
  Rect now = collider.BoxAt(world);
  if (!body || !body->movedThisFrame()) return now;
  // Stepping back by the move gives the starting box: a box of height 1 that went from y 5 to y 2
  // has a delta of -3 and covers 2 to 6.
  Vec2 delta = world.position - body->previousPosition();
  Rect before{now.x - delta.x, now.y - delta.y, now.w, now.h};
  return now.Union(before);
}

void NotifyEnter(GameObject& self, BoxCollider2D& other) {
  // By index, with the size read again each round, since a callback may add components to the
  // object being walked.
  for (std::size_t i = 0; i < self.components().size(); ++i) {
    // A callback that deactivated either side ends the contact: inactive objects touch nothing.
    if (!self.activeInHierarchy() || !other.gameObject().activeInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(self.components()[i].get())) b->OnTriggerEnter2D(other);
  }
}

bool WasTouching(const ContactState& state, Pair key) {
  return std::find(state.touching.begin(), state.touching.end(), key) != state.touching.end();
}

}  // namespace

void Step(Scene& scene, float dt) {
  for (Rigidbody2D* body : scene.Service<ActiveComponents<Rigidbody2D>>().items()) {
    MoveBody(*body, dt);
  }

  ContactState& state = scene.Service<ContactState>();
  state.candidates.clear();
  for (BoxCollider2D* collider : scene.Service<ActiveComponents<BoxCollider2D>>().items()) {
    auto* body = collider->gameObject().GetComponent<Rigidbody2D>();
    state.candidates.push_back({collider, SweptBox(*collider, body), body != nullptr});
  }

  state.next.clear();
  for (std::size_t i = 0; i < state.candidates.size(); ++i) {
    for (std::size_t j = i + 1; j < state.candidates.size(); ++j) {
      Candidate& a = state.candidates[i];
      Candidate& b = state.candidates[j];
      // Two boxes without bodies are not reported, even when they overlap.
      if (!a.hasBody && !b.hasBody) continue;
      GameObject& ga = a.collider->gameObject();
      GameObject& gb = b.collider->gameObject();
      // Tested again for each pair, because a callback for an earlier pair may have deactivated
      // either object.
      if (!ga.activeInHierarchy() || !gb.activeInHierarchy()) continue;
      if (!a.swept.Overlaps(b.swept)) continue;
      // Ids 9 and 4 give (4, 9) whichever comes first, so WasTouching can compare keys exactly.
      // The explicit Pair copies the values; std::minmax itself returns references.
      Pair key = std::minmax(ga.id(), gb.id());
      state.next.push_back(key);
      if (WasTouching(state, key)) continue;
      NotifyEnter(ga, *b.collider);
      NotifyEnter(gb, *a.collider);
    }
  }
  // This step's pairs become the reference for the next one; the old list keeps its capacity and
  // is cleared before it is filled again.
  std::swap(state.touching, state.next);
}

}  // namespace physics
}  // namespace engine
