// Names for new players, "Baker 4821"-like: a word from the designer's list and four digits.
#pragma once

#include <string>
#include <vector>

namespace server {

class NameGenerator {
 public:
  // Reads the "words" list of a JSON data file; throws std::runtime_error naming the file and
  // what is wrong with it, since the server cannot register players without it.
  static NameGenerator FromFile(const std::string& file);
  explicit NameGenerator(std::vector<std::string> words);

  std::string Next() const;  // thread-safe

 private:
  std::vector<std::string> words_;
};

}  // namespace server
