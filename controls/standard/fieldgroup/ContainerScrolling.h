#pragma once
// CContainerScrolling: the scrolling part of a field that holds other
// fields. When its content is larger than its client area it shows scroll
// bars, answers their messages, moves the children and scrolls the pixels,
// keeps the positions valid after a resize and brings a child into view.
#include <cstdint>

class CField;
class CFieldGroupField;

class CContainerScrolling {
 public:
  static constexpr int32_t kLineStep = 10;
  // Children of this type stay where they are when the container scrolls.
  static constexpr uint32_t kFixedChildType = 22;
  // KeepPositionInRange's bar codes.
  static constexpr int32_t kHorizontal = 2, kVertical = 6;

  explicit CContainerScrolling(CFieldGroupField& owner) noexcept : owner_(owner) {}

  // Shows the bar (true) when the page is smaller than the content.
  bool bSetScrollBar(int32_t bar, int32_t content, int32_t page) noexcept;
  void InitScrollBars() noexcept;
  int32_t OnScrollBarsResize() noexcept;
  void KeepPositionInRange(int32_t which) noexcept;
  int32_t OnVerticalScroll(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnHorizontalScroll(uint32_t wParam, int32_t lParam) noexcept;
  void ScrollChildren(int32_t dx, int32_t dy) noexcept;
  void EnsureFieldVisible(CField* child) noexcept;

  bool bEnabled = false;
  bool bGuard = false;
  bool bVerticalShown = false, bHorizontalShown = false;
  int32_t nVerticalPosition = 0, nHorizontalPosition = 0;

 private:
  int32_t nScrolled(int32_t code, uint32_t wParam, bool vertical) noexcept;
  CFieldGroupField& owner_;
};
