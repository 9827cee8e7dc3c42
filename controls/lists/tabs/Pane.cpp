#include "controls/lists/tabs/Pane.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/heapstrings/HeapString.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/markup/MarkupParsing.h"
#include "controls/lists/tabs/PaneContainer.h"
#include "controls/lists/tabs/PaneDispatch.h"
#include "controls/lists/tabs/PaneWindow.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kShowBit = 0x4000;
constexpr int32_t kHighestState = 4, kNeverStoredState = 3, kHiddenState = 2;

}  // namespace

CPane::CPane(CPaneContainer* owner, int32_t index) noexcept : pOwner(owner), nIndex(index) {}

CPane::~CPane() {
  ClearFields();
  if (pPaneWindow) pPaneWindow->Release();
  if (pDispatch) pDispatch->Destroy();
  if (pLoadedImage) pLoadedImage->Release();
}

void CPane::LoadImage() noexcept {
  if (pLoadedImage) pLoadedImage->Release();
  pLoadedImage = nullptr;
  if (!ImageName.empty() && pOwner) pOwner->LoadImageFile(ImageName.c_str(), &pLoadedImage, nullptr, nullptr);
}

void* CPane::CreateCompanion() noexcept {
  if (!pDispatch) pDispatch = pNewKnownCompanion<CPaneDispatch>(this);
  return pDispatch;
}

// A dispatch object that cannot be made takes no reference.
void* CPane::pGetCompanion() noexcept {
  if (!CreateCompanion()) return nullptr;
  nAddReference();
  return pDispatch;
}

void CPane::ForwardPlaneChange(int32_t previous, int32_t plane, uint32_t flags) noexcept {
  if (!pOwner) return;
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* field = pFieldAt(i);
    if (!field || (field->pWindow && field->pWindow != pOwner->pWindow)) continue;
    field->OnPlaneChange(previous, plane, flags);
    if (field->nPlane == 0 || !field->hWnd()) continue;
    // A field outside the page shows with the current page only.
    const bool shown = field->bVisible && field->nState != CField::kHidden && field->bExistsInPlane(plane, 0) &&
                       (!bIsOutside(field) || bIsCurrent());
    ui::ShowWindow(field->hWnd(), shown ? ui::SW_SHOWNA : ui::SW_HIDE);
  }
}

uint32_t CPane::GetDefaultBackColour() const noexcept { return kColourNone; }

void CPane::RepaintAll() noexcept {
  if (const ui::Hwnd window = hGetPaneWindow()) ui::InvalidateRect(window, nullptr, true);
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* field = pFieldAt(i); field && field->hWnd()) ui::InvalidateRect(field->hWnd(), nullptr, true);
}

ILanguageObject* CPane::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kFieldsOnly = 0, kFieldsOnlyToo = 4, kLookupUpwards = 2;
  if (kind != kFieldsOnly && kind != kFieldsOnlyToo && bIsNamed(name)) return this;
  if (CField* field = pFindElement(name, kind)) return field;
  if (kind == kLookupUpwards && pOwner) return pOwner->pFindByName(name, kLookupUpwards);
  return nullptr;
}

ui::Hwnd CPane::hGetPaneWindow() const noexcept { return pPaneWindow ? pPaneWindow->hWnd() : 0; }

void CPane::GetScrollOrigin(int32_t* x, int32_t* y) noexcept {
  *x = pPaneWindow ? pPaneWindow->nScrollPosition(ui::SB_HORZ) : 0;
  *y = pPaneWindow ? pPaneWindow->nScrollPosition(ui::SB_VERT) : 0;
}

bool CPane::bIsCurrent() noexcept { return pOwner && pOwner->pCurrentPane() == this; }

CField* CPane::pOwnerField() noexcept { return pOwner; }

bool CPane::bHidesField(const CField*) noexcept { return !bIsCurrent(); }

CField* CPane::pFocusAfter(CField* field) noexcept {
  if (field && bContains(field))
    if (CField* next = pNextInTabOrder(field->nTabIndex)) return next;
  if (pOwner && pOwner->pContainer) return pOwner->pContainer->pFocusAfter(pOwner);
  return CWindowFieldList::pFocusAfter(field);
}

