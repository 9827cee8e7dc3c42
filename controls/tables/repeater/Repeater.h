#pragma once
// CRepeater: the field of control type 30, a table whose rows are shown as
// items, each a copy of a template of ordinary fields laid out with that
// row's values. Items follow one another down (or across when horizontal)
// and several may share one line. Each column is an attribute: a property
// of one template field that the row's cell holds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/tables/rows/RowPropertyStore.h"
#include "controls/tables/table/Table.h"

class CRepeater;
class CTemplateFieldInRow;

// The repeater's template: the list of its template fields, whose
// container the repeater is.
class CRepeaterTemplate final : public CWindowFieldList {
 public:
  explicit CRepeaterTemplate(CRepeater* owner) noexcept : owner_(owner) {}
  CField* pOwnerField() noexcept override;
  // A template field joins the repeater's window inside the repeater and,
  // when named, the list's name maps.
  void AddField(CField* field, uint32_t flags = 0) noexcept override;
  // Tab past the last field (Shift+Tab before the first) goes on to the
  // next (previous) row that takes input, or out of the repeater.
  CField* pFocusAfter(CField* field) noexcept override;
  CField* pFocusBefore(CField* field) noexcept override;

 protected:
  void OwnerLearns(CField* field) noexcept override;
  void OwnerForgets(CField* field) noexcept override;

 private:
  CRepeater* owner_;
};

class CRepeater : public CTable, public IRowPropertyStore {
 public:
  static constexpr uint32_t kControlType = control_types::kRepeater;
  static constexpr uint32_t kKindNameMessage = kTypeNameRepeater;
  static constexpr int32_t kWrittenBlockVersion = 1008, kOldestBlockVersion = 1001, kNewestBlockVersion = 1100;
  static constexpr int32_t kDefaultItemLength = 64;
  // Items per line read from a description are at most this many.
  static constexpr int32_t kMostItemsPerLine = 0x7FFF;
  static constexpr uint32_t kEventTemplateChanged = 17;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  // The repeater's looks carry the composite description.
  MadeAppearance CreateAppearance() noexcept override;
  CRepeater() noexcept;
  ~CRepeater() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  const int32_t* pElementList0() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The repeater's own block, after the table's part and the template.
  bool bWriteRepeaterBlock(CBinaryStream& stream) noexcept;
  void ReadRepeaterBlock(CBinaryStream& stream) noexcept;

  // The template fields.
  CRepeaterTemplate& Template() noexcept { return template_; }
  // Every template field, each followed by its own children.
  void CollectSubFields(std::vector<CField*>& list) noexcept override { template_.CollectFields(list); }
  std::vector<CField*> CollectedTemplateFields() noexcept;
  // A template field by name: an indexed name ("[") is offered to each
  // template field, else the template's name map, else every descendant.
  CField* pFindTemplateField(const std::u16string& name) noexcept;
  // The table's columns by name, then the template fields.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // The template fields follow the repeater into its window's names.
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void Detach() noexcept override;

