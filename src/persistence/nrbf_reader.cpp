/*
 * Parses MS-NRBF streams, the format of .NET's BinaryFormatter, and turns the root object into a
 * float, a bool, a string or a list of strings. ReadStream makes one StreamParser per call: Parse
 * checks the header, walks the records with its own stack of frames instead of recursion, and
 * stores objects and class metadata by id. An extractor then checks the shape of the root and
 * takes the value out. A broken rule throws Failure, which comes back as an Error naming the byte
 * offset. Streams that follow one another in the same bytes are read by successive calls.
 */
#include "persistence/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "persistence/nrbf_format.h"
#include "persistence/utf8.h"

namespace persistence::nrbf {
namespace {

// The .NET limit on array dimensions; it also bounds the loops that read lengths and lower bounds.
constexpr std::int32_t kMaxRank = 32;

// The parser throws this; the Reader's entry points catch it, so nothing leaves the reader.
struct Failure {
  // Counted from the start of the whole span, not from the start of the stream being read.
  std::size_t offset;
  std::string message;
};

[[noreturn]] void Fail(std::size_t offset, std::string message) {
  throw Failure{offset, std::move(message)};
}

// High nibble first and always two digits, so 10 gives 0x0A.
std::string Hex(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// For a record type that is defined but not accepted by the slot; `place` ends the sentence, as in
// "cannot stand as an array item".
[[noreturn]] void Refuse(std::size_t at, std::uint8_t type, const char* place) {
  Fail(at, "record type " + Hex(type) + " cannot stand " + place);
}

// What a place in the graph accepts as its value record.
enum class Slot { Top, String, Object, Class, ArrayRef };

// One declared member of a class. ReadArray also gets one, with an empty name, for the declared
// item type of an array.
struct Member {
  std::string name;
  std::uint8_t type = 0;
  std::uint8_t primitive = 0;  // for kTypePrimitive and kTypePrimitiveArray
};

// Shared by the objects of a class: a ClassWithId record points here by the id of the record that
// defined the names and types.
struct ClassMeta {
  std::string name;
  std::int32_t libraryId = 0;  // 0: the system library
  std::vector<Member> members;
};

// The content of one slot. Inline strings and classes become a Ref to their own id, so a reader of
// the graph handles them exactly like a MemberReference.
struct Value {
  enum class Kind : std::uint8_t { Null, Ref, Raw };
  Kind kind = Kind::Null;
  std::int32_t id = 0;     // Ref
  std::uint64_t bits = 0;  // Raw: the value's bytes, little-endian (up to 8 kept)
  std::size_t offset = 0;
};

// `kind` decides which of the fields below have meaning; the others keep their defaults.
struct Object {
  enum class Kind : std::uint8_t { String, Class, Array };
  Kind kind = Kind::String;
  std::int32_t id = 0;
  std::size_t offset = 0;
  std::string text;            // String
  std::int32_t metaId = 0;     // Class: the class record whose names and types it has
  std::vector<Value> values;   // Class: one per member, in member order
  std::uint8_t record = 0;     // Array: its record type
  std::uint8_t arrayKind = 0;  // BinaryArray: 0 single, 1 jagged, 2 rectangular, 3-5 with offsets
  std::int32_t rank = 1;
  std::uint8_t itemType = kTypeString;                // declared BinaryType of the items
  std::int64_t length = 0;                            // Array: slots
  // Null slots get no entry, so an array of a million nulls takes no room here; a slot missing
  // from the list is null.
  std::vector<std::pair<std::int64_t, Value>> items;  // Array: the slots filled by a record
};

const char* KindName(Object::Kind kind) {
  switch (kind) {
    case Object::Kind::String:
      return "a string";
    case Object::Kind::Class:
      return "a class record";
    case Object::Kind::Array:
      return "an array";
  }
  // Reached only if `kind` holds none of the enumerators.
  return "?";
}

// What one value record gave: a value for one slot, a run of nulls, or the end of the stream.
struct Item {
  Value value;
  std::int64_t nulls = 0;  // > 0 or a zero-length run: the record was a null run
  // Kept apart from `nulls` because the one-byte null count may be 0, and such a record must fill
  // no slot rather than one.
  bool nullRun = false;
  bool end = false;
  Object* push = nullptr;  // an inline class or top-level array whose own values follow

  static Item Of(Value value, Object* push = nullptr) {
    Item item;
    item.value = value;
    item.push = push;
    return item;
  }
  static Item Nulls(std::int64_t count) {
    Item item;
    item.nulls = count;
    item.nullRun = true;
    return item;
  }
  static Item End() {
    Item item;
    item.end = true;
    return item;
  }
};

// Progress through one object whose values are still being read. An inline class gets a frame
// above its holder's, and the holder goes on at its next slot once that frame is popped.
struct Frame {
  Object* object;
  Slot itemSlot = Slot::Object;  // arrays
  std::size_t next = 0;          // classes: the next member
  std::int64_t filled = 0;       // arrays: slots filled so far
};

// One stream, header to MessageEnd: the records by id, then the checks that need them all.
class StreamParser {
 public:
  StreamParser(std::span<const std::uint8_t> bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}

  void Parse();
  std::size_t pos() const { return pos_; }
  // Call after Parse has returned, which has then proved that the root id names an object.
  const Object& Root() const { return objects_.at(rootId_); }
  // After Parse, the id of any Ref value can be looked up: inline objects were registered as they
  // were read, and ResolveReferences checked the rest.
  const Object& Get(std::int32_t id) const { return objects_.at(id); }
  // For class objects only. The others keep metaId 0, which metas_ does not hold, and at() would
  // then throw std::out_of_range instead of a Failure.
  const ClassMeta& MetaOf(const Object& object) const { return metas_.at(object.metaId); }
  bool InSystemLibrary(const ClassMeta& meta) const;

 private:
  // Reading, each checked against the bytes left.
  std::size_t Left() const { return bytes_.size() - pos_; }
  void Need(std::size_t n, const char* what) const;
  std::uint8_t U8(const char* what);
  std::int32_t I32(const char* what);
  std::int32_t Id(const char* what);  // > 0
  std::string Lps(std::size_t cap, const char* what);
  std::uint8_t PrimitiveType(const char* what);
  std::uint64_t RawPrimitive(std::uint8_t type);
  void RawPrimitives(std::uint8_t type, std::int64_t count);

  void Header();
  Item ReadValue(Slot slot, bool inArray);
  void ReadLibrary();
  Object& Register(std::int32_t id, Object::Kind kind, std::size_t at);
  Item ReadClass(std::uint8_t type, std::size_t at);
  std::vector<Member> MemberTypes(std::int32_t count, std::vector<std::string> names);
  Member AdditionalInfo(std::string name, std::uint8_t type);
  Item ReadArray(std::uint8_t type, std::size_t at);
  std::int32_t LibraryId(const char* what);
  void ResolveReferences() const;
  Frame FrameFor(Object& object) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_;
  // Kept for the error about a root id without a record, which can be known only at the end.
  std::size_t headerAt_ = 0;
  std::int32_t rootId_ = 0;
  std::unordered_map<std::int32_t, Object> objects_;   // node-based: pointers stay valid
  std::unordered_map<std::int32_t, ClassMeta> metas_;  // by the id of the defining record
  std::unordered_map<std::int32_t, std::string> libraries_;
  // A reference may come before the record it names, so ids are collected here and checked after
  // the last record.
  std::vector<std::pair<std::int32_t, std::size_t>> references_;  // id, offset
};

// Comparing with the bytes left avoids adding n to pos_, which could wrap. Reads advance pos_ only
// after this check, so a position that starts within the span never passes its end.
void StreamParser::Need(std::size_t n, const char* what) const {
  if (n > Left()) {
    Fail(pos_, std::string("the stream ends inside ") + what + " (" + std::to_string(n) +
                   " bytes needed, " + std::to_string(Left()) + " left)");
  }
}

std::uint8_t StreamParser::U8(const char* what) {
  Need(1, what);
  return bytes_[pos_++];
}

// Little-endian, put together byte by byte so that the host's byte order does not matter: 01 02 00
// 00 gives 513.
std::int32_t StreamParser::I32(const char* what) {
  Need(4, what);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += 4;
  return static_cast<std::int32_t>(bits);
}

std::int32_t StreamParser::Id(const char* what) {
  const std::size_t at = pos_;
  const std::int32_t id = I32(what);
  if (id <= 0) Fail(at, std::string(what) + " " + std::to_string(id) + " is not positive");
  return id;
}

// Reads a text behind a length of 7 bits per byte, lowest group first, where a set high bit means
// that another byte follows: AC 02 gives 0x2C + (2 << 7) = 300.
std::string StreamParser::Lps(std::size_t cap, const char* what) {
  const std::size_t at = pos_;
  std::uint32_t length = 0;
  // At most 5 bytes: a 5th byte above 0x07 is refused, and one up to 0x07 ends the length.
  for (int i = 0;; ++i) {
    const std::uint8_t byte = U8(what);
    // Four bytes carry 28 bits, so 0x07 in the fifth fills bits 28 to 30 and the largest length is
    // 0x7FFFFFFF.
    if (i == 4 && byte > 0x07)
      Fail(pos_ - 1, std::string("the length of ") + what + " exceeds 2^31-1");
    length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
    if ((byte & 0x80) == 0) break;
  }
  // The cap comes before Need, so an overlong text is reported as such even when the stream is
  // also cut short.
  if (length > cap) {
    Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes is over the limit of " +
                 std::to_string(cap));
  }
  Need(length, what);
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  // pos_ has not moved past the text yet, so the error points at its first byte.
  if (!IsValidUtf8(text)) Fail(pos_, std::string(what) + " is not valid UTF-8");
  pos_ += length;
  return text;
}

// RawPrimitive depends on this check: it takes a code without a case of its own as 8 bytes wide,
// so 0, 4 or 17 has to be stopped here.
std::uint8_t StreamParser::PrimitiveType(const char* what) {
  const std::uint8_t type = U8(what);
  if (type == 0 || type == 4 || type > 16) {
    Fail(pos_ - 1, std::string(what) + " " + std::to_string(type) + " is not a primitive type");
  }
  return type;
}

// Reads one value without a record type in front; `type` must have passed PrimitiveType or come
// from KnownMembers. The width is fixed except for Char, which takes the length of its UTF-8
// sequence, and Decimal, which is text.
std::uint64_t StreamParser::RawPrimitive(std::uint8_t type) {
  std::size_t size = 0;
  switch (type) {
    case kChar: {
      const std::size_t at = pos_;
      Need(1, "a Char value");
      // Four bytes are the longest UTF-8 sequence; near the end of the span the view is shorter,
      // so nothing beyond it is looked at.
      size = Utf8SequenceLength(std::string_view(
          reinterpret_cast<const char*>(bytes_.data() + pos_), std::min<std::size_t>(4, Left())));
      if (size == 0) Fail(at, "a Char value is not one valid UTF-8 character");
      break;
    }
    case kDecimal:
      // A Decimal is read only to move past it: its text is checked and dropped, and the result is
      // 0 whatever it says.
      Lps(64, "a Decimal value");
      return 0;
    case 1:
    case 2:
    case 10:
      size = 1;
      break;
    case 7:
    case 14:
      size = 2;
      break;
    case 8:
    case 11:
    case 15:
      size = 4;
      break;
    default:
      size = 8;
      break;  // Double, Int64, TimeSpan, DateTime, UInt64
  }
  Need(size, "a primitive value");
  std::uint64_t bits = 0;
  // The first byte lands lowest, so a 4-byte value fills the low 32 bits: 00 00 80 3F gives
  // 0x3F800000, which ReadSingle turns into 1.0f.
  for (std::size_t i = 0; i < size; ++i) bits |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += size;
  return bits;
}

// Raw values of a primitive array: each takes at least one byte, so the count is checked
// against the bytes left before the loop.
void StreamParser::RawPrimitives(std::uint8_t type, std::int64_t count) {
  // ReadArray has refused negative lengths, so the cast to unsigned keeps the count as it is.
  if (static_cast<std::uint64_t>(count) > Left()) {
    Fail(pos_, std::to_string(count) + " primitive values cannot fit in the " +
                   std::to_string(Left()) + " bytes left");
  }
  for (std::int64_t i = 0; i < count; ++i) RawPrimitive(type);
}

void StreamParser::Header() {
  headerAt_ = pos_;
  const std::uint8_t type = U8("a stream header");
  if (type != kHeader) Fail(headerAt_, "expected a stream header (0x00), found " + Hex(type));
  const std::size_t rootAt = pos_;
  rootId_ = I32("the header");
  // A negative root id passes, since class records may have negative ids too; Parse looks it up at
  // the end.
  if (rootId_ == 0) Fail(rootAt, "the root id is 0");
  I32("the header");  // header id: ignored, as the format says
  const std::size_t versionAt = pos_;
  const std::int32_t major = I32("the header");
  const std::int32_t minor = I32("the header");
  if (major != 1 || minor != 0) {
    Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                        ", expected 1.0");
  }
}

// Strings, classes and arrays share one set of ids. An object is entered before its own values are
// read, so records inside it may refer back to it.
Object& StreamParser::Register(std::int32_t id, Object::Kind kind, std::size_t at) {
  if (id == 0) Fail(at, "object id 0");
  auto [it, added] = objects_.try_emplace(id);
  if (!added) Fail(at, "object id " + std::to_string(id) + " is used twice");
  it->second.kind = kind;
  it->second.id = id;
  it->second.offset = at;
  return it->second;
}

// Library ids live in a map of their own, so one may equal an object id without a clash.
void StreamParser::ReadLibrary() {
  const std::size_t at = pos_;
  const std::int32_t id = Id("the library id");
  std::string name = Lps(kMaxNameBytes, "a library name");
  if (!libraries_.try_emplace(id, std::move(name)).second) {
    Fail(at, "library id " + std::to_string(id) + " is used twice");
  }
}

// Reads with I32 because the lookup is check enough: ids enter libraries_ through Id(), so 0 or a
// negative one is never found. That keeps libraryId 0 free to mean the system library.
std::int32_t StreamParser::LibraryId(const char* what) {
  const std::size_t at = pos_;
  const std::int32_t id = I32(what);
  if (!libraries_.contains(id)) {
    Fail(at, "library id " + std::to_string(id) + " names no earlier BinaryLibrary record");
  }
  return id;
}

// Works out once what the items of an array may be. For a class the slot stays unused, as Parse
// derives one from each member's declared type.
Frame StreamParser::FrameFor(Object& object) const {
  Frame frame{&object};
  if (object.kind != Object::Kind::Array) return frame;
  switch (object.itemType) {
    case kTypeString:
      frame.itemSlot = Slot::String;
      break;
    case kTypeObject:
      frame.itemSlot = Slot::Object;
      break;
    case kTypeSystemClass:
    case kTypeClass:
      frame.itemSlot = Slot::Class;
      break;
    // Primitive items do not get here: ReadArray consumes them itself and pushes no frame.
    default:
      frame.itemSlot = Slot::ArrayRef;
      break;  // jagged: items are references to arrays
  }
  return frame;
}

// Reads one record and checks that it may stand in `slot`. Values nested in the record are left
// unread: an inline class or a top-level array is handed back in Item::push, and Parse fills it.
// `inArray` permits null runs and picks the wording of errors.
Item StreamParser::ReadValue(Slot slot, bool inArray) {
  for (;;) {
    const std::size_t at = pos_;
    const std::uint8_t type = U8("a record");
    const char* place = slot == Slot::Top ? "at the top level"
                        : inArray         ? "as an array item"
                                          : "as a member value";
    switch (type) {
      case kBinaryLibrary:
        ReadLibrary();  // the tolerant reading: skipped wherever a record may stand
        continue;
      case kMessageEnd:
        // Refusing the end marker inside an object means that a stream cannot finish with slots
        // still open.
        if (slot != Slot::Top) Refuse(at, type, place);
        return Item::End();
      case kObjectNull:
        if (slot == Slot::Top) Refuse(at, type, place);
        return Item::Of({Value::Kind::Null, 0, 0, at});
      case kObjectNullMultiple256:
      case kObjectNullMultiple: {
        // A run can cover several slots, while a class member takes exactly one value.
        if (!inArray) Refuse(at, type, place);
        std::int64_t count;
        // The one-byte form allows 0 to 255, with 0 filling nothing; the four-byte form must be
        // positive.
        if (type == kObjectNullMultiple256) {
          count = U8("a null count");
        } else {
          count = I32("a null count");
          if (count <= 0) Fail(at, "a null run of " + std::to_string(count));
        }
        return Item::Nulls(count);
      }
      case kMemberReference: {
        if (slot == Slot::Top) Refuse(at, type, place);
        const std::int32_t id = Id("a referenced id");
        references_.emplace_back(id, at);
        return Item::Of({Value::Kind::Ref, id, 0, at});
      }
      case kBinaryObjectString: {
        if (slot != Slot::Top && slot != Slot::String && slot != Slot::Object)
          Refuse(at, type, place);
        const std::int32_t id = Id("a string id");
        std::string text = Lps(kMaxTextBytes, "a string");
        Register(id, Object::Kind::String, at).text = std::move(text);
        return Item::Of({Value::Kind::Ref, id, 0, at});
      }
      case kMemberPrimitiveTyped: {
        // A boxed primitive carries its own type code, which is needed only where the declared
        // type is Object and leaves it open.
        if (slot != Slot::Object) Refuse(at, type, place);
        const std::uint8_t primitive = PrimitiveType("a primitive type");
        return Item::Of({Value::Kind::Raw, 0, RawPrimitive(primitive), at});
      }
      case kClassWithId:
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
        if (slot != Slot::Top && slot != Slot::Object && slot != Slot::Class)
          Refuse(at, type, place);
        return ReadClass(type, at);
      case kBinaryArray:
      case kArraySinglePrimitive:
      case kArraySingleObject:
      case kArraySingleString:
        // Arrays are not read inline: a member or an item holds a reference, and the array record
        // itself stands at the top level.
        if (slot != Slot::Top) Refuse(at, type, place);
        return ReadArray(type, at);
      case kHeader:
        Fail(at, "a stream header inside a stream");
      case kMethodCall:
      case kMethodReturn:
        Fail(at, "record type " + Hex(type) + " is a remoting method record, not an object graph");
      default:
        Fail(at, "record type " + Hex(type) + " is not defined");
    }
  }
}

// Reads what follows a binary type: a primitive code, a class name, or a class name with a library
// id; the other types have nothing. Class names are checked as text and dropped, so a Class slot
// accepts an object of any class.
Member StreamParser::AdditionalInfo(std::string name, std::uint8_t type) {
  Member member{std::move(name), type};
  switch (type) {
    case kTypePrimitive:
    case kTypePrimitiveArray:
      member.primitive = PrimitiveType("a member's primitive type");
      break;
    case kTypeSystemClass:
      Lps(kMaxNameBytes, "a member's class name");
      break;
    case kTypeClass:
      Lps(kMaxNameBytes, "a member's class name");
      LibraryId("a member's library id");
      break;
    default:
      break;
  }
  return member;
}

// Needs one name per count. All the type bytes come first and the additional information after
// them, hence the two loops: for a String and an Int32 member the bytes are 01 00 08, two types
// and then the second member's primitive code.
std::vector<Member> StreamParser::MemberTypes(std::int32_t count, std::vector<std::string> names) {
  std::vector<std::uint8_t> types;
  types.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t type = U8("the member types");
    if (type > kTypePrimitiveArray)
      Fail(pos_ - 1, "binary type " + std::to_string(type) + " is not defined");
    types.push_back(type);
  }
  std::vector<Member> members;
  members.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    members.push_back(AdditionalInfo(std::move(names[i]), types[i]));
  return members;
}