CField* CPane::pFocusBefore(CField* field) noexcept {
  if (field && bContains(field))
    if (CField* previous = pPrevInTabOrder(field->nTabIndex)) return previous;
  if (pOwner && pOwner->bIsOwnTabStop()) return pOwner;
  if (pOwner && pOwner->pContainer) return pOwner->pContainer->pFocusBefore(pOwner);
  return CWindowFieldList::pFocusBefore(field);
}

// A field of the page belongs to the window of the container, inside the
// container.
void CPane::OwnerLearns(CField* field) noexcept {
  if (!pOwner) return;
  field->pContainerField = pOwner;
  field->pWindow = pOwner->pWindow;
}

void CPane::OwnerForgets(CField* field) noexcept {
  if (field->pContainerField == pOwner) field->pContainerField = nullptr;
  OutsideFields.erase(std::remove(OutsideFields.begin(), OutsideFields.end(), field), OutsideFields.end());
}

bool CPane::bIsOutside(const CField* field) const noexcept {
  return std::find(OutsideFields.begin(), OutsideFields.end(), field) != OutsideFields.end();
}

void CPane::GetOrigin(int32_t* x, int32_t* y) noexcept {
  ui::Point origin{rcPane.left, rcPane.top};
  if (pOwner && pOwner->hWnd()) {
    origin = {0, 0};
    if (const ui::Hwnd window = hGetPaneWindow()) ui::MapPoints(window, ui::ParentOf(pOwner->hWnd()), &origin, 1);
    else ui::MapPoints(pOwner->hWnd(), ui::ParentOf(pOwner->hWnd()), &origin, 1);
  } else if (pOwner) {
    origin = {Saturated(int64_t(origin.x) + pOwner->nDescX), Saturated(int64_t(origin.y) + pOwner->nDescY)};
  }
  *x = origin.x, *y = origin.y;
}

void CPane::ShowPane(bool show) noexcept {
  if (const ui::Hwnd window = hGetPaneWindow())
    ui::SetWindowPosition(window, 0, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE | ui::SWP_NOZORDER |
                              (show ? ui::SWP_SHOWWINDOW : ui::SWP_HIDEWINDOW));
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* field = pFieldAt(i); field && !bIsOutside(field)) field->ShowIfVisible(show);
  for (CField* field : OutsideFields)
    if (field->hWnd())
      ui::ShowWindow(field->hWnd(), show && field->bVisible && field->nState != CField::kHidden ? ui::SW_SHOWNA : ui::SW_HIDE);
}

std::u16string CPane::PaneName() noexcept {
  if (!pOwner) return {};
  return std::u16string(pOwner->pszGetName()) + ElementNumberSuffix(nIndex);
}

void CPane::GetFullName(char16_t** text) noexcept {
  HStrFree(text);
  if (pOwner) pOwner->GetFullName(text);
  const std::u16string suffix = ElementNumberSuffix(nIndex);
  HStrAppendN(text, suffix.c_str(), int32_t(suffix.size()));
}

void CPane::SetShown(bool shown) noexcept {
  bShown = shown ? 1 : 0;
  if (!pOwner) return;
  const int32_t self = nIndex;
  if (shown) {
    CPane* current = pOwner->pCurrentPane();
    if (!current || (current != this && !current->bShown)) pOwner->SelectPane(self, kReasonShownChanged);
    if (bIsCurrent() && hGetPaneWindow() && !ui::IsWindowVisible(hGetPaneWindow())) ShowPane(true);
  } else if (bIsCurrent()) {
    const int32_t next = pOwner->nFirstSelectablePane();
    if (next >= 0) pOwner->SelectPane(next, kReasonShownChanged);
    else ShowPane(false);
  }
  pOwner->CountShownPanes();
  if (pOwner->hWnd()) {
    pOwner->LayoutPaneStrip();
    ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  }
}

