#pragma once
// CHierarchicalTable: the field of control type 35, a table whose rows
// form a tree kept in row order: a node's row is followed by the rows of
// its whole subtree. Each row's record carries the row's tree node: its
// parent, last child and siblings, its count of the rows below it and its
// state bits; the top-level nodes are the children of the table's root
// node, which stands for no row. The rows of a collapsed node's
// subtree stay in the table and take no place on screen; one column, the
// tree column, shows the depth with indents, dotted lines and expand boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/treenodes/TreeNode.h"
#include "controls/tables/table/Table.h"

class CImageInterface;
class CXError;

class CHierarchicalTable : public CTable {
 public:
  static constexpr uint32_t kControlType = control_types::kHierarchicalTable;
  static constexpr uint32_t kExpandedFlag = CTreeNode::kExpanded, kUserExpandedFlag = CTreeNode::kStateBit1,
                            kEditableFlag = CTreeNode::kStateBit2;
  static constexpr uint32_t kEventExpand = 36;
  static constexpr uint32_t kWrittenTreeVersion = 3, kNewestTreeVersion = 100;
  // Geometry of the tree column, in pixels.
  static constexpr int32_t kLevelStep = 16, kBoxWidth = 16, kTextGap = 20;
  // The language's row without a parent.
  static constexpr int32_t kTopLevel = -1, kNoParentRecord = -2;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  ~CHierarchicalTable() override;
  // The tree's looks carry the compact list description.
  MadeAppearance CreateAppearance() noexcept override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameHierarchicalTable; }
  // Its columns are resized from the header only.
  bool bResizesColumnsInRows() const noexcept override { return false; }
  const int32_t* pElementList0() noexcept override;
  // Bound to a data file, the tree holds its rows in memory: a browsing
  // description is taken as linked and loaded in memory.
  bool bLoadsBrowsedRows() noexcept override { return true; }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The tree's own block after the table's.
  bool bWriteTreePart(CBinaryStream& stream) noexcept;
  void ReadTreePart(CBinaryStream& stream) noexcept;

  // Lookups by row index; -1 means none.
  CListRow* nRowNode(int32_t row) noexcept;
  // The row's tree node (the root for kTopLevel), null without one.
  CTreeNode* pTreeNode(int32_t row) noexcept;
  // A real row's tree node (never the root), null without one.
  CTreeNode* pRowTreeNode(int32_t row) noexcept { return row == kTopLevel ? nullptr : pTreeNode(row); }
  int32_t nLevel(int32_t row) noexcept;
  int32_t nDescendantCount(int32_t row) noexcept;
  bool bHasChildren(int32_t row) noexcept { return nDescendantCount(row) > 0; }
  bool bIsExpanded(int32_t row) noexcept;
  // The parent's row; kNoParentRecord for a top-level row, -1 without record.
  int32_t nParentRow(int32_t row) noexcept;
  int32_t nChildCount(int32_t row) noexcept;
  // The n-th child (from 0) of a row, or of the top level for row -1.
  int32_t nChildRow(int32_t row, int32_t n) noexcept;
  int32_t nTopLevelCount() noexcept { return nChildCount(kTopLevel); }
  bool bIsAncestor(int32_t ancestor, int32_t row) noexcept;
  // The row a new child takes under a parent (-1 the top level) at a
  // child position (-1 after the last).
  int32_t nInsertionRow(int32_t parent, int32_t position) noexcept;

  // Inserts a row of cells (tab-separated) under a parent at a child
  // position; answers the new row or -1. Collapsed when new nodes start so.
  // The record of a row just placed takes its node in the tree: a child
  // of the pending parent (the top level for -1) before the node that now
  // follows it there, expanded unless new nodes start collapsed, editable.
  void NewRowRecord(int32_t row) noexcept override;
  // Called from another thread, the insertion is sent to the window and
  // runs on its thread (private message 1913); this is the call it runs.
  static int32_t nInsertOnFieldThread(CField* field, int32_t request) noexcept;
  // Sends a registered call with its request to the window's thread (the
  // request is live for the time of the send); answers the call's answer.
  int32_t nRunOnWindowThread(int32_t (*call)(CField* field, int32_t request) noexcept, const void* request) noexcept;
  // A freed record's node leaves the tree; children it still has take
  // its place.
  void FreeRowRecord(CListRow* record, uint32_t mode) noexcept override;
  // A node's own text is its row's text in the tree column when the row
  // is made, taken again when the row is rewritten unless the nodes keep
  // names of their own. Rows the list base moved or sorted by
  // itself have their links made again from the rows before the next use.
  void OnRowsChanged(int32_t kind, int32_t row) noexcept override;
  // Links every node again in row order, as a child of its parent when
  // the parent is one of the nodes the row stands in, else at the top
  // level, and counts the rows below each.
  void RelinkRows() noexcept;
  int32_t nInsertRow(const std::u16string& cells, int32_t parent, int32_t position) noexcept;
  // A row inserted by the table's own insertion is a top-level node: it
  // goes only before a top-level row (else 10302 becomes pending).
  int32_t nInsertRowText(const std::u16string& text, int32_t row) noexcept override;
  // Deleting a row deletes its whole subtree, deepest last row first.
  bool bDeleteRow(int32_t row) noexcept override;
  // Moves a row with its subtree under (as child) or after a target row;
  // -1 moves it to row 0. Answers its new row, or -1 with 10647 or 10130
  // in the error.
  int32_t MoveRow(int32_t row, int32_t target, bool asChild, CXError* error) noexcept;
  // Exchanges two subtrees; false with 10647 or 10130 in the error.
  bool SwapRows(int32_t a, int32_t b, CXError* error) noexcept;
  // Sorts the children of a parent (-1 the top level), each child keeping
  // its subtree behind it; every level below too when asked.
  void SortChildren(const std::vector<SSortKey>& keys, int32_t parent, bool everyLevel) noexcept;
  void SortRows(const std::vector<SSortKey>& keys, uint32_t flags) noexcept override;

  // Visible rows: a row is shown when every ancestor is expanded.
  // While a row is inserted, or a branch deleted or moved row by row, the
  // list base lays the rows out as a plain list; the tree is laid out once
  // the change is done.
  bool bHidesRows() noexcept override { return !insertionInProgress && !branchChanging; }
  bool bRowHidden(int32_t row) noexcept override;
  // Shown rows counted by branches: a collapsed node's rows below are
  // skipped by its count. The rows shown before a row, and a shown row's
  // index among the shown rows (-1 for a hidden row or none).
  int32_t nShownRowsBetween(int32_t from, int32_t to) noexcept override;
  int32_t nStepShownRows(int32_t row, int32_t steps) noexcept override;
  int32_t nShownRowAtOrBefore(int32_t row) noexcept override;
  int32_t nVisibleRowsBefore(int32_t row) noexcept;
  int32_t nVisibleIndex(int32_t row) noexcept;
  // Any change of the hierarchy or of a node's state makes the kept counts
  // of shown rows unknown.
  void ForgetVisibleCounts() noexcept;
  // Expanding and collapsing; from user runs event 36 first (it may stop
  // the change or close the window).
  void ToggleRow(int32_t row, bool fromUser) noexcept;
  void ExpandRow(int32_t row, bool fromUser) noexcept;
  // Every collapsed ancestor of the row opened, without events; false
  // when all were open.
  bool bExpandAncestors(int32_t row) noexcept;
  void EnsureRowVisible(int32_t row) noexcept override;
  void CollapseRow(int32_t row, bool fromUser) noexcept;
  // A node and every node below it, or every node of the tree, expanded or
  // collapsed without events; a collapse above the first displayed row
  // keeps the same rows on screen.
  void ExpandSubtree(int32_t row) noexcept;
  void CollapseSubtree(int32_t row) noexcept;
  void ExpandAll() noexcept;
  void CollapseAll() noexcept;
  // The expand-all command on the current row's branch (the whole tree
  // without a current row): its state (1 enabled, 2 checked: everything
  // expanded, 4 not available without branches) and its action, which
  // collapses what is wholly expanded and expands everything else.
  static constexpr int32_t kCommandEnabled = 1, kCommandChecked = 2, kCommandUnavailable = 4;
  int32_t nExpandAllCommandState() noexcept;
  void RunExpandAllCommand() noexcept;
  // Runs event 36 with the row as the event's row; false when the field
  // is gone afterwards (or, for a kind that asks its code, refused).
  virtual bool bFireExpandEvent(int32_t row) noexcept;
  // Root modes: top-level nodes without a box and not indented; with a
  // box, one step in; the same with dotted lines joining them.
  static constexpr int32_t kNoRootBox = 0, kRootBox = 1, kRootLines = 2;
  virtual int32_t nRootMode() noexcept { return kRootBox; }
  virtual bool bSelectOnBoxClick() noexcept { return true; }
  // Deleting the one selected row selects the row that takes its place.
  virtual bool bReselectAfterDelete() noexcept { return true; }
  // A double tap on a leaf's tree cell switches nothing.
  virtual bool bToggleLeafOnClick() noexcept { return false; }
  // The nodes' own texts are names that the tree column's cells do not
  // hold (the cells then hold other values).
  virtual bool bNodesNamed() noexcept { return false; }
  // Steps a derived kind adds after an expansion and after a key's toggle.
  virtual void AfterExpand() noexcept {}
  virtual void AfterKeyboardToggle() noexcept {}

  // Searching: the first row from `start` whose column text matches
  // (comparisons: starts with, equals, at or past it in the sort's order,
  // starts with in exact case), among the children of `parent` (-1: every
  // row); -1 when none. Flags: every row, out of collapsed branches, the
  // shown texts of a combo column, caption markup as its plain text.
  static constexpr uint32_t kFindPlainText = 0x8, kFindComboText = 0x200, kFindAllRows = 0x400,
                            kFindSkipCollapsed = 0x800;
  static constexpr uint32_t kCompareStarts = 0, kCompareEqual = 1, kCompareAtOrPast = 2, kCompareStartsExactCase = 4;
  int32_t nFindText(const std::u16string& text, int32_t column, uint32_t flags, int32_t start,
                    int32_t parent) noexcept;
  // A number, when no parent restricts the search, is found by value;
  // anything else by its text.
  int32_t nFindValue(const CTypedValue& value, int32_t column, uint32_t flags, int32_t start, int32_t parent) noexcept;
  // A path is node texts (the nodes' names when asked) separated by tabs.
  int32_t nFindPath(int32_t parent, const std::u16string& path, bool useNames) noexcept;
  // The next node after the current row (from row 0 when none follows)
  // whose text starts with the text, out of collapsed branches, made
  // current; -1 when none.
  int32_t nIncrementalSearch(const std::u16string& text) noexcept;
  int32_t nTypeAhead(char16_t character) noexcept override;
  // The child place under a parent (-1: the top level) where values belong
  // among children sorted on the keys, after the equal ones; -1 past the
  // last child. The children are halved, not walked.
  int32_t nSortedChildPlace(int32_t parent, const std::vector<SSortKey>& keys, const RowValues& values) noexcept;
  // A row added to the sorted tree is a top-level node placed among the
  // top-level nodes, each subtree stepped over.
  int32_t nSortedPosition(const std::vector<SSortKey>& keys, RowValues values) noexcept override;

  // The tree column's geometry.
  int32_t nIndentOfLevel(int32_t level) noexcept;
  // A row's indentation in the tree column (0 for a row without record);
  // the row -1 takes level 0's while the container state allows it.
  int32_t nRowIndent(int32_t row) noexcept;
  // The tree column's text starts after the row's indentation, and the
  // column keeps room for a node image and the gap before the text.
  int32_t nCellTextIndent(int32_t row, int32_t column) noexcept override;
  int32_t nColumnMinimumWidth(int32_t column) noexcept override;
  platform::ui::Rect GetTreeBoxRect(int32_t level, int32_t left, const platform::ui::Rect& row) noexcept;
  int32_t nPaintBeforeCellText(CPaintContext& context, int32_t row, int32_t column,
                               const platform::ui::Rect& cell) noexcept override;

  // Keys on the tree (Left, Right, the pad's +, - and *), clicks on the
  // expand box; everything else is the table's.
  void OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept override;
  void OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers) noexcept override;
  // A double tap on a node's tree cell (beside its box) switches it.
  bool bAcceptsDoubleClick() noexcept override { return true; }
  void RunDoubleClickAction(int32_t x, int32_t y) noexcept override;

  // Node images. A name "NULL" shows no image, an empty one the default
  // picture, one holding the character 27 caption markup; any other name
  // is an image file, loaded once and shared by every node naming it (no
  // image when it does not load).
  static constexpr const char16_t* kNoImageName = u"NULL";
  // A node keeps the names of its images for the collapsed (or leaf) and
  // the expanded state and one reference of each image, and beside its
  // own text the identifier that tells it from its homonyms.
  static constexpr int32_t kCollapsedImage = 0, kExpandedImage = 1, kIdentifierText = 1;
  // Sets the names given (null: unchanged) and loads their images.
  bool bSetNodeImages(int32_t row, const std::u16string* collapsed, const std::u16string* expanded) noexcept;
  // The name of the image the node shows now: the expanded one for an
  // expanded node with children, else the collapsed one.
  const std::u16string& NodeImageName(int32_t row) noexcept;
  CImageInterface* pNodeImage(int32_t row) noexcept;
  static bool bIsMarkupImage(const std::u16string& name) noexcept;
  CImageInterface* pLoadNodeImage(const std::u16string& name) noexcept;
  // The default names (properties 145 and 146) given to every new node.
  std::u16string defaultCollapsedImage, defaultExpandedImage;
  void GiveDefaultImages(int32_t row) noexcept;
  ILanguageObject* SetProperty145(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty145(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty146(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty146(CTypedValue* out) noexcept override;

  // The level source list (property 48 and the description's source
  // text): entry n names the source of the rows of level n; the table
  // browses the level-0 source, taken again after each change. A source
  // the table was given another way is its source text alone.
  std::u16string levelSources, levelZeroSource;
  void TakeLevelSources(const std::u16string& text) noexcept;
  const std::u16string& SourceText() noexcept override {
    return linkedFile == levelZeroSource ? levelSources : linkedFile;
  }
  ILanguageObject* SetProperty48(CTypedValue* value) noexcept override;
  // A row's record is in the file of its level's entry (empty without
  // one); the tree column shows, for a level's file, the item its entry
  // names. Without a list, the table's file.
  std::u16string RowSourceName(int32_t row) noexcept override;
  std::u16string ColumnItemIn(int32_t column, const std::u16string& file) const noexcept override;

  // Its columns are hierarchical columns, but for a dialog column (40)
  // and a property column, which the table makes.
  CTableColumn* pCreateColumn(const std::u16string& name, uint32_t type) noexcept override;
  // New nodes start collapsed (147); the binding property (44) is not one
  // of a tree's.
  ILanguageObject* SetProperty147(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty147(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty44(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty44(CTypedValue* out) noexcept override;

  // After the tree changed: the layout, the scroll bar and the picture;
  // a current row left inside a collapsed branch moves to its shown node.
  void RefreshTree() noexcept;
  // The same after rows were inserted, which kept the counts of shown rows.
  void LayOutTreeAgain() noexcept;
  void SetBranchExpanded(int32_t row, bool expanded) noexcept;
  bool bBranchWhollyExpanded(int32_t row) noexcept;
  bool bTreeWhollyExpanded() noexcept;
  int32_t nCommandRow() noexcept;

  int32_t treeColumn = 0, storedSetting = 1, newNodesCollapsed = 0, nodeImageWidth = 16;
  int32_t insertionInProgress = 0, branchChanging = 0;
  // The parent of the row the running insertion makes (-1: the top level).
  int32_t pendingParent = kTopLevel;
  // The tree block's colour table as the description holds it.
  std::vector<uint8_t> treeColours{0};
  // The row event 36 runs for (-1 outside it).
  int32_t eventRow = -1;
  // The language's child cursor: per parent row, the child index given last.
  std::vector<std::pair<int32_t, int32_t>> childCursor;

 private:
  // Moves `count` rows from `from` so that they stand at `to` (the index
  // of the first of them afterwards); the nodes are linked by the caller.
  void MoveBlock(int32_t from, int32_t count, int32_t to) noexcept;
  void KeepCurrentRowShown() noexcept;
  int32_t nPastShownRow(int32_t row) noexcept;
  std::u16string SearchedText(int32_t column, int32_t row, uint32_t flags) noexcept;
  std::u16string PathText(int32_t row, bool useNames) noexcept;
  int32_t nCountShownFrom(int32_t from, int32_t to) noexcept;
  void NoteRowInserted(int32_t row, bool shown) noexcept;
  // The shown rows above the first displayed row (the row they were
  // counted for) and in the whole table, -1 when unknown; kept for the
  // row count they were counted at.
  int32_t visibleAbove_ = -1, visibleAboveRow_ = 0, visibleTotal_ = -1, visibleRowCount_ = -1;
  // The parent of the top-level nodes; always expanded.
  CTreeNode root_;
  // The nodes made so far: homonyms are told by the order they were made.
  uint32_t nodesMade_ = 0;
  bool linksStale_ = false;
  // After a user's expansion: answers whether the table scrolled.
  bool ScrollChildrenIntoView(int32_t row) noexcept;
  void WidenForMarkupImage(const std::u16string& name) noexcept;
  // A null value stores "NULL", a text its name; other values are ignored.
  void SetDefaultImage(std::u16string& name, CTypedValue* value) noexcept;
  static void GetDefaultImage(const std::u16string& name, CTypedValue* out) noexcept;
  // The loaded node images by name (null for a name that did not load).
  std::vector<std::pair<std::u16string, CImageInterface*>> nodeImages_;
  void OnTreeKey(uint32_t key, uint32_t keyData, int32_t row) noexcept;
};

// Installs the hierarchical table as the creator of its kind.
void InstallHierarchicalTableKind() noexcept;
