// The tab's answers to the field properties it reads or writes its own way.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

void CTab::RelayoutStrip() noexcept {
  if (!hWnd()) return;
  LayoutPaneStrip();
  PlaceCurrentPane();
  ui::InvalidateRect(hWnd(), nullptr, true);
}

ILanguageObject* CTab::SetProperty65(CTypedValue* value) noexcept {
  CPaneContainer::SetProperty65(value);
  const int32_t follow = (IntOf(value) & kWidthsFollowCaptionsFlag) ? 1 : 0;
  if (follow == bWidthsFollowCaptions) return this;
  bWidthsFollowCaptions = follow;
  RelayoutStrip();
  return this;
}

ILanguageObject* CTab::GetProperty65(CTypedValue* out) noexcept {
  CPaneContainer::GetProperty65(out);
  int32_t flags = 0;
  out->nGetInt32(&flags);
  out->SetInt32(flags | (bWidthsFollowCaptions ? kWidthsFollowCaptionsFlag : 0));
  return this;
}

ILanguageObject* CTab::SetProperty24(CTypedValue* value) noexcept {
  const uint32_t modified = BoolOf(value) ? 1 : 0;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) pane->SetFieldsModified(modified);
  return this;
}

int32_t CTab::bGetVisibleDirect() noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && pane->bAnyFieldModified()) return 1;
  return 0;
}

ILanguageObject* CTab::SetProperty53(CTypedValue* value) noexcept {
  if (!pTabAppearance) return this;
  CImageSettings& settings = Look().TabImageSettings;
  settings.SetCellCounts(std::clamp(IntOf(value), 1, kMostTabImageStates), settings.nCells2);
  RelayoutStrip();
  return this;
}

ILanguageObject* CTab::GetProperty53(CTypedValue* out) noexcept {
  out->SetInt32(pTabAppearance ? std::max(Look().TabImageSettings.nCells1, 1) : 1);
  return this;
}

ILanguageObject* CTab::GetProperty76(CTypedValue* out) noexcept {
  CPane* pane = pCurrentPane();
  if (!bTabStop && pane && pane->pFirstInTabOrder()) out->SetInt32(-1);
  else out->SetInt32(Saturated(int64_t(nTabIndex) + 1));
  return this;
}
