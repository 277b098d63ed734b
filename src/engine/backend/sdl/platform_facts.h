// Platform facts both backends report the same way: screen and safe area, data directory,
// device language and a stable device id.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/backend.h"
#include "engine/base/math.h"
#include "engine/platform/application.h"

namespace engine::backend {

// Data directory, language and device id; call once before the scene is built.
void FillPlatformFacts(Application& app, const BackendOptions& options);

// Screen size and safe area: the options' one, else the platform's, else the whole screen. A
// resize is a new screen: call again with the new size.
void SetScreen(Application& app, const BackendOptions& options, Vec2 screen,
               std::optional<Rect> platformSafeArea = std::nullopt);

// The options' data directory or the per-user one, created if missing, without trailing slash.
std::string DataDirectory(const BackendOptions& options);

// English name of an ISO-639 language code ("es" → "Spanish"); "English" when unknown.
std::string LanguageName(std::string_view isoCode);

// The options' language or the system's first preferred one.
std::string DeviceLanguage(const BackendOptions& options);

// Read from `dataDir`/device-id, made and stored on first use: derived from the machine id
// where there is one (so it survives a wiped data directory), random otherwise.
std::string DeviceId(const std::string& dataDir);

}  // namespace engine::backend
