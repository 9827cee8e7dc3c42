#pragma once
// CPaneContainer29InputHandler: the stacked-header container's input
// handler. A tap on a header opens its page, the stylus tracks the header
// under it until it leaves the field, Ctrl with Home, End, Up or Down changes the page, and Tab and
// Return move the focus into the open page.
#include <cstdint>

#include "controls/lists/companions/FieldHandler.h"

class CPaneContainer29;

class CPaneContainer29InputHandler : public CFieldHandler {
 public:
  explicit CPaneContainer29InputHandler(CPaneContainer29* container) noexcept;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnPointerMove(CFieldEvent& event) noexcept override;
  void OnHoverEnd() noexcept override;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t nFilter(CFieldEvent& event) noexcept override;

 private:
  CPaneContainer29* container_;
};
