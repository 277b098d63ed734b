/*
 * Loads and checks a word list once, then builds each name from one random number. FromFile
 * refuses an empty list and words that CheckedName would reject, so a generator made by it has at
 * least one word to pick from.
 */
#include "server/name_generator.h"

#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/name_rules.h"

namespace server {
namespace {

std::uint32_t RandomNumber() {
  std::array<unsigned char, 4> bytes{};
  RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
  std::uint32_t value = 0;
  for (unsigned char byte : bytes) value = (value << 8) | byte;
  return value;
}

}  // namespace

NameGenerator NameGenerator::FromFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be read");
  // The false makes parse return a discarded value on bad JSON instead of throwing, so the error
  // below can name the file.
  const auto data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded()) throw std::runtime_error(file + ": not valid JSON");
  const auto words = data.find("words");
  if (words == data.end() || !words->is_array() || words->empty()) {
    throw std::runtime_error(file + ": \"words\" must be a list of names");
  }
  std::vector<std::string> list;
  for (const auto& word : *words) {
    // With its number the name must pass the rules a player's own name does.
    if (!word.is_string() || !CheckedName(word.get<std::string>() + " 0000")) {
      throw std::runtime_error(file + ": \"words\" holds " + word.dump() +
                               ", not a word a name can start with");
    }
    list.push_back(word.get<std::string>());
  }
  return NameGenerator(std::move(list));
}

// Next takes a remainder by the list's size, so a list passed here directly must not be empty.
NameGenerator::NameGenerator(std::vector<std::string> words) : words_(std::move(words)) {}

std::string NameGenerator::Next() const {
  const std::uint32_t random = RandomNumber();
  // The remainder picks the word and the quotient the digits, from 1000 to 9999. With 10 words,
  // 12345 picks word 5 and 1000 + 1234 = 2234. Names can repeat.
  const auto& word = words_[random % words_.size()];
  return word + " " + std::to_string(1000 + (random / words_.size()) % 9000);
}

}  // namespace server
