// Reads MS-NRBF streams placed back to back, one expected root per stream, treating the bytes as
// hostile: every length and count is checked against the bytes left and against the limits
// below before anything is allocated, ids and references are checked, and every fault is an
// error naming its byte offset. Besides the forms the writer emits it accepts what the format
// allows in their places: references (forward too), null records and null runs, BinaryLibrary
// records, members in any order, class records without member types for our known classes,
// ClassWithId, and unreferenced extra records of any object-graph kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/result.h"

namespace persistence::nrbf {

inline constexpr std::size_t kMaxNameBytes = 1024;      // class, member and library names
inline constexpr std::size_t kMaxTextBytes = 1 << 20;   // one string
inline constexpr std::int32_t kMaxMembers = 1024;       // members of one class record
inline constexpr std::int32_t kMaxListItems = 1 << 16;  // `_size` of a list
inline constexpr std::size_t kMaxListBytes = 4u << 20;  // a list's texts, a shared one each time
inline constexpr std::size_t kMaxNesting = 64;          // inline class records within each other

using StringList = std::vector<std::optional<std::string>>;  // nullopt: a null element

class Reader {
 public:
  // `bytes` must outlive the reader; error offsets count from its first byte.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Each reads one whole stream, header to MessageEnd, whose root must be of the kind named.
  // After a failure the position is unspecified: a stream has no length, so the rest of the
  // bytes cannot be re-synchronised.
  Result<float> ReadSingle();           // System.Single
  Result<bool> ReadBoolean();           // System.Boolean, value byte 0 or 1
  Result<std::string> ReadString();     // BinaryObjectString
  Result<StringList> ReadStringList();  // List<string>, mscorlib 2.0.0.0 or 4.0.0.0

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace persistence::nrbf

namespace persistence {
// Instantiated with the reader: clang 14 for wasm gives a pointer to a member function whose
// return type is not yet instantiated the signature void(), which the wasm linker refuses.
extern template class Result<float>;
extern template class Result<nrbf::StringList>;
}  // namespace persistence