// The classes we read are also legal without member types (0x02, 0x03): their types are known.
std::vector<Member> KnownMembers(std::size_t at, const std::string& className,
                                 std::vector<std::string> names) {
  std::vector<Member> members;
  for (std::string& name : names) {
    Member member{name, kTypePrimitive};
    // The class and the member name must both match; an m_value in some other class gets no
    // assumed type.
    if ((className == "System.Single" || className == "System.Boolean") && name == "m_value") {
      member.primitive = className == "System.Single" ? kSingle : kBoolean;
    } else if ((className == kStringListClass || className == kStringListClassV4) &&
               (name == "_size" || name == "_version")) {
      member.primitive = kInt32;
    } else if ((className == kStringListClass || className == kStringListClassV4) &&
               name == "_items") {
      member.type = kTypeStringArray;
    } else {
      // Without a type the width of the value is unknown, and everything after it would be read
      // from the wrong place.
      Fail(at, "member \"" + name + "\" of \"" + className + "\" comes without its type");
    }
    members.push_back(std::move(member));
  }
  return members;
}

// Reads a class record up to its member values, which Parse reads through the pushed frame.
// ClassWithId borrows names and types from an earlier record; the other four forms define them
// under their own id.
Item StreamParser::ReadClass(std::uint8_t type, std::size_t at) {
  // Read with I32 rather than Id(), so a class record may have a negative id; Register refuses
  // only 0.
  const std::int32_t id = I32("a class record");
  std::int32_t metaId = id;
  if (type == kClassWithId) {
    const std::size_t metaAt = pos_;
    metaId = I32("a class record");
    // Only defining records enter metas_, so naming another ClassWithId record, or this record
    // itself, fails here.
    if (!metas_.contains(metaId)) {
      Fail(metaAt, "metadata id " + std::to_string(metaId) + " names no earlier class record");
    }
  } else {
    ClassMeta meta;
    meta.name = Lps(kMaxNameBytes, "a class name");
    const std::size_t countAt = pos_;
    const std::int32_t count = I32("a class record");
    if (count < 0 || count > kMaxMembers) {
      Fail(countAt, "member count " + std::to_string(count) + " is outside 0.." +
                        std::to_string(kMaxMembers));
    }
    Need(static_cast<std::size_t>(count), "the member names");  // each takes a byte at least
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) names.push_back(Lps(kMaxNameBytes, "a member name"));
    if (type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes) {
      meta.members = MemberTypes(count, std::move(names));
    } else {
      meta.members = KnownMembers(at, meta.name, std::move(names));
    }
    // The library id stands after the names and any types, so it can be read only now; the system
    // forms have none and keep 0.
    if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
      meta.libraryId = LibraryId("a class's library id");
    }
    if (metas_.contains(id)) Fail(at, "object id " + std::to_string(id) + " is used twice");
    metas_.emplace(id, std::move(meta));
  }
  Object& object = Register(id, Object::Kind::Class, at);
  object.metaId = metaId;
  const std::size_t memberCount = metas_.at(metaId).members.size();
  // Checked before the reserve, so that a short stream cannot claim room for values it has no
  // bytes for.
  Need(memberCount, "the member values");  // each takes a byte at least
  object.values.reserve(memberCount);
  // Without members the object is already complete and needs no frame.
  return Item::Of({Value::Kind::Ref, id, 0, at}, memberCount > 0 ? &object : nullptr);
}

