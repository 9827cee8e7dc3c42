/*
 * Routes a field's mouse, key and timer messages to its interaction handler and implements the
 * click handler. A lookup by message number yields a routine that finds the field's handler, calls
 * the matching operation and passes unhandled messages to default processing. A click takes two
 * messages: the press captures the mouse and sets a flag, and the release checks both before the
 * event runs. Event code may close the field, so references are held around it and the window is
 * checked afterwards.
 */
#include "controls/objectmodel/interaction/InteractionHandler.h"

#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kLeftButtonDoubleClick = 0x0203,
                   kMouseMove = 0x0200, kKeyDown = 0x0100, kSysKeyDown = 0x0104, kTimer = 0x0113;

// The message number is a template argument because the routine's parameters do not carry it, yet
// default processing needs it.
template <int32_t (CInteractionHandler::*kOperation)(uint32_t, int32_t), uint32_t kMessage>
int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField* field = object->pOwningField();
  CInteractionHandler* handler = field ? field->pHandler : nullptr;
  if (!handler) return object->nDefaultProcessing(object->hWnd(), kMessage, wParam, lParam);
  field->nAddReference();
  const int32_t result = (handler->*kOperation)(wParam, lParam);
  // Read before the reference is released, as the field may end with it. A message left unhandled
  // by a field whose window is gone answers 0 instead of the marker value.
  const bool passOn = result == CInteractionHandler::kNotHandled && field->hWnd();
  field->nReleaseReference();
  if (passOn) return object->nDefaultProcessing(object->hWnd(), kMessage, wParam, lParam);
  return result == CInteractionHandler::kNotHandled ? 0 : result;
}

// The halves are signed, since a captured mouse can be left of or above the window: 0x000AFFFB
// gives x -5, y 10.
ui::Point PointOf(int32_t lParam) { return {int16_t(lParam & 0xFFFF), int16_t(uint32_t(lParam) >> 16)}; }

// Masking x keeps the sign bits of a negative value out of y's half: x -5, y 10 gives 0x000AFFFB
// again.
int32_t Packed(ui::Point point) { return int32_t((uint32_t(point.y) << 16) | (uint32_t(point.x) & 0xFFFF)); }

bool bAcceptsInput(CField* field) { return field->nState == CField::kActive && !field->bIsDisabled(); }

}  // namespace

CInteractionHandler* CField::pGetHandler() noexcept {
  constexpr int32_t kMakeHandler = 1;
  if (!pHandler) pHandler = pCreateHandler(kMakeHandler);
  return pHandler;
}

// Asking for a routine also creates the handler if there is none yet. A routine returned here does
// not mean the handler reacts: an operation it does not override answers kNotHandled.
WindowHandler pInteractionHandlerFor(CField* field, uint32_t message) noexcept {
  if (!field || !field->pGetHandler()) return nullptr;
  switch (message) {
    case kLeftButtonDown: return Route<&CInteractionHandler::OnButtonDown, kLeftButtonDown>;
    case kLeftButtonUp: return Route<&CInteractionHandler::OnButtonUp, kLeftButtonUp>;
    case kMouseMove: return Route<&CInteractionHandler::OnMouseMove, kMouseMove>;
    case kLeftButtonDoubleClick: return Route<&CInteractionHandler::OnDoubleClick, kLeftButtonDoubleClick>;
    case kKeyDown: return Route<&CInteractionHandler::OnKeyDown, kKeyDown>;
    case kSysKeyDown: return Route<&CInteractionHandler::OnKeyDown, kSysKeyDown>;
    case kTimer: return Route<&CInteractionHandler::OnTimer, kTimer>;
    default: return nullptr;
  }
}

