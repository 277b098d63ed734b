// JSON data files: parsing with line and column in errors, and typed field reads that name the
// JSON path of a missing or mistyped value. Every failure is a DataError.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_error.h"

namespace engine {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects a document may have. Copying, comparing and writing
// a document recurse once a level, so a deeper one (a hostile reply, a damaged file: 200,000
// nested arrays are 400 KB) would overflow the stack; nothing the game reads comes near it.
inline constexpr int kMaxJsonDepth = 64;

// The largest JSON side file the game reads from its data folder (the settings, remote tuning,
// the services' files): they hold a few kilobytes, the event queue at most a few hundred.
inline constexpr std::size_t kMaxSideFileBytes = 1 << 20;

// Reads and parses a whole file. Missing file: DataError "cannot open"; bad syntax: "line L,
// column C"; nesting deeper than kMaxJsonDepth: "nested deeper than 64 levels".
Json LoadJsonFile(const std::string& path);
Json ParseJson(std::string_view text, const std::string& nameForErrors);
// For outside bytes, where a bad document is routine (server replies, the services' files): the
// document, or nothing when `text` is not one by ParseJson's rules. Never throws.
std::optional<Json> TryParseJson(std::string_view text);

// A cursor into a loaded document that remembers its file and JSON path for error messages.
// The readers made from one root share what they remember: a step of the path is a pointer to
// the document's own key (or an element's index), kept in a list all of them share, so reading a
// member copies no text and the path is written out only when asked for (an error, mostly). A
// root and the readers made from it belong to one thread; the document must outlive them.
class JsonReader {
 public:
  JsonReader(const Json& value, std::string file, std::string path = "");

  JsonReader operator[](std::string_view key) const;  // a member that must exist
  JsonReader operator[](std::size_t index) const;     // an element that must exist
  bool Has(std::string_view key) const;

  float Float() const;
  int Int() const;
  bool Bool() const;
  std::string String() const;
  std::size_t Size() const;  // the length of an array

  const Json& json() const { return value_; }
  const std::string& file() const { return trail_->file; }
  std::string path() const;
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  struct Step {
    std::size_t parent;      // the step this one follows; 0 is the root
    const std::string* key;  // the member's name in the document, or null for an element
    std::size_t index;
  };
  struct Trail {
    std::string file;
    std::string root;  // the root's own path
    std::vector<Step> steps;
  };
  JsonReader(const Json& value, std::shared_ptr<Trail> trail, std::size_t step)
      : value_(value), trail_(std::move(trail)), step_(step) {}
  JsonReader Follow(const Json& value, const std::string* key, std::size_t index) const;

  const Json& value_;
  std::shared_ptr<Trail> trail_;
  std::size_t step_ = 0;
};

}  // namespace engine
