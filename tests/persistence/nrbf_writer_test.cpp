/*
 * Checks the written streams byte for byte against ones assembled here from hex and text pieces,
 * so a change of layout, order or length form shows up as a mismatch. Single, Boolean, string and
 * list roots are compared whole; further cases cover length prefixes, list capacity with its null
 * runs, and refused text. The write calls append to the caller's buffer, which is how two streams
 * can share one.
 */
#include "persistence/nrbf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/bytes.h"

namespace persistence::nrbf {
namespace {

using test::Ascii;
using test::Bytes;
using test::Cat;
using test::Hex;

// Every stream starts with the header: root 1, header id -1, version 1.0.
const Bytes kHeader = Hex("00 01000000 FFFFFFFF 01000000 00000000");

const Bytes kListClassName = Ascii(
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]");

// List<string> class record up to the `_items` reference: id 1, 127-byte name, three members
// _items/_size/_version typed StringArray, Int32, Int32; _items = reference to id 2.
Bytes ListStart() {
  // The result ends after the _items reference, at 186 bytes, so a caller goes on with _size,
  // _version and then the array with id 2.
  return Cat({kHeader, Hex("04 01000000 7F"), kListClassName,
              Hex("03000000 06 5F6974656D73 05 5F73697A65 08 5F76657273696F6E 06 00 00 08 08 09 "
                  "02000000")});
}

TEST(NrbfWriter, SingleBooleanAndStringRootsMatchTheirKnownBytes) {
  Bytes single;
  WriteSingle(single, 1.06f);
  EXPECT_EQ(single, Cat({kHeader, Hex("04 01000000 0D"),
                         Ascii("System.Single"),                // class id 1, 13-byte name
                         Hex("01000000 07"), Ascii("m_value"),  // one member
                         Hex("00 0B 14AE873F 0B")}));  // Primitive Single, 1.06f, MessageEnd
  EXPECT_EQ(single.size(), 55u);

  Bytes boolean;
  WriteBoolean(boolean, true);
  WriteBoolean(boolean, false);  // streams go back to back
  const Bytes trueStream = Cat({kHeader, Hex("04 01000000 0E"), Ascii("System.Boolean"),
                                Hex("01000000 07"), Ascii("m_value"), Hex("00 01 01 0B")});
  Bytes falseStream = trueStream;
  // 0x33 is 51, the value byte, the only one in which the two streams differ.
  falseStream[0x33] = 0x00;
  EXPECT_EQ(boolean, Cat({trueStream, falseStream}));

  Bytes text;
  ASSERT_TRUE(WriteString(text, "abc").ok());
  EXPECT_EQ(text, Cat({kHeader, Hex("06 01000000 03 616263 0B")}));
}

TEST(NrbfWriter, StringLengthsUseTheShortestPrefix) {
  const struct {
    std::size_t length;
    Bytes prefix;
  } cases[] = {{0, Hex("00")},      {127, Hex("7F")},      {128, Hex("80 01")},
               {300, Hex("AC 02")}, {16383, Hex("FF 7F")}, {16384, Hex("80 80 01")}};
  for (const auto& c : cases) {
    Bytes out;
    ASSERT_TRUE(WriteString(out, std::string(c.length, 'a')).ok());
    // The prefix starts at 22, after 17 header bytes, the type byte and a four-byte id. It holds
    // seven bits per byte, low group first: 300 is 2 * 128 + 44, so 44 with the continuation bit
    // gives AC, then 02.
    EXPECT_EQ(Bytes(out.begin() + 22, out.begin() + 22 + static_cast<long>(c.prefix.size())),
              c.prefix)
        << c.length;
    EXPECT_EQ(out.size(), 22 + c.prefix.size() + c.length + 1);
  }
}

TEST(NrbfWriter, StringListMatchesTheKnownLayout) {
  Bytes out;
  ASSERT_TRUE(WriteStringList(out, {"one", "two"}).ok());
  EXPECT_EQ(out, Cat({ListStart(),
                      Hex("02000000 02000000"),     // _size 2, _version 2
                      Hex("11 02000000 04000000"),  // ArraySingleString id 2, capacity 4
                      Hex("06 03000000 03"), Ascii("one"), Hex("06 04000000 03"), Ascii("two"),
                      Hex("0D 02 0B")}));  // two spare slots as one null run, MessageEnd
  EXPECT_EQ(out.size(), 224u);
}

TEST(NrbfWriter, StringListCapacityGrowsLikeListAndSpareSlotsAreOneNullRun) {
  // The capacity starts at 4 and doubles until the items fit, but is 0 for no items. With 5 items
  // it is 8, which leaves a run of 3. One null is 0A, a longer run takes 0D with a one-byte count,
  // and 424 no longer fits in that byte, so it takes 0E with a 32-bit count.
  const struct {
    std::size_t items;
    std::int32_t capacity;
    Bytes nullRun;
  } cases[] = {
      {0, 0, {}},
      {3, 4, Hex("0A")},
      {4, 4, {}},
      {5, 8, Hex("0D 03")},
      {12, 16, Hex("0D 04")},
      {300, 512, Hex("0D D4")},         // 212 nulls
      {600, 1024, Hex("0E A8010000")},  // 424 nulls
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    Bytes out;
    ASSERT_TRUE(WriteStringList(out, std::vector<std::string>(c.items, "x")).ok());
    Bytes expected = Cat({ListStart(), test::I32(static_cast<std::int32_t>(c.items)),
                          test::I32(static_cast<std::int32_t>(c.items)), Hex("11 02000000"),
                          test::I32(c.capacity)});
    for (std::size_t i = 0; i < c.items; ++i) {
      // Ids 1 and 2 belong to the list and its array, so item i gets 3 + i.
      expected =
          Cat({expected, Hex("06"), test::I32(static_cast<std::int32_t>(3 + i)), Hex("01 78")});
    }
    EXPECT_EQ(out, Cat({expected, c.nullRun, Hex("0B")}));
  }
}

TEST(NrbfWriter, RefusesTextsThatAreNotUtf8) {
  // The byte already there shows up both an addition to the buffer and a clearing of it. The
  // second call has a good item before the bad one, so a refusal must not leave a partial list
  // behind.
  Bytes out = Hex("AA");
  EXPECT_FALSE(WriteString(out, "\xC0\x80").ok());
  EXPECT_FALSE(WriteStringList(out, {"fine", "\xFF"}).ok());
  EXPECT_EQ(out, Hex("AA"));  // nothing appended
}

}  // namespace
}  // namespace persistence::nrbf
