// JSON written as text again and again (a settings file rewritten at every change): the text, its
// serializer and the serializer's buffers are kept, so writing allocates nothing once the text has
// grown to its size. Json::dump has no form that writes into a kept string, so this holds the
// library's own serializer (nlohmann/json 3.11's detail::serializer, what dump uses inside);
// a newer library may move it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/json_file.h"

namespace engine {

class JsonTextWriter {
 public:
  JsonTextWriter();
  // The serializer writes into text_ through a reference: the writer stays where it was made.
  JsonTextWriter(const JsonTextWriter&) = delete;
  JsonTextWriter& operator=(const JsonTextWriter&) = delete;

  // The text of `json` as a file holds it: Json::dump(indent) and a newline. Valid until the
  // next call.
  const std::string& Write(const Json& json, int indent);

 private:
  std::string text_;
  nlohmann::detail::serializer<Json> serializer_;
};

}  // namespace engine
