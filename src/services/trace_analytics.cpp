/*
 * Turns an event's typed parameters into one JSON object and writes it to the trace; without a
 * trace the event is dropped.
 */
#include "services/trace_analytics.h"

#include "services/trace.h"

void TraceAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) {
  if (!trace_) return;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    std::visit([&, &key = key](const auto& v) { values[key] = v; }, value);
  }
  trace_->Write(frame_(), {{"event", "analytics"}, {"name", name}, {"parameters", values}});
}
