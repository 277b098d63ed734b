// Where the widgets and world parts of each screen sit, the colours they are drawn in and how they
// pop and float, read from assets/data/layout.json. A place the assembly asks for and the file
// lacks is a DataError naming the file and the JSON path, like any other fault of the data.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/data/json_file.h"
#include "engine/render/color.h"
#include "engine/ui/animator.h"

struct Place {
  engine::Vec2 anchor{0.5f, 0.5f};  // of the parent rectangle, 0 to 1 from the bottom left
  engine::Vec2 at;    // offset from the anchor (UI units) or local position (world units)
  engine::Vec2 size;  // rectangle (UI units) or sprite pixels
  float font = 0;     // text size, for labels
  float outline = 0;  // width of a label's outline
  engine::Color colour = engine::Color::White();

  // A further position the widget moves to at run time or slides in from.
  engine::Vec2 Mark(std::string_view name) const;

  std::string where;  // JSON path, for messages
  std::string file;
  std::map<std::string, engine::Vec2, std::less<>> marks;
};

class Layout {
 public:
  static Layout FromJson(const engine::JsonReader& file);

  // The entry `widget` of the group `group` ("mainMenu", "play").
  const Place& Of(std::string_view group, std::string_view widget) const;
  engine::Color Colour(std::string_view name) const;
  // The keys of a one-shot animation ("points", "bonus"): rising times, at least one.
  const std::vector<engine::AnimationKey>& Motion(std::string_view name) const;

 private:
  engine::Color ReadColour(const engine::JsonReader& r) const;
  engine::Color Named(const engine::JsonReader& at, const std::string& name) const;

  std::string file_;
  std::map<std::string, Place, std::less<>> places_;  // "group/widget"
  std::map<std::string, engine::Color, std::less<>> palette_;
  std::map<std::string, std::vector<engine::AnimationKey>, std::less<>> motions_;
};
