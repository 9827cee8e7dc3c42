// A field taking the focus: its questions of visibility, planes and state,
// the steps of taking the focus, and the entry and exit events around it.
#include <algorithm>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/events/EventCode.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The field of the window that has the focus, when it lies in this window.
CField* pCurrentFieldOf(CField* window) { return window ? window->pKeyFocusField() : nullptr; }

bool bIsGroup(const CField* field) {
  if (!field) return false;
  const uint32_t kind = const_cast<CField*>(field)->nGetControlType();
  return kind == control_types::kInternalWindow || kind == control_types::kInlineWindow;
}

bool bIsTable(CField* field) {
  const uint32_t kind = field->nGetControlType();
  return kind == control_types::kTable || kind == control_types::kHierarchicalTable;
}

bool bIsRepeater(CField* field) { return field->nGetControlType() == control_types::kRepeater; }

// The nearest group, table or repeater the field lies in.
CField* pEnclosingContainer(CField* field) {
  CField* container = field->pContainerField;
  for (int depth = 0; container && depth < kDeepestNesting; ++depth, container = container->pContainerField)
    if (bIsGroup(container) || bIsTable(container) || bIsRepeater(container)) return container;
  return nullptr;
}

bool bHolds(CField* container, CField* field) {
  for (int depth = 0; field && depth < kDeepestNesting; ++depth, field = field->pContainerField)
    if (field == container) return true;
  return false;
}

// The container the field lies in, when `other` (the field the focus
// comes from, or goes to) is outside it: it is entered or left together
// with the field.
CField* pContainerCrossed(CField* field, CField* other) {
  CField* enclosing = pEnclosingContainer(field);
  return enclosing && !bHolds(enclosing, other) ? enclosing : nullptr;
}

// The field a move to `target` leaves: a live field of a repeater that
// does not hold the target is left with the repeater, whose leaving
// leaves the field, once.
CField* pFieldLeftFor(CField* current, CField* target) {
  CField* left = current;
  CField* container = current ? current->pContainerField : nullptr;
  for (int depth = 0; container && depth < kDeepestNesting; ++depth, container = container->pContainerField) {
    if (bHolds(container, target)) break;
    if (bIsRepeater(container)) left = container;
  }
  return left;
}

// The field about to take the focus from a field being left: the window's
// focus target while it moves the focus, else the field in focus.
CField* pFieldTakingFocus(CField* window) {
  if (window && window->pFocusTarget) return window->pFocusTarget;
  return pCurrentFieldOf(window);
}

// The window's focus field for a field: its container field, unless it has
// none or that container is a window.
CField* pFocusEntryOf(CField* field) {
  CField* container = field->pContainerField;
  return container && container != field->pWindow ? container : field;
}

void RecordFocusField(CField* window, CField* field) {
  if (!window || window->pFocusField == field) return;
  window->pPreviousFocusField = window->pFocusField;
  window->pFocusField = field;
}

// The field of the list owning the field's container list, when it is not
// the window itself.
CField* pListOwnerOf(CField* field) {
  CField* owner = field->pContainer ? field->pContainer->pOwnerField() : nullptr;
  return owner != field->pWindow && owner != field ? owner : nullptr;
}

// The focus is in the field's window or in one of its parts.
bool bHoldsFocus(CField* field) {
  const ui::Hwnd focus = ui::GetFocus();
  return focus && (focus == field->hWnd() || ui::IsDescendant(field->hWnd(), focus));
}

// A field of a table or repeater is entered by its holder, and a window
// closing, or a field of none, has no focus change to go through: the
// press only focuses the field's window.
bool bFocusedWithoutChange(CField* field) {
  if (!field->pWindow || (field->pWindow->byFlags & CField::kFlagClosing)) return true;
  CField* container = field->pContainerField;
  for (int depth = 0; container && depth < kDeepestNesting; ++depth, container = container->pContainerField)
    if (bIsTable(container) || bIsRepeater(container) || container->nGetControlType() == control_types::kTreeView)
      return true;
  return false;
}

}  // namespace

int32_t CField::nShownPlaneOfHolder() noexcept {
  if (bIsGroup(pContainerField)) return pContainerField->nShownPlane;
  return pWindow ? pWindow->nShownPlane : 1;
}

