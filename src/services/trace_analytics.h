// The desktop build's analytics: events go to the trace (--trace), one line each, and nowhere
// else; there is no collection service on this platform.
#pragma once

#include <functional>

#include "services/analytics.h"

class Trace;

class TraceAnalytics : public Analytics {
 public:
  // `frame` tells the trace which frame an event belongs to.
  TraceAnalytics(Trace* trace, std::function<long long()> frame)
      : trace_(trace), frame_(std::move(frame)) {}

  void CustomEvent(const std::string& name, const Parameters& parameters) override;

 private:
  Trace* trace_;
  std::function<long long()> frame_;
};
