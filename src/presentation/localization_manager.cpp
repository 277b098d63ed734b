#include "presentation/localization_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/json_file.h"
#include "engine/ui/widgets.h"

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
  localizedText.clear();
  const std::string resource = "Lenguas/" + fileName;
  const std::string path = resources_.PathOf(resource);
  try {
    std::optional<std::string> text = resources_.Load(resource);
    if (!text) throw engine::DataError(path, "file", "cannot open");
    engine::Json document = engine::ParseJson(*text, path);
    engine::JsonReader items = engine::JsonReader(document, path)["items"];
    for (std::size_t i = 0; i < items.Size(); ++i) {
      if (!localizedText.emplace(items[i]["key"].String(), items[i]["value"].String()).second) {
        items[i]["key"].Fail("the key occurs twice");
      }
    }
    isReady = true;
  } catch (const engine::DataError& e) {
    engine::Log("localization", e.what());
  }
}

const std::string& LocalizationManager::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? missingTextString : it->second;
}

// Lets the caller choose the text for an unknown key in place of the shared missingTextString. The
// result is a reference, so the fallback must outlive its use.
const std::string& LocalizationManager::GetLocalizedValueOr(const std::string& key,
                                                            const std::string& fallback) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? fallback : it->second;
}

void LocalizedText::Start() {
  if (auto* label = gameObject().GetComponent<engine::TextLabel>()) {
    label->text = texts_.GetLocalizedValue(key);
  }
}
