#pragma once
// CItemStrip: the items a list shows in a strip above its scrolling rows
// (the combo's recently chosen rows), newest first, ended by a double
// separator line. The strip paints its items through the list's painter,
// finds the item under a point, gives its height to the list's layout and
// invalidates its items; the row height, the row painting and the
// invalidation belong to the list.
#include <cstdint>
#include <vector>

#include "controls/lists/content/ListRow.h"

class CListBox;
class CListBoxPainter;
class CPaintContext;

class CItemStrip {
 public:
  static constexpr int32_t kSeparatorHeight = 4;
  static constexpr uint32_t kSeparatorColour = 0xC0C0C0;

  explicit CItemStrip(CListBox* owner) noexcept : owner_(owner) {}

  // The shown items from *y down, then the separator; *y ends below it.
  void Paint(CPaintContext& context, CListBoxPainter& painter, int32_t* y) noexcept;
  // The owner's background over the band of *y, two lines across it;
  // *y moves 4 pixels down.
  void PaintSeparator(CPaintContext& context, int32_t* y) noexcept;
  // The index of the shown item under the point; -1 elsewhere (the
  // separator included).
  int32_t nHitTest(int32_t x, int32_t y) const noexcept;
  // The shown items' heights and the separator.
  int32_t nTotalHeight() const noexcept;
  // Invalidate the rectangle of the shown item of a row (nothing when it is
  // not shown or the list has no window), or the whole strip.
  bool InvalidateItem(int32_t row) noexcept;
  bool InvalidateAll() noexcept;

  // The index of the first item shown: none while the list is scrolled
  // past its first row.
  int32_t nFirstShown() const noexcept;

  // The rows of the items; a browsing list pins each row's record beside
  // it (pins[i] for rows[i]). current: the item last chosen, -1 for none.
  std::vector<int32_t> rows;
  std::vector<CRowPin> pins;
  int32_t current = -1;

 private:
  int32_t nWidth() const noexcept;
  bool bInvalidate(int32_t top, int32_t bottom) noexcept;

  CListBox* owner_;
};
