// Text resources by path under the assets folder, without extension ("Lenguas/localizedText_es"
// is assets/Lenguas/localizedText_es.json).
#pragma once

#include <optional>
#include <string>

namespace engine {

class TextResources {
 public:
  explicit TextResources(std::string assetsDir) : root_(std::move(assetsDir)) {}

  // Full path of a resource (tries ".json", then ".txt").
  std::string PathOf(const std::string& resource) const;
  // The resource's text, or nothing when it does not exist or cannot be read.
  std::optional<std::string> Load(const std::string& resource) const;

  // Path of any asset file under the root.
  std::string Asset(const std::string& relative) const { return root_ + "/" + relative; }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace engine
