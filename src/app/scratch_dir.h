// The save folder of a scene of our own (a balance batch's, a replay's), gone with it.
#pragma once

#include <filesystem>
#include <string>

struct ScratchDir {
  explicit ScratchDir(const std::string& purpose);  // throws std::runtime_error
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path path;
};
