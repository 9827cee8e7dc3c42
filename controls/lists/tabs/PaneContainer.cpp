/*
 * Works on an owned list of panes and one current index, -1 for none. Selections by key,
 * accelerator or program go through the virtual SelectPane, which hides the old pane, moves the
 * index, calls the BeforeShowingPane hook and shows the new pane. After a selection by the user,
 * bAfterUserSelection runs the change event and reports whether the window outlived it. Panes come
 * in through ReadPanes and go through ReleasePanes. Their fields are also registered by name in
 * the window around the container, and are taken out again before the container detaches.
 */
#include "controls/lists/tabs/PaneContainer.h"

#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/values/Int32Value.h"
#include "controls/appearance/utilities/AcceleratorKey.h"
#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/tabs/Pane.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CPaneContainer::~CPaneContainer() { ReleasePanes(); }

// The list is swapped out and the count and index are reset before a pane is released, so code
// reached from a release already finds an empty container. A pane can outlive this call through a
// reference held elsewhere, hence its owner link is cut first.
void CPaneContainer::ReleasePanes() noexcept {
  std::vector<CPane*> panes;
  panes.swap(Panes);
  nPaneCount = 0;
  nCurrentPane = -1;
  for (CPane* pane : panes)
    if (pane) {
      pane->SetOwner(nullptr);
      pane->nReleaseReference();
    }
}

// Counts by the same test as bWritePaneParts, so the number matches the parts written there;
// change both together.
int32_t CPaneContainer::nWrittenPaneCount() const noexcept {
  int32_t count = 0;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (const CPane* pane = pPaneAt(i); pane && !pane->bSkipWhenWriting()) ++count;
  return count;
}

// The write stands left of the `&&`, so the panes after a failed one are still written, while a
// single failure keeps the result false.
bool CPaneContainer::bWritePaneParts(CBinaryStream& stream, bool withFields) noexcept {
  bool ok = true;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && !pane->bSkipWhenWriting())
      ok = pane->bWriteDescription(stream, withFields) && ok;
  return ok;
}

// Two limits are tested because ReadPanes sets nPaneCount before it fills Panes and may stop
// early: with a count of 5 and 2 panes read, index 3 gives null. Null also stands for a pane whose
// creation failed, so a caller has to test the result even for an index in range.
CPane* CPaneContainer::pPaneAt(int32_t index) const noexcept {
  if (index < 0 || index >= nPaneCount || size_t(index) >= Panes.size()) return nullptr;
  return Panes[size_t(index)];
}

// Number 1 is index 0. A pane that could not be made raises the same error as a number past the
// end.
ILanguageObject* CPaneContainer::pGetElement(int32_t number, CXError* error) noexcept {
  if (CPane* pane = number >= 1 ? pPaneAt(number - 1) : nullptr) return pane->nAddReference();
  // The error names the number of pages there are.
  RaiseControlsError(error, kErrNoSuchRow, number, pszGetName(), nPaneCount);
  return nullptr;
}

// Within a pane the fields are asked before the pane's own name, so a field wins over its pane
// when both have the same name, and earlier panes win over later ones. A pane found here is
// returned without a new reference, unlike in pGetElement.
ILanguageObject* CPaneContainer::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kLookupUpwards = 2;
  if (!name || !*name) return nullptr;
  if (ILanguageObject* self = CCompanionField::pFindByName(name, kind)) return self;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) {
      if (CField* field = pane->pFindField(name)) return field;
      if (pane->bIsNamed(name)) return pane;
    }
  if (kind != kLookupUpwards) return nullptr;
  CField* scope = pGetParentObject();
  return scope ? scope->pFindByName(name, kLookupUpwards) : nullptr;
}

// State 0 is the only one that can be selected. An index outside the list, -1 included, gives
// false, so callers need no range test of their own.
bool CPaneContainer::bIsPaneSelectable(int32_t index) const noexcept {
  const CPane* pane = pPaneAt(index);
  return pane && pane->bShown && !pane->bIsExcluded() && pane->nState == 0;
}

int32_t CPaneContainer::nFirstSelectablePane() const noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (bIsPaneSelectable(i)) return i;
  return -1;
}

