/*
 * Turns the layout JSON into tables of places, colours and motions, and answers lookups from them
 * once loaded. FromJson reads the palette before the places, because a place's colour may name a
 * palette entry and is resolved to plain numbers on the spot. Faults met while loading are
 * reported through the reader standing at the bad value. Later lookups have no reader, so they
 * build a DataError from the file name and path saved during loading.
 */
#include "app/layout.h"

#include <array>
#include <utility>

namespace {

engine::Vec2 ReadPair(const engine::JsonReader& r) {
  if (r.Size() != 2) r.Fail("expected two numbers");
  return {r[0].Float(), r[1].Float()};
}

engine::Vec2 ReadAnchor(const engine::JsonReader& r) {
  // Vertical values grow upwards: "topLeft" gives (0, 1) and "bottomRight" gives (1, 0). A value
  // that is not a string is read as a pair instead, so [0.25, 1] also works.
  static constexpr std::array<std::pair<std::string_view, engine::Vec2>, 9> kNamed{{
      {"center", {0.5f, 0.5f}},
      {"top", {0.5f, 1}},
      {"bottom", {0.5f, 0}},
      {"left", {0, 0.5f}},
      {"right", {1, 0.5f}},
      {"topLeft", {0, 1}},
      {"topRight", {1, 1}},
      {"bottomLeft", {0, 0}},
      {"bottomRight", {1, 0}},
  }};
  if (!r.json().is_string()) return ReadPair(r);
  const std::string name = r.String();
  for (const auto& [known, anchor] : kNamed) {
    if (known == name) return anchor;
  }
  r.Fail("not an anchor name");
}

engine::Color ReadRgba(const engine::JsonReader& r) {
  if (r.Size() != 4) r.Fail("expected four numbers, red, green, blue and alpha");
  engine::Color c{r[0].Float(), r[1].Float(), r[2].Float(), r[3].Float()};
  for (float channel : {c.r, c.g, c.b, c.a}) {
    // Both ends are allowed: [1, 0, 0, 1] passes, while a colour on a 0 to 255 scale, such as
    // [255, 0, 0, 1], fails.
    if (channel < 0 || channel > 1) r.Fail("colour channels lie between 0 and 1");
  }
  return c;
}

std::vector<engine::AnimationKey> ReadMotion(const engine::JsonReader& keys) {
  if (keys.Size() == 0) keys.Fail("needs at least one key");
  std::vector<engine::AnimationKey> motion;
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    engine::JsonReader key = keys[i];
    motion.push_back({key["time"].Float(), ReadPair(key["offset"]), ReadPair(key["scale"]),
                      key["opacity"].Float()});
    // The first key has no predecessor to compare with. Equal times fail too: 0, 0.2, 0.2 stops at
    // the third key.
    if (i > 0 && motion[i].time <= motion[i - 1].time) key["time"].Fail("times must rise");
  }
  return motion;
}

}  // namespace

engine::Vec2 Place::Mark(std::string_view name) const {
  auto it = marks.find(name);
  if (it == marks.end())
    throw engine::DataError(file, where, "missing member \"" + std::string(name) + "\"");
  return it->second;
}

Layout Layout::FromJson(const engine::JsonReader& file) {
  Layout layout;
  layout.file_ = file.file();
  engine::JsonReader palette = file["palette"];
  for (const auto& [name, value] : palette.json().items())
    layout.palette_[name] = ReadRgba(palette[name]);
  engine::JsonReader motions = file["motions"];
  for (const auto& [name, keys] : motions.json().items())
    layout.motions_[name] = ReadMotion(motions[name]);
  engine::JsonReader groups = file["places"];
  for (const auto& [group, widgets] : groups.json().items()) {
    engine::JsonReader entries = groups[group];
    for (const auto& [widget, members] : entries.json().items()) {
      engine::JsonReader entry = entries[widget];
      Place place;
      // Kept in the place itself so that Mark can name the file and the entry after loading, with
      // no reader at hand.
      place.file = entry.file();
      place.where = entry.path();
      // Members the file leaves out keep the defaults of Place. A name not listed below becomes a
      // mark, like "step" of the challenge entry, and has to be a pair.
      for (const auto& [member, value] : members.items()) {
        engine::JsonReader field = entry[member];
        if (member == "anchor")
          place.anchor = ReadAnchor(field);
        else if (member == "at")
          place.at = ReadPair(field);
        else if (member == "size")
          place.size = ReadPair(field);
        else if (member == "font")
          place.font = field.Float();
        else if (member == "outline")
          place.outline = field.Float();
        else if (member == "colour")
          place.colour = layout.ReadColour(field);
        else
          place.marks[member] = ReadPair(field);
      }
      layout.places_[group + "/" + widget] = std::move(place);
    }
  }
  return layout;
}

// A place's colour: a palette name, four numbers, or a palette colour with its own alpha.
engine::Color Layout::ReadColour(const engine::JsonReader& r) const {
  if (r.json().is_array()) return ReadRgba(r);
  if (r.json().is_string()) return Named(r, r.String());
  // The object form, as in {"of": name, "alpha": 0.5}. c is a copy, so the palette entry stays
  // unchanged, and the given alpha replaces the palette's instead of multiplying it.
  engine::Color c = Named(r["of"], r["of"].String());
  c.a = r["alpha"].Float();
  if (c.a < 0 || c.a > 1) r["alpha"].Fail("colour channels lie between 0 and 1");
  return c;
}

// Fails at the field that used the name, whereas Colour reports the palette as a whole.
engine::Color Layout::Named(const engine::JsonReader& at, const std::string& name) const {
  auto it = palette_.find(name);
  if (it == palette_.end()) at.Fail("no palette colour \"" + name + "\"");
  return it->second;
}

// The reference points into the layout's own map, so it is valid only as long as the layout is.
const Place& Layout::Of(std::string_view group, std::string_view widget) const {
  std::string key = std::string(group) + "/" + std::string(widget);
  auto it = places_.find(key);
  if (it == places_.end()) throw engine::DataError(file_, "/places/" + key, "missing entry");
  return it->second;
}

engine::Color Layout::Colour(std::string_view name) const {
  auto it = palette_.find(name);
  if (it == palette_.end()) {
    throw engine::DataError(file_, "/palette", "missing colour \"" + std::string(name) + "\"");
  }
  return it->second;
}

const std::vector<engine::AnimationKey>& Layout::Motion(std::string_view name) const {
  auto it = motions_.find(name);
  if (it == motions_.end())
    throw engine::DataError(file_, "/motions", "missing motion \"" + std::string(name) + "\"");
  return it->second;
}
