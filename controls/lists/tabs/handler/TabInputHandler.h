#pragma once
// CTabInputHandler: the tab control's input handler. A tap on a tab selects
// its page, the stylus tracks the tab under it (its page's text becomes the
// help text), Home, End and the arrows change the page, Tab and Return move
// the focus into the current page, Ctrl+Tab changes the page.
#include <cstdint>

#include "controls/lists/companions/FieldHandler.h"

class CTab;

class CTabInputHandler : public CFieldHandler {
 public:
  explicit CTabInputHandler(CTab* tab) noexcept;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnPointerMove(CFieldEvent& event) noexcept override;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t nFilter(CFieldEvent& event) noexcept override;

 private:
  CTab* tab_;
};
