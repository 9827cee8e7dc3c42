// The page of a tab control: its description part, its pane window made in
// the tab's window with the windows of its fields, its caption.
#include "controls/lists/tabs/TabPane.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/tabs/PaneContainer.h"
#include "controls/lists/tabs/PaneWindow.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kDescribedColour = -3, kFaceColour = -2;

uint32_t ColourWritten(int32_t value, uint32_t described) {
  if (value == kDescribedColour) return described;
  if (value == kFaceColour) return kColourButtonFace;
  return uint32_t(value);
}

int32_t ColourRead(uint32_t colour) {
  return colour == kColourNone || colour == kColourUnresolved ? -1 : int32_t(nColourToRgb(colour));
}

std::u16string AliasOf(int32_t index) {
  const std::string number = std::to_string(int64_t(index) + 1);
  return u"ALIAS_S_" + std::u16string(number.begin(), number.end());
}

}  // namespace

CTabPane::CTabPane(CPaneContainer* owner, int32_t index) noexcept : CPane(owner, index), Alias(AliasOf(index)) {
  pPaneWindow = new (std::nothrow) CPaneWindow(owner, this);
}

bool CTabPane::bWriteDescription(CBinaryStream& stream, bool withFields) noexcept {
  bool ok = stream.WriteInt32(kWrittenVersion);
  ok = bWriteDescText(stream, Caption) && ok;
  ok = bWriteDescText(stream, ImageName) && ok;
  ok = stream.WriteInt32(uint32_t(nInitialState)) && ok;
  ok = bWriteDescText(stream, Text) && ok;
  ok = stream.WriteInt32(uint32_t(bInitialVisibility)) && ok;
  return (withFields ? WriteFieldList(stream) : stream.WriteInt32(0)) && ok;
}

// A first word that is no version is the start of an old part.
void CTabPane::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  if (version != kOldestVersion && version != kWrittenVersion) {
    version = kOldVersion;
    stream.bSetPosition(start);
  }
  bReadDescText(stream, Caption);
  bReadDescText(stream, ImageName);
  nInitialState = ReadInt(stream);
  if (version > kOldVersion) bReadDescText(stream, Text);
  if (version > kOldestVersion) bInitialVisibility = ReadInt(stream) != 0 ? 1 : 0;
  if (stream.bReadPastEnd()) return;
  ReadFieldList(stream);
}

bool CTabPane::bCreatePaneWindow(ui::Hwnd parent, const ui::Rect& rect) noexcept {
  nState = nInitialState;
  bShown = bInitialVisibility;
  clrSavedBackground = clrBackground;
  clrSavedCaption = clrCaption;
  if (!pPaneWindow) return false;
  pPaneWindow->nCreateWindow(u"", ui::WS_CHILD | ui::WS_CLIPSIBLINGS | ui::WS_CLIPCHILDREN, rect.left, rect.top, rect.right, rect.bottom,
                             parent, 0, ControlsModuleHandle());
  if (!pPaneWindow->hWnd()) return false;
  rcPane = rect;
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* field = pFieldAt(i);
    if (field && !field->hWnd() && !bAttachFieldWindow(field, true)) return false;
  }
  return true;
}

bool CTabPane::bIsOutsidePane(CField* field) noexcept {
  ui::Rect client{0, 0, rcPane.Width(), rcPane.Height()};
  if (!hGetPaneWindow() && pOwner) client = {0, 0, pOwner->nDescWidth, pOwner->nDescHeight};
  ui::Rect rect = field->DescribedRect();
  if (bIsOutside(field)) {
    int32_t x = 0, y = 0;
    GetOrigin(&x, &y);
    rect = {Saturated(int64_t(rect.left) - x), Saturated(int64_t(rect.top) - y), Saturated(int64_t(rect.right) - x),
            Saturated(int64_t(rect.bottom) - y)};
  }
  return rect.Intersect(client).IsEmpty();
}

