#pragma once
// The list box's painter (its rows, tab-separated texts in columns, the
// selected rows highlighted) and its input handler (keys, taps, drag
// selection with automatic scrolling beyond the edges, the scroll bars and
// typed characters).
#include <string>
#include <string_view>

#include "controls/appearance/kinetic/KineticScroller.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/content/ListRow.h"

class CListBox;

class CListBoxPainter final : public CFieldPainter {
 public:
  static constexpr uint32_t kBackColour = 0xFFFFFF, kTextColour = 0x000000;
  static constexpr uint32_t kSelectedBack = 0xC0C0C0, kFocusedSelectedBack = 0x6A240A, kSelectedText = 0xFFFFFF;
  // A tab piece starting with this character is right-aligned in its column.
  static constexpr char16_t kRightAlign = 4;
  // A row whose flags hold this bit is drawn as focused.
  static constexpr int32_t kRowAlwaysFocused = 0x80;
  explicit CListBoxPainter(CListBox* list) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // Draws one row with its top-left corner at (x, y), the given height.
  void PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y, int32_t height) noexcept;
  // The colour of a row that is not selected, as the list's styles give it.
  static uint32_t nListRowColour(CListBox* list, bool text) noexcept;

 private:
  struct RowState {
    bool selected = false, focused = false;
    // The row's own colours (CListRow::kListColour: the list's).
    uint32_t text = CListRow::kListColour, back = CListRow::kListColour;
    int32_t height = 0;
  };
  void PaintRows(CPaintContext& context) noexcept;
  int32_t PaintHistoryBand(CPaintContext& context) noexcept;
  void PaintColumns(CPaintContext& context) noexcept;
  void PaintRowText(const std::u16string& text, CPaintContext& context, int32_t x, int32_t y, int32_t width,
                    RowState state) noexcept;
  uint32_t nAlignmentFormat() const noexcept;
  // columnWidth: the piece's own column (0: the rest of the row).
  void PaintTextSegment(std::u16string_view text, CPaintContext& context, int32_t x, int32_t y, int32_t width,
                        int32_t columnWidth, RowState state) noexcept;
  int32_t nRowWidth() const noexcept;
  // The rows' own margin, moving a left-aligned text right.
  int32_t nRowMargin() const noexcept;
  // The text of a row in its state, from the rows' text style or the
  // selected rows'; the background of a row from the rows' style or the
  // selected rows'. A list without styles keeps its own colours throughout.
  uint32_t nRowText(RowState state) const noexcept;
  uint32_t nRowBack(RowState state) const noexcept;

  CListBox* list_;
};

class CListBoxHandler : public CFieldHandler {
 public:
  static constexpr uint32_t kAutoScrollTimer = 1;
  static constexpr uint32_t kMsgDrawItem = 1739, kMsgMeasureItem = 1740;
  explicit CListBoxHandler(CListBox* list) noexcept;
  ~CListBoxHandler() override;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonUp(CFieldEvent& event) noexcept override;
  int32_t OnPointerMove(CFieldEvent& event) noexcept override;
  int32_t OnTimer(CFieldEvent& event) noexcept override { return OnAutoScrollTimer(event); }
  WindowHandler pRoutineFor(uint32_t message) noexcept override;
  int32_t OnCharacter(char16_t character) noexcept;
  // A combo's drop-down list: a press on a history band row makes that
  // entry the band's current one (on another row none), a press beside the
  // list closes it; a release on a row hands the row to the combo.
  int32_t OnDropDownButtonDown(CFieldEvent& event) noexcept;
  int32_t OnDropDownButtonUp(CFieldEvent& event) noexcept;

  // The automatic scroll while a drag is beyond the list's top or bottom
  // edge: the farther, the faster (2000 ms divided by the distance, within
  // 1..200 ms).
  int32_t OnAutoScrollTimer(CFieldEvent& event) noexcept;
  void UpdateAutoScroll(int32_t x, int32_t y) noexcept;
  void StopAutoScroll() noexcept;
  bool bAutoScrolling() const noexcept { return timerRunning_; }
  uint32_t nAutoScrollInterval() const noexcept { return interval_; }
  bool bScrollingUp() const noexcept { return scrollUp_; }
  // The period of the automatic scroll for a drag that far beyond an edge.
  static uint32_t nAutoScrollPeriod(int64_t distance) noexcept;

 protected:
  void StartAutoScroll(uint32_t interval, bool up) noexcept;
  // One tick of the automatic scroll; false when it stops there.
  virtual bool bAutoScrollStep(bool up, bool scrollOnly) noexcept;

 private:
  enum class DropDownPlace { kRows, kScrollBar, kOutside };
  DropDownPlace PlaceOf(const CFieldEvent& event, platform::ui::Point* screen) noexcept;
  void PressOutsideDropDown(platform::ui::Point screen, uint32_t keys) noexcept;
  void PressDropDownScrollBar(platform::ui::Point screen) noexcept;
  int64_t nAutoScrollTopLimit() const noexcept;
  bool bFingerDrag() const noexcept;
  int32_t OnFingerButtonUp(CFieldEvent& event) noexcept;
  CListBox* list_;
  CKineticScroller finger_;
  bool timerRunning_ = false, scrollUp_ = false;
  uint32_t interval_ = 0;
};