// Reads the head of an array record. Primitive items follow as bare values and are consumed here;
// for other items the array is pushed and Parse fills its slots, unless it has none.
Item StreamParser::ReadArray(std::uint8_t type, std::size_t at) {
  const std::int32_t id = Id("an array id");
  Object& array = Register(id, Object::Kind::Array, at);
  array.record = type;
  if (type == kBinaryArray) {
    array.arrayKind = U8("an array kind");
    if (array.arrayKind > 5)
      Fail(pos_ - 1, "array kind " + std::to_string(array.arrayKind) + " is not defined");
    const std::size_t rankAt = pos_;
    array.rank = I32("an array rank");
    if (array.rank < 1 || array.rank > kMaxRank) {
      Fail(rankAt, "array rank " + std::to_string(array.rank) + " is outside 1.." +
                       std::to_string(kMaxRank));
    }
    // The slot count is the product of the lengths: 3 by 4 gives 12, and a length of 0 makes it 0.
    // Checking after each factor keeps the next product within 64 bits.
    std::int64_t slots = 1;
    for (std::int32_t i = 0; i < array.rank; ++i) {
      const std::size_t lengthAt = pos_;
      const std::int32_t length = I32("an array length");
      if (length < 0) Fail(lengthAt, "array length " + std::to_string(length));
      slots *= length;  // at most (2^31-1)^2 before the check below
      if (slots > std::numeric_limits<std::int32_t>::max())
        Fail(lengthAt, "the array has more than 2^31-1 slots");
    }
    // These kinds have one lower bound per dimension. Bounds shift the indices but not the number
    // of slots, so they are read and dropped.
    if (array.arrayKind >= 3) {
      for (std::int32_t i = 0; i < array.rank; ++i) I32("an array lower bound");
    }
    array.length = slots;
    const std::uint8_t itemType = U8("an array item type");
    if (itemType > kTypePrimitiveArray)
      Fail(pos_ - 1, "binary type " + std::to_string(itemType) + " is not defined");
    const Member info = AdditionalInfo({}, itemType);
    array.itemType = itemType;
    if (itemType == kTypePrimitive) {
      RawPrimitives(info.primitive, slots);
      return Item::Of({Value::Kind::Ref, id, 0, at});
    }
  } else {
    const std::size_t lengthAt = pos_;
    const std::int32_t length = I32("an array length");
    if (length < 0) Fail(lengthAt, "array length " + std::to_string(length));
    array.length = length;
    if (type == kArraySinglePrimitive) {
      // The type byte is read as the argument is evaluated, before RawPrimitives compares the
      // count with the bytes left. itemType keeps its String default here, so test `record` to
      // tell this array from one of strings.
      RawPrimitives(PrimitiveType("an array's primitive type"), length);
      return Item::Of({Value::Kind::Ref, id, 0, at});
    }
    array.itemType = type == kArraySingleString ? kTypeString : kTypeObject;
  }
  return Item::Of({Value::Kind::Ref, id, 0, at}, array.length > 0 ? &array : nullptr);
}

