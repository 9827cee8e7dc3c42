/*
 * Carries a focus move from one field to another: the old field's leave handler runs first, then
 * the new field's enter handler, and only then is the keyboard focus set. Either handler can run
 * code that shifts the focus itself, so bChangeFocus compares the focus window around both steps.
 * One static state, shared by every function here, holds the pending request and the two ends of
 * the move in progress.
 */
#include "controls/objectmodel/focus/FocusChange.h"

#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kRequestOfSelection = 3;

// User-interface thread only.
struct FocusState {
  FocusRequest pending;
  CField* leaving = nullptr;
  ui::Hwnd entering = 0;
};
FocusState& State() {
  static FocusState state;
  return state;
}

bool bAlwaysRunsLeave(int32_t reason) {
  return reason == CField::kReasonUser || reason == CField::kReasonEnter || reason == CField::kReasonSelect ||
         reason == CField::kReasonCode || reason == CField::kReasonCode2;
}

// A move made from the code of the field being entered, while the move in
// progress enters it: the field being left has been left already.
bool bLeftByMoveInProgress(CField* leaving, CField* initiating) {
  // The entering window is set only around the enter handler, so this holds only for moves started
  // inside it.
  const FocusState& state = State();
  return state.entering && state.leaving == leaving && initiating && initiating->hWnd() == state.entering;
}

bool bRunsLeave(CField* target, int32_t reason, CField* leaving, CField* initiating, bool full) {
  if (bAlwaysRunsLeave(reason)) return true;
  if (reason != CField::kReasonWindow) return false;
  if ((target == leaving || target == initiating) && full) return false;
  if (bLeftByMoveInProgress(leaving, initiating)) return false;
  const bool closing = (leaving->byFlags & CField::kFlagClosing) != 0;
  // Another field's code may push this field out unless it is closing; a field moving itself is
  // left only from inside its own event and towards a different target.
  if (leaving != initiating) return !closing;
  return target != leaving && leaving->bInEvent() && !closing;
}

}  // namespace

void TakePendingFocusRequest(FocusRequest* out) noexcept {
  *out = State().pending;
  // A stored request may carry a kind without an object; the kind is zeroed so that callers can
  // test it alone.
  if (!out->object) out->kind = 0;
  State().pending = {};
}

void PutPendingFocusRequest(const FocusRequest& request) noexcept { State().pending = request; }

bool bHasPendingFocusRequest() noexcept { return State().pending.object != nullptr; }

void RequestFocus(CField* object, int32_t kind) noexcept { State().pending = {object, object ? kind : 0}; }

CField* pFieldBeingLeft() noexcept { return State().leaving; }

void GiveRequestedFocus(CField& field) noexcept {
  if (!field.bIsTableColumn()) {
    field.bSetFocus(CField::kReasonWindow, nullptr);
    return;
  }
  CField* table = field.pContainerField;
  CField* key = field.pWindow ? field.pWindow->pKeyFocusField() : nullptr;
  // The table counts as focused when the key field is the table itself or one of its own fields;
  // otherwise it must accept the focus before a column is selected.
  const bool tableHasFocus = key && (key == table || key->pContainerField == table);
  if (tableHasFocus || table->bSetFocus(CField::kReasonWindow, nullptr)) table->bSelectColumnField(&field);
}

namespace {

// The owner's focus target lasts for one move; a window already gone
// keeps nothing.
void EndMove(CField* owner) noexcept {
  if (owner && owner->hWnd()) owner->pFocusTarget = nullptr;
}

}  // namespace

bool bChangeFocus(CField* target, int32_t reason, ui::Hwnd targetWindow, CField* leaving,
                  CField* initiating) noexcept {
  FocusState& state = State();
  const bool full = initiating && initiating->bHandlesMoveInFull(reason, targetWindow);
  // Staying on the same field runs no handlers; at most the window focus is restored.
  if (target == leaving && !full) {
    if (reason != CField::kReasonSelect) ui::SetFocus(targetWindow);
    return true;
  }
  CField* owner = target->pWindow;
  if (owner) owner->nFocusReason = reason;
  const ui::Hwnd focusBefore = ui::GetFocus();
  if (leaving && leaving->pWindow == owner) {
    if (owner) owner->pFocusTarget = target;
    if (bRunsLeave(target, reason, leaving, initiating, full)) {
      const bool accepted = leaving->bLeaveHandler();
      // Set after the handler returns, because a nested move inside it resets this field when it
      // ends.
      state.leaving = leaving;
      if (!accepted) {
        EndMove(owner);
        state.leaving = nullptr;
        return false;
      }
    }
  }
  const ui::Hwnd focusNow = ui::GetFocus();
  const bool claimed = leaving && ui::IsWindow(targetWindow) && leaving->bClaimsFocusWindow(focusNow);
  // The focus went elsewhere during the leave step, so the target is not entered. This still
  // succeeds if the focus is already on targetWindow and a request of kind 3 is pending.
  if (focusNow != focusBefore && !claimed) {
    state.leaving = nullptr;
    EndMove(owner);
    return focusNow == targetWindow && state.pending.object && state.pending.kind == kRequestOfSelection;
  }
  if (owner && !owner->hWnd()) return false;
  state.entering = targetWindow;
  const ui::Hwnd beforeEnter = ui::GetFocus();
  // Keeps the target alive while its handler runs; both exits below release it.
  target->nAddReference();
  const bool entered = target->bEnterHandler(reason);
  EndMove(owner);
  state.leaving = nullptr;
  state.entering = 0;
  if (!entered) {
    target->nReleaseReference();
    return false;
  }
  // An enter handler that moved the focus itself is not overridden.
  if (reason != CField::kReasonSelect && ui::GetFocus() == beforeEnter) {
    if (target->hWnd()) target->SetFocusDirect();
    else ui::SetFocus(targetWindow);
  }
  if (owner && owner->hWnd()) owner->OnFieldFocus(target, CField::kFocusGained);
  target->nReleaseReference();
  return true;
}