// A field that changes sides has its position moved by the page's origin.
bool CTabPane::bAttachFieldWindow(CField* field, bool showAllowed) noexcept {
  const bool was = bIsOutside(field), outside = bIsOutsidePane(field);
  int32_t x = 0, y = 0;
  GetOrigin(&x, &y);
  if (was != outside) {
    const int64_t sign = outside ? 1 : -1;
    field->nDescX = Saturated(field->nDescX + sign * x);
    field->nDescY = Saturated(field->nDescY + sign * y);
  }
  if (was && !outside) OutsideFields.erase(std::find(OutsideFields.begin(), OutsideFields.end(), field));
  if (!outside) return field->bCreateFieldWindow(hGetPaneWindow(), true, nullptr, nullptr);
  if (!was) OutsideFields.push_back(field);
  const ui::Hwnd holder = pOwner && pOwner->hWnd() ? ui::ParentOf(pOwner->hWnd()) : 0;
  return field->bCreateFieldWindow(holder, showAllowed && bIsCurrent(), nullptr, nullptr);
}

bool CTabPane::bAddFieldAtRunTime(CField* field) noexcept {
  OutsideFields.push_back(field);
  if (!bIsOutsidePane(field)) {
    int32_t x = 0, y = 0;
    GetOrigin(&x, &y);
    field->nDescX = Saturated(int64_t(field->nDescX) - x);
    field->nDescY = Saturated(int64_t(field->nDescY) - y);
    OutsideFields.pop_back();
  }
  AddField(field);
  if (pOwner) pOwner->RegisterInWindow(field);
  if (!hGetPaneWindow()) return false;
  if (field->hWnd()) field->DestroyOwnWindow();
  return bAttachFieldWindow(field, true);
}

// A new size moves and resizes the page's anchored fields by the tab's
// growth, as a window does with its own.
void CTabPane::SetPaneRect(const ui::Rect& rect) noexcept {
  PlacePaneWindow(rect);
  rcPane = rect;
  const ui::Hwnd window = hGetPaneWindow();
  if (window && pOwner && pOwner->bBodyFrameFollowsSize() && bIsCurrent()) RedrawOverBodyFrame(window);
}

// The page and the fields that let the body frame show through them.
void CTabPane::RedrawOverBodyFrame(ui::Hwnd window) noexcept {
  ui::InvalidateRect(window, nullptr, true);
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* field = pFieldAt(i);
    if (field && field->hWnd() && (field->bIsTransparent() || field->bPaintsThrough()) &&
        ui::IsWindowVisible(field->hWnd()))
      ui::InvalidateRect(field->hWnd(), nullptr, true);
  }
}

ILanguageObject* CTabPane::SetProperty5(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  if (bTakeCaptionMarkup(text)) return this;
  if (pOwner && text.find(u'\n') != std::u16string::npos) pOwner->UseMultiLineCaptions();
  Caption = text;
  if (pOwner && pOwner->hWnd()) {
    pOwner->LayoutPaneStrip();
    ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  }
  return this;
}

bool CTabPane::bIsNamed(const char16_t* name) noexcept {
  return CPane::bIsNamed(name) ||
         nCompareWideFlags(name ? name : u"", -1, Alias.c_str(), -1, kCmpIgnoreCase | kCmpIgnoreAccents) == 0;
}

ILanguageObject* CTabPane::GetProperty5(CTypedValue* out) noexcept {
  out->SetString(Caption.c_str());
  return this;
}

ILanguageObject* CTabPane::SetProperty20(CTypedValue* value) noexcept {
  clrCaption = ColourWritten(IntOf(value), clrSavedCaption);
  if (clrCaption == kNotSet) clrCaption = kColourDarkShadow;
  if (pOwner && pOwner->hWnd()) ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  return this;
}

ILanguageObject* CTabPane::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(clrCaption == kNotSet ? int32_t(kColourNoneAlt) : ColourRead(clrCaption));
  return this;
}

ILanguageObject* CTabPane::SetProperty21(CTypedValue* value) noexcept {
  clrBackground = ColourWritten(IntOf(value), clrSavedBackground);
  if (!pOwner || !pOwner->hWnd()) return this;
  ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  RepaintAll();
  return this;
}

ILanguageObject* CTabPane::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(clrBackground == kNotSet ? -1 : ColourRead(clrBackground));
  return this;
}

ILanguageObject* CTabPane::SetProperty67(CTypedValue* value) noexcept {
  SetAlias(TextOf(value).c_str());
  return this;
}

ILanguageObject* CTabPane::GetProperty67(CTypedValue* out) noexcept {
  out->SetString(Alias.c_str());
  return this;
}
