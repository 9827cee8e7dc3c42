#pragma once
// Interaction handlers: objects that some field kinds own to react to the
// pen beyond what a plain window does. The field's window messages reach
// the handler first; the click handler turns a press and release into the
// field's click event and lets presses it does not want fall through to
// the window beneath; the chart handler zooms on a dragged rectangle or on
// keys.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Types.h"

class CField;

class CInteractionHandler {
 public:
  explicit CInteractionHandler(CField* field) noexcept : field_(field) {}
  virtual ~CInteractionHandler() = default;
  // Results are the window procedure's; kNotHandled lets the message go
  // on to the field's own handling.
  static constexpr int32_t kNotHandled = INT32_MIN;
  virtual int32_t OnButtonDown(uint32_t, int32_t) noexcept { return kNotHandled; }
  virtual int32_t OnButtonUp(uint32_t, int32_t) noexcept { return kNotHandled; }
  virtual int32_t OnMouseMove(uint32_t, int32_t) noexcept { return kNotHandled; }
  virtual int32_t OnDoubleClick(uint32_t, int32_t) noexcept { return kNotHandled; }
  virtual int32_t OnKeyDown(uint32_t, int32_t) noexcept { return kNotHandled; }
  virtual int32_t OnTimer(uint32_t, int32_t) noexcept { return kNotHandled; }
  CField* pField() const noexcept { return field_; }

 protected:
  CField* field_;
};

// The handler routine of a field's message when its handler takes it.
WindowHandler pInteractionHandlerFor(CField* field, uint32_t message) noexcept;

// Sends a mouse message of the field to the window beneath it at the point
// (the next window in z order that holds it, else the field's parent), in
// that window's coordinates.
int32_t ForwardToWindowBelow(CField* field, uint32_t message, uint32_t wParam, int32_t lParam) noexcept;

class CClickHandler : public CInteractionHandler {
 public:
  static constexpr uint32_t kEventClick = 18, kEventDoubleClick = 31, kEventDrag = 179;
  using CInteractionHandler::CInteractionHandler;
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept override;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept override;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept override;
  int32_t OnDoubleClick(uint32_t wParam, int32_t lParam) noexcept override;
  bool bPressed() const noexcept { return pressed_; }

 private:
  bool pressed_ = false;
  int32_t pressPoint_ = 0;
  bool inEvent_ = false;
};

