#pragma once
// CImageListBox27: the field of control type 27, a list box whose rows
// carry an image besides their caption. In grid mode the rows are cells of
// a grid; with grid mode off the field behaves as the list box does. It
// keeps the list box's fill modes, selection, sorting, events and saved
// state, and adds its own description part and properties: the image item
// (107), grid mode (108) and vertical scrolling (109).
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/lists/imagelist/ImageRow.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/ui/Types.h"

class CImageSettingsRef;

class CImageListBox27 final : public CListBox {
 public:
  static constexpr uint32_t kControlType = 27;
  static constexpr uint32_t kKindNameMessage = kTypeNameImageListBox;
  static constexpr int32_t kWrittenVersion = 803, kOldestVersion = 800;
  static constexpr uint32_t kLargeImageMode = 0x50005, kSmallImageMode = 0x50001, kKeptModeBit = 0x200000;
  static constexpr uint32_t kRowEvent = 21;

  CImageListBox27() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  const int32_t* pElementList0() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  bool bWriteImagePart(CBinaryStream& stream) noexcept;
  void ReadImagePart(CBinaryStream& stream) noexcept;

  ILanguageObject* SetProperty107(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty107(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty108(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty108(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty109(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty109(CTypedValue* out) noexcept override;
  // After grid mode or the scrolling direction changed.
  void Relayout() noexcept;

  // Rows with images. A new row from a caption and an image value; a row
  // added (refused with -1 while browsing; sorted lists keep their order);
  // a row given a new caption and/or image (null: the old one); a row's
  // image value (an empty text when the list holds no such row).
  static CImageRow* pNewRow(const CTypedValue* image) noexcept;
  int32_t nAddRow(const std::u16string& caption, const CTypedValue* image, uint32_t flags) noexcept;
  void ModifyRow(int32_t row, const std::u16string* caption, const CTypedValue* image) noexcept;
  void GetRowImageValue(int32_t row, CTypedValue* out) noexcept;
  // The image record of a row (null when the row does not exist).
  CImageRow* pImageRow(int32_t row) noexcept;

  // The memory of the field, and of an own row: its caption and image.
  uint64_t nGetFieldMemory(uint32_t flags) noexcept override;
  uint64_t nGetImageRowMemory(int32_t row) noexcept;

  // The row event (21): a changed row that is shown, or any row of a
  // browsing list, has it run at once; another row has it run before it
  // is painted. A change made while the event runs runs none.
  void OnRowChanged(int32_t row, uint32_t flags) noexcept override;
  bool bRowEventRunning() const noexcept { return rowEventRunning_; }
  int32_t nRowEventRow() const noexcept { return rowEventRow_; }
  // The pending row events of the shown rows; false when the field's
  // window is gone after them.
  bool bRunPendingRowEvents() noexcept;

  // A list reading its rows from a data file reads each row's image from
  // the image item of its record, kept with the row (an own row of a
  // memory list, a cached row of a browsing list).
  bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept override;
  void AppendItem(const std::u16string& text, int32_t position) noexcept override;
  void RowMade(CListRow& row) noexcept override;

  // Grid mode: the rows are equal cells in lines (rows of cells with
  // vertical scrolling, columns of cells with horizontal scrolling). The
  // line offset cuts into the first line, the cross offset scrolls across.
  bool bGridMode() const noexcept { return gridMode != 0; }
  bool bVertical() const noexcept { return verticalScrolling != 0; }
  void ComputeCellLayout() noexcept;
  // The sizes the layout takes: a description may hold any number, the
  // cells must stay computable.
  static constexpr int32_t kMaxLayoutSide = 32767;
  static int32_t nLayoutSide(int32_t side) noexcept { return std::clamp(side, 0, kMaxLayoutSide); }
  int32_t nCellWidth() const noexcept { return cellContentWidth_ + 2 * nLayoutSide(cellMargin); }
  int32_t nCellHeight() const noexcept { return cellContentHeight_ + 2 * nLayoutSide(cellMargin); }
  int32_t nImageLeft() const noexcept { return imageLeft_; }
  int32_t nImageTop() const noexcept { return imageTop_; }
  int32_t nLineExtent() const noexcept { return std::max(bVertical() ? nCellHeight() : nCellWidth(), 1); }
  int32_t nCrossExtent() const noexcept { return std::max(bVertical() ? nCellWidth() : nCellHeight(), 1); }
  int32_t nClientExtent() const noexcept { return bVertical() ? nGridHeight() : nGridWidth(); }
  int32_t nCrossClientExtent() const noexcept { return bVertical() ? nGridWidth() : nGridHeight(); }
  void FitCells(int32_t width, int32_t height, bool clamp, int32_t* columns, int32_t* rows) const noexcept;
  void UpdateVisibleCells() noexcept;
  int32_t nColumns() const noexcept { return columns_; }
  int32_t nRows() const noexcept { return rows_; }
  int32_t nItemsPerLine() const noexcept { return std::max(bVertical() ? columns_ : rows_, 1); }
  int32_t nFirstItem() const noexcept { return firstItem_; }
  int32_t nShownCount() const noexcept { return shownCount_; }
  int32_t nLineOffset() const noexcept { return lineOffset_; }
  int32_t nCrossOffset() const noexcept { return crossOffset_; }
  bool bLastLineCut() const noexcept { return lastLineCut_; }
  bool bLastLineFits() noexcept;
  void CellOfIndex(int32_t index, int32_t* column, int32_t* row) const noexcept;
  platform::ui::Rect GetItemRect(int32_t index) const noexcept;
  platform::ui::Rect MovedByOffsets(platform::ui::Rect rect) const noexcept;
  int32_t nHitTest(int32_t x, int32_t y) noexcept;
  int32_t nHotRowAt(int32_t x, int32_t y) noexcept override {
    return bGridMode() ? nHitTest(x, y) : CListBox::nHotRowAt(x, y);
  }
  // A hot item that is not selected holds the stylus for the list's
  // window; with none the window lets it go unless a press holds it.
  void OnHotRowChanged(int32_t previous) noexcept override;
  // A stylus move over the grid: the hot item follows it while the list
  // neither holds the stylus nor has a pressed item.
  void OnGridPointerMove(int32_t x, int32_t y) noexcept;
  int32_t nIndexFromPoint(int32_t x, int32_t y, bool clamp) const noexcept;
  bool bIsItemShown(int32_t index) noexcept;
  bool bIsItemFullyShown(int32_t index) noexcept;
  // An index kept inside the items and rounded down to its line's first.
  int32_t nRoundToLine(int32_t index) noexcept;
  void SetFirstItem(int32_t index) noexcept { firstItem_ = nRoundToLine(index); }
  int32_t nFirstItemForLast(int32_t index) noexcept;
  int32_t nPageAfter(int32_t index, bool keepPastEnd) noexcept;

  // Scroll bars: the list box's tests and updates answer for the grid.
  bool bNeedsVerticalScrollBarForHeight(int32_t height) noexcept override;
  bool bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept override;
  bool bNeedsMainBar() noexcept;
  bool bNeedsCrossBar() noexcept;
  void UpdateMainScrollBar() noexcept;
  void SetMainScrollPos() noexcept;
  void UpdateCrossScrollBar() noexcept;
  void UpdateGridScrollBars() noexcept;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  bool bFillAfterResize() noexcept override;
  bool bMeasureRowsHeight(int32_t limit, int32_t* height) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void RefreshAfterChange(uint32_t flags, int32_t oldCount, bool force) noexcept override;
  // The grid shows its bars itself.
  void FollowBarNeeds() noexcept override {
    if (!bGridMode()) CListBox::FollowBarNeeds();
  }
  // The grid laid out again after its rows, size or mode changed.
  void RefreshGrid() noexcept;

  // Scrolling (codes of the scroll messages); 1 when the view moved.
  static constexpr int32_t kCrossStep = 10;
  void OnScroll(int32_t code, int32_t position) noexcept;
  void OnCrossScroll(int32_t code, int32_t position) noexcept;
  int32_t nThumbPosition(int32_t bar, int32_t position) noexcept;
  void SetCrossOffset(int32_t offset) noexcept;
  int32_t LineForward() noexcept;
  int32_t LineBack() noexcept;
  int32_t PageForward() noexcept;
  int32_t PageBack() noexcept;
  void Top() noexcept;
  void Bottom() noexcept;
  bool bCanScrollBy(int32_t items) noexcept;
  void GoToIndex(int32_t index) noexcept;
  void EnsureVisible(int32_t index, uint32_t flags) noexcept;
  // The rows the list box tests and brings into view are the grid's cells.
  bool bIsRowFullyVisible(int32_t row) noexcept override {
    return bGridMode() ? bIsItemFullyShown(row) : CListBox::bIsRowFullyVisible(row);
  }
  void EnsureRowVisible(int32_t row) noexcept override {
    if (bGridMode()) EnsureVisible(row, 0);
    else CListBox::EnsureRowVisible(row);
  }

  // Row images, prepared one per tick of the image timer while the grid
  // shows rows whose image is not loaded yet; images far from the shown
  // rows are unloaded (a budget of 400 rows around them on a desktop
  // system, 100 elsewhere).
  static constexpr uint32_t kImageTimer = 6174, kImageTimerPeriod = 5;
  void KickImageTimer() noexcept;
  void StopImageTimer() noexcept;
  void OnImageTimer() noexcept;
  bool bImageTimerRunning() const noexcept { return imageTimer_ != 0; }
  bool bPrepareRowImage(int32_t row) noexcept;
  bool bUnloadRowImage(int32_t row) noexcept;
  // The default image, shown by rows whose own image cannot be loaded;
  // loaded on the first tick (false: there is none).
  bool bPrepareDefaultImage() noexcept;
  // The image drawn in a row's cell: its own, the default one, or none.
  CImageInterface* pCellImage(int32_t row) noexcept;
  // A new image reference for a value naming an image or holding its
  // bytes (null: none).
  CImageInterface* pLoadImageValue(const CTypedValue& value) noexcept;
  // The picture a row keeps for a loaded image, whose reference it takes
  // over: the image in the display mode of the small or the large images,
  // a JPEG reduced to the image place.
  CImageInterface* pMakeThumbnail(CImageInterface* image) noexcept;
  // A JPEG drawn at the image place over the colour key, the key kept
  // from showing; null for other kinds or when it cannot be made.
  CImageInterface* pScaleImage(CImageInterface* image) noexcept;
  // The display modes of the small or the large images' settings.
  void GetImageModes(bool small, uint32_t* mode, uint32_t* secondMode) const noexcept;
  // The rows kept loaded before the first shown row and after the last.
  void KeptAroundShown(int32_t* before, int32_t* after) noexcept;

  // Keys and the stylus in grid mode.
  void OnGridKeyDown(uint32_t key, uint32_t keyData) noexcept;
  void MoveByColumn(int32_t direction) noexcept;
  void MoveByLine(int32_t direction) noexcept;
  void MoveByPage(int32_t direction) noexcept;
  void OnButtonDown(int32_t x, int32_t y, uint32_t modifiers) noexcept;
  // A press of a multiple selection (-1: outside the items): Ctrl toggles
  // the item, Shift extends the range to it, else it is selected alone;
  // the press then holds the stylus for the frame selection.
  void OnButtonDownMulti(int32_t item, uint32_t modifiers) noexcept;
  // A stylus move with the button held: the hot item gives way to the
  // press, the grid scrolls beyond its edges and the held press selects
  // the item under the stylus, or the frame's items in a multiple
  // selection.
  void OnDragMove(int32_t x, int32_t y, uint32_t modifiers) noexcept;
  // The frame from the press point to the drag point selects every item
  // from its first to its last (contiguous) or only those whose place in
  // their line lies between the two's (block); locked rows stay out.
  // True when the selection changed (the caller runs the event).
  bool FrameSelection(bool contiguous) noexcept;
  int32_t nFrameFirst() const noexcept { return frameFirst_; }
  int32_t nFrameLast() const noexcept { return frameLast_; }
  // One tick of the automatic scroll of a drag beyond the grid (direction
  // -1 or +1): a line scrolled, and unless scrolling only the item at the
  // stylus's place in the line coming in is selected and current (as the
  // list box's scrolling drag, without the selection event). 1 when the
  // view moved.
  int32_t DragScrollStep(int32_t direction, bool scrollOnly) noexcept;
  bool bGridAtTop() const noexcept { return firstItem_ == 0 && lineOffset_ == 0; }
  bool bGridAtBottom() noexcept { return nGetRowCount() == 0 || bIsItemFullyShown(nGetRowCount() - 1); }

  // Description fields.
  int32_t styleWord = 1, minimumLinesAcross = 1, verticalScrolling = 1;
  int32_t imageWidth = 100, imageHeight = 100, sideSpace = 10, verticalSpacing = 20;
  int32_t gridMode = 1, cellMargin = 2, storedWord = 0;
  std::u16string defaultImageName, imageItemName;
  CImageSettingsRef* largeImageSettings = nullptr;
  CImageSettingsRef* smallImageSettings = nullptr;

 protected:
  ~CImageListBox27() override;
  // The image list keeps no appearance object: its records carry none.
  MadeAppearance CreateAppearance() noexcept override { return MadeAppearance::None(); }
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  void AttachImage(int32_t row, const CTypedValue& image) noexcept;
  CImageRow* pTakeRecordImage() noexcept;
  int32_t nFirstShownRow() noexcept;
  int32_t nLastShownRow() noexcept;
  bool bRowShown(int32_t row) noexcept;
  // False when the field's window is gone after the event.
  bool bRunRowEvent(int32_t row) noexcept;
  int32_t nGridWidth() const noexcept { return std::max(nClientWidth ? nClientWidth : nWidth, 0); }
  int32_t nGridHeight() const noexcept { return std::max(nClientHeight ? nClientHeight : nHeight, 0); }
  // The grid's first item moved by a number of items, kept inside them.
  void MoveFirstItem(int32_t items) noexcept;
  void AfterGridScroll() noexcept;
  void MoveToTarget(int32_t target, int32_t direction) noexcept;
  // The item of a frame corner, kept inside the items.
  int32_t nFrameItem(int32_t x, int32_t y) noexcept;
  // The item at a place within its line, in the line of another item,
  // kept inside the items.
  int32_t nItemInLineOf(int32_t lineItem, int32_t place) noexcept;
  // The press point (moved with the scrolled lines) and the drag point:
  // the corners of the selecting frame, whose first and last items and
  // mode (range or block) are kept; the Shift state of the drag.
  platform::ui::Point dragStart_{}, dragPoint_{};
  int32_t frameFirst_ = -1, frameLast_ = -1;
  bool frameContiguous_ = false;
  bool shiftRange_ = false;
  bool updatingBars_ = false;
  uint32_t imageTimer_ = 0;
  CImageInterface* defaultImage_ = nullptr;
  bool defaultImageFailed_ = false;
  void ReleaseDefaultImage() noexcept;
  bool bPrepareFirstWaiting(int32_t row) noexcept;
  int32_t cellContentWidth_ = 0, cellContentHeight_ = 0, imageLeft_ = 0, imageTop_ = 0;
  int32_t columns_ = 1, rows_ = 1, firstItem_ = 0, shownCount_ = 0;
  int32_t lineOffset_ = 0, crossOffset_ = 0;
  bool lastLineCut_ = false;
  CTypedValue recordImage_;
  bool rowEventRunning_ = false;
  int32_t rowEventRow_ = -1;
};

// The control factory's creator of type 27 (E_OUTOFMEMORY when the object
// cannot be made), and its installation in the factory.
int32_t pCreateImageListBox27(IFieldWindowPart** out) noexcept;
void InstallImageListBoxKind() noexcept;
