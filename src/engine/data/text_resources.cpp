/*
 * Resolves a resource name to a file under the root, trying .json before .txt, and reads that file
 * whole, byte for byte.
 */
#include "engine/data/text_resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::string TextResources::PathOf(const std::string& resource) const {
  for (const char* ext : {".json", ".txt"}) {
    std::string path = root_ + "/" + resource + ext;
    if (std::filesystem::exists(path)) return path;
  }
  // With neither file there, the .json path goes back; Load's open then fails and gives nullopt.
  return root_ + "/" + resource + ".json";
}

std::optional<std::string> TextResources::Load(const std::string& resource) const {
  std::ifstream in(PathOf(resource), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace engine
