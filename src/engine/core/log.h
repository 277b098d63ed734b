// The engine's log: plain tagged lines on stderr (or a sink a test installs).
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Writes "[tag] message" as one line.
void Log(std::string_view tag, std::string_view message);

// Replaces where log lines go; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(std::string_view line)>;
LogSink SetLogSink(LogSink sink);

}  // namespace engine
