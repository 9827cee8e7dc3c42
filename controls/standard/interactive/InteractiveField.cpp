/*
 * Answers the window messages shared by focusable fields. GetMessageHandler looks a message up in
 * a table whose entries find the field owning the window object and call its member; messages not
 * listed go to the field base. The focus and redraw handlers do the field's own part first and
 * then pass the message to the native control. Plane changes arrive by a direct call instead, and
 * bInPlane decides whether the window is hidden or shown.
 */
#include "controls/standard/interactive/InteractiveField.h"

#include "common/values/CTypedValue.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSetFocus = 0x0007, kKillFocus = 0x0008, kEnable = 0x000A, kSetRedraw = 0x000B,
                   kMouseMove = 0x0200, kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202;
constexpr int32_t kNoAppearance = int32_t(0x80004005);
constexpr uint32_t kShowWithoutMoving = 0x57;
template <int32_t (CInteractiveField::*kOperation)(uint32_t, int32_t)>
int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* field = dynamic_cast<CInteractiveField*>(object->pOwningField());
  return field ? (field->*kOperation)(wParam, lParam) : 0;
}

// The table is searched from the top, so the first entry for a number wins. The button messages
// are absent because they are only sent on to the native control.
constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kSetFocus, Route<&CInteractiveField::OnSetFocus>},
    {kKillFocus, Route<&CInteractiveField::OnKillFocus>},
    {kEnable, Route<&CInteractiveField::OnEnable>},
    {kSetRedraw, Route<&CInteractiveField::OnSetRedraw>},
    {kMouseMove, Route<&CInteractiveField::OnMouseMove>},
    {CInteractiveField::kMsgSizeLimits, Route<&CInteractiveField::OnSizeLimits>},
    {CInteractiveField::kMsgSetTabFlags, Route<&CInteractiveField::OnSetTabFlags>},
};

}  // namespace

WindowHandler CInteractiveField::GetMessageHandler(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  // The call names CField explicitly: the virtual pGetWindowHandlerFor of this class leads back
  // here and would recurse without end.
  return CField::pGetWindowHandlerFor(message);
}

// Any negative result becomes the single code kNoAppearance, itself negative as an int32_t; zero
// and positive results become 0.
int32_t CInteractiveField::nInitialise() noexcept { return nCreateAppearance() < 0 ? kNoAppearance : 0; }

int32_t CInteractiveField::PressButton(uint32_t wParam, int32_t lParam) noexcept {
  return CallDefaultProc(kLeftButtonDown, wParam, lParam);
}

int32_t CInteractiveField::ReleaseButton(uint32_t wParam, int32_t lParam) noexcept {
  return CallDefaultProc(kLeftButtonUp, wParam, lParam);
}

int32_t CInteractiveField::OnSetFocus(uint32_t wParam, int32_t lParam) noexcept {
  OnFocusRepaint(wParam, lParam);
  return bPassesFocusToNative() ? CallDefaultProc(kSetFocus, wParam, lParam) : 0;
}

int32_t CInteractiveField::OnKillFocus(uint32_t wParam, int32_t lParam) noexcept {
  OnFocusRepaint(wParam, lParam);
  return bPassesFocusToNative() ? CallDefaultProc(kKillFocus, wParam, lParam) : 0;
}

int32_t CInteractiveField::OnEnable(uint32_t, int32_t) noexcept {
  InvalidateField(nullptr, 0);
  return 0;
}

int32_t CInteractiveField::OnSetRedraw(uint32_t wParam, int32_t lParam) noexcept {
  if (wParam == 0) byPaintState |= kPaintSuspended;
  else byPaintState &= uint8_t(~kPaintSuspended);
  // The native control gets the message for both values of wParam, so its own redraw switch stays
  // in step with kPaintSuspended.
  return CallDefaultProc(kSetRedraw, wParam, lParam);
}

bool CInteractiveField::bHasHoverLook() noexcept {
  const CFrameStyle* frame = pAppearance ? pAppearance->pFrame() : nullptr;
  if (!frame) return false;
  return (frame->nShape == CFrameStyle::kImage && frame->nStateCount > 1) || frame->nShape == CFrameStyle::kStateFirst;
}

// The hover look is painted once: the first move over the field marks it.
int32_t CInteractiveField::OnMouseMove(uint32_t, int32_t) noexcept {
  if (nState == kReadOnlyGreyed || nState == kGreyed || bIsDisabled() || hovered_) return 0;
  // Marked before OnHover and the tests below, so OnHover is not repeated on later moves even when
  // this field has no hover look to paint.
  hovered_ = true;
  OnHover();
  const bool focused = hWnd() && ui::GetFocus() == hWnd();
  if (!(nState == kActive || focused) || !bHasHoverLook()) return 0;
  if (bIsTransparent()) {
    Invalidate(nullptr, kInvalidateBuffered);
    return 0;
  }
  // Pending painting is carried out first, because ValidateRect below drops the whole field from
  // the update region and would discard it.
  ui::UpdateWindow(hWnd());
  Invalidate(nullptr, kInvalidateBuffered);
  const ui::Rect all{0, 0, nWidth, nHeight};
  ui::ValidateRect(hWnd(), &all);
  return 0;
}

// The rectangle is taken only when a sender of the library registered it:
// the word could come from anywhere.
int32_t CInteractiveField::OnSizeLimits(uint32_t, int32_t lParam) noexcept {
  // Going through uint32_t stops a value with its top bit set from being sign-extended when
  // uintptr_t is 64 bits wide.
  const uintptr_t address = uintptr_t(uint32_t(lParam));
  if (!address || !LivePrivateRequests().bContains(address)) return 0;
  ui::Rect& proposed = *reinterpret_cast<ui::Rect*>(address);
  AdjustToMinimumExtent(proposed);
  ClampToLimits(proposed);
  return 0;
}

// The flags travel as a typed value through SetProperty65, so the message and the property share
// one path.
int32_t CInteractiveField::OnSetTabFlags(uint32_t wParam, int32_t) noexcept {
  CTypedValue flags;
  flags.SetInt32(int32_t(wParam));
  SetProperty65(&flags);
  return 0;
}

// Plane 0 matches every plane. With nPlane 2 and an extra plane 5, plane 5 passes and plane 3
// fails before the container is asked; `chain` set to true skips the container test.
bool CInteractiveField::bInPlane(int32_t plane, bool chain) noexcept {
  if (nPlane != 0 && nPlane != plane) {
    bool extra = false;
    for (int32_t other : pExtraPlanes) extra = extra || other == plane;
    if (!extra) return false;
  }
  return chain || !pContainerField || !pContainerField->bHiddenByContainer(0);
}

void CInteractiveField::OnPlaneChanged(int32_t oldPlane, int32_t newPlane, uint32_t flags) noexcept {
  if (!hWnd() || (nPlane == 0 && !(flags & kPlaneAllPlanesToo)) || bIsTableColumn()) return;
  ApplyWindowStyle();
  const bool chain = (flags & kPlaneNoContainerCheck) != 0;
  // For a field on plane 2, a change from 2 to 3 hides it and a change from 3 to 2 shows it. A
  // container that hides the field makes both tests false, so nothing is shown.
  if (bInPlane(oldPlane, chain) && !bInPlane(newPlane, chain)) {
    ShowFieldWindow(ui::SW_HIDE);
    if (ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  } else if (bInPlane(newPlane, chain) && bIsReallyVisible() && !ui::IsWindowVisible(hWnd())) {
    ui::SetWindowPosition(hWnd(), 0, 0, 0, 0, 0, kShowWithoutMoving);
  }
}