// Each turn either pops a finished frame or reads one value: for the object on top of the stack,
// or a top-level record when the stack is empty. The Ref to an inline class is stored in its
// holder before the class's own values are read, so the holder simply resumes later.
void StreamParser::Parse() {
  Header();
  std::vector<Frame> stack;
  for (;;) {
    Item item;
    if (stack.empty()) {
      item = ReadValue(Slot::Top, false);
      if (item.end) break;
    } else {
      // Use this reference only before the push at the end of the turn, which may move the frames
      // in memory; the object itself stays put.
      Frame& frame = stack.back();
      Object& object = *frame.object;
      if (object.kind == Object::Kind::Class) {
        const std::vector<Member>& members = metas_.at(object.metaId).members;
        if (frame.next == members.size()) {
          stack.pop_back();
          continue;
        }
        const Member& member = members[frame.next++];
        if (member.type == kTypePrimitive) {
          // A primitive member is its raw bytes: no record type, no library before it.
          const std::size_t at = pos_;
          object.values.push_back({Value::Kind::Raw, 0, RawPrimitive(member.primitive), at});
          continue;
        }
        // The array types fall through to ArrayRef, which for a member accepts a reference or a
        // null and nothing inline.
        const Slot slot = member.type == kTypeString   ? Slot::String
                          : member.type == kTypeObject ? Slot::Object
                          : member.type == kTypeSystemClass || member.type == kTypeClass
                              ? Slot::Class
                              : Slot::ArrayRef;
        item = ReadValue(slot, false);
        object.values.push_back(item.value);
      } else {
        if (frame.filled == object.length) {
          stack.pop_back();
          continue;
        }
        const std::size_t at = pos_;
        item = ReadValue(frame.itemSlot, true);
        const std::int64_t slots = item.nullRun ? item.nulls : 1;
        // A run may end exactly at the last slot: with 5 of 8 filled, 3 nulls fit and 4 fail. An
        // inline value counts as one slot, however many values it holds itself.
        if (slots > object.length - frame.filled) {
          Fail(at, "the items run past the end of array " + std::to_string(object.id) + " of " +
                       std::to_string(object.length) + " slots");
        }
        if (!item.nullRun && item.value.kind != Value::Kind::Null) {
          object.items.emplace_back(frame.filled, item.value);
        }
        frame.filled += slots;
      }
    }
    if (item.push) {
      // Counts the open frames, a top-level object being the first; with kMaxNesting of them open,
      // one more fails.
      if (stack.size() >= kMaxNesting)
        Fail(item.push->offset, "records nest deeper than " + std::to_string(kMaxNesting));
      stack.push_back(FrameFor(*item.push));
    }
  }
  // The root record may stand anywhere in the stream, so this waits for the end marker.
  if (!objects_.contains(rootId_)) {
    Fail(headerAt_, "the root id " + std::to_string(rootId_) + " names no record of the stream");
  }
  ResolveReferences();
}

