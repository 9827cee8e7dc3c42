#include "controls/objectmodel/fields/Field.h"

#include <algorithm>
#include <cstdint>

#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/library/FieldHeap.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;


void* CField::operator new(size_t bytes) noexcept { return CFieldHeap::pAllocateOwned(pFieldHeap(), bytes); }

void CField::operator delete(void* block) noexcept { CFieldHeap::FreeOwned(block); }

CField::CField() noexcept = default;

CField::~CField() { ReleaseParts(); }

void CField::ReleaseParts() noexcept {
  CField::DestroyOwnWindow();
  CField::Detach();
  ForgetOverlaps();
  Value.Destroy();
  Value.SetType(0);
  delete pAppearance;
  pAppearance = nullptr;
  delete pEventProcedures;
  pEventProcedures = nullptr;
}

void CField::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                          int32_t* handled) noexcept {
  RunEventProcedures(this, message, wParam, lParam, result, handled);
}

CField* pFieldOfWindowPart(IFieldWindowPart* part) noexcept { return part ? part->pOwningField() : nullptr; }

ILanguageObject* CField::pGetLanguageObject() noexcept {
  if (!CreateCompanion()) return nullptr;
  nAddReference();
  return this;
}

int32_t CField::nInitialise() noexcept {
  if (pAppearance) return 0;
  pAppearance = pMakeAppearance();
  return 0;
}

void CField::Detach() noexcept {
  if (hWnd() && ui::IsWindow(hWnd())) CWindowObject::Detach();
}

// Destroys the window when it still exists; the handle is forgotten in any case.
void CField::DestroyOwnWindow() noexcept {
  if (hWnd() && ui::IsWindow(hWnd())) CWindowObject::DestroyOwnWindow();
  if (hWnd() && !ui::IsWindow(hWnd())) ForgetDestroyedWindow();
}

void CField::AfterCreate(uint32_t*, uint32_t, int32_t) noexcept {
  byFlags &= uint8_t(~kFlagRedoLayout);
  if (pContainerField) pWindow = pContainerField->pWindow;
  clrDefaultText = pAppearance ? pAppearance->nTextColour() : kNoColour;
  clrDefaultBack = pAppearance ? pAppearance->nBackColour() : kNoColour;
  const ui::Rect client = ClientRectOf({0, 0, nWidth, nHeight});
  nClientWidth = client.Width();
  nClientHeight = client.Height();
  OnClientSize(nClientWidth, nClientHeight);
  // The value the description gave becomes the field's value (property 1).
  if (!Value.bIsEmpty()) {
    CTypedValue given(Value);
    ClearNotAvailable();
    SetProperty1(&given);
    ClearNotAvailable();
  }
  if (pAppearance) pAppearance->Apply(*this);
}

// Nothing is invalidated while the window is being made or the field is frozen.
void CField::Invalidate(const ui::Rect* rect, uint32_t flags) noexcept {
  if (bCreating() || (byFlags & kFlagFrozen)) return;
  nLastInvalidateFlags = flags;
  CWindowObject::Invalidate(rect, flags);
}

ui::Rect CField::ClientRectOf(ui::Rect rect) noexcept {
  constexpr uint32_t kStaticText = 3;
  if (nGetControlType() == kStaticText || !pAppearance) return rect;
  ui::Rect inner = rect;
  pAppearance->InnerRect(inner);
  return {std::max(rect.left, inner.left), std::max(rect.top, inner.top), std::min(rect.right, inner.right),
          std::min(rect.bottom, inner.bottom)};
}

int32_t Saturated(int64_t value) noexcept { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

ui::Rect CField::DescribedRect() const noexcept {
  return {nDescX, nDescY, Saturated(int64_t(nDescX) + nDescWidth), Saturated(int64_t(nDescY) + nDescHeight)};
}

ui::Rect CField::CurrentRect() const noexcept {
  const int32_t left = Saturated(int64_t(nX) - nFrameDX), top = Saturated(int64_t(nY) - nFrameDY);
  return {left, top, Saturated(int64_t(left) + nWidth), Saturated(int64_t(top) + nHeight)};
}

bool CField::bIsShown() noexcept {
  if (hWnd() && (ui::WindowWord(hWnd(), ui::GWL_STYLE) & ui::WS_VISIBLE)) return true;
  return (!pContainerField || pContainerField->bIsShown()) && nState != kHidden && bVisible;
}

bool CField::bIsEnabled() noexcept { return hWnd() ? ui::IsWindowEnabled(hWnd()) : nState != kGreyed; }

bool CField::bCanTakeFocus() noexcept {
  return bTabStop && bVisible && nState != kHidden && nState != kGreyed && nState != kReadOnlyGreyed &&
         (!hWnd() || (ui::IsWindowVisible(hWnd()) && ui::IsWindowEnabled(hWnd())));
}

uint32_t CField::nBackgroundColour() noexcept { return pAppearance ? pAppearance->nBackColour() : kNoColour; }

void CField::PaintContent(ui::Hdc dc) noexcept {
  const uint32_t colour = nBackgroundColour();
  if (colour == kNoColour || colour == kNoColourAlt) return;
  const ui::Hgdi brush = platform::gdi::CreateSolidBrush(colour);
  platform::gdi::FillRect(dc, {0, 0, nClientWidth, nClientHeight}, brush);
  platform::gdi::DeleteObject(brush);
}

// Above or below by order number; each list takes a reference.
void CField::AddOverlap(CField* other) noexcept {
  if (!other || other == this) return;
  std::vector<CField*>& list = other->nOrder > nOrder ? above_ : below_;
  if (std::find(list.begin(), list.end(), other) != list.end()) return;
  auto at = std::upper_bound(list.begin(), list.end(), other,
                             [](const CField* a, const CField* b) { return a->nOrder < b->nOrder; });
  list.insert(at, other);
  other->nAddReference();
}

void CField::ForgetOverlaps() noexcept {
  std::vector<CField*> released;
  released.swap(below_);
  released.insert(released.end(), above_.begin(), above_.end());
  above_.clear();
  for (CField* field : released) field->nReleaseReference();
}


void CField::RecomputeStyle() noexcept {
  if (!hWnd()) return;
  const uint32_t style = ui::WindowWord(hWnd(), ui::GWL_STYLE);
  uint32_t adjusted = style, exStyle = 0;
  AdjustStyles(&adjusted, &exStyle);
  if (adjusted != style) ui::SetWindowWord(hWnd(), ui::GWL_STYLE, adjusted);
}
