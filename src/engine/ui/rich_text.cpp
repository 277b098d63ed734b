/*
 * Scans label text once from left to right and cuts it into runs of one style. ParseRichText finds
 * the <...> pieces, ParseTag decides whether one is a known tag, and RunBuilder keeps the stack of
 * open tags and appends text under the style they add up to. A piece refused at either stage is
 * appended as plain text. Finish has to come last, because the output vector may still hold runs
 * from an earlier text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace engine::ui {
namespace {

enum class TagKind { Bold, Color, Size };

// A fixed limit lets the open tags live in an array inside the builder, without a heap allocation.
constexpr std::size_t kMaxDepth = 16;

// kind tells which of the other fields counts: color for Color, sizeScale for Size, neither for
// Bold.
struct OpenTag {
  TagKind kind;
  Color color;
  float sizeScale = 1;
};

struct Tag {
  bool closing = false;
  OpenTag open;
};

std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
  };
  // Names match exactly, so "Red" is not found and its tag stays in the text.
  for (const Named& n : kNames) {
    if (n.name == name) return n.color;
  }
  return std::nullopt;
}

// Removes one pair of equal quotes. An unmatched quote is kept, which makes the value fail to
// parse later.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Returns a factor on the label's size, not a size: with a base of 20, "30" gives 1.5, while "50%"
// gives 0.5 for whatever base.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
  bool percent = !value.empty() && value.back() == '%';
  if (percent) value.remove_suffix(1);
  float number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must fill the whole value, so "30px" is refused. Writing !(number > 0) refuses NaN
  // along with zero and negatives.
  if (error != std::errc() || end != value.data() + value.size() || !(number > 0)) {
    return std::nullopt;
  }
  if (percent) return number / 100.0f;
  // Without a usable base an absolute size has no factor, and the tag is refused instead of
  // dividing by zero.
  return baseSize > 0 ? number / baseSize : std::optional<float>{};
}

// The inside of one <...>; nothing when it is not a tag this parser knows.
std::optional<Tag> ParseTag(std::string_view inside, float baseSize) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  // With no '=' find returns npos and the name is the whole inside; the shorter name is what marks
  // a value as present.
  std::string_view name = inside.substr(0, inside.find('='));
  bool hasValue = name.size() < inside.size();
  std::string_view value = hasValue ? Unquote(inside.substr(name.size() + 1)) : std::string_view{};
  if (tag.closing && hasValue) return std::nullopt;

  if (name == "b" && !hasValue) {
    tag.open.kind = TagKind::Bold;
    return tag;
  }
  if (name == "color") {
    tag.open.kind = TagKind::Color;
    if (tag.closing) return tag;
    // <color> without a value arrives here with an empty string, which matches no name and is
    // refused.
    std::optional<Color> color = value.starts_with('#') ? ParseHexColor(value) : NamedColor(value);
    if (!color) return std::nullopt;
    tag.open.color = *color;
    return tag;
  }
  if (name == "size") {
    tag.open.kind = TagKind::Size;
    if (tag.closing) return tag;
    std::optional<float> scale = ParseSize(value, baseSize);
    if (!scale) return std::nullopt;
    tag.open.sizeScale = *scale;
    return tag;
  }
  return std::nullopt;
}

// Collects text under the current style into `runs`, starting a run whenever the style
// changes. The runs already in `runs` lend their storage, so parsing a changed text again
// allocates only where it needs more room than before.
class RunBuilder {
 public:
  explicit RunBuilder(std::vector<TextRun>& runs) : runs_(runs) {}

  void Append(std::string_view text) {
    if (text.empty()) return;
    TextRun style = CurrentStyle();
    // Comparing with the last run merges text across tags that change nothing: "<b>a</b><b>b</b>"
    // becomes one bold run "ab".
    if (used_ == 0 || !SameStyle(runs_[used_ - 1], style)) {
      if (used_ == runs_.size()) runs_.emplace_back();
      // used_ counts the runs that belong to this text; entries beyond it are leftovers waiting to
      // be overwritten.
      TextRun& run = runs_[used_++];
      run.text.clear();
      run.color = style.color;
      run.sizeScale = style.sizeScale;
      run.bold = style.bold;
    }
    runs_[used_ - 1].text.append(text);
  }

  // False when the tags already open are as deep as they may nest.
  bool Open(const OpenTag& tag) {
    if (depth_ == open_.size()) return false;
    open_[depth_++] = tag;
    return true;
  }

  // Closes the innermost open tag of the kind; false when none is open.
  bool Close(TagKind kind) {
    // Entries from depth_ on are stale, so the search covers just the open part, from its end
    // backwards.
    auto end = open_.begin() + static_cast<std::ptrdiff_t>(depth_);
    auto it = std::find_if(std::make_reverse_iterator(end), open_.rend(),
                           [&](const OpenTag& t) { return t.kind == kind; });
    if (it == open_.rend()) return false;
    // base() is one past the tag found, so this shifts the later tags down over it. With b, color
    // and size open, closing color leaves b and size, which lets tags close out of order.
    std::move(it.base(), end, std::prev(it.base()));
    --depth_;
    return true;
  }

  // Cuts off runs left from a longer earlier text, which would otherwise show after the new one.
  void Finish() { runs_.resize(used_); }

 private:
  static bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.sizeScale == b.sizeScale && a.bold == b.bold;
  }

  TextRun CurrentStyle() const {
    TextRun style;
    // Goes from the outermost tag to the innermost, so the inner one wins. Sizes replace each
    // other and do not multiply: 50% inside 200% gives 0.5.
    for (std::size_t i = 0; i < depth_; ++i) {
      switch (open_[i].kind) {
        case TagKind::Bold:
          style.bold = true;
          break;
        case TagKind::Color:
          style.color = open_[i].color;
          break;
        case TagKind::Size:
          style.sizeScale = open_[i].sizeScale;
          break;
      }
    }
    return style;
  }

  std::array<OpenTag, kMaxDepth> open_{};
  std::size_t depth_ = 0;
  std::vector<TextRun>& runs_;
  std::size_t used_ = 0;
};

}  // namespace

void ParseRichText(std::string_view text, float baseSize, std::vector<TextRun>& runs) {
  RunBuilder builder(runs);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) {
      builder.Append(text.substr(pos));
      break;
    }
    builder.Append(text.substr(pos, lt - pos));
    std::size_t gt = text.find('>', lt + 1);
    std::size_t nextLt = text.find('<', lt + 1);
    // When there is no later '<', nextLt is npos, the largest value, and the comparison is false.
    // In "a < b <b>c" the first '<' meets another before the '>', so it is text and the scan
    // resumes right after it.
    if (gt == std::string_view::npos || nextLt < gt) {
      // A lone '<' is text ("a < b"); a later '<' may still open a tag.
      builder.Append(text.substr(lt, 1));
      pos = lt + 1;
      continue;
    }
    std::optional<Tag> tag = ParseTag(text.substr(lt + 1, gt - lt - 1), baseSize);
    // The stack changes only for a parsed tag, and a refusal by Close or Open counts as not
    // understood too.
    bool understood =
        tag && (tag->closing ? builder.Close(tag->open.kind) : builder.Open(tag->open));
    if (!understood) builder.Append(text.substr(lt, gt - lt + 1));
    pos = gt + 1;
  }
  builder.Finish();
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize) {
  std::vector<TextRun> runs;
  ParseRichText(text, baseSize, runs);
  return runs;
}

}  // namespace engine::ui
