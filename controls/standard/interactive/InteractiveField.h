#pragma once
// CInteractiveField: the base of the kinds that take the focus, react to
// the pointer and may own a native child control (edit fields, check
// boxes, lists, gauges...). It repaints on focus and enabling, follows the
// native control's redraw switch, repaints once for the hover look, keeps
// a proposed size within the field's limits, takes the tab flags through a
// message and shows or hides the field when its window changes plane.
#include <cstdint>
#include <functional>

#include "controls/objectmodel/fields/Field.h"

// The kind a message handler works on: a member of the kind, or a function
// taking the kind first.
template <class>
struct HandlerKind;
template <class Kind>
struct HandlerKind<int32_t (Kind::*)(uint32_t, int32_t) noexcept> {
  using type = Kind;
};
template <class Kind>
struct HandlerKind<int32_t (*)(Kind*, uint32_t, int32_t) noexcept> {
  using type = Kind;
};

// A window handler that runs a kind's handler on the field owning the
// window object, holding a reference for the call; 0 for a field of
// another kind.
template <auto kOperation>
int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  using Kind = typename HandlerKind<decltype(kOperation)>::type;
  auto* field = dynamic_cast<Kind*>(object->pOwningField());
  if (!field) return 0;
  field->nAddReference();
  const int32_t result = std::invoke(kOperation, field, wParam, lParam);
  field->nReleaseReference();
  return result;
}

class CInteractiveField : public CField {
 public:
  static constexpr uint32_t kKindTextId = 738;
  static constexpr uint32_t kMsgSizeLimits = 1730, kMsgSetTabFlags = 1867;
  // Flags of OnPlaneChanged.
  static constexpr uint32_t kPlaneAllPlanesToo = 0x2, kPlaneNoContainerCheck = 0x20;

  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override { return GetMessageHandler(message); }
  // The class's own handlers, then the field base's.
  WindowHandler GetMessageHandler(uint32_t message) noexcept;
  int32_t nInitialise() noexcept override;
  uint32_t nGetKindNameMessage() noexcept override { return kKindTextId; }

  // A tap for the native control: the left button's press and release.
  virtual int32_t PressButton(uint32_t wParam, int32_t lParam) noexcept;
  virtual int32_t ReleaseButton(uint32_t wParam, int32_t lParam) noexcept;

  // The message handlers kinds call from their own.
  int32_t OnSetFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKillFocus(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnEnable(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSetRedraw(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSizeLimits(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSetTabFlags(uint32_t wParam, int32_t lParam) noexcept;
  // The window showed another plane: the field's window follows it, and
  // a field leaving the plane lets go of the pointer.
  void OnPlaneChange(int32_t oldPlane, int32_t newPlane, uint32_t flags) noexcept override {
    OnPlaneChanged(oldPlane, newPlane, flags);
  }
  void OnPlaneChanged(int32_t oldPlane, int32_t newPlane, uint32_t flags) noexcept;

  // Whether focus messages reach the native control, and the repaint a
  // change of focus asks for.
  virtual bool bPassesFocusToNative() noexcept { return true; }
  virtual void OnFocusRepaint(uint32_t, int32_t) noexcept { InvalidateField(nullptr, 0); }
  // The whole field's repaint (nothing without a window or while frozen).
  void Repaint() noexcept { InvalidateField(nullptr, 0); }
  // Whether the field has a look of its own while hovered: an image frame
  // with more than one state image, or the frame whose first state is
  // the hover look.
  virtual bool bHasHoverLook() noexcept;
  virtual void OnHover() noexcept {}
  bool bHovered() const noexcept { return hovered_; }

 private:
  bool bInPlane(int32_t plane, bool chain) noexcept;
  bool hovered_ = false;
};