int32_t ForwardToWindowBelow(CField* field, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  if (!field->hWnd()) return 0;
  ui::Point screen = PointOf(lParam);
  ui::ClientToScreen(field->hWnd(), &screen);
  ui::Hwnd target = 0;
  // Walks down the z order from the field, and the first window holding the point wins. Right and
  // bottom edges are exclusive, so adjoining windows never both match.
  for (ui::Hwnd next = ui::RelatedWindow(field->hWnd(), ui::GW_HWNDNEXT); next && !target;
       next = ui::RelatedWindow(next, ui::GW_HWNDNEXT)) {
    ui::Rect rect{};
    if (ui::WindowRect(next, &rect) && screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top &&
        screen.y < rect.bottom)
      target = next;
  }
  if (!target) target = ui::ParentOf(field->hWnd());
  if (!target) return 0;
  ui::ScreenToClient(target, &screen);
  return ui::SendMessage(target, message, wParam, Packed(screen));
}

int32_t CClickHandler::OnButtonDown(uint32_t wParam, int32_t lParam) noexcept {
  if (!field_->bHasClickBehaviour()) {
    ForwardToWindowBelow(field_, kLeftButtonDown, wParam, lParam);
    return 0;
  }
  // A press held for the context menu is no click.
  if (!bAcceptsInput(field_) || !field_->bShowContextMenu(lParam, false)) return 0;
  ui::SetCapture(field_->hWnd());
  pressed_ = true;
  pressPoint_ = lParam;
  // A non-negative key state means the button is already up, so the release is played here. It
  // needs the capture and flag set above, and its point 0, 0 counts as inside a field that has any
  // size.
  if (ui::KeyState(ui::VK_LBUTTON) >= 0) OnButtonUp(0, 0);
  return 1;
}

int32_t CClickHandler::OnButtonUp(uint32_t wParam, int32_t lParam) noexcept {
  if (!field_->bHasClickBehaviour()) return ForwardToWindowBelow(field_, kLeftButtonUp, wParam, lParam);
  const bool wasPressed = pressed_;
  // Cleared before the checks, so a release that gives no click still ends the press.
  pressed_ = false;
  if (ui::GetCapture() != field_->hWnd()) return 0;
  ui::ReleaseCapture();
  const ui::Point at = PointOf(lParam);
  const bool inside = at.x >= 0 && at.y >= 0 && at.x < field_->nWidth && at.y < field_->nHeight;
  if (!bAcceptsInput(field_) || !wasPressed || !inside) return 0;
  CField* kept = nullptr;
  if (ui::GetFocus() != field_->hWnd()) {
    if (CField* current = field_->pWindow ? field_->pWindow->pKeyFocusField() : nullptr) {
      kept = current;
      kept->nAddReference();
      // A field that cannot take the focus gets no click. If the window has no key focus field,
      // the click runs without moving the focus.
      if (!field_->bTakeFocus(CField::kReasonEnter, nullptr)) {
        kept->nReleaseReference();
        return 0;
      }
    }
  }
  inEvent_ = true;
  // The event may destroy this handler, so what follows works on local copies and touches a member
  // only while the window still exists.
  CField* field = field_;
  field->nAddReference();
  field->bRunEvent(kEventClick);
  if (field->hWnd()) {
    inEvent_ = false;
    // The focus goes back only if the clicked field still has it; a move made by the event itself
    // is respected.
    if (kept && ui::GetFocus() == field->hWnd() && !field->bKeepsFocusAfterClick())
      kept->bTakeFocus(CField::kReasonEnter, nullptr);
  }
  if (kept) kept->nReleaseReference();
  field->nReleaseReference();
  return 0;
}

// Each move during a press runs the drag event, and the message still goes on to default
// processing.
int32_t CClickHandler::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  if (!field_->bHasClickBehaviour()) return ForwardToWindowBelow(field_, kMouseMove, wParam, lParam);
  if (pressed_) {
    CField* field = field_;
    field->nAddReference();
    field->bRunEvent(kEventDrag);
    field->nReleaseReference();
  }
  return kNotHandled;
}

int32_t CClickHandler::OnDoubleClick(uint32_t wParam, int32_t lParam) noexcept {
  // A field without click behaviour still takes the double click its
  // code is written for.
  if (!field_->bHasClickBehaviour() && !field_->bHasEventCode(kEventDoubleClick))
    return ForwardToWindowBelow(field_, kLeftButtonDoubleClick, wParam, lParam);
  field_->bRunEvent(kEventDoubleClick);
  return 0;
}
