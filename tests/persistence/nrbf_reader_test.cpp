// The reader against streams assembled by hand from the format's rules (never by our writer):
// every form it must accept, and damaged streams that must fail with the byte offset named.
#include "persistence/nrbf_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "persistence/bytes.h"

namespace persistence::nrbf {
namespace {

using test::Ascii;
using test::Bytes;
using test::Cat;
using test::Hex;
using test::I32;

// The header is 17 bytes, one type byte and four 32-bit integers, so the first record of a stream
// starts at byte 17. The expected offsets in the damaged cases build on that.
const Bytes kHeader = Hex("00 01000000 FFFFFFFF 01000000 00000000");  // root 1, header -1, v1.0
const Bytes kEnd = Hex("0B");                                         // MessageEnd

// "System.Single" / "System.Boolean" with their one member "m_value".
const Bytes kSingleName = Cat({Hex("0D"), Ascii("System.Single")});
const Bytes kBooleanName = Cat({Hex("0E"), Ascii("System.Boolean")});
const Bytes kValueMember = Cat({Hex("01000000 07"), Ascii("m_value")});

Bytes ListName(const char* version = "2.0.0.0") {
  return Cat({Hex("7F"),
              Ascii("System.Collections.Generic.List`1[[System.String, mscorlib, Version="),
              Ascii(version), Ascii(", Culture=neutral, PublicKeyToken=b77a5c561934e089]]")});
}
// Three members: _items, _size, _version.
const Bytes kListMembers = Cat(
    {Hex("03000000 06"), Ascii("_items"), Hex("05"), Ascii("_size"), Hex("08"), Ascii("_version")});
// The three type codes stand together first, and details follow for those that need them: the two
// trailing 08 bytes belong to the two Primitive members, while StringArray adds nothing.
const Bytes kListTypes = Hex("06 00 00 08 08");  // StringArray, Primitive Int32, Primitive Int32

// The list record at byte 17: class id 1, _items = reference to id 2, then _size and _version
// (= _size). Its array record, when it follows directly, starts at byte 194 and its items at 203.
Bytes ListRecord(std::int32_t size, const char* version = "2.0.0.0") {
  return Cat({Hex("04 01000000"), ListName(version), kListMembers, kListTypes, Hex("09 02000000"),
              I32(size), I32(size)});
}

// kEnd follows whatever the case supplies, so when an array has too few items the reader meets the
// 0B byte where the next item should be.
Bytes List(std::int32_t size, const Bytes& arrayAndRest) {
  return Cat({kHeader, ListRecord(size), arrayAndRest, kEnd});
}

// EXPECT is used because gtest's ASSERT macros need a void function. A failed read returns an
// empty list, which would equal the expected value of the empty cases, so the ok() check is what
// tells the two apart.
StringList ReadList(const Bytes& bytes) {
  Reader reader(bytes);
  Result<StringList> list = reader.ReadStringList();
  EXPECT_TRUE(list.ok()) << list.error();
  EXPECT_TRUE(reader.AtEnd());
  return list ? list.value() : StringList{};
}

TEST(NrbfReader, AcceptsEveryFormOfABoxedSingleOrBoolean) {
  // In the ClassWithId row the record with id 2 supplies only the layout: its own value is 0, and
  // the result 1.0 comes from the record with id 1, the root.
  const struct {
    const char* name;
    Bytes bytes;
    float expected;
  } singles[] = {
      {"SystemClassWithMembersAndTypes, the usual form",
       Cat({kHeader, Hex("04 01000000"), kSingleName, kValueMember, Hex("00 0B 14AE873F"), kEnd}),
       1.06f},
      {"SystemClassWithMembers: the member type is known for System.Single",
       Cat({kHeader, Hex("02 01000000"), kSingleName, kValueMember, Hex("0000C03F"), kEnd}), 1.5f},
      {"ClassWithId reusing an earlier, unreferenced System.Single (id 2)",
       Cat({kHeader, Hex("04 02000000"), kSingleName, kValueMember, Hex("00 0B 00000000"),
            Hex("01 01000000 02000000 0000803F"), kEnd}),
       1.0f},
      {"ClassWithMembersAndTypes naming a BinaryLibrary \"mscorlib\"",
       Cat({kHeader, Hex("0C 03000000 08"), Ascii("mscorlib"), Hex("05 01000000"), kSingleName,
            kValueMember, Hex("00 0B 03000000 00002040"), kEnd}),
       2.5f},
      {"the root after another top-level record",
       Cat({kHeader, Hex("06 02000000 01 78"), Hex("04 01000000"), kSingleName, kValueMember,
            Hex("00 0B 000080BF"), kEnd}),
       -1.0f},
  };
  for (const auto& c : singles) {
    SCOPED_TRACE(c.name);
    Reader reader(c.bytes);
    Result<float> value = reader.ReadSingle();
    ASSERT_TRUE(value.ok()) << value.error();
    // Exact comparison works because each row spells the bits of its expected value, low byte
    // first: 0000C03F is 0x3FC00000, which is 1.5.
    EXPECT_EQ(value.value(), c.expected);
    EXPECT_TRUE(reader.AtEnd());
  }

  // Two Boolean streams back to back, the second without member types.
  const Bytes booleans =
      Cat({kHeader, Hex("04 01000000"), kBooleanName, kValueMember, Hex("00 01 01"), kEnd, kHeader,
           Hex("02 01000000"), kBooleanName, kValueMember, Hex("00"), kEnd});
  Reader reader(booleans);
  EXPECT_EQ(reader.ReadBoolean().value(), true);
  // The first stream is 17 bytes of header, 5 of record type and id, 15 of name, 12 of member, 2
  // of types, 1 value and 1 end byte, 53 in all. The reader must stop exactly there. Both streams
  // use object id 1, so ids have to start afresh with the second header.
  EXPECT_EQ(reader.offset(), 53u);
  EXPECT_EQ(reader.ReadBoolean().value(), false);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(NrbfReader, AcceptsEveryFormOfAStringRoot) {
  // Lengths count bytes, seven bits to a length byte with the low group first: C8 01 is 72 + 1 *
  // 128 = 200, and 83 00 is 3 with a needless second byte. The multi-byte row has length 6 for
  // three characters of 2, 3 and 1 bytes.
  const struct {
    const char* name;
    Bytes bytes;
    std::string expected;
  } cases[] = {
      {"BinaryObjectString", Cat({kHeader, Hex("06 01000000 03"), Ascii("abc"), kEnd}), "abc"},
      {"empty", Cat({kHeader, Hex("06 01000000 00"), kEnd}), ""},
      {"a U+0000 inside", Cat({kHeader, Hex("06 01000000 03 610062"), kEnd}),
       std::string("a\0b", 3)},
      {"two-byte length",
       Cat({kHeader, Hex("06 01000000 C8 01"), Ascii(std::string(200, 'z')), kEnd}),
       std::string(200, 'z')},
      {"longer length form than needed, as .NET accepts",
       Cat({kHeader, Hex("06 01000000 83 00"), Ascii("abc"), kEnd}), "abc"},
      {"multi-byte UTF-8", Cat({kHeader, Hex("06 01000000 06 C3B1 E282AC 41"), kEnd}), "ñ€A"},
      {"BinaryLibrary before it", Cat({kHeader, Hex("0C 02000000 01 4C 06 01000000 01 78"), kEnd}),
       "x"},
      {"root after an unreferenced string",
       Cat({kHeader, Hex("06 02000000 01 79 06 01000000 01 78"), kEnd}), "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reader reader(c.bytes);
    Result<std::string> value = reader.ReadString();
    ASSERT_TRUE(value.ok()) << value.error();
    EXPECT_EQ(value.value(), c.expected);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(NrbfReader, AcceptsEveryFormOfAStringList) {
  // An empty optional stands for a null item, which differs from an item holding an empty string.
  const std::optional<std::string> none;
  // _size decides how many slots make up the list, the array length only how many must be filled.
  // In the row with nulls in the list, 0A, "b" and a run of 2 fill four slots, but _size is 3, so
  // the result is null, "b", null and the last slot is dropped. A BinaryLibrary record among the
  // items fills no slot: that row has length 2 and two strings with a library between them.
  const struct {
    const char* name;
    Bytes bytes;
    StringList expected;
  } cases[] = {
      {"capacity 4, spare slots as a run of 2",
       List(2, Hex("11 02000000 04000000 06 03000000 03 6F6E65 06 04000000 03 74776F 0D 02")),
       {"one", "two"}},
      {"one string object in two slots (MemberReference)",
       List(2, Hex("11 02000000 04000000 06 03000000 01 78 09 03000000 0D 02")),
       {"x", "x"}},
      {"a single spare null (ObjectNull)",
       List(3,
            Hex("11 02000000 04000000 06 03000000 01 61 06 04000000 01 62 06 05000000 01 63 0A")),
       {"a", "b", "c"}},
      {"300 spare slots (ObjectNullMultiple)",
       List(1, Hex("11 02000000 2D010000 06 03000000 01 61 0E 2C010000")),
       {"a"}},
      {"a run of 0 nulls is legal",
       List(1, Hex("11 02000000 01000000 0D 00 06 03000000 01 61")),
       {"a"}},
      {"empty list, empty array", List(0, Hex("11 02000000 00000000")), {}},
      {"null in the list itself",
       List(3, Hex("11 02000000 04000000 0A 06 03000000 01 62 0D 02")),
       {none, "b", none}},
      {"forward reference to a later top-level string",
       List(1, Hex("11 02000000 01000000 09 05000000 06 05000000 01 7A")),
       {"z"}},
      {"a spare slot may hold a string, which is not part of the list",
       List(1, Hex("11 02000000 02000000 06 03000000 01 61 06 04000000 01 62")),
       {"a"}},
      {"BinaryLibrary records at the top and among the items",
       Cat({kHeader, Hex("0C 07000000 01 4C"), ListRecord(2), Hex("0C 08000000 01 4D"),
            Hex("11 02000000 02000000 06 03000000 01 61 0C 09000000 01 4E 06 04000000 01 62"),
            kEnd}),
       {"a", "b"}},
      {"members in another order: _version, _items, _size",
       Cat({kHeader, Hex("04 01000000"), ListName(), Hex("03000000 08"), Ascii("_version"),
            Hex("06"), Ascii("_items"), Hex("05"), Ascii("_size"), Hex("00 06 00 08 08"),
            Hex("07000000 09 02000000 01000000"), Hex("11 02000000 01000000 06 03000000 01 61"),
            kEnd}),
       {"a"}},
      {"the array before the list record (backward reference)",
       Cat({kHeader, Hex("11 02000000 01000000 06 03000000 01 61"), ListRecord(1), kEnd}),
       {"a"}},
      {"mscorlib Version=4.0.0.0",
       Cat({kHeader, ListRecord(1, "4.0.0.0"), Hex("11 02000000 01000000 06 03000000 01 61"),
            kEnd}),
       {"a"}},
      {"SystemClassWithMembers: no member types",
       Cat({kHeader, Hex("02 01000000"), ListName(), kListMembers,
            Hex("09 02000000 01000000 01000000"), Hex("11 02000000 01000000 06 03000000 01 61"),
            kEnd}),
       {"a"}},
      {"_items as a BinaryArray: single, rank 1, String items",
       List(1, Hex("07 02000000 00 01000000 02000000 01 06 03000000 01 61 0A")),
       {"a"}},
      {"_items null with _size 0",
       Cat({kHeader, Hex("04 01000000"), ListName(), kListMembers, kListTypes,
            Hex("0A 00000000 00000000"), kEnd}),
       {}},
      {"unreferenced extra records: primitive array, object array with a boxed value and an inline "
       "class",
       List(1, Hex("11 02000000 01000000 06 03000000 01 61"
                   " 0F 05000000 02000000 08 01000000 02000000"
                   " 10 06000000 03000000 08 08 2A000000 04 07000000 01 4E 00000000 0A")),
       {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadList(c.bytes), c.expected);
  }
}

struct Damaged {
  const char* name;
  Bytes bytes;
  // Counted from the start of the stream, header included.
  std::size_t offset;
  const char* reason;
};

// read returns the error text of one Read call, and an empty text means the stream was accepted,
// so this relies on error() being empty after a success. A failed ASSERT leaves this function
// only: the remaining rows of the table are skipped, but the calling test goes on to its next
// table.
template <class Read>
void ExpectAllFail(const std::vector<Damaged>& cases, Read read) {
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    Reader reader(c.bytes);
    const std::string error = read(reader);
    ASSERT_FALSE(error.empty()) << "accepted";
    // rfind with position 0 tests for a prefix. The colon ends the number, so an expected 20 would
    // not match a message that says 203.
    EXPECT_EQ(error.rfind("byte " + std::to_string(c.offset) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Offsets follow from List(): the array starts at 194, its length at 199 and its first item at
// 203. A string item with a one-byte length and one letter takes 7 bytes, so the next item is at
// 210. The offset may name a record or a field in it: a reference to the unknown id 7 gives 203,
// one to id 0 gives 204, where the id stands.
TEST(NrbfReader, RefusesDamagedListStreams) {
  // A large array length is not refused by itself: with 2^31-1 slots and no items the failure is
  // at 203, where MessageEnd stands in place of an item. When one null run does fill such an
  // array, it is _size at 186 that is refused.
  const std::vector<Damaged> cases = {
      {"items past the array end", List(2, Hex("11 02000000 02000000 06 03000000 01 61 0D 02")),
       210, "run past"},
      {"ObjectNullMultiple of 0", List(0, Hex("11 02000000 02000000 0E 00000000")), 203,
       "null run of 0"},
      {"ObjectNullMultiple negative", List(0, Hex("11 02000000 02000000 0E FFFFFFFF")), 203,
       "null run of -1"},
      {"one id for two strings",
       List(2, Hex("11 02000000 02000000 06 03000000 01 61 06 03000000 01 62")), 210, "used twice"},
      {"reference to an id no record has", List(1, Hex("11 02000000 01000000 09 07000000")), 203,
       "id 7"},
      {"reference to id 0", List(1, Hex("11 02000000 01000000 09 00000000")), 204, "not positive"},
      {"a slot referring to its own array", List(1, Hex("11 02000000 01000000 09 02000000")), 203,
       "refers to an array"},
      {"_items referring to a string",
       Cat({kHeader, ListRecord(0), Hex("06 02000000 01 61"), kEnd}), 181, "not a string array"},
      {"_size beyond the array", List(5, Hex("11 02000000 02000000 0D 02")), 186,
       "beyond the array length 2"},
      {"_size negative", List(-1, Hex("11 02000000 02000000 0D 02")), 186, "outside"},
      {"_size of 2^31-1 made of one null run",
       List(0x7FFFFFFF, Hex("11 02000000 FFFFFF7F 0E FFFFFF7F")), 186, "outside"},
      {"array of 2^31-1 slots that ends at once", List(0, Hex("11 02000000 FFFFFF7F")), 203,
       "cannot stand as an array item"},
      {"negative array length", List(0, Hex("11 02000000 FFFFFFFF")), 199, "array length -1"},
      {"undefined record type", List(1, Hex("11 02000000 01000000 12")), 203,
       "0x12 is not defined"},
      {"a header inside the stream", List(1, Hex("11 02000000 01000000 00")), 203, "header inside"},
      {"string of 2^31-1 bytes", List(1, Hex("11 02000000 01000000 06 03000000 FFFFFFFF07")), 208,
       "over the limit"},
      {"string length with a 5th byte above 0x07",
       List(1, Hex("11 02000000 01000000 06 03000000 80808080 08")), 212, "exceeds"},
      {"string longer than the bytes left", List(1, Hex("11 02000000 01000000 06 03000000 10 61")),
       209, "ends inside a string"},
      {"huge member count", Cat({kHeader, Hex("04 01000000"), ListName(), Hex("FFFFFF7F"), kEnd}),
       150, "outside 0..1024"},
      {"member count larger than the bytes left",
       Cat({kHeader, Hex("04 01000000"), ListName(), Hex("E8030000 01 61")}), 154,
       "ends inside the member names"},
      {"_items declared String",
       Cat({kHeader, Hex("04 01000000"), ListName(), kListMembers,
            Hex("01 00 00 08 08 09 02000000 00000000 00000000"), Hex("11 02000000 00000000"),
            kEnd}),
       17, "\"_items\" is declared with another type"},
      {"a member name twice",
       Cat({kHeader, Hex("04 01000000"), ListName(), Hex("03000000 06"), Ascii("_items"), Hex("05"),
            Ascii("_size"), Hex("05"), Ascii("_size"),
            Hex("06 00 00 08 08 09 02000000 00000000 00000000"), Hex("11 02000000 00000000"),
            kEnd}),
       17, "\"_size\" appears twice"},
      {"a class without member types that is not ours",
       Cat({kHeader, Hex("02 01000000 03"), Ascii("Foo"), Hex("01000000 01 61 00000000"), kEnd}),
       17, "comes without its type"},
      {"null at the top level", Cat({kHeader, Hex("0A"), kEnd}), 17,
       "cannot stand at the top level"},
      {"remoting method call", Cat({kHeader, Hex("15"), kEnd}), 17, "method record"},
  };
  ExpectAllFail(cases, [](Reader& r) { return r.ReadStringList().error(); });
}

TEST(NrbfReader, RefusesDamagedBoxedAndStringStreams) {
  // A valid stream that the cases below change by one byte, cut short, or use where a string is
  // wanted. It is 55 bytes long, with the value at 50 and MessageEnd at 54.
  const Bytes single =
      Cat({kHeader, Hex("04 01000000"), kSingleName, kValueMember, Hex("00 0B 14AE873F"), kEnd});
  Bytes notAHeader = single;
  notAHeader[0] = 0x01;
  Bytes version2 = single;
  // Byte 9 is the low byte of the major version, after the type byte, the root id at 1 and the
  // header id at 5.
  version2[9] = 0x02;
  Bytes rootZero = single;
  rootZero[1] = 0x00;
  // Rows about a single field name that field, such as the library id at 50, just after the type
  // bytes at 48 and 49. Rows where the root is the wrong kind of record name its start, 17, and a
  // root id that no record has is reported at 0, the header itself.
  const std::vector<Damaged> singles = {
      {"no header", notAHeader, 0, "expected a stream header"},
      {"format version 2.0", version2, 9, "format version 2.0"},
      {"root id 0", rootZero, 1, "root id is 0"},
      {"root id naming no record",
       Cat({Hex("00 05000000 FFFFFFFF 01000000 00000000 06 01000000 00"), kEnd}), 0, "root id 5"},
      {"a string where a Single is expected", Cat({kHeader, Hex("06 01000000 00"), kEnd}), 17,
       "the root is a string"},
      {"another class",
       Cat({kHeader, Hex("04 01000000 0D"), Ascii("System.Double"), kValueMember,
            Hex("00 0B 00000000"), kEnd}),
       17, "not System.Single"},
      {"m_value declared Int32",
       Cat({kHeader, Hex("04 01000000"), kSingleName, kValueMember, Hex("00 08 00000000"), kEnd}),
       17, "declared with another type"},
      {"ClassWithId with no earlier class record",
       Cat({kHeader, Hex("01 01000000 09000000 00000000"), kEnd}), 22, "no earlier class record"},
      {"a library id no BinaryLibrary has",
       Cat({kHeader, Hex("05 01000000"), kSingleName, kValueMember, Hex("00 0B 04000000 00000000"),
            kEnd}),
       50, "library id 4"},
      {"a class of another library",
       Cat({kHeader, Hex("0C 03000000 05"), Ascii("Other"), Hex("05 01000000"), kSingleName,
            kValueMember, Hex("00 0B 03000000 00000000"), kEnd}),
       28, "not in the system library"},
      {"undefined primitive type 4",
       Cat({kHeader, Hex("04 01000000"), kSingleName, kValueMember, Hex("00 04"), kEnd}), 49,
       "not a primitive type"},
      {"no MessageEnd", Bytes(single.begin(), single.end() - 1), 54, "ends inside a record"},
      {"bytes of another record instead of MessageEnd",
       Cat({Bytes(single.begin(), single.end() - 1), Hex("0A")}), 54,
       "cannot stand at the top level"},
  };
  ExpectAllFail(singles, [](Reader& r) { return r.ReadSingle().error(); });

  // The wrong byte is at 51, but the expected offset is 17, where the class record starts.
  const std::vector<Damaged> booleans = {
      {"value byte 2",
       Cat({kHeader, Hex("04 01000000"), kBooleanName, kValueMember, Hex("00 01 02"), kEnd}), 17,
       "not 0 or 1"},
  };
  ExpectAllFail(booleans, [](Reader& r) { return r.ReadBoolean().error(); });

  // The text starts at 23, after the type byte at 17, the id at 18 and the length at 22. The UTF-8
  // rows expect 23, the start of the text, even when the fault is further in: E2 82 is a
  // three-byte sequence with its last byte gone. ED A0 80 would be U+D800.
  const std::vector<Damaged> strings = {
      {"a Single where a string is expected", single, 17, "the root is a class record"},
      {"overlong UTF-8", Cat({kHeader, Hex("06 01000000 02 C080"), kEnd}), 23, "not valid UTF-8"},
      {"a surrogate code point", Cat({kHeader, Hex("06 01000000 03 EDA080"), kEnd}), 23,
       "not valid UTF-8"},
      {"above U+10FFFF", Cat({kHeader, Hex("06 01000000 04 F4908080"), kEnd}), 23,
       "not valid UTF-8"},
      {"a cut sequence", Cat({kHeader, Hex("06 01000000 02 E282"), kEnd}), 23, "not valid UTF-8"},
      {"string id 0", Cat({kHeader, Hex("06 00000000 00"), kEnd}), 18, "not positive"},
  };
  ExpectAllFail(strings, [](Reader& r) { return r.ReadString().error(); });
}

TEST(NrbfReader, EveryTruncationOfAValidStreamFails) {
  const Bytes list =
      List(2, Hex("11 02000000 04000000 06 03000000 03 6F6E65 06 04000000 03 74776F 0D 02"));
  // The whole stream has 224 bytes, and sizes 0 to 223 are tried; the last one lacks only
  // MessageEnd and must fail too. The full size is left out because that stream is valid.
  for (std::size_t size = 0; size < list.size(); ++size) {
    Reader reader(std::span(list.data(), size));
    Result<StringList> read = reader.ReadStringList();
    EXPECT_FALSE(read.ok()) << size;
    EXPECT_EQ(read.error().rfind("byte ", 0), 0u) << read.error();
  }
}

TEST(NrbfReader, RefusesNestingDeeperThanTheLimit) {
  // Class records, each with one Object member holding the next one inline; the 65th is refused.
  Bytes chain = kHeader;
  for (std::int32_t id = 1; id <= 70; ++id) {
    // A level takes 14 bytes: type 1, id 4, name 2, member count 4, member name 2 and member type
    // 1. The member's value is the next level's record, so nothing closes a level.
    chain =
        Cat({chain, Hex("04"), I32(id), Hex("01 4E 01000000 01 6F 02")});  // class "N", member "o"
  }
  // The null gives the innermost member its value. Class "N" is not System.Single either, but the
  // depth is the error that must be reported.
  chain = Cat({chain, Hex("0A"), kEnd});
  Reader reader(chain);
  const std::string error = reader.ReadSingle().error();
  // 64 records of 14 bytes after the 17-byte header put the 65th at 17 + 896 = 913.
  EXPECT_EQ(error.rfind("byte " + std::to_string(17 + 64 * 14) + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
}

}  // namespace
}  // namespace persistence::nrbf
