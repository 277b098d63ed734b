/*
 * Copies the fields in behind the frame number, using insertion-ordered JSON to keep their order.
 */
#include "services/trace.h"

void Trace::Write(std::int64_t frame, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["frame"] = frame;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  out_ << line.dump() << '\n';
  out_.flush();
}