// Checks only that the target exists. Whether it is of the right kind is left to the extractors,
// for the objects they use.
void StreamParser::ResolveReferences() const {
  for (const auto& [id, at] : references_) {
    if (!objects_.contains(id))
      Fail(at, "reference to id " + std::to_string(id) + ", which no record has");
  }
}

bool StreamParser::InSystemLibrary(const ClassMeta& meta) const {
  if (meta.libraryId == 0) return true;
  const std::string& name = libraries_.at(meta.libraryId);
  return name == "mscorlib" || name.starts_with("mscorlib,");
}

// --- The roots we read ---

const ClassMeta& RootClass(const StreamParser& p, std::string_view expected) {
  // `expected` serves only the error text; callers compare the class name themselves.
  const Object& root = p.Root();
  // Must come before MetaOf, which has no metadata for a string or an array.
  if (root.kind != Object::Kind::Class) {
    Fail(root.offset,
         std::string("the root is ") + KindName(root.kind) + ", not " + std::string(expected));
  }
  const ClassMeta& meta = p.MetaOf(root);
  if (!p.InSystemLibrary(meta)) Fail(root.offset, "the root's class is not in the system library");
  return meta;
}

// The index of the one member called `name`, checked for its declared type.
std::size_t MemberIndex(const ClassMeta& meta, std::size_t at, std::string_view name,
                        std::uint8_t type, std::uint8_t primitive) {
  // The member count stands for "not found yet", so a second match shows up as a found index that
  // is already set.
  std::size_t found = meta.members.size();
  for (std::size_t i = 0; i < meta.members.size(); ++i) {
    if (meta.members[i].name != name) continue;
    if (found != meta.members.size())
      Fail(at, "member \"" + std::string(name) + "\" appears twice");
    found = i;
  }
  if (found == meta.members.size()) Fail(at, "member \"" + std::string(name) + "\" is missing");
  const Member& member = meta.members[found];
  // The primitive code matters only for primitive members; callers pass 0 for the others.
  if (member.type != type || (type == kTypePrimitive && member.primitive != primitive)) {
    Fail(at, "member \"" + std::string(name) + "\" is declared with another type");
  }
  return found;
}

