#include "app/scratch_dir.h"

#include <cstdlib>
#include <stdexcept>

// Made by mkdtemp: a process id alone is no unique name where every process has the same one
// (node).
ScratchDir::ScratchDir(const std::string& purpose) {
  std::string name =
      (std::filesystem::temp_directory_path() / ("frostingline-" + purpose + "-XXXXXX")).string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for a save file");
  path = name;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
