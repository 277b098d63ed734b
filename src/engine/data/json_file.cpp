#include "engine/data/json_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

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
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw DataError(path, "file", "cannot open");
  // Read whole into one block of its size.
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.gcount() != static_cast<std::streamsize>(text.size())) {
    throw DataError(path, "file", "cannot read");
  }
  return ParseJson(text, path);
}

JsonReader::JsonReader(const Json& value, std::string file, std::string path)
    : value_(value), trail_(std::make_shared<Trail>()) {
  trail_->file = std::move(file);
  trail_->root = std::move(path);
}

JsonReader JsonReader::Follow(const Json& value, const std::string* key, std::size_t index) const {
  // Step 0 is the root; a root read once (a tuning value) takes one block for its list.
  constexpr std::size_t kFirstSteps = 8;
  if (trail_->steps.empty()) {
    trail_->steps.reserve(kFirstSteps);
    trail_->steps.push_back({0, nullptr, 0});
  }
  trail_->steps.push_back({step_, key, index});
  return JsonReader(value, trail_, trail_->steps.size() - 1);
}

std::string JsonReader::path() const {
  // Measured first, so the path takes one block, then written from its end back to the root.
  std::size_t length = trail_->root.size();
  for (std::size_t s = step_; s != 0; s = trail_->steps[s].parent) {
    const Step& step = trail_->steps[s];
    length += 1 + (step.key ? step.key->size() : std::to_string(step.index).size());
  }
  std::string out(length, '/');
  std::size_t end = length;
  for (std::size_t s = step_; s != 0; s = trail_->steps[s].parent) {
    const Step& step = trail_->steps[s];
    const std::string name = step.key ? std::string() : std::to_string(step.index);
    const std::string& part = step.key ? *step.key : name;
    end -= part.size();
    part.copy(out.data() + end, part.size());
    --end;  // the '/' before it
  }
  trail_->root.copy(out.data(), trail_->root.size());
  return out;
}

void JsonReader::Fail(const std::string& what) const {
  const std::string where = path();
  throw DataError(trail_->file, where.empty() ? "/" : where, what);
}

JsonReader JsonReader::operator[](std::string_view key) const {
  if (!value_.is_object()) Fail("expected an object");
  auto it = value_.find(key);
  if (it == value_.end()) Fail("missing member \"" + std::string(key) + "\"");
  return Follow(*it, &it.key(), 0);
}

JsonReader JsonReader::operator[](std::size_t index) const {
  if (!value_.is_array()) Fail("expected an array");
  if (index >= value_.size()) Fail("missing element " + std::to_string(index));
  return Follow(value_[index], nullptr, index);
}

// A value that is not an object gives false instead of failing; a member set to null counts as
// present.
bool JsonReader::Has(std::string_view key) const {
  return value_.is_object() && value_.contains(key);
}

float JsonReader::Float() const {
  if (!value_.is_number()) Fail("expected a number");
  double v = value_.get<double>();
  // A double such as 1e39 is finite but does not fit a float, and converting it would be
  // undefined.
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
    Fail("number out of range");
  }
  return static_cast<float>(v);
}

int JsonReader::Int() const {
  // 3.0 is stored as a floating-point number and is refused here, while Float() accepts 3.
  if (!value_.is_number_integer()) Fail("expected a whole number");
  // Unsigned first: one above the signed 64-bit range would wrap to a small number.
  if (value_.is_number_unsigned() &&
      value_.get<unsigned long long>() > std::numeric_limits<int>::max()) {
    Fail("whole number out of range");
  }
  // Cannot wrap: larger unsigned values have already failed, so this range check mainly catches
  // negatives below the int minimum.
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