// Each walk visits every pane once at most and stops short of the current.
void CPaneContainer::SelectNextPane() noexcept {
  if (nPaneCount <= 0) return;
  // With 4 panes and index 2 current, the walk tries 3, 0 and 1 and ends on meeting 2. With none
  // current it starts at 0, and the step count ends it after one round.
  int32_t index = nCurrentPane < 0 ? 0 : (nCurrentPane + 1) % nPaneCount;
  for (int32_t step = 0; step < nPaneCount && index != nCurrentPane; ++step, index = (index + 1) % nPaneCount)
    if (bIsPaneSelectable(index)) return SelectPane(index, kReasonKey);
}

void CPaneContainer::SelectPreviousPane() noexcept {
  if (nPaneCount <= 0) return;
  // From index 0 or from none (-1) the walk starts at the last pane: with 4 panes and index 0
  // current it tries 3, 2 and 1.
  int32_t index = nCurrentPane - 1 < 0 ? nPaneCount - 1 : nCurrentPane - 1;
  for (int32_t step = 0; step < nPaneCount && index != nCurrentPane;
       ++step, index = index == 0 ? nPaneCount - 1 : index - 1)
    if (bIsPaneSelectable(index)) return SelectPane(index, kReasonKey);
}

void CPaneContainer::ShowCurrentPane(bool show) noexcept {
  if (CPane* pane = pCurrentPane(); pane && !pane->bIsExcluded()) pane->ShowPane(show);
}

void CPaneContainer::SelectPane(int32_t index, int32_t reason) noexcept {
  if (index == nCurrentPane || (index != -1 && !pPaneAt(index))) return;
  // Without a window there is nothing to hide, show or focus, so the index alone is kept; it
  // decides which pane opens once the window is made.
  if (!hWnd()) {
    nCurrentPane = index;
    return;
  }
  // The place of the focus is found before the old pane is hidden, since hiding a window can take
  // the focus away from it.
  CField* focused = pFieldFromHwnd(ui::GetFocus());
  CPane* old = pCurrentPane();
  const bool focusInside = focused && old && old->bContains(focused);
  ShowCurrentPane(false);
  const int32_t previous = nCurrentPane;
  // The index moves before the hook runs: BeforeShowingPane finds the new pane as the current one
  // and knows the old one only through `previous`.
  nCurrentPane = index;
  BeforeShowingPane(previous, reason);
  ShowCurrentPane(true);
  if (focusInside) {
    // When no pane is open after the change (index -1), the focus goes to the first field of the
    // list in pContainer instead.
    CWindowFieldList* list = pCurrentPane();
    if (!list) list = pContainer;
    if (list)
      if (CField* first = list->pFirstInTabOrder()) first->bTakeFocus(reason, nullptr);
  }
}

// The change event can run code that destroys the window or drops other references. The handle is
// therefore copied first, and a reference keeps the object until the test is done. A container
// that had no window to begin with counts as alive.
bool CPaneContainer::bAfterUserSelection() noexcept {
  const ui::Hwnd window = hWnd();
  nAddReference();
  NotifyChange();
  const bool alive = !window || ui::IsWindow(window);
  nReleaseReference();
  return alive;
}

void CPaneContainer::FocusIntoPane() noexcept {
  // A negative key state means the key is held down. After a change of pane the method goes on to
  // a field only if the window survived the event and the focus is not on the container's own
  // window.
  if (ui::KeyState(ui::VK_CONTROL) < 0) {
    if (ui::KeyState(ui::VK_SHIFT) < 0) SelectPreviousPane();
    else SelectNextPane();
    if (!bAfterUserSelection() || ui::GetFocus() == hWnd()) return;
  }
  CPane* pane = pCurrentPane();
  if (!pane) return;
  if (CField* first = pane->pFirstInTabOrder()) {
    first->bTakeFocus(kReasonUser, nullptr);
    return;
  }
  // A pane without a field to focus passes the focus on to the field after the container; the test
  // against `this` covers an order that comes round to the container again.
  if (pContainer)
    if (CField* next = pContainer->pFocusAfter(this); next && next != this) next->bTakeFocus(kReasonUser, nullptr);
}

void CPaneContainer::NotifyChange() noexcept { bRunEvent(kEventChange); }

int32_t CPaneContainer::nPaneWithMnemonic(uint32_t key) const noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i) {
    const CPane* pane = pPaneAt(i);
    if (!pane || pane->nState == kHidden || pane->nState == kGreyed) continue;
    // A result of 0 is never a match, not even for a key of 0.
    if (const uint32_t own = nGetAcceleratorKey(pane->Caption.c_str()); own != 0 && own == key) return i;
  }
  return -1;
}

