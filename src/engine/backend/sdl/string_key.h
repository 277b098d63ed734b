// A cache key made of a string and a few plain fields, found by a view of its string: a lookup
// on every draw copies nothing, only a miss stores the string.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::backend {

// The golden-ratio constant of the size_t in use (32 bits in the browser).
inline constexpr std::size_t kGolden = static_cast<std::size_t>(0x9e3779b97f4a7c15ull);

inline std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + kGolden + (seed << 6) + (seed >> 2));
}

// `Fields` is equality comparable and has `std::size_t Hash() const`.
template <class Fields>
struct StringKey {
  struct View {
    std::string_view text;
    Fields fields;
    friend bool operator==(const View&, const View&) = default;
  };
  struct Owned {
    std::string text;
    Fields fields;
    explicit Owned(const View& v) : text(v.text), fields(v.fields) {}
    operator View() const { return {text, fields}; }
  };
  // Both take views, so the map hashes and compares stored keys and looked-up views alike.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const View& k) const {
      return Mix(std::hash<std::string_view>{}(k.text), k.fields.Hash());
    }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const View& a, const View& b) const { return a == b; }
  };
  template <class Value>
  using Map = std::unordered_map<Owned, Value, Hash, Equal>;
};

}  // namespace engine::backend