bool CField::bExistsInPlane(int32_t plane, uint32_t flags) noexcept {
  if (bIsTableColumn()) return pContainerField->bExistsInPlane(plane, flags);
  if (!(flags & 1) && pContainer) {
    CField* owner = pContainer->pOwnerField();
    if (owner && owner != pWindow && owner->nGetControlType() != control_types::kInternalWindow &&
        !owner->bExistsInPlane(plane, flags))
      return false;
  }
  return nPlane == 0 || nPlane == plane || std::find(pExtraPlanes.begin(), pExtraPlanes.end(), plane) != pExtraPlanes.end();
}

bool CField::bIsShown() noexcept {
  if (bIsTableColumn()) return pContainerField->bIsShown();
  if (nPlane == 0) return true;
  if (!hWnd()) return false;
  if (bIsGroup(pContainerField)) return bExistsInPlane(pContainerField->nShownPlane, 0);
  CField* owner = pListOwnerOf(this);
  if (owner && !owner->bIsShown()) return false;
  return bExistsInPlane(pWindow ? pWindow->nShownPlane : 1, 0);
}

bool CField::bIsVisibleInPlane() noexcept { return bVisible && bIsShown(); }

bool CField::bIsEnabled() noexcept {
  // The window object answers for its own window, which modal windows
  // disable and enable again.
  if (nGetControlType() == control_types::kWindow) return hWnd() ? ui::IsWindowEnabled(hWnd()) : nState == kActive;
  if (pContainerField && !pContainerField->bIsEnabled() &&
      !(bIsTable(pContainerField) && pContainerField->nState == kReadOnly))
    return false;
  if (pWindow && pWindow != this && (pWindow->nState != kActive || !bIsShown())) return false;
  return nState == kActive;
}

bool CField::bIsReadOnly() noexcept {
  constexpr uint32_t kTypeKeptFromTable = 110;
  if (!bIsShown()) return false;
  if (nState == kReadOnly || nState == kReadOnlyGreyed || nState == kTreatedReadOnly) return true;
  if (!pContainerField || !pContainerField->bIsReadOnly()) return false;
  return !bIsTable(pContainerField) ||
         (pContainerField->nState != kReadOnly && nGetControlType() != kTypeKeptFromTable);
}

bool CField::bIsReallyVisible() noexcept {
  if (!bIsVisibleInPlane()) return false;
  if (!pContainer) return true;
  CField* owner = pContainer->pOwnerField();
  return !owner || owner == pWindow || owner->bIsReallyVisible();
}

void CField::SetPlanes(const std::u16string& text) noexcept {
  nPlane = 0;
  pExtraPlanes.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u',', start);
    if (end == std::u16string::npos) end = text.size();
    int64_t number = 0;
    bool digits = false;
    for (size_t i = start; i < end; ++i) {
      if (text[i] == u' ') continue;
      if (text[i] < u'0' || text[i] > u'9') break;
      number = std::min<int64_t>(number * 10 + (text[i] - u'0'), INT32_MAX);
      digits = true;
    }
    if (digits && number > 0) {
      if (nPlane == 0) nPlane = int32_t(number);
      else if (number != nPlane) pExtraPlanes.push_back(int32_t(number));
    }
    start = end + 1;
  }
}

std::u16string CField::PlanesText() const {
  auto text = [](int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  };
  std::u16string out = text(nPlane);
  for (int32_t plane : pExtraPlanes) out += u"," + text(plane);
  return out;
}

bool CField::bIsDisabled() noexcept {
  if (nState == kReadOnlyGreyed || nState == kGreyed) return true;
  if (pContainerField && pContainerField->bIsDisabled()) return true;
  return pWindow && pWindow != this && (pWindow->nState == kReadOnlyGreyed || pWindow->nState == kGreyed);
}

bool CField::bCanTakeKeyboardFocus() noexcept { return !bIsDisabled() && bTabFlag2; }

bool CField::bIsTabStopNow() noexcept { return bTabStop && bIsReallyVisible() && bIsEnabled(); }