  // Column counts: every attribute is stored; property 104 is not
  // available.
  ILanguageObject* SetProperty104(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty104(CTypedValue* out) noexcept override;

  // ---- Item layout -------------------------------------------------------
  int32_t nDefaultRowLength() const noexcept { return itemLength; }
  // The item's breadth: its own when it has one, else the computed one.
  int32_t nItemBreadth(int32_t row) noexcept;
  // The breadth items take from the field's size.
  int32_t nComputedBreadth() noexcept;
  int32_t nItemLengthOf(int32_t row) noexcept;
  // Every item takes the items' length: a row takes no height of its own.
  bool bTakesRowHeights() const noexcept override { return false; }
  // Its items show no column edges.
  bool bResizesColumnsInRows() const noexcept override { return false; }
  platform::ui::Rect GetItemRect(int32_t row) noexcept;
  // The row under a point, -1 outside the client area or the items.
  int32_t nRowAtPoint(int32_t x, int32_t y) noexcept;
  // As above, extended to the empty area after the items.
  int32_t nRowAtPointBeyond(int32_t x, int32_t y, bool allowBeyond) noexcept;
  int32_t nItemsPerLine() const noexcept { return itemsPerLine; }
  bool bSeveralPerLine() const noexcept { return itemsPerLine > 1; }
  // Step flag bit 0 moves a whole line when several items share one.
  static constexpr uint32_t kLineStep = 0x1;
  int32_t nNextRow(int32_t row, uint32_t stepFlags) const noexcept;
  int32_t nPreviousRow(int32_t row, uint32_t stepFlags) const noexcept;
  // The rows whose lines cover a length along the flow from a first row;
  // *partial when the last line does not end exactly there.
  int32_t nItemsInLength(int32_t first, int32_t length, bool* partial) noexcept;
  // The list counts its visible rows and scrolls by whole lines of items.
  int32_t nRowBlockSize() const noexcept override { return std::max(itemsPerLine, 1); }
  int32_t nRowsInLength(int32_t first, int32_t length, int32_t* whole) noexcept override;
  // A scroll bar across the flow (along: the table's rule).
  bool bNeedSideScroll(int32_t extent) noexcept override;
  int32_t nLineBreadth() noexcept;
  // The line of items of the item breadth in use.
  int32_t nUniformLineBreadth() noexcept;
  void UpdateLineBreadth() noexcept;
  // The items' lines, not the columns, are what scrolls sideways.
  void UpdateHorizontalExtent() noexcept override { UpdateLineBreadth(); }
  int32_t nSidewaysPage() const noexcept override { return nTableWidth(); }
  void SetItemsPerLine(int32_t n) noexcept;
  // The items turn with the flow, not the template: across the new flow
  // the template's extent is the item length, or back in the flow it was
  // laid out in, the breadth it was laid out for.
  void SwitchOrientation(bool vertical) noexcept override;
  void SetItemLength(int32_t length) noexcept;
  void SetItemBreadth(int32_t breadth) noexcept;
  void SetRowBreadth(int32_t row, int32_t breadth) noexcept;
  // Property 81: the item length (the breadth when horizontal); 141: the
  // item breadth (the length when horizontal).
  ILanguageObject* SetProperty81(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty81(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty141(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty141(CTypedValue* out) noexcept override;

  // ---- Painting and the live template ------------------------------------
  // The template fields get their windows in the repeater's, parked.
  void CreateTemplateWindows() noexcept;
  // The template fields' windows parked off screen (no row shown), or
  // over a row's item.
  void HideHost() noexcept;
  void ShowHostAtRow(int32_t row) noexcept;
  // The template fields' windows lie at their places in an item whose
  // top-left is the host origin (parked: far off screen); a field's
  // rectangle in the item's coordinates.
  platform::ui::Rect PlaceInItem(CField* field) noexcept;
  // The template fields anchored across the flow (along it when item sizes
  // vary) follow the row's item size: its difference to the breadth in use
  // and to the item length moves and resizes them. With placeWindows the
  // template is for the live fields: their windows' places are read back
  // first.
  void PlaceTemplateForRow(int32_t row, bool placeWindows) noexcept;
  // The anchored template fields moved and resized for an item larger by
  // (dx, dy) than the template.
  void AnchorTemplateBy(int32_t dx, int32_t dy) noexcept;
  // Each anchored template field takes its window's place and size back.
  void SyncTemplatePositions() noexcept;
  bool bTemplateAnchored(bool across) noexcept;
  // An item's text style: its row's own when the row has one, else the
  // even or odd rows'; for a selected row (unless flags bit 0 asks for the
  // unselected look, or selection mode 5) the selection's.
  const CTextStyle* pGetItemStyle(int32_t row, uint32_t flags) noexcept;
  // The item style's background, else the field's own, else for a
  // selected row its unselected style's; no colour lets what lies under
  // the item show.
  uint32_t GetItemBackground(int32_t row) noexcept;
  // Painting clips: while a row is in edit its item is covered by the
  // live template fields and left out of the clip (shifted by the
  // offset); kExcludeSave saves the context first, kExcludeNot leaves the
  // clip alone. ExcludeItems leaves out every visible item when both field
  // colours are set. Each answers the saved state, 0 when none was saved.
  static constexpr uint32_t kExcludeSave = 0x1, kExcludeNot = 0x2;
  int32_t ExcludeCurrentItem(platform::ui::Hdc dc, uint32_t flags, platform::ui::Point offset) noexcept;
  int32_t ExcludeItems(platform::ui::Hdc dc) noexcept;
  // The field's own background leaves out the items, which paint theirs.
  void PaintAppearance(platform::ui::Hdc dc) noexcept override;
  // Set while the template state is saved: a paint caused meanwhile by
  // the template fields' repaints draws only the item backgrounds.
  int32_t savingTemplateState = 0;
  // While the items are painted the template fields are frozen and take
  // each item's values; afterwards they take back the current row's, and
  // the focus, an edit field's selection and a list box's scroll and
  // caret come back as they were.
  struct STemplateState {
    platform::ui::Hwnd focus = 0;
    CField* current = nullptr;
    uint32_t selection = 0;
    int32_t listFirstRow = 0, listOffset = 0, listCaret = -1;
  };
  STemplateState SaveTemplateState() noexcept;
  void RestoreTemplateState(const STemplateState& state) noexcept;
  void FreezeTemplateFields(bool frozen) noexcept;
  // The row whose item is being painted, -1 outside painting.
  int32_t paintedRow = -1;

  // ---- Editing in place ---------------------------------------------------
  // Every template field that keeps its value in the rows, or is bound to
  // the file the repeater reads, has its attribute of property 1.
  void EnsureValueAttributes() noexcept;
  CField* pFirstTemplateField() noexcept;
  // While a row is in edit the template lies over it (with its values when
  // asked); otherwise it is parked.
  void PlaceEditors(bool withValues) noexcept override;
  // The live template follows its item when the rows scroll.
  void SetVerticalScrollPos() noexcept override;
  bool bStartEdit(int32_t how) noexcept override;
  // Taking input at once (selection mode 5), the focus arriving places
  // the template over the row in edit and focuses its field, or enters
  // the current row (row 0 first when the program gives the focus and no
  // row is current); a locked current row refuses it. Other modes keep
  // the table's arrival.
  bool bEnterHandler(int32_t reason) noexcept override;
  bool bResumeEdit() noexcept override;
  // The edit ends without a focused template field.
  void EndEdit() noexcept override;
  // The current row enters edit at a template field (the first one when
  // none is given): refused for a row without input, or when the row's
  // check or its entry event (19) refuses.
  bool bEnterRow(CField* field, int32_t how) noexcept;
  // A refused row entry whose code asked for the focus on the repeater or
  // one of its fields gives it back to the window's field in the
  // repeater; a request for a field outside is the program's and stands.
  void GiveFocusBackAfterRefusedEntry() noexcept;
  // The field is the repeater or lies in its window.
  bool bHoldsFieldWindow(CField* field) noexcept;
  // A row is entered when it has a field taking input, or is not read only.
  bool bRowTakesEntry(int32_t row, int32_t how) noexcept;
  bool bEnterTemplateField(CField* field, int32_t how) noexcept;
  // The edit moves to a row (-1: out of the rows) at a field: the field
  // that has the focus must let it go (unless the window's focus move
  // leaves it, kLeftByFocusMove) and, for another row, the row its exit.
  static constexpr uint32_t kLeftByFocusMove = 0x2;
  bool bChangeRow(int32_t row, CField* field, uint32_t flag) noexcept;
  // A template field left: its exit runs (not again while it runs), then
  // for a repeater reading a file its changed value goes into the item of
  // the row's record.
  bool bLeaveTemplateField(int32_t row, CField* field) noexcept;
  void WriteFieldToRecord(int32_t row, CField* field) noexcept;
  bool bLeaveTemplateFor(int32_t row, CField* field, CField* next) noexcept;
  // A move of the row in edit leaves the focused template field. The row
  // moved to runs its entry event, the window keeping its focus record; a
  // refused entry fails the move taking input at once, else ends the
  // edit. Taking input in selection mode 3, a move without edit runs the
  // row's entry event too.
  bool bLeaveEditedField() noexcept override { return bLeaveTemplateField(nCaretRow(), focusedTemplateField); }
  bool bMoveRowInEdit(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept override;
  // The focus taken from outside for a press on a live field, and the
  // row in edit entered again.
  bool bTakeFocusFromOutside() noexcept;
  bool bEnterFromOutside() noexcept;
  // A press on a live field left over a row not in edit enters the row
  // at that field first.
  bool bEnterShownRowAt(CField* field, bool inside) noexcept;
  // The focus is on the repeater's window or on a live field inside it.
  bool bHasFocus() noexcept override;
  // The repeater left for a field of the window outside it, from its own
  // window or from a live field (by the window's focus move): the row in
  // edit is left as by Tab (a changed row goes to its record) and the edit
  // ends, or a row taking input at once runs its exit; then the
  // repeater's exit event and the window's leaving. Any refusal keeps the
  // window's focus move back.
  bool bFocusLeaving() noexcept override;
  bool bOnLeave() noexcept override { return bFocusLeaving(); }
  void ParkLiveFields() noexcept;
  // The focus given straight to another field of the window (a field
  // with an input error) leaves the row in edit the same way.
  bool bLeaveRowForFocusOutside(uint32_t changeFlag) noexcept;
  void OnLiveFieldFocusLost(CField* field, platform::ui::Hwnd next) noexcept;
  void FocusTemplateField(CField* field, uint32_t flag) noexcept;
  // A template field given the focus by the window or the program: with
  // no row in edit the current row (else the first) enters edit at that
  // field; a row that cannot be entered leaves the focus on the repeater.
  void OnFieldFocus(CField* field, uint32_t flags) noexcept override;
  void ScrollFieldIntoView(CField* field) noexcept;
  // The field to take the focus after the edit moved to the next
  // (previous) row that takes input, or after the repeater when none;
  // null when a row's events refused.
  CField* TabToNextRow() noexcept;
  CField* TabToPreviousRow() noexcept;
  CField* LeaveRepeater(bool forward) noexcept;

  // A template field's value as it shows in a row's item: the template
  // takes the row for the read, then the current row back (an empty text
  // when the field gives nothing).
  void GetFieldPropertyForRow(CField* field, int32_t row, CTypedValue* out) noexcept;
  // FIELD[n] of the language: the template field in row n (from 1), kept
  // by the repeater; error 10038 for a row that does not exist.
  ILanguageObject* pHeldFieldElement(CField* field, int32_t number, CXError* error) noexcept override;

  // ---- Presses and drags -------------------------------------------------
  // Mouse states beyond the table's: over an item's grip, dragging it.
  static constexpr int32_t kOverGrip = 13, kDraggingBreadth = 14;
  static constexpr int32_t kHitInside = 1;
  // Items' trailing edges are grips when items share a line and may be
  // resized; the item whose grip holds the point.
  bool bGripsActive() noexcept;
  bool bItemGripAt(int32_t x, int32_t y, int32_t* row) noexcept;
  // The template field under a point of the repeater, as the point's row
  // shows it (its hidden and inactive fields as that row has them), and
  // the point in the field's coordinates; null outside the items and
  // their fields. A field lying inside the one found, or above it among
  // its neighbours, is the one found.
  CField* pTemplateFieldAt(int32_t x, int32_t y, int32_t* hit, platform::ui::Point* point) noexcept;
  // A press on a grip starts the drag of that item's breadth.
  bool bPressStartsDrag(int32_t x, int32_t y) noexcept;
  // A press elsewhere: the item's row is selected and enters its edit
  // at the field pressed, or the edit moves to it.
  void OnPress(int32_t x, int32_t y) noexcept;
  bool bClickItem(int32_t row, CField* field, int32_t hit) noexcept;
  // A press at (x, y) of the field's window, passed to it.
  void ForwardPress(CField* field, int32_t x, int32_t y, uint32_t keyFlags) noexcept;
  bool bForwardRelease(int32_t x, int32_t y) noexcept;
  // A press on another live template field of the row in edit: the field
  // that has the focus must let it go first, else the press is dropped.
  void OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                      int32_t* handled) noexcept override;
  CField* pressedField = nullptr;
  // True when the move belonged to a grip or a drag; otherwise the
  // tooltip follows the template field under the pointer.
  bool bOnMouseMove(int32_t x, int32_t y) noexcept;
  // The pointed row's own text for the field under the point (its
  // attribute of property 4), else that field's tooltip, else the
  // repeater's.
  void TrackTemplateTooltip(int32_t x, int32_t y) noexcept;
  // The release ends a drag (true), Escape puts its breadth back.
  bool EndMouseState() noexcept;
  bool bCancelBreadthDrag() noexcept;
  void OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept override;
  int32_t dragRow = -1, dragStart = 0, dragStartSize = 0;

  // ---- Attributes --------------------------------------------------------
  // The attributes are the per-row store of the language's REP[n].FIELD;
  // a value written into the current row shows in the template at once.
  IRowPropertyStore* pRowPropertyStore() noexcept override { return this; }
  CField* pRowControl(const char16_t* name) noexcept override;
  bool bFindStoreColumn(CField* control, int32_t property, int32_t* column) noexcept override;
  bool bCreateStoreColumn(CField* control, int32_t property, int32_t* column) noexcept override;
  const char16_t* pszStoreName() noexcept override { return pszGetName(); }
  int32_t nStoreCurrentRow() noexcept override { return nCaretRow(); }
  bool bWriteStoreCell(int32_t column, int32_t row, CTypedValue* value) noexcept override;
  const CTypedValue* pReadStoreCell(int32_t column, int32_t row) noexcept override { return pCellValue(column, row); }
  // A column's binding to a property of a template field (one reference
  // on each). For the shown and state properties (73, 22) the template's
  // own value when bound, which a row without a value of its own takes.
  struct SAttributeBinding {
    CTableColumn* column;
    std::u16string fieldName;
    CField* field;
    int32_t property;
    bool hasOwnState = false;
    int32_t ownState = 0;
  };
  // "ATT_" and the field's name with "[" and "]" as "_", a counter after
  // it while a column has that name.
  std::u16string AttributeName(const std::u16string& fieldName) const;
  // The first column bound to the field's property, its number in *index
  // (-1 and null for none).
  CTableColumn* pFindLinkedColumn(CField* field, int32_t property, int32_t* index) noexcept override;
  // A new column bound to the field's property; a hidden or inactive
  // state (22, 73) is written into every row; a value attribute of a
  // repeater reading a source takes the field's item. Null without memory.
  CTableColumn* pCreateAttribute(CField* field, int32_t property, int32_t* index) noexcept;
  // The attributes are property-bound columns (type 41) of the template
  // fields; those of a description are linked once the template is read.
  CWindowFieldList* pLinkableFields() noexcept override { return &template_; }
  void LinkDescribedColumns() noexcept;
  // The row's cells applied to the template (filter -1: every attribute,
  // else those of that property): 164, 57 and 16 first.
  void LoadRowIntoTemplate(int32_t row, int32_t filter) noexcept;
  // Only the row's state and shown attributes (22, 73).
  void LoadRowStates(int32_t row) noexcept;
  // The field's value into the cell.
  void StoreTemplateValue(CField* field, int32_t column, int32_t row) noexcept;
  // A change of the row in edit made elsewhere than in its live fields
  // shows in them.
  void OnRowChanged(int32_t row, uint32_t flags) noexcept override;
  // A template field's value was set by the program, or by the user (the
  // change event 17 runs then); the current row keeps it.
  void OnTemplateValueSet(CField* field, uint32_t flag) noexcept override;
  void OnTemplateValueModified(CField* field, uint32_t flag) noexcept override;
  // Whether an active template field takes input for the row (-1: as the
  // template stands), and whether no active one can take the focus.
  bool bRowHasInputField(int32_t row, int32_t purpose) noexcept;
  bool bRowIsReadOnly(int32_t row) noexcept;
  // The repeater is in its normal state and a selection mode with input.
  bool bTakesInputByMode() noexcept;
  // No input-capable field's value attribute holds a text in the row.
  bool bRowIsEmpty(int32_t row) noexcept;
  void DropRowLeftEmpty(int32_t row) noexcept;
  // A data row or the add-row item.
  bool bHoldsItem(int32_t row) noexcept;
  // The items laid out: the rows, then the add-row item when offered.
  int32_t nItemCount() noexcept;
  // The add-row item is offered when the template has a field the
  // program may enter; the edit tests ask the template's fields.
  bool bShowsAddRowPlaceholder() noexcept override;
  bool bCanEdit(int32_t how) noexcept override;
  bool bAllColumnsReadOnly(bool exceptCheckBoxes, int32_t how) noexcept override;
  void OnDoubleClickAt(int32_t x, int32_t y) noexcept override;
  // Select all makes the first item current.
  void SelectAll() noexcept override;
  // A value as the field shows it: an edit field's formatted text, "X" or
  // " " for a check box, a combo box's text of the value.
  static std::u16string GetValueText(CField* field, const CTypedValue& value) noexcept;
  // The row's text for copying: its template fields' values, tab apart.
  void GetTemplateRowText(int32_t row, uint32_t flags, std::u16string& text) noexcept;
  std::u16string GetAllRowsText(uint32_t flags = kTextStored) noexcept override;
  std::u16string GetSelectedRowsText(uint32_t flags = kTextStored) noexcept override;
  // The automatic context menu copies the selected items, the value of the
  // template field under the menu's point and every item: no cut, no
  // paste, no column copies.
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override;
  // An attribute made while rows exist keeps them: its cells start empty.
  bool bNewColumnClearsRows() noexcept override { return false; }
  std::vector<SAttributeBinding> bindings;
  // The template fields in rows the language asked for.
  std::vector<CTemplateFieldInRow*> fieldsInRows;
  int32_t loadingGuard = 0, storingGuard = 0;

  // Own words (the list and table keep the rest).
  int32_t itemLength = kDefaultItemLength;
  int32_t reserveScrollBarWidth = 0;
  int32_t shownRow = -1;
  CField* focusedTemplateField = nullptr;
  int32_t variableItemSizes = 0;
  int32_t breadthResizing = 0;
  int32_t setting1008 = 0;
  int32_t layoutGuard = 0;
  int32_t editGuard = 0, focusArrival = 0;
  // Set while a template field is being left, and while the repeater is.
  int32_t leavingField = 0, leavingRepeater = 0;
  // The breadth words the description gives.
  int32_t itemBreadth = 0, fixedBreadth = 0, boundedBreadth = 0;
  // The template's extent across the flow, which the items' breadths are
  // measured against.
  int32_t breadthInUse = 0;
  // The flow and the breadth the template fields were laid out in.
  int32_t laidOutHorizontal = 0, laidOutBreadth = 0;
  // The item size the template fields are laid out for now, and the
  // top-left of the item their windows lie over.
  int32_t placedBreadth = 0, placedLength = 0;
  platform::ui::Point hostOrigin{kParkedPosition, kParkedPosition};
  int32_t itemsPerLine = 1;
  // The widest line when item sizes vary.
  int32_t lineBreadth = 0;

 protected:
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  const SAttributeBinding* pBindingOf(const CTableColumn* column) const noexcept;
  // Records the column's link (one reference on each); false without memory.
  bool bAddBinding(CTableColumn* column, CField* field, int32_t property) noexcept;
  int32_t nValueAttributeOf(CField* field) noexcept;
  std::u16string RowsText(const std::vector<int32_t>& rows, uint32_t flags) noexcept;
  void ReleaseBindings() noexcept;
  void ReleaseFieldsInRows() noexcept;
  int32_t nNextInputRow(int32_t from, int32_t step) noexcept;
  CField* pMoveEditTo(int32_t row, CField* field, uint32_t changeFlags) noexcept;
  int32_t nLineSum(int32_t row) noexcept;
  int32_t nFirstOfLine(int32_t row) const noexcept;
  void MoveHost(platform::ui::Point origin) noexcept;
  CRepeaterTemplate template_{this};
};

// Installs the creator of type 30 in the control factory.
void InstallRepeaterKind() noexcept;
