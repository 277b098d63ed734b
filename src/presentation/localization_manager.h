// The texts of the chosen language, looked up by key. The assembly makes one a scene, first, and
// hands it to everything that shows a text.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/data/text_resources.h"

class LocalizationManager : public engine::Behaviour {
 public:
  // `resources` must outlive the manager.
  explicit LocalizationManager(const engine::TextResources& resources) : resources_(resources) {}

  std::string missingTextString = "Localized text not found";

  // Loads "Lenguas/" + fileName. A missing or broken table is logged with its file and position;
  // lookups then answer missingTextString.
  void LoadLocalizedText(const std::string& fileName);
  const std::string& GetLocalizedValue(const std::string& key) const;
  // The text of `key`, or `fallback` when the table has none: for names that are their own text.
  const std::string& GetLocalizedValueOr(const std::string& key, const std::string& fallback) const;
  bool GetIsReady() const { return isReady; }

 private:
  const engine::TextResources& resources_;
  std::unordered_map<std::string, std::string> localizedText;
  bool isReady = false;
};

// Shows a fixed key on the label of its object before the first frame.
class LocalizedText : public engine::Behaviour {
 public:
  LocalizedText(const LocalizationManager& texts, std::string shown)
      : key(std::move(shown)), texts_(texts) {}

  const std::string key;

  void Start() override;

 private:
  const LocalizationManager& texts_;
};
