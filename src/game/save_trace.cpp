#include "game/save_trace.h"

#include "services/trace.h"

void SaveTrace::Saving() { trace_.Write(scene_.time().frameCount, {{"event", "save"}}); }

void SaveTrace::SaveFailed(const std::string& why) {
  trace_.Write(scene_.time().frameCount, {{"event", "save_failed"}, {"reason", why}});
}

void SaveTrace::SaveDamaged(const std::string& reason, const std::string& movedTo, bool kept) {
  trace_.Write(
      scene_.time().frameCount,
      {{"event", "save_damaged"}, {"reason", reason}, {"moved_to", movedTo}, {"kept", kept}});
}