void CField::SetState(int32_t state) noexcept {
  const int32_t old = nState;
  ApplyState(state);
  if (byFlags & kFlagFrozen) return;
  if (hWnd() && state != old && !(pWindow && pWindow->bHandleNotYetShown())) {
    ShowStateChange(state);
    // A field that no longer takes input (read-only states too) gives up
    // the mouse capture.
    const bool enabled = nState == kActive && !bIsDisabled();
    if (!enabled && ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  }
  if (state != kActive && !bCanTakeKeyboardFocus()) MoveFocusOnFrom();
}

void CField::ShowStateChange(int32_t) noexcept {
  constexpr uint32_t kStateRepaint = 0x100000;
  nLastInvalidateFlags = kStateRepaint;
  InvalidateField(nullptr, kStateRepaint);
  RepaintNow();
}

void CField::ShowPropertyChange(uint32_t) noexcept {
  if (hWnd()) InvalidateField(nullptr, 0);
}

void CField::MoveFocusOnFrom() noexcept {
  if ((byFlags & kFlagFrozen) || !hWnd() || !pContainer || pCurrentFieldOf(pWindow) != this) return;
  if (CApplication* application = pTheApplication(); application && application->bClosingAllWindows()) return;
  pContainer->SetFocusToField(this);
}

void CField::SetTabStop(bool on) noexcept {
  if (nGetControlType() == control_types::kStaticText) {
    bTabStop = 0;
    return;
  }
  if (bool(bTabStop) == on) return;
  if (!pContainer) {
    bTabStop = on;
    return;
  }
  if (on) {
    bTabStop = 1;
    nTabIndex = kNoTabIndex;
    pContainer->MoveInTabOrder(this, INT32_MAX);
  } else {
    pContainer->MoveInTabOrder(this, -1);
    bTabStop = 0;
  }
}

bool CField::bShortcutMatches(uint32_t key, uint32_t keyFlags) noexcept {
  auto normal = [](uint32_t code) {
    const uint32_t low = code & 0xFFFF;
    return low >= 96 && low <= 105 ? (code & ~0xFFFFu) | (low - 48) : code;
  };
  uint32_t own = normal(nShortcut), given = normal(key);
  if (bAcceptsShortcuts()) {
    if (keyFlags & 0x1000) own &= ~0x40000000u, given &= ~0x40000000u;
    if (keyFlags & 0x2000) own &= ~0x10000000u, given &= ~0x10000000u;
  }
  return own == given;
}

bool CField::bHasMnemonic(uint32_t key, uint32_t flags) noexcept {
  return !bHasNoShortcut() && bShortcutMatches(key, flags);
}

CField* CField::pKeyFocusField() noexcept {
  CField* field = pFieldFromHwnd(ui::GetFocus());
  return field && field != this && field->pWindow == this ? field : nullptr;
}

bool CField::bIsTableColumn() noexcept {
  if (!pContainerField) return false;
  const uint32_t kind = pContainerField->nGetControlType();
  return kind == control_types::kTable || kind == control_types::kTreeView || kind == control_types::kHierarchicalTable;
}

void CField::SetFocusDirect() noexcept {
  RecordFocusField(pWindow, pFocusEntryOf(this));
  if (bIsTableColumn() && pContainerField->bSelectColumnField(this)) return;
  if (hWnd()) ui::SetFocus(hWnd());
}

bool CField::bTakeFocus(int32_t reason, CField** previous) noexcept {
  if (previous) *previous = nullptr;
  if (!hWnd() || !pWindow) return false;
  CField* window = pWindow;
  window->nAddReference();
  CField* current = pCurrentFieldOf(window);
  // Within the field's container (not a repeater, whose rows are entered
  // in full) or the container's own container the focus only moves.
  const bool withinContainer = current && pContainerField &&
                               ((current == pContainerField && current->nGetControlType() != control_types::kRepeater) ||
                                current == pContainerField->pContainerField);
  if (withinContainer) {
    if (reason != kReasonSelect) ui::SetFocus(hWnd());
    window->nReleaseReference();
    return true;
  }
  const bool wasFocusField = current == window->pFocusField;
  nAddReference();
  if (current) current->nAddReference();
  const bool moved = bChangeFocus(this, reason, hWnd(), pFieldLeftFor(current, this), nullptr);
  if (moved && (wasFocusField || nGetControlType() == control_types::kTable)) RecordFocusField(window, pFocusEntryOf(this));
  if (previous) *previous = current;
  if (moved && hWnd()) {
    if (current) current->OnFocusNotification(0, 0, 0);
    if (reason != kReasonSelect) OnFocusNotification(kFocusGained, 0, 0);
  }
  if (current) current->nReleaseReference();
  nReleaseReference();
  window->nReleaseReference();
  return moved;
}

bool CField::bTakeFocusForPress() noexcept {
  if (!hWnd()) return false;
  if (bHoldsFocus(this)) return true;
  if (bFocusedWithoutChange(this)) ui::SetFocus(hWnd());
  else if (!bIsReallyVisible() || bIsDisabled() || !bTakeFocus(kReasonEnter, nullptr)) return false;
  return hWnd() && bHoldsFocus(this);
}

bool CField::bEnsureFocus() noexcept { return (hWnd() && ui::GetFocus() == hWnd()) || bTakeFocus(kReasonUser, nullptr); }

bool CField::bOnEnter(int32_t reason) noexcept {
  const bool column = bIsTableColumn();
  if (!column && (!bIsReallyVisible() || bIsDisabled())) return false;
  if (CField* container = pContainerCrossed(this, pCurrentFieldOf(pWindow));
      container && !container->bOnEnter(reason))
    return false;
  ShowStatusMessage();
  // The field holding this one's list notes it as entered (it brings it
  // into view); a move back by the code itself is no entry.
  if (CField* owner = pListOwnerOf(this); owner && reason != kReasonCode) owner->OnFieldFocus(this, kFocusGained);
  return true;
}

bool CField::bOnLeave() noexcept {
  byFlags |= kFlagLeaving;
  bool accepted = true;
  if (CField* container = pContainerCrossed(this, pFieldTakingFocus(pWindow))) accepted = container->hWnd() && container->bOnLeave();
  byFlags &= uint8_t(~kFlagLeaving);
  return accepted;
}

bool CField::bEnterHandler(int32_t reason) noexcept { return bOnEnter(reason) && bRunEntryEvent(); }

bool CField::bLeaveHandler() noexcept { return bRunExitEvent() && bOnLeave(); }

bool CField::bRunEvent(uint32_t event) noexcept {
  CTypedValue answer;
  RunEvent(event, &answer);
  return !bAnswersFalse(answer);
}

bool CField::bRunEntryEvent() noexcept {
  if (!hWnd() || (byFlags & kFlagEntryRunning)) return true;
  byFlags |= kFlagEntryRunning;
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  nAddReference();
  bRunEvent(kEventEntry);
  byFlags &= uint8_t(~kFlagEntryRunning);
  const bool alive = hWnd() && ui::IsWindow(hWnd());
  nReleaseReference();
  if (!alive || bHasPendingFocusRequest()) return false;
  PutPendingFocusRequest(taken);
  return true;
}

bool CField::bRunExitEvent() noexcept {
  byFlags |= kFlagExitRunning;
  nAddReference();
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  bRunEvent(kEventExit);
  byFlags &= uint8_t(~kFlagExitRunning);
  const bool alive = hWnd() && ui::IsWindow(hWnd()) && (!pWindow || pWindow->hWnd());
  bool result = alive;
  if (alive) {
    if (!bHasPendingFocusRequest()) {
      PutPendingFocusRequest(taken);
    } else {
      FocusRequest made;
      TakePendingFocusRequest(&made);
      // A request for the field the focus already moves to lets it go on.
      const bool sameTarget = pWindow && made.object == pWindow->pFocusTarget;
      result = sameTarget || !(bIsReallyVisible() || made.kind == 1);
      PutPendingFocusRequest(made);
    }
  }
  nReleaseReference();
  return result;
}

bool CField::bRunEvent17() noexcept {
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  CField* window = pEventWindow();
  if (window) window->nAddReference();
  bRunEvent(kEventAfterExit);
  const bool alive = !window || window->hWnd();
  if (window) window->nReleaseReference();
  if (!alive || bHasPendingFocusRequest()) return false;
  PutPendingFocusRequest(taken);
  return true;
}

void CField::RunEvent14() noexcept { bRunEvent(kEventRegistered); }

// The target named by the action text runs its event 18 unless disabled;
// a field whose window went meanwhile waits for the button's release.
CField* CField::pFindFromHere(const char16_t* name) noexcept {
  if (!name || !*name) return nullptr;
  if (bIsNamed(name)) return this;
  if (CField* member = pContainer ? pContainer->pFindField(name) : nullptr) return member;
  auto* window = pFieldList(pWindow);
  return window ? window->pFindField(name) : nullptr;
}

void CField::RunAction() noexcept {
  nAddReference();
  CField* target = pWindow ? pFindFromHere(pszBaseText6.c_str()) : nullptr;
  if (target && !target->bIsDisabled()) target->bRunEvent(kEventAction);
  if (!hWnd() || !ui::IsWindow(hWnd())) {
    constexpr uint32_t kLeftButton = 1, kLeftButtonUp = 0x0202;
    ui::Message message{};
    while (ui::AsyncKeyState(kLeftButton) < 0) {
      if (!ui::PeekMessage(&message, 0, 0, 0, ui::PM_NOREMOVE)) ui::WaitMessage();
      else if (message.message == kLeftButtonUp) break;
      else if (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) ui::DispatchMessage(message);
    }
    ui::PeekMessage(&message, 0, kLeftButtonUp, kLeftButtonUp, ui::PM_REMOVE);
  }
  nReleaseReference();
}