bool CPaneContainer::bHasMnemonic(uint32_t key, uint32_t flags) noexcept {
  return CCompanionField::bHasMnemonic(key, flags) || nPaneWithMnemonic(key) >= 0;
}

// A page's accelerator goes before the container's own shortcut, which the base handles only when
// no page has the key. The focus is taken before the selection, so a refused focus leaves the
// current pane as it was.
bool CPaneContainer::bOnMnemonic(uint32_t key) noexcept {
  const int32_t index = nPaneWithMnemonic(key);
  if (index < 0) return CCompanionField::bOnMnemonic(key);
  if (bTakesFocusOnActivation() && hWnd() && ui::GetFocus() != hWnd() && !bTakeFocus(kReasonKey, nullptr))
    return false;
  SelectPane(index, kReasonKey);
  bAfterUserSelection();
  return true;
}

bool CPaneContainer::bCanTakeFocus() noexcept {
  if (!bIsReallyVisible() || !bIsEnabled()) return false;
  if (bIsOwnTabStop()) return true;
  CPane* pane = pCurrentPane();
  return pane && pane->pFirstInTabOrder();
}

// `previous` is cleared before the pane is asked, so it holds null when the pane has no field to
// pass the focus to.
bool CPaneContainer::bSetFocus(int32_t reason, CField** previous) noexcept {
  if (bIsOwnTabStop()) return bTakeFocus(reason, previous);
  if (previous) *previous = nullptr;
  CPane* pane = pCurrentPane();
  CField* first = pane ? pane->pFirstInTabOrder() : nullptr;
  return first && first->bSetFocus(reason, previous);
}

void CPaneContainer::CollectSubFields(std::vector<CField*>& list) noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) pane->CollectFields(list);
}

uint32_t CPaneContainer::nCountChildFields() noexcept {
  uint32_t count = 0;
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) count += pane->nCountVisible();
  return count;
}

// The position shrinks by the count of each pane passed: with panes counting 3 and 2, position 4
// becomes 1 and is looked up in the second pane. The order and the nCountVisible counts must stay
// those of nCountChildFields.
ILanguageObject* CPaneContainer::pChildFieldAt(uint32_t position) noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i) {
    CPane* pane = pPaneAt(i);
    if (!pane) continue;
    const uint32_t count = pane->nCountVisible();
    if (position < count) return pane->pFieldAtIndex(position);
    position -= count;
  }
  return nullptr;
}

bool CPaneContainer::bContainsField(CField* field) noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i); pane && pane->bContains(field)) return true;
  return false;
}

// Each field gets its window link before it is registered, so the window's list never receives one
// from here that still lacks it.
void CPaneContainer::RegisterChildFields(CWindowFieldList* window) noexcept {
  if (!window) return;
  std::vector<CField*> fields;
  CollectSubFields(fields);
  for (CField* field : fields) {
    field->pWindow = pWindow;
    window->bRegisterField(field);
  }
}

void CPaneContainer::UnregisterChildFields(CWindowFieldList* window) noexcept {
  if (!window) return;
  std::vector<CField*> fields;
  CollectSubFields(fields);
  for (CField* field : fields) window->UnregisterField(field);
}

// Without a window there is nothing to register in yet; RegisterChildFields collects the field
// with the others later.
void CPaneContainer::RegisterInWindow(CField* field) noexcept {
  auto* window = pFieldList(pWindow);
  if (!window) return;
  field->pWindow = pWindow;
  window->bRegisterField(field);
}

void CPaneContainer::Detach() noexcept { ReleaseLinks(); }

void CPaneContainer::SetState(int32_t state) noexcept {
  CCompanionField::SetState(state);
  if (CPane* pane = pCurrentPane()) pane->RepaintAll();
  ApplyPaneFieldStyles();
}

void CPaneContainer::ApplyPaneFieldStyles() noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i))
      for (uint32_t f = 0; f < pane->nCount(); ++f)
        if (CField* field = pane->pFieldAt(f)) field->ApplyWindowStyle();
}

