#include "engine/core/log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log(std::string_view tag, std::string_view message) {
  // Appended, not concatenated: g++ 12 at -O2 warns (-Wrestrict) on the operator+ chain.
  std::string line;
  line.reserve(tag.size() + message.size() + 3);
  line.append("[").append(tag).append("] ").append(message);
  if (Sink()) {
    Sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace engine