// A boxed value is a class whose single member m_value holds it. With the declared type checked,
// that member's Value is Raw, and the caller reads `bits` at the width of `primitive`.
std::uint64_t BoxedValue(const StreamParser& p, std::string_view className,
                         std::uint8_t primitive) {
  const ClassMeta& meta = RootClass(p, className);
  const Object& root = p.Root();
  if (meta.name != className) {
    Fail(root.offset, "the root's class is not " + std::string(className));
  }
  if (meta.members.size() != 1)
    Fail(root.offset, std::string(className) + " must have exactly one member");
  const std::size_t index = MemberIndex(meta, root.offset, "m_value", kTypePrimitive, primitive);
  return root.values[index].bits;
}

// Takes the first _size texts from the array that _items refers to, which may be longer: 4 slots
// with a _size of 3 give 3 texts.
StringList ListItems(const StreamParser& p) {
  const ClassMeta& meta = RootClass(p, "a List<string>");
  const Object& root = p.Root();
  if (meta.name != kStringListClass && meta.name != kStringListClassV4) {
    Fail(root.offset, "the root's class is not List<string>");
  }
  if (meta.members.size() != 3) Fail(root.offset, "List<string> must have exactly three members");
  const Value& items = root.values[MemberIndex(meta, root.offset, "_items", kTypeStringArray, 0)];
  const Value& sizeValue =
      root.values[MemberIndex(meta, root.offset, "_size", kTypePrimitive, kInt32)];
  MemberIndex(meta, root.offset, "_version", kTypePrimitive,
              kInt32);  // a counter; its value is ignored
  // `bits` holds the four bytes without a sign; going through 32 bits restores it, so FF FF FF FF
  // becomes -1 and is refused.
  const auto size = static_cast<std::int32_t>(static_cast<std::uint32_t>(sizeValue.bits));
  if (size < 0 || size > kMaxListItems) {
    Fail(sizeValue.offset,
         "_size " + std::to_string(size) + " is outside 0.." + std::to_string(kMaxListItems));
  }
  if (items.kind == Value::Kind::Null) {
    if (size != 0) Fail(items.offset, "_items is null but _size is " + std::to_string(size));
    return {};
  }
  // Here `items` must be a Ref, since a string-array member can hold only a null or a reference,
  // and the null has returned above.
  const Object& array = p.Get(items.id);
  // Two record forms can hold such an array: ArraySingleString, and a BinaryArray of the single
  // kind, rank 1, with String items. Jagged arrays and those with lower bounds are refused.
  const bool stringArray =
      array.kind == Object::Kind::Array && (array.record == kArraySingleString ||
                                            (array.record == kBinaryArray && array.arrayKind == 0 &&
                                             array.rank == 1 && array.itemType == kTypeString));
  if (!stringArray)
    Fail(items.offset,
         "_items refers to " + std::string(KindName(array.kind)) + ", not a string array");
  if (size > array.length) {
    Fail(sizeValue.offset, "_size " + std::to_string(size) + " is beyond the array length " +
                               std::to_string(array.length));
  }
  // _size has been checked against its limit, so this allocation is bounded. A null slot has no
  // entry in array.items and keeps the default element made here.
  StringList list(static_cast<std::size_t>(size));
  std::size_t total = 0;
  for (const auto& [slot, value] : array.items) {
    const Object& item = p.Get(value.id);
    // A reference may name any object, and Parse did not compare its kind with the array's item
    // type.
    if (item.kind != Object::Kind::String) {
      Fail(value.offset, "a string-array slot refers to " + std::string(KindName(item.kind)));
    }
    if (slot >= size) continue;  // spare capacity: checked, not part of the list
    // Counted per slot, not per string record, because each slot gets its own copy: one text of
    // 1,000 bytes referred to from 50 slots adds 50,000.
    total += item.text.size();
    if (total > kMaxListBytes)
      Fail(value.offset, "the list's texts exceed " + std::to_string(kMaxListBytes) + " bytes");
    list[static_cast<std::size_t>(slot)] = item.text;
  }
  return list;
}

