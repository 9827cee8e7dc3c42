#pragma once
// CTreeViewTable: the field of control type 19, a hierarchical table with
// one column, "Arbre", whose rows are the nodes of a tree addressed by
// paths: the node texts from the top level down, separated by tabs. It
// keeps a description block of its own in place of the table's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/tree/HierarchicalTable.h"

class CTreeViewTable : public CHierarchicalTable {
 public:
  static constexpr uint32_t kControlType = control_types::kTreeView;
  static constexpr int32_t kWrittenViewVersion = 7, kNewestViewVersion = 100;
  static constexpr char16_t kPathSeparator = u'\t';
  // Modes of an added node: first child, last child (reusing a node of the
  // same text on the way), and a second node of an existing text.
  static constexpr uint32_t kAddFirst = 0x1000, kAddLast = 0x2000, kAddHomonym = 0x4000;
  static constexpr uint32_t kSortIncreasing = 8;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  CTreeViewTable() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameTreeView; }
  const int32_t* pElementList0() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The table's looks holding the tree view's description (three
  // line-limited captions over the list's), whose record the common part
  // carries.
  MadeAppearance CreateAppearance() noexcept override;
  // The tree view's own block, after the field's common part.
  bool bWriteViewPart(CBinaryStream& stream) noexcept;
  void ReadViewPart(CBinaryStream& stream) noexcept;
  // After the window is made: the single tree column, then its editor.
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  // Column 0 named "Arbre" when the description gave none, as wide as the
  // field; a described column 0 whose kind does not suit the settings
  // (check boxes alone want a check column, the others any other kind)
  // gives way to one that does. With check boxes alone and the check box
  // option, its checks have three states.
  void BuildTreeColumn() noexcept;

  // The value: the selected node's place among the shown rows (from 1),
  // -1 without one or without window; set, it selects the shown row of
  // that place, or nothing when none has it.
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // The language's element n is the row of the n-th shown node (from 1);
  // null with 10015 when fewer nodes are shown.
  int32_t nShownRowAt(int32_t place) noexcept;
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  // The check box option: node checks made with three states.
  ILanguageObject* SetProperty90(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty90(CTypedValue* out) noexcept override;

  // Presses in the rows run the action event (18); a press on a node's
  // check box, or the space key, runs the check event (17) while the
  // nodes show check boxes (check boxes without editable texts); a double
  // tap runs the double-click event (31).
  static constexpr uint32_t kEventNodeCheck = 17;
  bool bShowsNodeCheckBoxes() const noexcept;
  bool bOnNodeCheckBox(int32_t x, int32_t y) noexcept;
  void OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers) noexcept override;
  void OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept override;
  void RunDoubleClickAction(int32_t x, int32_t y) noexcept override;
  // The single column at least as wide as the field, laid out again.
  void AfterKeyboardToggle() noexcept override;
  // The field resized: the single column as wide as the field.
  void ResizeTo(int32_t width, int32_t height) noexcept override;
  // The expand event's code gets the node's path and whether the node is
  // expanded now; its answer false refuses the change. The field is
  // repainted at once otherwise.
  bool bFireExpandEvent(int32_t row) noexcept override;

  // Nothing to select while the view has no nodes.
  bool bSelectionEnabled() noexcept override;
  // Top-level nodes have no box; lines join them with the appearance's
  // lines at root.
  int32_t nRootMode() noexcept override;
  bool bToggleLeafOnClick() noexcept override { return true; }

  // With check boxes alone, the nodes keep their texts as names of their
  // own and the column's cells hold their check states ("0" when made).
  bool bNodesNamed() noexcept override { return bShowsNodeCheckBoxes(); }
  static constexpr const char16_t* kUncheckedCell = u"0";
  // The node's text: its name, or else its cell in column 0.
  std::u16string nNodeText(int32_t row) noexcept;
  // A new text for the node, the row redrawn; false without the row.
  bool bSetNodeText(int32_t row, const std::u16string& text) noexcept;
  // In names mode a row made from values takes the first value as the
  // node's name, and its cell starts unchecked.
  void AfterRowFromValues(int32_t row, const RowValues& values) noexcept override;
  // The nodes' names show after their check boxes, and column 0 sorts on
  // them.
  bool bCheckCellLabel(int32_t row, int32_t column, std::u16string* label) noexcept override;
  int32_t nCompareRowsByValue(int32_t rowA, int32_t rowB, int32_t column) noexcept override;

  // Paths. The child of a parent row (-1: the top level) whose text equals
  // the element regardless of case (the first of its homonyms, or the one
  // of the element's identifier), and the node of a path from a start
  // row; -1 when absent.
  int32_t nFindChild(int32_t parent, const std::u16string& element) noexcept;
  int32_t nFindNode(int32_t start, const std::u16string& path) noexcept;
  // With identifiers, each element carries its node's one between the
  // escape-"I" markers, even an empty one.
  std::u16string nNodePath(int32_t row, bool withIdentifiers = false) noexcept;
  // The path of the selected row of `index` (from 0) in the selection.
  std::u16string nSelectedPath(int32_t index, bool withIdentifiers = false) noexcept;

  // Identifiers: the text a node keeps to tell it from its homonyms.
  struct SElement {
    std::u16string text, identifier;
    bool hasIdentifier;
  };
  // A path element's text and the identifier between its markers.
  static SElement SplitElement(const std::u16string& element);
  std::u16string nNodeIdentifier(int32_t row) noexcept;
  bool bSetNodeIdentifier(int32_t row, const std::u16string& identifier) noexcept;
  // The path (with identifiers) of the first node of that identifier below
  // the path's node (the whole tree for an empty path): kinds 13 branches,
  // 14 leaves, 27 all, through the subtree with the node itself; 24, 25,
  // 38 the same among its children only. Empty when none; 10077 for a
  // path of no node, 10158 for another kind.
  std::u16string nFindByIdentifier(const std::u16string& path, const std::u16string& identifier, int32_t kind,
                                   CXError* error) noexcept;

  // Adds the last element of the path under the node of the rest,
  // making the missing nodes on the way; false when a node of that text
  // already stands there (its row in *row) or the row cannot be made.
  // Called from another thread, it runs on the window's thread.
  bool bAddNode(const std::u16string& path, uint32_t mode, int32_t* row) noexcept;
  static int32_t nAddNodeOnFieldThread(CField* field, int32_t request) noexcept;
  // A node of the text after the sibling's node (before it for mode 5),
  // under the same parent, its ancestors opened (its row in *row); false
  // when the sibling is missing or the parent has a child of that text.
  static constexpr uint32_t kInsertBefore = 5;
  bool bInsertNode(const std::u16string& sibling, const std::u16string& text, uint32_t mode,
                   int32_t* row = nullptr) noexcept;
  // A new text for the path's node (null: unchanged); false when missing.
  bool bModifyNode(const std::u16string& path, const std::u16string* text) noexcept;
  // Copies the source's node with its subtree under the destination's
  // node (the top level for an empty destination), the same mode as an
  // added node. With an error object the refusals are written in it:
  // 10128 no source, 10129 a path of no node, 10130 a destination inside
  // the source's branch, 10131 a child of that text already there.
  bool bCopyNode(const std::u16string& source, const std::u16string& destination, uint32_t mode,
                 CXError* error) noexcept;
  // Empty path: all rows, or the top-level nodes; else the node's
  // descendants or children; -1 when the path names no node.
  int32_t nCountNodes(const std::u16string& path, bool childrenOnly) noexcept;
  // Every node below a row closed, deepest first, then the row.
  void CollapseAllUnder(int32_t row) noexcept;
  // 1: an expanded node whose ancestors answer 1, or a leaf opened by the
  // user; 2 otherwise.
  int32_t nNodeState(int32_t row) noexcept;
  // Sorts the children of the path's node, or every level without a path.
  void SortNodes(const std::u16string& path, uint32_t direction) noexcept;
  // Selects the path's node (added to a multiple selection) with its
  // ancestors opened and scrolls it into view; it becomes current in a
  // single selection with input or as the only row. False when missing.
  bool bSelectNode(const std::u16string& path) noexcept;
  // Opens the path's node and every node below it (every node for an
  // empty path) without events, as opened by the user, and its
  // ancestors; nothing for a path of no node.
  void ExpandAllUnder(const std::u16string& path) noexcept;
  // Visits every node below the path's node (every node for an empty
  // path), depth first: the parent's path followed by a tab (empty at the
  // top), the node's text and its level (1 right below the start). The
  // walk stops when the visitor answers false; answers the nodes visited.
  // With identifiers, the texts and paths carry each node's identifier.
  using NodeVisitor = std::function<bool(const std::u16string& parentPath, const std::u16string& text, int32_t level)>;
  int32_t nListNodes(const std::u16string& path, const NodeVisitor& visit, bool withIdentifiers = false) noexcept;
  // The text of the next child of the path's node (of the next top-level
  // node for an empty path); mode 4096 starts again at the first child.
  // Empty past the last child or for a path of no node; 10141 (the path,
  // the field's name) when no enumeration was started.
  static constexpr uint32_t kRestartChildren = 4096;
  std::u16string nNextChild(const std::u16string& path, uint32_t mode, CXError* error) noexcept;
  // A path as the errors show it: each tab written "+TAB+".
  static std::u16string ShownPath(const std::u16string& path);

  // Filled from a source: the first entry of the level source list
  // binds the view to its file in memory mode; each record's path adds a
  // node (see IListRowSink::nAddTreeNode).
  void TakeLevelSource() noexcept;
  // Every node's record is in that one file, shown as the table shows it.
  std::u16string RowSourceName(int32_t row) noexcept override { return CTable::RowSourceName(row); }
  std::u16string ColumnItemIn(int32_t column, const std::u16string& file) const noexcept override {
    return CTable::ColumnItemIn(column, file);
  }
  bool bFillsTree() noexcept override { return true; }
  int32_t nAddTreeNode(const std::u16string& path, int32_t position, int64_t room) noexcept override;
  // The nodes a path lacks.
  int32_t nMissingNodes(const std::u16string& path) noexcept;

  int32_t descriptionSetting = 2, editableTexts = 0, checkBoxes = 0, multiLineTexts = 0, checkBoxOption = 1;
  // Options of the field and the list base the block carries through.
  int32_t baseOptions[3] = {0, 0, 0}, listOption = 0, listValue = 0;
  std::u16string listTexts[3];

 protected:
  // CTreeViewMouseHandler: the table's, with the tree view's release.
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  // The kind of column the settings ask for: check boxes alone give a
  // check column, editable or multi-line texts an edit column.
  uint32_t nTreeColumnKind() const noexcept;
  // A child of the element's text (its identifier kept) under a parent.
  int32_t nAddChild(int32_t parent, const std::u16string& element, uint32_t mode, bool* created) noexcept;
  // Inserts the row of a node of the text (see nInsertRow).
  int32_t nInsertNodeRow(const std::u16string& text, int32_t parent, int32_t position) noexcept;
  // The child place a text takes among a parent's children, in text order.
  int32_t nOrderedPlace(int32_t parent, const std::u16string& text) noexcept;
  std::u16string ElementOf(int32_t row, bool withIdentifier);
  // The path the child enumeration was given last.
  std::optional<std::u16string> enumeratedPath_;
  struct SListing {
    const NodeVisitor& visit;
    bool withIdentifiers;
    int32_t visited = 0;
    bool going = true;
  };
  void ListChildren(int32_t parent, const std::u16string& parentPath, int32_t level, SListing& listing) noexcept;
};

// Installs the tree view as the creator of its kind.
void InstallTreeViewKind() noexcept;
