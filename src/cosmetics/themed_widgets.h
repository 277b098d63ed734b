// Widgets that take their colours from the current theme: each colours itself before its first
// frame and again whenever the theme changes (also while its screen is hidden).
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

struct Theme;
class ThemeManager;

class ThemeBase : public engine::Behaviour {
 public:
  explicit ThemeBase(ThemeManager& themes) : themes_(themes) {}

  void Start() override;  // colours itself, then follows every theme change until it goes
  virtual void Refresh() = 0;

 protected:
  const Theme& Current() const;

 private:
  ThemeManager& themes_;
  engine::Subscription themeChanged_;
};

class ThemeBackGroundColor : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Image* fondo1 = nullptr;  // each optional
  engine::Image* fondo2 = nullptr;
  engine::Image* borde = nullptr;
  void Refresh() override;
};

class ThemeButton : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Image* fondoBoton = nullptr;
  engine::Image* bordeBotton = nullptr;
  engine::Image* icono = nullptr;         // optional
  engine::Outline* bordeIcono = nullptr;  // needed with an icon
  engine::TextLabel* caption = nullptr;   // optional: outlined in the border colour
  void Refresh() override;
};

class ThemeDetails : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Image* imagen1 = nullptr;
  engine::Image* imagen2 = nullptr;
  void Refresh() override;
};

class ThemePanel : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Image* fondo = nullptr;
  engine::Image* borde = nullptr;
  void Refresh() override;
};

// Text on the canvas: face in the button colour, outlined in the text border colour.
class ThemeText : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::TextLabel* texto = nullptr;  // found on its own object
  void Awake() override;
  void Refresh() override;
};

// The same for text standing in the world (the dispenser's display), with a thinner outline.
class ThemeTextMachine : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::TextLabel* texto = nullptr;  // found on its own object
  void Awake() override;
  void Refresh() override;
};

class ThemeTitulo : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Image* fondoBoton = nullptr;
  engine::Image* bordeBotton = nullptr;
  engine::RichTextLabel* texto = nullptr;
  void Refresh() override;
};

// Any one colour (an image's, a label's face or outline) that follows one colour of the theme
// and keeps the opacity the designer gave it: frames, scrollbars, list rows, run messages.
class ThemeTint : public ThemeBase {
 public:
  using ThemeBase::ThemeBase;
  engine::Color* target = nullptr;  // a colour of a widget on the same object
  engine::Color Theme::*source = nullptr;
  void Refresh() override;
};

// Outline colours reach the text renderer at 8 bits a channel: clamped, × 255, truncated.
engine::Color ToTextRendererColor(engine::Color c);
// Outline width in the text renderer's units (0 to 1) as canvas units for a label.
float OutlineWidthFor(const engine::TextLabel& label, float units);
