// The shop: a tab each for the themes and the backgrounds, each a scrolling list of entries.
#include "app/scene_kit.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/selection_buttons.h"
#include "cosmetics/shop.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"

using engine::Color;
using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

// Names the layout group of the places looked up here; the card and back button take theirs from
// "listScreen", through ListScreen.
constexpr std::string_view g = "shop";

// The check on the entry of what is chosen now, in its place's colour.
engine::Image& Mark(engine::Scene& s, GameObject& entry, const Place& place) {
  GameObject& mark = Widget(s, entry, "Chosen Mark", place);
  engine::Image& image = AddImage(mark, "ui/icon_check.svg", place.colour);
  // The check lies over the entry's button, so it must let presses through.
  image.raycastTarget = false;
  return image;
}

// A bar under the open list's tab.
GameObject& TabMark(Assembly& a, const ButtonHandle& tab) {
  // A child of the tab, so it keeps its offset from it. The handle must already be filled, because
  // object() goes through its button pointer.
  GameObject& mark = Widget(a.scene, tab.object(), "Open Tab Mark", a.At(g, "tabMark"));
  AddImage(mark, "", a.At(g, "tabMark").colour).raycastTarget = false;
  return mark;
}

// A theme entry: its name on a button in its own colours and a swatch of each of its colours.
GameObject& ThemeEntry(engine::Scene& s, GameObject& parent, const Layout& layout,
                       const Style& style) {
  GameObject& entry = Widget(s, parent, "Theme Entry", layout.Of(g, "themeEntry"));
  auto& select = entry.AddComponent<SelectThemeButton>();
  select.fondoBotonUI = &AddImage(entry, kButtonSprite, style.button);
  GameObject& rim = FullScreen(s, entry, "Theme Entry rim");
  select.bordeBotonUI = &AddImage(rim, kButtonRimSprite, style.outline);
  select.bordeBotonUI->raycastTarget = false;
  // The button sits on the entry itself. The rim, check and swatches are not raycast targets, so
  // they don't take its presses.
  select.boton = &entry.AddComponent<engine::Button>();
  select.marca = &Mark(s, entry, layout.Of(g, "themeMark"));
  const Place& namePlace = layout.Of(g, "themeName");
  GameObject& name = Widget(s, entry, "Theme Name", namePlace);
  select.nombre = &AddLabel(name, namePlace.font, Color::White());
  select.nombre->outlineWidth = namePlace.outline;
  // The loop below stores each new image through these addresses, so their order is the order of
  // the swatches on the entry. Another swatch needs an address here and a higher loop bound.
  engine::Image** swatches[] = {&select.Background1,         &select.Background2,
                                &select.tituloLetraInterior, &select.tituloLetraBorde,
                                &select.letraInterior,       &select.letraBorde,
                                &select.fondoBoton,          &select.bordeBotton};
  // A copy, since the loop moves it and the layout's own place must stay put for the next entry.
  Place swatchPlace = layout.Of(g, "swatch");
  const float firstX = swatchPlace.at.x;
  for (int i = 0; i < 8; ++i) {
    // Counted from the first position: with a first x of 10 and a step of 30, swatch 0 is at 10
    // and swatch 7 at 220.
    swatchPlace.at.x = firstX + swatchPlace.Mark("step").x * static_cast<float>(i);
    GameObject& swatch = Widget(s, entry, "Swatch", swatchPlace);
    *swatches[i] = &AddImage(swatch, "ui/swatch.svg", Color::White());
    (*swatches[i])->raycastTarget = false;
  }
  return entry;
}

// A background entry: the picture in a frame.
GameObject& BackgroundEntry(engine::Scene& s, GameObject& parent, const Layout& layout,
                            const Style& style) {
  GameObject& entry = Widget(s, parent, "Background Entry", layout.Of(g, "backgroundEntry"));
  AddImage(entry, kPanelSprite, style.panel);
  auto& item = entry.AddComponent<FondoListItem>();
  item.boton = &entry.AddComponent<engine::Button>();
  GameObject& picture = Widget(s, entry, "Background Picture", layout.Of(g, "backgroundPicture"));
  item.imagen = &AddImage(picture, "", Color::White());
  item.imagen->raycastTarget = false;
  item.marca = &Mark(s, entry, layout.Of(g, "backgroundMark"));
  FollowTheme(style.themes, item.marca->gameObject(), item.marca->color, &Theme::fondoBoton);
  return entry;
}

}  // namespace

void BuildShop(Assembly& a) {
  ShopScreenUi& ui = a.out.ui.shop;
  CardScreen parts = ListScreen(a, "Shop", "shop", ui.back);
  ui.screen = parts.screen;
  GameObject& card = *parts.card;
  auto& shopUi = card.AddComponent<::ShopUI>();
  ui.themesTab = MakeButton(a.scene, card, "Themes Tab", a.At(g, "themesTab"), "themes", a.style,
                            [&shopUi] { shopUi.OpenThemeList(); });
  ui.backgroundsTab = MakeButton(a.scene, card, "Backgrounds Tab", a.At(g, "backgroundsTab"),
                                 "backgrounds", a.style, [&shopUi] { shopUi.OpenFondoList(); });
  const Layout& layout = a.data.layout;
  auto& themes =
      ScrollingList<ThemeList>(a, card, "Theme List", a.At(g, "list"), a.themes, a.texts);
  themes.itemTemplate = [&layout, style = a.style](engine::Scene& s,
                                                   GameObject* parent) -> GameObject& {
    return ThemeEntry(s, *parent, layout, style);
  };
  themes.itemHeight = a.At(g, "themeEntry").Mark("step").y;
  auto& backgrounds = ScrollingList<BackGroundList>(a, card, "Background List", a.At(g, "list"),
                                                    a.backgrounds, a.controller);
  backgrounds.itemTemplate = [&layout, style = a.style](engine::Scene& s,
                                                        GameObject* parent) -> GameObject& {
    return BackgroundEntry(s, *parent, layout, style);
  };
  backgrounds.itemHeight = a.At(g, "backgroundEntry").Mark("step").y;
  backgrounds.gameObject().SetActive(false);
  shopUi.themesTabMark = &TabMark(a, ui.themesTab);
  shopUi.fondosTabMark = &TabMark(a, ui.backgroundsTab);
  shopUi.m_ThemeList = ui.themes = &themes;
  shopUi.m_FondoList = ui.backgrounds = &backgrounds;
}
