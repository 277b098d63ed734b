// Writes the MS-NRBF streams of the save file, one root per stream, in the layout .NET's
// BinaryFormatter gives these types: header (root 1, header -1, v1.0), the root's records,
// MessageEnd. Each call appends one whole stream to `out`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/result.h"

namespace persistence::nrbf {

void WriteSingle(std::vector<std::uint8_t>& out, float value);  // System.Single
void WriteBoolean(std::vector<std::uint8_t>& out, bool value);  // System.Boolean

// A text that is not valid UTF-8 is refused (nothing is appended): no reader would take it back.
Status WriteString(std::vector<std::uint8_t>& out, std::string_view utf8);

// List<string> with the capacity List<T> reaches by adding the items one by one (0, then 4, 8,
// 16, ...); the unused slots are written as a null run.
Status WriteStringList(std::vector<std::uint8_t>& out, const std::vector<std::string>& items);

}  // namespace persistence::nrbf
