#pragma once
// CTreeColumnPainter: what a cell of the tree column shows left of its
// text: the indent of the row's depth with the dotted lines that join a
// node to its parent and siblings, and the expand box of a node with
// children (a minus when expanded, a plus when collapsed), and the node's
// image after the box.
#include <cstdint>

#include "platform/ui/Types.h"

class CHierarchicalTable;
class CPaintContext;

class CTreeColumnPainter {
 public:
  static constexpr uint32_t kBoxColour = 0x808080, kSignColour = 0x000000;
  static constexpr uint32_t kBackColour = 0xFFFFFF;
  static constexpr int32_t kBoxSide = 9;

  explicit CTreeColumnPainter(CHierarchicalTable* table) noexcept : table_(table) {}
  // Paints the part of row's cell before its text; answers the indent.
  int32_t nPaintBeforeText(CPaintContext& context, int32_t row, const platform::ui::Rect& cell) noexcept;

 private:
  void PaintLines(CPaintContext& context, int32_t row, int32_t level, const platform::ui::Rect& cell) noexcept;
  void PaintBox(CPaintContext& context, int32_t row, int32_t level, const platform::ui::Rect& cell) noexcept;
  void PaintNodeImage(CPaintContext& context, int32_t row, int32_t level, const platform::ui::Rect& cell) noexcept;
  // A dotted line: every other pixel from the start, across or down.
  void DottedLine(CPaintContext& context, uint32_t colour, int32_t x, int32_t y, int32_t length, bool down) noexcept;
  bool bHasNextSibling(int32_t row) noexcept;
  bool bJoinedToNext(int32_t row, int32_t level, bool rootLines) noexcept;
  uint32_t nLineColour() noexcept;

  CHierarchicalTable* table_;
};
