#include "cosmetics/themed_widgets.h"

#include <algorithm>
#include <cmath>

#include "cosmetics/theme_manager.h"
#include "engine/core/game_object.h"

namespace {
// Outline width units: 1 is an eighth of the font size, as thick as an outline stays readable.
constexpr float kOutlineUnitPerFontSize = 0.12f;
constexpr float kTextOutline = 0.4f;
constexpr float kMachineOutline = 0.2f;

// A null image is skipped, which is what makes the widgets' images optional.
void Colour(engine::Image* image, const engine::Color& c) {
  if (image) image->color = c;
}

void ThemeLabel(engine::TextLabel& label, const Theme& theme, float outline) {
  label.color = theme.fondoBoton;
  label.outlineColor = ToTextRendererColor(theme.letraBorde);
  // The width follows the font size at this moment; a later size change shows only after the next
  // Refresh.
  label.outlineWidth = OutlineWidthFor(label, outline);
}
}  // namespace

engine::Color ToTextRendererColor(engine::Color c) {
  // For example, 0.5 × 255 = 127.5 is cut to 127, giving about 0.498.
  auto eight = [](float v) { return std::trunc(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return {eight(c.r), eight(c.g), eight(c.b), eight(c.a)};
}

// At font size 50, 0.4 units give 0.4 × 50 × 0.12 = 2.4 canvas units.
float OutlineWidthFor(const engine::TextLabel& label, float units) {
  return units * label.fontSize * kOutlineUnitPerFontSize;
}

const Theme& ThemeBase::Current() const { return themes_.temaActual; }

void ThemeBase::Start() {
  Refresh();
  themeChanged_ = engine::Subscription(themes_.RefrescarBotones, [this] { Refresh(); });
}

void ThemeBackGroundColor::Refresh() {
  Colour(fondo1, Current().Background1);
  Colour(fondo2, Current().Background2);
  Colour(borde, Current().fondoBoton);
}

void ThemeButton::Refresh() {
  Colour(fondoBoton, Current().fondoBoton);
  Colour(bordeBotton, Current().bordeBotton);
  if (caption) caption->outlineColor = ToTextRendererColor(Current().bordeBotton);
  // Only icon colouring may follow this return, as buttons without an icon stop here.
  if (!icono) return;
  Colour(icono, Current().tituloLetraInterior);
  bordeIcono->effectColor = Current().tituloLetraBorde;
}

void ThemeDetails::Refresh() {
  Colour(imagen2, Current().bordeBotton);
  Colour(imagen1, Current().tituloLetraInterior);
}

void ThemePanel::Refresh() {
  Colour(fondo, Current().Background1);
  Colour(borde, Current().fondoBoton);
}

// Refresh dereferences texto unchecked, so the label must be found before Start runs.
void ThemeText::Awake() { texto = gameObject().GetComponent<engine::TextLabel>(); }
void ThemeText::Refresh() { ThemeLabel(*texto, Current(), kTextOutline); }

void ThemeTextMachine::Awake() { texto = gameObject().GetComponent<engine::TextLabel>(); }
void ThemeTextMachine::Refresh() { ThemeLabel(*texto, Current(), kMachineOutline); }

void ThemeTitulo::Refresh() {
  Colour(fondoBoton, Current().fondoBoton);
  Colour(bordeBotton, Current().bordeBotton);
  texto->color = Current().tituloLetraInterior;
  texto->outlineColor = ToTextRendererColor(Current().tituloLetraBorde);
}

void ThemeTint::Refresh() {
  // The assignment below replaces all four channels, so the widget's own opacity is set aside and
  // put back: 0.3 stays 0.3 under an opaque theme colour.
  const float alpha = target->a;
  *target = Current().*source;
  target->a = alpha;
}