void CPane::SetPaneState(int32_t state) noexcept {
  if (state & kShowBit) {
    SetShown(true);
    state &= ~kShowBit;
  }
  if (state == kHiddenState) SetShown(false);
  if (uint32_t(state) > uint32_t(kHighestState) || state == nState || state == kNeverStoredState) return;
  nState = state;
  if (!pOwner || !pOwner->hWnd()) return;
  pOwner->LayoutPaneStrip();
  ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* field = pFieldAt(i)) field->ApplyState(field->nState);
}

ILanguageObject* CPane::GetProperty0(CTypedValue* out) noexcept {
  out->SetString(PaneName().c_str());
  return this;
}

ILanguageObject* CPane::SetProperty4(CTypedValue* value) noexcept {
  const char16_t* text = nullptr;
  Text = value->nGetTextW(&text) == 0 && text ? text : u"";
  return this;
}

ILanguageObject* CPane::GetProperty4(CTypedValue* out) noexcept {
  out->SetString(Text.c_str());
  return this;
}

ILanguageObject* CPane::SetProperty22(CTypedValue* value) noexcept {
  int32_t state = 0;
  value->nGetInt32(&state);
  SetPaneState(state);
  return this;
}

ILanguageObject* CPane::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(nState);
  return this;
}

ILanguageObject* CPane::SetProperty73(CTypedValue* value) noexcept {
  int32_t shown = 0;
  value->nGetInt32(&shown);
  SetShown(shown != 0);
  return this;
}

ILanguageObject* CPane::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bShown);
  return this;
}

ILanguageObject* CPane::SetProperty29(CTypedValue* value) noexcept {
  const int32_t state = IntOf(value);
  if (uint32_t(state) <= uint32_t(kHighestState) && state != kNeverStoredState) nInitialState = state;
  return this;
}

ILanguageObject* CPane::GetProperty29(CTypedValue* out) noexcept {
  out->SetInt32(nInitialState);
  return this;
}

ILanguageObject* CPane::SetProperty74(CTypedValue* value) noexcept {
  bInitialVisibility = BoolOf(value) ? 1 : 0;
  return this;
}

ILanguageObject* CPane::GetProperty74(CTypedValue* out) noexcept {
  out->SetBoolean(bInitialVisibility);
  return this;
}

namespace {

// The image name of a caption's image markup: what lies between the escape
// character followed by "BN" and the "[]" after it.
std::optional<std::u16string> ImageOfMarkup(const std::u16string& text) {
  constexpr char16_t kMarkup[] = {kMarkupEscape, u'B', u'N', 0};
  const size_t start = text.find(kMarkup);
  if (start == std::u16string::npos) return std::nullopt;
  const markup::ImageElement image = markup::ReadImage(text, start + 2);
  if (!image.complete) return std::nullopt;
  return image.name;
}

}  // namespace

bool CPane::bTakeCaptionMarkup(const std::u16string& text) noexcept {
  if (text.find(kMarkupEscape) == std::u16string::npos) return false;
  if (std::optional<std::u16string> image = ImageOfMarkup(text)) {
    CTypedValue name;
    name.SetString(image->c_str());
    SetProperty52(&name);
  }
  return true;
}

void CPane::PlacePaneWindow(const ui::Rect& rect) noexcept {
  const ui::Hwnd window = hGetPaneWindow();
  if (!window) return;
  const bool resized = rect.Width() != rcPane.Width() || rect.Height() != rcPane.Height();
  rcPane = rect;
  ui::SetWindowPosition(window, 0, rect.left, rect.top, rect.Width(), rect.Height(),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  if (!resized || nCount() == 0) return;
  int32_t dx = 0, dy = 0;
  GetGrowth(&dx, &dy);
  ResizeFields(window, dx, dy, true);
}

ILanguageObject* CPane::SetProperty52(CTypedValue* value) noexcept {
  ImageName = TextOf(value);
  LoadImage();
  if (pOwner && pOwner->hWnd()) {
    pOwner->LayoutPaneStrip();
    ui::InvalidateRect(pOwner->hWnd(), nullptr, true);
  }
  return this;
}

ILanguageObject* CPane::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(ImageName.c_str());
  return this;
}
