/*
 * Appends whole streams to the caller's vector. Small helpers push the integers, length-prefixed
 * texts and null runs that the four public functions put together, and the order of the pushes is
 * the layout itself, since nothing is patched afterwards. The two functions that take text check
 * it before their first push, so a refusal leaves the vector as it was.
 */
#include "persistence/nrbf_writer.h"

#include <algorithm>
#include <bit>

#include "persistence/nrbf_format.h"
#include "persistence/utf8.h"

namespace persistence::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kArrayId = 2;  // the list's item array, referenced from its `_items`

// Lowest byte first on any host, because the shifts work on the value; -1 becomes FF FF FF FF.
void Int32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// LengthPrefixedString: base-128 length, lowest 7 bits first, shortest form.
void Lps(std::vector<std::uint8_t>& out, std::string_view utf8) {
  // 300 is 0x12C: the loop pushes AC (low seven bits plus the continuation bit), then 2 is left
  // and goes out as 02. An empty text is the single byte 00.
  auto length = static_cast<std::uint32_t>(utf8.size());
  while (length >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), utf8.begin(), utf8.end());
}

void Header(std::vector<std::uint8_t>& out) {
  out.push_back(kHeader);
  Int32(out, kRootId);
  Int32(out, -1);  // header id
  Int32(out, 1);   // major version
  Int32(out, 0);   // minor version
}

// A boxed primitive: the system class with its one member `m_value`.
void PrimitiveRoot(std::vector<std::uint8_t>& out, std::string_view className, std::uint8_t type) {
  // Ends after the type byte: the caller must push the raw value and then MessageEnd.
  Header(out);
  out.push_back(kSystemClassWithMembersAndTypes);
  Int32(out, kRootId);
  Lps(out, className);
  Int32(out, 1);
  Lps(out, "m_value");
  out.push_back(kTypePrimitive);
  out.push_back(type);
}

// The shortest record for the run: 3 nulls take a tag and one byte, 256 no longer fit that byte
// and take a tag and four.
void NullRun(std::vector<std::uint8_t>& out, std::size_t count) {
  if (count == 0) return;
  if (count == 1) {
    out.push_back(kObjectNull);
  } else if (count <= 255) {
    out.push_back(kObjectNullMultiple256);
    out.push_back(static_cast<std::uint8_t>(count));
  } else {
    out.push_back(kObjectNullMultiple);
    Int32(out, static_cast<std::int32_t>(count));
  }
}

std::size_t ListCapacity(std::size_t size) {
  if (size == 0) return 0;
  // 3 items give 4, 5 give 8; the maximum lifts 1 and 2 to 4.
  return std::max<std::size_t>(4, std::bit_ceil(size));
}

}  // namespace

void WriteSingle(std::vector<std::uint8_t>& out, float value) {
  PrimitiveRoot(out, "System.Single", kSingle);
  Int32(out, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
  out.push_back(kMessageEnd);
}

void WriteBoolean(std::vector<std::uint8_t>& out, bool value) {
  PrimitiveRoot(out, "System.Boolean", kBoolean);
  out.push_back(value ? 1 : 0);
  out.push_back(kMessageEnd);
}

Status WriteString(std::vector<std::uint8_t>& out, std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return Error{"the text to write is not valid UTF-8"};
  Header(out);
  out.push_back(kBinaryObjectString);
  Int32(out, kRootId);
  Lps(out, utf8);
  out.push_back(kMessageEnd);
  return {};
}

Status WriteStringList(std::vector<std::uint8_t>& out, const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!IsValidUtf8(items[i])) {
      return Error{"list item " + std::to_string(i) + " to write is not valid UTF-8"};
    }
  }
  const auto size = static_cast<std::int32_t>(items.size());
  const std::size_t capacity = ListCapacity(items.size());
  Header(out);
  out.push_back(kSystemClassWithMembersAndTypes);
  Int32(out, kRootId);
  Lps(out, kStringListClass);
  Int32(out, 3);
  Lps(out, "_items");
  Lps(out, "_size");
  Lps(out, "_version");
  // The three member types come first, then the extra type byte of the two primitives; a string
  // array has none.
  out.push_back(kTypeStringArray);
  out.push_back(kTypePrimitive);
  out.push_back(kTypePrimitive);
  out.push_back(kInt32);
  out.push_back(kInt32);
  out.push_back(kMemberReference);
  Int32(out, kArrayId);
  Int32(out, size);
  Int32(out, size);  // _version: .NET counts one modification per Add

  out.push_back(kArraySingleString);
  Int32(out, kArrayId);
  Int32(out, static_cast<std::int32_t>(capacity));
  // Ids 1 and 2 are the root and the array, so the items count from 3. Equal texts are written in
  // full again, each under its own id.
  std::int32_t nextId = kArrayId + 1;
  for (const std::string& item : items) {
    out.push_back(kBinaryObjectString);
    Int32(out, nextId++);
    Lps(out, item);
  }
  // Items and nulls together must fill the declared array length: 5 items leave 3 nulls of 8.
  NullRun(out, capacity - items.size());
  out.push_back(kMessageEnd);
  return {};
}

}  // namespace persistence::nrbf
