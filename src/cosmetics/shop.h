// List screens: a scrollable list rebuilt from an entry template every time it opens. The shop's
// theme and background lists derive from Shop, and so does the challenge list.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"

class FondosManager;
class LocalizationManager;
class SavedLooks;
class ThemeManager;

class Shop : public engine::Behaviour {
 public:
  engine::Prefab itemTemplate;  // one fresh entry under its parent
  engine::RectTransform* listRoot = nullptr;
  float itemHeight = 110;  // the entries are stacked from the top, this tall and this far apart
  float spacing = 14;

  virtual void Open();   // rebuilds the entries, then shows the list
  virtual void Close();  // hides the list
  virtual void Populate() = 0;

 protected:
  // Destroys the old entries (at the end of the frame) and makes `count` new ones, calling
  // `configure(entry, number)` on each, in order.
  void Rebuild(int count, const std::function<void(engine::GameObject&, int)>& configure);
  // The content shows from its top.
  void ToTop();
};

// A list with its own scrollbar, shown from the top at every opening.
class ScrolledList : public Shop {
 public:
  engine::Scrollbar* scrollbar = nullptr;

  void Open() override;
  void OnEnable() override { ToTop(); }
};

class ThemeList : public ScrolledList {
 public:
  // `texts`: the themes' names as the player reads them.
  ThemeList(ThemeManager& themes, const LocalizationManager& texts)
      : themes_(themes), texts_(texts) {}
  void Populate() override;

 private:
  ThemeManager& themes_;
  const LocalizationManager& texts_;
};

class BackGroundList : public ScrolledList {
 public:
  // `looks`: where a chosen background is kept.
  BackGroundList(FondosManager& fondos, SavedLooks& looks) : fondos_(fondos), looks_(looks) {}
  void Populate() override;

 private:
  FondosManager& fondos_;
  SavedLooks& looks_;
};

// Switches the shop between its two lists; it opens on the themes.
class ShopUI : public engine::Behaviour {
 public:
  ThemeList* m_ThemeList = nullptr;
  BackGroundList* m_FondoList = nullptr;
  Shop* openList = nullptr;
  engine::GameObject* themesTabMark = nullptr;  // shown under the tab of the open list
  engine::GameObject* fondosTabMark = nullptr;

  void Start() override;
  void OpenThemeList();
  void OpenFondoList();

 private:
  void MarkTab();
};
