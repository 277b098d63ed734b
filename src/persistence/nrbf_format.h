// The MS-NRBF enumerations and class names that the reader and the writer share.
#pragma once

#include <cstdint>
#include <string_view>

namespace persistence::nrbf {

// RecordTypeEnumeration: the first byte of every record.
enum : std::uint8_t {
  kHeader = 0x00,
  kClassWithId = 0x01,
  kSystemClassWithMembers = 0x02,
  kClassWithMembers = 0x03,
  kSystemClassWithMembersAndTypes = 0x04,
  kClassWithMembersAndTypes = 0x05,
  kBinaryObjectString = 0x06,
  kBinaryArray = 0x07,
  kMemberPrimitiveTyped = 0x08,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kBinaryLibrary = 0x0C,
  kObjectNullMultiple256 = 0x0D,
  kObjectNullMultiple = 0x0E,
  kArraySinglePrimitive = 0x0F,
  kArraySingleObject = 0x10,
  kArraySingleString = 0x11,
  kMethodCall = 0x15,
  kMethodReturn = 0x16,
};

// BinaryTypeEnumeration: the declared type of a member or of array items.
enum : std::uint8_t {
  kTypePrimitive = 0,
  kTypeString = 1,
  kTypeObject = 2,
  kTypeSystemClass = 3,
  kTypeClass = 4,
  kTypeObjectArray = 5,
  kTypeStringArray = 6,
  kTypePrimitiveArray = 7,
};

// PrimitiveTypeEnumeration values that need a name.
enum : std::uint8_t {
  kBoolean = 1,
  kChar = 3,
  kDecimal = 5,
  kInt32 = 8,
  kSingle = 11,
};

// List<string> as .NET 2.0-3.5 names it (the writer's form) and as .NET 4 does.
inline constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kStringListClassV4 =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

}  // namespace persistence::nrbf
