// The components of one kind whose objects are active, in the order they were attached: the
// bodies and boxes the physics step walks. Pooled objects lie inactive most of the time; kept
// out of the list, they cost the step nothing, and the order (which decides the order of the
// contact callbacks) is the one a walk over all of them that skipped the inactive ones had.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class ActiveComponents {
 public:
  const std::vector<T*>& items() const { return items_; }

  void Attach(T& c) {
    c.attachOrder_ = ++attached_;
    if (c.gameObject().activeInHierarchy()) items_.push_back(&c);  // the latest attached: last
  }
  void Detach(T& c) { std::erase(items_, &c); }
  void ActiveChanged(T& c, bool active) {
    if (!active) return Detach(c);
    auto at = std::upper_bound(
        items_.begin(), items_.end(), c.attachOrder_,
        [](std::uint64_t order, const T* item) { return order < item->attachOrder_; });
    items_.insert(at, &c);
  }

 private:
  std::vector<T*> items_;
  std::uint64_t attached_ = 0;
};

}  // namespace engine
