// Splits label text with <b>, <color=..> and <size=..> tags into styled runs for a renderer.
// Tags nest, up to 16 deep; a tag the parser does not understand, a closing tag with nothing
// open to close, or a tag nested deeper stays in the text as written, so a typo shows on screen
// instead of vanishing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // nothing: the label's own colour
  float sizeScale = 1;         // times the label's font size
  bool bold = false;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// `baseSize` is the label's font size in the units <size=N> uses; <size=N%> needs no base.
// <color> takes #rrggbb, #rrggbbaa or a basic colour name. Neighbouring runs of the same style
// are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize);
// The same into `runs`, whose runs lend their storage: a text parsed again each time it changes
// allocates only when it needs more room than before.
void ParseRichText(std::string_view text, float baseSize, std::vector<TextRun>& runs);

}  // namespace engine::ui
