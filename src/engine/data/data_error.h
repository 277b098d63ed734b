// A designer data file that cannot be used: names the file and the place in it.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& where, const std::string& what)
      : std::runtime_error(file + ": " + where + ": " + what), file_(file) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace engine
