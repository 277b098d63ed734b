#include "cosmetics/shop.h"

#include "cosmetics/fondos_manager.h"
#include "cosmetics/selection_buttons.h"
#include "cosmetics/theme_manager.h"
#include "engine/core/scene.h"

void Shop::Open() {
  Populate();
  gameObject().SetActive(true);
}

void Shop::Close() { gameObject().SetActive(false); }

void Shop::ToTop() { listRoot->anchoredPosition.y = 0; }

void Shop::Rebuild(int count, const std::function<void(engine::GameObject&, int)>& configure) {
  engine::GameObject& root = listRoot->gameObject();
  // The walk relies on Destroy being deferred, so that the children stay put while it runs.
  for (engine::Transform* child : root.transform().children()) scene().Destroy(child->gameObject());
  for (int number = 0; number < count; ++number) {
    engine::GameObject& entry = scene().Instantiate(itemTemplate, &root);
    configure(entry, number);
  }
  engine::StackChildren(*listRoot, itemHeight, spacing);
}

void ScrolledList::Open() {
  Populate();
  scrollbar->value = 1;
  gameObject().SetActive(true);
}

void ThemeList::Populate() {
  Rebuild(themes_.GetTemasDBSize(), [this](engine::GameObject& entry, int number) {
    entry.GetComponent<SelectThemeButton>()->Configure(number, themes_, texts_);
  });
}

void BackGroundList::Populate() {
  Rebuild(fondos_.ListaFondosSize(), [this](engine::GameObject& entry, int number) {
    entry.GetComponent<FondoListItem>()->Configure(number, fondos_, looks_);
  });
}

void ShopUI::Start() {
  openList = m_ThemeList;
  m_ThemeList->Open();
  MarkTab();
}

void ShopUI::OpenThemeList() {
  // Closing comes first because, with the themes already open, the reverse order would leave them
  // hidden.
  openList->Close();
  m_ThemeList->Open();
  openList = m_ThemeList;
  MarkTab();
}

void ShopUI::OpenFondoList() {
  openList->Close();
  m_FondoList->Open();
  openList = m_FondoList;
  MarkTab();
}

void ShopUI::MarkTab() {
  themesTabMark->SetActive(openList == m_ThemeList);
  fondosTabMark->SetActive(openList == m_FondoList);
}
