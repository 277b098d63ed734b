/*
 * Serializes into one reused string ending in a newline; the next Write overwrites what an earlier
 * returned reference shows. A negative indent gives compact text.
 */
#include "engine/data/json_text.h"

#include <memory>

namespace engine {

JsonTextWriter::JsonTextWriter()
    : serializer_(
          std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text_),
          ' ') {}

const std::string& JsonTextWriter::Write(const Json& json, int indent) {
  text_.clear();
  serializer_.dump(json, indent >= 0, false, static_cast<unsigned int>(indent >= 0 ? indent : 0));
  text_.push_back('\n');
  return text_;
}

}  // namespace engine
