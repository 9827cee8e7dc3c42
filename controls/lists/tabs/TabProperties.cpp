// The tab's answers to the field properties it reads or writes its own way.
#include "common/values/CTypedValue.h"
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
