#include "engine/data/json_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {
namespace {

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Parses `text`, discarding every array and object deeper than kMaxJsonDepth as it goes (the
// parser itself keeps no recursion), and says whether any was.
Json ParseCapped(std::string_view text, bool allowExceptions, bool& tooDeep) {
  tooDeep = false;
  Json::parser_callback_t capDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  return Json::parse(text.begin(), text.end(), capDepth, allowExceptions);
}

}  // namespace

Json ParseJson(std::string_view text, const std::string& nameForErrors) {
  try {
    bool tooDeep = false;
    Json document = ParseCapped(text, true, tooDeep);
    if (tooDeep) {
      throw DataError(nameForErrors, "file",
                      "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return document;
  } catch (const Json::parse_error& e) {
    // byte is one past the offending character.
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    std::string what = e.what();
    auto cut = what.find("syntax error");
    throw DataError(nameForErrors, LineAndColumn(text, at),
                    cut == std::string::npos ? what : what.substr(cut));
  } catch (const Json::out_of_range& e) {
    // A number beyond a double, such as 1e400; the parser gives no position for it.
    std::string what = e.what();
    auto cut = what.find("] ");
    throw DataError(nameForErrors, "file", cut == std::string::npos ? what : what.substr(cut + 2));
  }
}

std::optional<Json> TryParseJson(std::string_view text) {
  bool tooDeep = false;
  Json document = ParseCapped(text, false, tooDeep);
  if (tooDeep || document.is_discarded()) return std::nullopt;
  return document;
}

Json LoadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "file", "cannot open");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseJson(buffer.str(), path);
}

void JsonReader::Fail(const std::string& what) const {
  throw DataError(file_, path_.empty() ? "/" : path_, what);
}

JsonReader JsonReader::operator[](std::string_view key) const {
  if (!value_.is_object()) Fail("expected an object");
  auto it = value_.find(key);
  if (it == value_.end()) Fail("missing member \"" + std::string(key) + "\"");
  return JsonReader(*it, file_, path_ + "/" + std::string(key));
}

JsonReader JsonReader::operator[](std::size_t index) const {
  if (!value_.is_array()) Fail("expected an array");
  if (index >= value_.size()) Fail("missing element " + std::to_string(index));
  return JsonReader(value_[index], file_, path_ + "/" + std::to_string(index));
}

bool JsonReader::Has(std::string_view key) const {
  return value_.is_object() && value_.contains(key);
}

float JsonReader::Float() const {
  if (!value_.is_number()) Fail("expected a number");
  double v = value_.get<double>();
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
    Fail("number out of range");
  }
  return static_cast<float>(v);
}

int JsonReader::Int() const {
  if (!value_.is_number_integer()) Fail("expected a whole number");
  // Unsigned first: one above the signed 64-bit range would wrap to a small number.
  if (value_.is_number_unsigned() &&
      value_.get<unsigned long long>() > std::numeric_limits<int>::max()) {
    Fail("whole number out of range");
  }
  auto v = value_.get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    Fail("whole number out of range");
  }
  return static_cast<int>(v);
}

bool JsonReader::Bool() const {
  if (!value_.is_boolean()) Fail("expected true or false");
  return value_.get<bool>();
}

std::string JsonReader::String() const {
  if (!value_.is_string()) Fail("expected a text");
  return value_.get<std::string>();
}

std::size_t JsonReader::Size() const {
  if (!value_.is_array()) Fail("expected an array");
  return value_.size();
}

}  // namespace engine
