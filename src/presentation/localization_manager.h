// The texts of the chosen language, looked up by key. The first manager created registers itself
// and lives for the whole process; a later one removes its own object.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/data/text_resources.h"

class LocalizationManager : public engine::Behaviour {
 public:
  static LocalizationManager* instance();

  const engine::TextResources* resources = nullptr;
  std::string missingTextString = "Localized text not found";

  void Awake() override;
  void OnDestroy() override;

  // Loads "Lenguas/" + fileName. A missing or broken table is logged with its file and position;
  // lookups then answer missingTextString.
  void LoadLocalizedText(const std::string& fileName);
  const std::string& GetLocalizedValue(const std::string& key) const;
  // The text of `key`, or `fallback` when the table has none: for names that are their own text.
  const std::string& GetLocalizedValueOr(const std::string& key, const std::string& fallback) const;
  bool GetIsReady() const { return isReady; }

 private:
  std::unordered_map<std::string, std::string> localizedText;
  bool isReady = false;
};

// Shows a fixed key on the label of its object before the first frame.
class LocalizedText : public engine::Behaviour {
 public:
  std::string key;

  void Start() override;
};
