/*
 * Remembers the last requested URL, whether or not a hook opens it.
 */
#include "engine/platform/application.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
  lastOpenedUrl_ = url;
  if (openUrlHook) openUrlHook(url);
}

}  // namespace engine
