#include "presentation/number_format.h"

#include <charconv>
#include <cmath>

std::string WholeNumber(long long value) {
  std::string text;
  WriteWholeNumber(text, value);
  return text;
}

void WriteWholeNumber(std::string& text, long long value) {
  char figures[24];
  const char* end = std::to_chars(figures, figures + sizeof figures, value).ptr;
  text.assign(figures, static_cast<std::size_t>(end - figures));
}

void WriteRoundedWholeNumber(std::string& text, float value) {
  WriteWholeNumber(text, std::llround(static_cast<double>(value)));
}