// Parsing and extraction share one try, as both throw Failure. The extractor has to return a value
// of its own, not a view into the parser, whose objects are gone when this returns.
template <class T, class Extract>
Result<T> ReadStream(std::span<const std::uint8_t> bytes, std::size_t& pos, Extract extract) {
  try {
    StreamParser parser(bytes, pos);
    parser.Parse();
    T value = extract(parser);
    // Set last, so after a failure the caller's position is still at the start of the stream that
    // failed.
    pos = parser.pos();
    return value;
  } catch (const Failure& failure) {
    return Error{"byte " + std::to_string(failure.offset) + ": " + failure.message};
  }
}

}  // namespace

// The bits are reinterpreted, not converted, and no range is checked: infinities and NaN are
// accepted.
Result<float> Reader::ReadSingle() {
  return ReadStream<float>(bytes_, pos_, [](const StreamParser& p) {
    return std::bit_cast<float>(
        static_cast<std::uint32_t>(BoxedValue(p, "System.Single", kSingle)));
  });
}

Result<bool> Reader::ReadBoolean() {
  return ReadStream<bool>(bytes_, pos_, [](const StreamParser& p) {
    const std::uint64_t byte = BoxedValue(p, "System.Boolean", kBoolean);
    // RawPrimitive accepts any byte for a Boolean, so 2 is turned into an error here instead of
    // counting as true.
    if (byte > 1)
      Fail(p.Root().offset, "a Boolean value byte of " + std::to_string(byte) + ", not 0 or 1");
    return byte == 1;
  });
}

// There is no result for a null string: ObjectNull cannot stand at the top level, so the root has
// to be a string record.
Result<std::string> Reader::ReadString() {
  return ReadStream<std::string>(bytes_, pos_, [](const StreamParser& p) {
    const Object& root = p.Root();
    if (root.kind != Object::Kind::String) {
      Fail(root.offset, std::string("the root is ") + KindName(root.kind) + ", not a string");
    }
    return root.text;
  });
}

Result<StringList> Reader::ReadStringList() {
  return ReadStream<StringList>(bytes_, pos_, ListItems);
}

}  // namespace persistence::nrbf

namespace persistence {
// These instantiate all the members of Result for the two types. They stand outside nrbf because
// an explicit instantiation must appear in a namespace that encloses its template.
template class Result<float>;
template class Result<nrbf::StringList>;
}  // namespace persistence
