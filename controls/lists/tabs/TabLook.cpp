// The tab's appearance object, made as its field appearance, and what the
// painter reads of it.
#include <new>

#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/tabs/Tab.h"

IFieldAppearance* CTab::pMakeAppearance() noexcept {
  pTabAppearance = new (std::nothrow) CTabAppearance;
  if (!pTabAppearance) return nullptr;
  auto* appearance = new (std::nothrow) CDescAppearance(pTabAppearance);
  if (!appearance) {
    delete pTabAppearance;
    pTabAppearance = nullptr;
  }
  return appearance;
}

// Without its appearance the tab is not made.
int32_t CTab::nInitialise() noexcept {
  constexpr int32_t kFailed = int32_t(0x80004005);
  const int32_t result = CPaneContainer::nInitialise();
  if (result < 0) return result;
  return pTabAppearance ? 0 : kFailed;
}

uint32_t CTab::nStripBackground() noexcept { return Look().clrBackground; }
uint32_t CTab::nBodyColour() noexcept { return Look().BodyFrame.nBackground; }
uint32_t CTab::nTabColour() noexcept { return Look().TabFrame.nBackground; }
uint32_t CTab::nCaptionColour(bool selected) noexcept {
  return selected ? Look().SelectedTabStyle.nFontColour : Look().OtherTabStyle.nFontColour;
}
bool CTab::bDrawsFocus() noexcept { return Look().bFocusFlag != 0; }