void CPaneContainer::OnPlaneChange(int32_t previous, int32_t plane, uint32_t flags) noexcept {
  CCompanionField::OnPlaneChange(previous, plane, flags);
  // A container on plane 0 that lies in a window follows every change of plane, any other only a
  // change to a plane it exists on.
  const bool concerned = bExistsInPlane(plane, 0) || (nPlane == 0 && pWindow);
  if (!concerned || !bIsReallyVisible()) return;
  ApplyPaneFieldStyles();
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) pane->ForwardPlaneChange(previous, plane, flags);
}

// The window's names of the pane fields go with the container.
void CPaneContainer::ReleaseLinks() noexcept {
  for (int32_t i = 0; i < nPaneCount; ++i)
    if (CPane* pane = pPaneAt(i)) pane->OnReleaseLinks(nullptr);
  // The names are removed while pWindow still leads to the window, and the base detaches last. The
  // base method is called by its class name because a plain Detach would come straight back here.
  UnregisterChildFields(pFieldList(pWindow));
  CCompanionField::Detach();
}

// With this style Windows leaves the child windows out of the container's painting, so drawing the
// body does not overpaint the open pane.
void CPaneContainer::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CCompanionField::AdjustStyles(style, exStyle);
  *style |= ui::WS_CLIPCHILDREN;
}

void CPaneContainer::PaintContent(ui::Hdc dc) noexcept {
  CPaintContext context;
  context.dc = dc;
  if (CFieldPainter* painter = pPainter()) painter->Paint(context);
}

void CPaneContainer::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                                  int32_t* handled) noexcept {
  if (message == ui::WM_KEYDOWN)
    if (CFieldHandler* handler = pHandler()) {
      CFieldEvent event = CFieldEvent::Key(message, wParam, lParam);
      // The filter may run code that gives up the container, so a reference is held across the
      // call. Once a key is taken, only the caller's variables are written.
      nAddReference();
      const bool taken = handler->nFilter(event) == 1;
      nReleaseReference();
      if (taken) {
        *result = 0;
        *handled = 1;
        return;
      }
    }
  CCompanionField::PreTranslate(message, wParam, lParam, result, handled);
}

// The client size the field base keeps: while its anchoring resizes the
// container, the new size is known before the window takes it.
ui::Rect CPaneContainer::ClientArea() noexcept {
  if (hWnd()) return {0, 0, nClientWidth, nClientHeight};
  return {0, 0, nDescWidth, nDescHeight};
}

ILanguageObject* CPaneContainer::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(nCurrentPane + 1);
  return this;
}

ILanguageObject* CPaneContainer::GetProperty34(CTypedValue* out) noexcept {
  if (!Value.bIsEmpty()) return CCompanionField::GetProperty34(out);
  out->SetInt32(nPaneCount > 0 ? 1 : 0);
  return this;
}

// A page number given as a text (a value kept between runs) counts too.
ILanguageObject* CPaneContainer::SetProperty1(CTypedValue* value) noexcept {
  // Writing 0 asks for index -1, which is never selectable, so the open pane stays open. No change
  // event is run from here.
  int32_t n = 0;
  if (bInt32Of(*value, &n) && bIsPaneSelectable(n - 1))
    SelectPane(n - 1, kReasonProgram);
  return this;
}

// Panes held from an earlier read are released first. `smallestPart` must not be 0, as the bytes
// left are divided by it.
void CPaneContainer::ReadPanes(CBinaryStream& stream, int32_t count, uint32_t smallestPart) noexcept {
  ReleasePanes();
  // The min keeps the unsigned subtraction from wrapping when the position lies past the end, and
  // the division avoids a product that could overflow: with 100 bytes left and 12 a pane, 8 panes
  // are accepted and 9 refused.
  const uint32_t left = stream.nSize() - std::min(stream.nSize(), stream.nPosition());
  if (stream.bReadPastEnd() || count < 0 || uint32_t(count) > left / smallestPart) {
    SetPendingError(kErrRecordOverrun, stream.nPosition(), uint32_t(count));
    return;
  }
  nPaneCount = count;
  Panes.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    // The pane is made before it is appended, because a kind may number it by the present size of
    // Panes. A null result is appended as well, so that later panes keep their index.
    CPane* pane = pCreatePane();
    Panes.push_back(pane);
    if (!pane) continue;
    pane->ReadDescription(stream);
    if (bHasPendingError()) return;
    if (stream.bReadPastEnd()) {
      SetPendingError(kErrRecordOverrun, stream.nPosition(), uint32_t(count));
      return;
    }
  }
}
