#pragma once
// CRichEditEventHandler: the handler of a rich-ink edit field. Its control
// paints itself (no hint is drawn over it), the field draws the background
// it erases, and a private message selects the whole text. Its own
// messages come before those of the plain handler.
#include <cstdint>

#include "controls/standard/edit/EditEventHandler.h"

class CRichEditEventHandler final : public CEditEventHandler {
 public:
  static constexpr uint32_t kMsgSelectAll = 1905;

  using CEditEventHandler::CEditEventHandler;
  bool bIsRichInk() const noexcept override { return true; }
  static WindowHandler GetMessageHandler(uint32_t message) noexcept;

  int32_t OnPaint(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnEraseBackground(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnSelectAll(uint32_t wParam, int32_t lParam) noexcept;
};
