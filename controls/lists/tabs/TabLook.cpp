// The tab's appearance object, made as its field appearance, and what the
// painter reads of it.
#include <algorithm>
#include <new>

#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

MadeAppearance CTab::CreateAppearance() noexcept {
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
uint32_t CTab::nCaptionColour(bool selected) noexcept {
  return selected ? Look().SelectedTabStyle.nFontColour : Look().OtherTabStyle.nFontColour;
}
bool CTab::bBodyFrameFollowsSize() noexcept {
  constexpr int32_t kLastStateShape = 22;
  const int32_t shape = Look().BodyFrame.nShape;
  return (shape >= CFrameStyle::kStateFirst && shape <= kLastStateShape) || shape == CFrameStyle::kImage;
}

void CTab::UseMultiLineCaptions() noexcept {
  Look().SelectedTabStyle.bMultiLine = 1;
  Look().OtherTabStyle.bMultiLine = 1;
}

bool CTab::bDrawsFocus() noexcept { return Look().bFocusFlag != 0; }

const LogFontRecord& CTab::CaptionFont(bool selected) noexcept {
  return selected ? Look().SelectedTabStyle.font : Look().OtherTabStyle.font;
}

void* CTab::pGetFont() noexcept {
  return pDescribeFont(fontDescription_, Look().OtherTabStyle.font, Look().OtherTabStyle.nFontColour);
}

void CTab::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!logFont) return;
  for (CTextStyle* style : {&Look().OtherTabStyle, &Look().SelectedTabStyle}) {
    style->font = *static_cast<const LogFontRecord*>(logFont);
    if (colour != kColourOmitted) style->nFontColour = colour;
  }
  RelayoutStrip();
}

int32_t CTab::nStripInset() noexcept { return bUsesTabImage() || !bBodyJoinsTabs() ? 2 : 0; }

bool CTab::bBodyJoinsTabs() noexcept { return Look().BodyFrame.nShape == CFrameStyle::kRing; }

void CTab::LoadTabImage() noexcept {
  Look().LoadTabImage(this, *ppTabImageName());
}

void CTab::TakeTabHeightFromImage() noexcept {
  if (!bHasLoadedTabImage() || !bUsesTabImage()) return;
  const ImageSize& size = Look().TabImageSize;
  const bool horizontal = nOrientation == kTop || nOrientation == kBottom;
  const int32_t across = horizontal ? size.height : size.width / 2;
  int32_t reference = nTabHeightReference;
  if (horizontal) {
    bTwoLineImage = bIsHighResolution() && across - 4 < nCaptionLineHeight() ? 1 : 0;
    if (bTwoLineImage) reference = nScaleForDisplay(kImageReferenceDpi);
  }
  const int32_t height = std::max(1, Saturated(int64_t(across) - 2 * int64_t(nStripInset())));
  if (height == nDescTabHeight) return;
  bLineBreak = bStretchTabImage() && bSomeCaptionBreaksLine() ? 1 : 0;
  if (bLineBreak) return;
  nDescTabHeight = reference == kImageReferenceDpi
                       ? height
                       : Saturated((int64_t(height) * reference + kImageReferenceDpi / 2) / kImageReferenceDpi);
}

bool CTab::bSomeCaptionBreaksLine() noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && pane->Caption.find(u"\r\n") != std::u16string::npos) return true;
  return false;
}

// The line height of the other tabs' caption style on the tab's window.
int32_t CTab::nCaptionLineHeight() noexcept {
  if (!hWnd()) return 0;
  const ui::Hdc dc = ui::ClientDc(hWnd());
  const int32_t height = CTextPainter(Look().OtherTabStyle).nGetLineHeight(dc);
  ui::ReleaseDc(hWnd(), dc);
  return height;
}

bool CTab::bHasLoadedTabImage() noexcept { return pTabAppearance && Look().pTabImage; }

void CTab::ShowTabImageState(int32_t state) noexcept { Look().TabImageSettings.SetCurrentCell(state); }

// The scrolling style has a name for the top strip and one for the others;
// the other styles one per side, the top one for any other orientation.
std::u16string* CTab::ppTabImageName() noexcept {
  constexpr int32_t kScrollingTop = 4, kScrollingOthers = 5;
  std::u16string* names = Look().ImageNames;
  if (nTabStyle() == kScrollingStrip) return &names[nOrientation == kTop ? kScrollingTop : kScrollingOthers];
  return &names[nOrientation >= kTop && nOrientation <= kRight ? nOrientation : kTop];
}

// Before the window exists the strip is laid out as for an image.
bool CTab::bUsesTabImage() noexcept {
  return nTabStyle() != kNoStrip && pTabAppearance && (Look().pTabImage || !hWnd());
}

bool CTab::bStretchTabImage() noexcept { return Look().bStretch != 0; }

bool CTab::bHasFiveStateImage() noexcept {
  constexpr int32_t kFourStates = 4;
  return Look().TabImageSettings.nCells1 > kFourStates;
}

uint32_t CTab::nGetFieldColour() noexcept { return Look().BodyFrame.nBackground; }

bool CTab::bHasNoColour() noexcept {
  const uint32_t colour = nGetFieldColour();
  return colour == kColourNone || colour == kColourNoneAlt;
}

void CTab::SetFieldColour(uint32_t colour) noexcept {
  CTabAppearance& look = Look();
  look.clrBackground = look.BodyFrame.nBackground = colour;
  if (colour == kColourNone) {
    look.TabFrame.nBackground = colour;
    look.TabFrame.SetColour(colour);
    look.BodyFrame.SetColour(colour);
    look.BodyFrame.nSecondColour = kColourButtonShadow;
  } else {
    look.TabFrame.SetColour(nConfiguredColourOf(colour));
    look.BodyFrame.SetColour(nConfiguredColourOf(colour));
    look.TabFrame.nBackground = nDefaultColourOf(colour);
  }
  if (!hWnd()) return;
  platform::ui::InvalidateRect(hWnd(), nullptr, true);
  if (CPane* pane = pCurrentPane()) pane->RepaintAll();
}

// As for every field: -3 is the colour the tab was made with, and
// 0xFF000001 changes nothing.
ILanguageObject* CTab::SetProperty21(CTypedValue* value) noexcept {
  constexpr int32_t kCreationColour = -3;
  const int32_t colour = IntOf(value);
  if (uint32_t(colour) == kColourNoneAlt) return this;
  SetFieldColour(colour == kCreationColour ? clrDefaultBack : uint32_t(colour));
  return this;
}

ILanguageObject* CTab::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(bHasNoColour() ? -1 : int32_t(nColourToRgb(nGetFieldColour())));
  return this;
}

ILanguageObject* CTab::SetProperty52(CTypedValue* value) noexcept {
  *ppTabImageName() = TextOf(value);
  LoadTabImage();
  RelayoutStrip();
  return this;
}

ILanguageObject* CTab::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(ppTabImageName()->c_str());
  return this;
}
