// A window holding a hierarchical table opened from its description on the
// headless display: the tree's rows found by place and path, expanded and
// collapsed by the keys, a tap on the box and the program, painted with
// indents and boxes, and deleted, moved, swapped and sorted with their
// subtrees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/content/ListRow.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/tree/TreeColumnPainter.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "tests/controls/tables/MachineValues.h"
#include "tests/controls/fields/KindNames.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ListElementRecordWriter.h"
#include "tools/fixturekit/TreeTableDescriptionWriter.h"

namespace {

using namespace tablewindow;
namespace gdi = platform::gdi;
using Tree = CHierarchicalTable;

constexpr uint32_t kPadPlus = 0x6B, kPadMinus = 0x6D;

// The table's record: a table of kind 35, its tree block after the table's.
Bytes TreeRecord(const fixture::TreeTablePartSpec& tree, const Bytes& looks = {}, int32_t selectionMode = 1) {
  fixture::TablePartSpec part;
  part.selectionMode = selectionMode;
  part.columns = {EditColumn(u"NOM", 120, CEdit::kText), EditColumn(u"TAILLE", 60, CEdit::kText)};
  fixture::FieldRecordSpec record;
  record.kind = Tree::kControlType;
  record.appearance = looks.empty() ? fixture::DefaultAppearanceRecord(Tree::kControlType) : looks;
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 130;
  record.kindPart = fixture::ListBoxPart({});
  const Bytes table = fixture::TablePart(part), own = fixture::TreeTablePart(tree);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  record.kindPart.insert(record.kindPart.end(), own.begin(), own.end());
  return fixture::FieldRecord(record);
}

// Europe              row 0, level 0
//   France            row 1, level 1
//     Paris           row 2, level 2
//     Lyon            row 3, level 2 (the deepest level's last child)
//   Italie            row 4, level 1
// Asie                row 5, level 0 (the last row)
class TreeTable : public TableWindow {
 protected:
  Tree* OpenTree(const fixture::TreeTablePartSpec& spec = {}, const Bytes& looks = {}, int32_t selectionMode = 1) {
    fixture::WindowSpec window = BasicWindow(7125);
    window.fieldList =
        ListOf({TreeRecord(spec, looks, selectionMode), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* opened = Loaded(window);
    if (!opened || !opened->CreateSystemWindow(false) || !opened->RunInitCode(nullptr)) return nullptr;
    auto* tree = dynamic_cast<Tree*>(opened->pFindField(u"TABLE1"));
    if (!tree) return nullptr;
    opened->RunOpening();
    ui::RunUntilIdle();
    return tree;
  }
  Tree* OpenFilled(int32_t selectionMode = 1) {
    Tree* tree = OpenTree({}, {}, selectionMode);
    if (!tree) return nullptr;
    const int32_t europe = tree->nInsertRow(u"Europe\t3", Tree::kTopLevel, -1);
    const int32_t france = tree->nInsertRow(u"France\t2", europe, -1);
    tree->nInsertRow(u"Paris\t1", france, -1);
    tree->nInsertRow(u"Lyon\t1", france, -1);
    tree->nInsertRow(u"Italie\t1", europe, -1);
    tree->nInsertRow(u"Asie\t0", Tree::kTopLevel, -1);
    ui::RunUntilIdle();
    return tree;
  }
  static std::vector<std::u16string> Names(Tree* tree) {
    std::vector<std::u16string> names;
    for (int32_t row = 0; row < tree->nGetRowCount(); ++row) names.push_back(tree->CellText(0, row));
    return names;
  }
  static std::vector<int32_t> Levels(Tree* tree) {
    std::vector<int32_t> levels;
    for (int32_t row = 0; row < tree->nGetRowCount(); ++row) levels.push_back(tree->nLevel(row));
    return levels;
  }
  static void PressKey(Tree* tree, uint32_t key) {
    ui::SetFocus(tree->hWnd());
    ui::Key(key);
    ui::RunUntilIdle();
  }
  // The screen point of a row's tree cell, dx from its left edge.
  static ui::Point TreeCellPoint(Tree* tree, int32_t row, int32_t dx) { return CellCentre(tree, row, 0, dx); }
};

// The nodes' links agree with the rows: every count is the sum over the
// children of their counts plus one, row r + 1 is the first child of a
// row r with children, the children follow one another past their
// subtrees, the parent's row holds the parent's node, and the level is
// the number of parent links.
void ExpectLinksAgreeWithRows(Tree* tree, int32_t step) {
  const int32_t count = tree->nGetRowCount();
  ASSERT_EQ(tree->nDescendantCount(Tree::kTopLevel), 0);
  int32_t topRows = 0;
  for (int32_t n = 0; tree->nChildRow(Tree::kTopLevel, n) >= 0; ++n)
    topRows += tree->nDescendantCount(tree->nChildRow(Tree::kTopLevel, n)) + 1;
  ASSERT_EQ(topRows, count) << "step " << step;
  for (int32_t row = 0; row < count; ++row) {
    const CTreeNode* node = tree->pTreeNode(row);
    ASSERT_NE(node, nullptr);
    const int32_t parent = tree->nParentRow(row);
    ASSERT_EQ(tree->pTreeNode(parent == Tree::kNoParentRecord ? Tree::kTopLevel : parent), node->parent)
        << "step " << step << " row " << row;
    int32_t sum = 0, links = 0;
    for (const CTreeNode* child = node->pFirstChild(); child; child = child->next) {
      ASSERT_EQ(child->parent, node);
      ASSERT_EQ(tree->pTreeNode(row + 1 + sum), child) << "step " << step << " row " << row;
      sum += child->descendants + 1;
    }
    ASSERT_EQ(node->descendants, sum) << "step " << step << " row " << row;
    if (node->lastChild) ASSERT_EQ(tree->pTreeNode(row + 1), node->pFirstChild());
    for (const CTreeNode* up = node->parent; up; up = up->parent) ++links;
    ASSERT_EQ(tree->nLevel(row), links - 1) << "the root is no row's";
  }
}

// The tree keeps the compact list description in its looks: a described
// one is read whole (the tree's own block after it reads right) and is
// written back as it was.
TEST_F(TreeTable, ItsLooksCarryTheCompactListDescription) {
  fixture::CompactListStyleDescSpec looks;
  looks.version = 8, looks.x4 = 3, looks.text = u"arbre";
  looks.rowBackground = 0x00FFEEDD, looks.backgrounds[0] = looks.backgrounds[1] = 0x00FFEEDD;
  const Bytes record = fixture::WriteCompactListStyleDescRecord(looks);
  fixture::TreeTablePartSpec spec;
  spec.treeColumn = 1;
  Tree* tree = OpenTree(spec, record);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(tree->treeColumn, 1);
  CBinaryStream out;
  ASSERT_TRUE(tree->pAppearance->bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), record);
}

TEST_F(TreeTable, TheWindowsDescriptionMakesAHierarchicalTableWithItsTreeColumn) {
  fixture::TreeTablePartSpec spec;
  spec.treeColumn = 1;
  spec.storedSetting = 7;
  Tree* tree = OpenTree(spec);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->nGetControlType(), Tree::kControlType);
  EXPECT_EQ(tree->treeColumn, 1);
  EXPECT_EQ(tree->storedSetting, 7);
  EXPECT_EQ(tree->nColumnCount(), 2);
  // Its own description names its kind, and a new field reads it back.
  CBinaryStream out;
  ASSERT_TRUE(tree->bWriteDescription(out));
  out.bSetPosition(0);
  EXPECT_EQ(out.ReadInt32(), Tree::kControlType);
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(Tree::nCreate(&made), 0);
  auto* copy = static_cast<Tree*>(pFieldOfInterface(made));
  copy->ReadDescription(out);  // after the kind word
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(copy->treeColumn, 1);
  EXPECT_EQ(copy->storedSetting, 7);
  EXPECT_EQ(copy->nColumnCount(), 2);
  copy->nReleaseReference();
}

// Property 48 holds the level source list; the table's source is the
// first entry's source, a child row's the second entry's (every level's
// the first of a uniform list), and the tree column shows the item an
// entry names for its source.
TEST_F(TreeTable, TheLevelSourceListNamesTheSourceOfEachLevel) {
  Tree* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->nInsertRow(u"Europe", Tree::kTopLevel, -1), 0);
  ASSERT_EQ(tree->nInsertRow(u"France", 0, -1), 1);
  struct Case {
    const char16_t* list;
    const char16_t* source;
    const char16_t* childSource;
    const char16_t* treeItem;
  };
  const Case cases[] = {
      {u"Note;;Title\t", u"Note", u"", u"Title"},
      {u"Client;Nom;:Ville\tCommande;Numero\t", u"Client", u"Commande", u"Ville"},
      {u"@Fichier;Cle\t", u"Fichier", u"Fichier", u""},
      {u"@Fichier;Cle;:Nom\tAutre\t", u"Fichier", u"Fichier", u"Nom"},
      {u"Note", u"Note", u"", u""},
      {u"\tNote\t", u"", u"Note", u""},
      {u"", u"", u"", u""},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(n);
    const Case& c = cases[n];
    CTypedValue value;
    value.SetString(c.list);
    tree->SetProperty48(&value);
    EXPECT_EQ(tree->linkedFile, c.source);
    EXPECT_EQ(tree->RowSourceName(0), c.source);
    EXPECT_EQ(tree->RowSourceName(1), c.childSource);
    EXPECT_EQ(tree->ColumnItemIn(tree->treeColumn, c.source), c.treeItem);
    CTypedValue out;
    tree->GetProperty48(&out);
    EXPECT_EQ(CTableColumn::TextOf(out), c.list);
  }
  tree->SetSourceName(u"Autre");
  CTypedValue out;
  tree->GetProperty48(&out);
  EXPECT_EQ(CTableColumn::TextOf(out), u"Autre") << "a source given another way stands alone";
}

// Each kind of table names itself in the texts that speak of it, as a
// property it does not offer on a hierarchical table.
TEST_F(TreeTable, EachKindOfTableNamesItsOwnKind) {
  struct Case {
    uint32_t kind;
    const char16_t* name;
  };
  for (const Case& c : {Case{9, u"table"}, Case{19, u"tree view"}, Case{30, u"repeater"},
                        Case{35, u"hierarchical table"}})
    EXPECT_EQ(KindNameOfType(c.kind), c.name) << c.kind;
  Tree* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  CXError* error = pNewControlsError();
  CTypedValue out;
  EXPECT_FALSE(bGetProperty(tree, 44, &out, error));
  EXPECT_EQ(uint32_t(error->nCode), kErrPropertyNotImplemented);
  ASSERT_NE(error->pszMessage, nullptr);
  EXPECT_NE(std::u16string(error->pszMessage).find(u"(hierarchical table)"), std::u16string::npos);
  error->Release();
}

TEST_F(TreeTable, TheTreeBlockReadsBackWhatItWroteAndOlderVersionsTakeTheirDefaults) {
  Tree* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  struct Case {
    const char* what;
    uint32_t version;
    int32_t column, setting;
    uint32_t error;
  };
  const Case cases[] = {
      {"this version", 3, 1, 9, 0},
      {"version 2 has no colour table", 2, 1, 9, 0},
      {"version 1 has no stored setting", 1, 1, 0, 0},
      {"version 0 holds nothing", 0, 0, 0, 0},
      {"the newest readable version", 100, 1, 9, 0},
      {"one past it", 101, -1, -1, 10084},
      {"a negative version", 0xFFFFFFFF, -1, -1, 10014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->treeColumn = -1, tree->storedSetting = -1;
    fixture::TreeTablePartSpec spec;
    spec.version = c.version;
    spec.treeColumn = 1, spec.storedSetting = 9;
    const Bytes block = fixture::TreeTablePart(spec);
    CBinaryStream stream;
    stream.WriteBytes(block.data(), uint32_t(block.size()));
    stream.bSetPosition(0);
    tree->ReadTreePart(stream);
    EXPECT_EQ(TakePendingCode(), c.error);
    EXPECT_EQ(tree->treeColumn, c.column);
    EXPECT_EQ(tree->storedSetting, c.setting);
    if (!c.error) {
      EXPECT_EQ(stream.nPosition(), block.size());
    }
  }
  // Written and read again.
  tree->treeColumn = 1, tree->storedSetting = 4;
  CBinaryStream out;
  ASSERT_TRUE(tree->bWriteTreePart(out));
  tree->treeColumn = 0, tree->storedSetting = 0;
  out.bSetPosition(0);
  tree->ReadTreePart(out);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(tree->treeColumn, 1);
  EXPECT_EQ(tree->storedSetting, 4);
}

TEST_F(TreeTable, ABlockOneByteOrOneFieldShortRaisesTheOverrunAndLeavesNoWrongColumn) {
  Tree* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  fixture::TreeTablePartSpec spec;
  spec.treeColumn = 1;
  const Bytes whole = fixture::TreeTablePart(spec);
  for (size_t cut : {size_t(1), size_t(4)}) {
    SCOPED_TRACE(cut);
    const Bytes shortBlock(whole.begin(), whole.end() - long(cut));
    CBinaryStream stream;
    stream.WriteBytes(shortBlock.data(), uint32_t(shortBlock.size()));
    stream.bSetPosition(0);
    tree->ReadTreePart(stream);
    EXPECT_EQ(TakePendingCode(), 10011u);
    EXPECT_LE(stream.nPosition(), shortBlock.size());
  }
}

TEST_F(TreeTable, RowsAddedUnderParentsStandInTreeOrderWithTheirLevelsAndParents) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie"}));
  struct Case {
    const char* what;
    int32_t row, level, parent, descendants, children;
  };
  const Case cases[] = {
      {"the root", 0, 0, Tree::kNoParentRecord, 4, 2},
      {"a middle node", 1, 1, 0, 2, 2},
      {"the deepest level's first child", 2, 2, 1, 0, 0},
      {"the deepest level's last child", 3, 2, 1, 0, 0},
      {"a last child above a root", 4, 1, 0, 0, 0},
      {"the last row", 5, 0, Tree::kNoParentRecord, 0, 0},
      {"one past the last row", 6, -1, -1, 0, 0},
      {"before the first row", -1, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tree->nLevel(c.row), c.level);
    EXPECT_EQ(tree->nParentRow(c.row), c.parent);
    EXPECT_EQ(tree->nDescendantCount(c.row), c.descendants);
    if (c.row >= 0) {
      EXPECT_EQ(tree->nChildCount(c.row), c.children);
    }
  }
  EXPECT_EQ(tree->nTopLevelCount(), 2);
  EXPECT_EQ(tree->nChildRow(Tree::kTopLevel, 1), 5);
  EXPECT_EQ(tree->nChildRow(1, 1), 3);
  EXPECT_EQ(tree->nChildRow(1, 2), -1);
}

TEST_F(TreeTable, PathsOfNodeTextsNameRowsAndAMissingElementNamesNone) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  struct Case {
    std::u16string path;
    int32_t row;
  };
  const Case cases[] = {
      {u"Europe", 0},
      {u"Asie", 5},
      {u"Europe\tFrance\tLyon", 3},
      {u"europe\tfrance", 1},  // loosely, when no exact text matches
      {u"Europe\tItalie", 4},
      {u"France", -1},  // not at the top level
      {u"Europe\tFrance\tLyon\tCentre", -1},
      {u"Europe\tEspagne", -1},
      {u"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(tree->nFindPath(Tree::kTopLevel, c.path, false), c.row);
  }
}

// Another thread's insertions run on the window's thread, which pumps its
// messages meanwhile; a request no sender registered is refused.
TEST_F(TreeTable, RowsInsertedFromAnotherThreadAreMadeOnTheWindowsThread) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  std::atomic<bool> done{false};
  std::vector<int32_t> answers;
  std::thread worker([&] {
    answers.push_back(tree->nInsertRow(u"Lille\t1", 1, 0));
    answers.push_back(tree->nInsertRow(u"Afrique\t0", Tree::kTopLevel, -1));
    answers.push_back(tree->nInsertRow(u"Nowhere", 40, -1));
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  worker.join();
  EXPECT_EQ(answers, (std::vector<int32_t>{2, 7, -1}));
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Lille", u"Paris", u"Lyon", u"Italie",
                                                      u"Asie", u"Afrique"}));
  ExpectLinksAgreeWithRows(tree, 0);
  const std::u16string cells = u"Stray";
  EXPECT_EQ(Tree::nInsertOnFieldThread(tree, int32_t(reinterpret_cast<uintptr_t>(&cells))), -1);
  EXPECT_EQ(tree->nGetRowCount(), 8);
}

TEST_F(TreeTable, ChildPositionsPlaceNewRowsAmongTheirSiblings) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->nInsertRow(u"Nice", 1, 0), 2);  // before the first child
  EXPECT_EQ(tree->nInsertRow(u"Lille", 1, 9), 5);  // past the children: after the last
  EXPECT_EQ(tree->nInsertRow(u"Inde", Tree::kTopLevel, 1), 7);
  EXPECT_EQ(tree->nInsertRow(u"Nowhere", 42, -1), -1);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Nice", u"Paris", u"Lyon", u"Lille",
                                                      u"Italie", u"Inde", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 2, 2, 2, 2, 1, 0, 0}));
}

TEST_F(TreeTable, ThePlainInsertionGoesOnlyBeforeATopLevelRow) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  struct Case {
    const char* what;
    int32_t at, row;
    uint32_t error;
  };
  const Case cases[] = {
      {"before a child", 1, -1, 10302},
      {"before the deepest last child", 3, -1, 10302},
      {"before a top-level row", 5, 5, 0},
      {"at the end", 7, 7, 0},
      {"at row 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tree->nInsertRowText(u"Oceanie", c.at), c.row);
    EXPECT_EQ(TakePendingCode(), c.error);
    if (c.row >= 0) {
      EXPECT_EQ(tree->nLevel(c.row), 0);
    }
  }
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 0, 1, 2, 2, 1, 0, 0, 0}));
}

TEST_F(TreeTable, TheTablesRowInsertionKeepsTheTreesRule) {
  // The road of the language's insert function: the table's own insertion.
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  CTable* table = tree;
  EXPECT_EQ(table->nInsertRowFromText(u"Oceanie", 1), -1);
  EXPECT_EQ(TakePendingCode(), 10302u);
  EXPECT_EQ(table->nInsertRowFromText(u"Oceanie", 0), 0);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 0, 1, 2, 2, 1, 0}));
}

TEST_F(TreeTable, RowsInsertedUnderAParentKeepTheirPlaceAndTextWhileASortIsKept) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->savedSort.present = true;
  tree->savedSort.keys = {{0, true}};
  struct Case {
    const char* what;
    std::u16string cells;
    int32_t parent, position, row, level;
  };
  const Case cases[] = {
      {"a first child sorting last", u"Zurich\t1", 1, 0, 2, 2},
      {"a last child sorting first", u"Annecy\t1", 1, -1, 5, 2},
      {"more pieces than columns", u"Nice\t1\tsud\tmer", 0, 1, 6, 1},
      {"a top-level row at the front", u"Zone\t0", Tree::kTopLevel, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tree->nInsertRow(c.cells, c.parent, c.position), c.row);
    EXPECT_EQ(tree->nLevel(c.row), c.level);
    ASSERT_NE(tree->pszGetRowText(c.row), nullptr);
    EXPECT_EQ(*tree->pszGetRowText(c.row), c.cells);
  }
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Zone", u"Europe", u"France", u"Zurich", u"Paris", u"Lyon",
                                                      u"Annecy", u"Nice", u"Italie", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 0, 1, 2, 2, 2, 2, 1, 1, 0}));
}

TEST_F(TreeTable, NewNodesStartCollapsedOnlyAfterABooleanOrNumberAsksForIt) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  CTypedValue value;
  value.SetString(u"1");
  tree->SetProperty147(&value);  // a text changes nothing
  tree->GetProperty147(&value);
  int32_t flag = -1;
  EXPECT_EQ(value.nGetInt32(&flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(tree->bIsExpanded(tree->nInsertRow(u"Bretagne", 1, -1)));
  value.SetInt32(1);
  tree->SetProperty147(&value);
  const int32_t row = tree->nInsertRow(u"Normandie", 1, -1);
  EXPECT_FALSE(tree->bIsExpanded(row));
  tree->nInsertRow(u"Rouen", row, -1);
  EXPECT_TRUE(tree->bRowHidden(row + 1));
  tree->GetProperty147(&value);
  EXPECT_EQ(value.nGetInt32(&flag), 0);
  EXPECT_EQ(flag, 1);
}

// A row added to a tree that keeps a sort goes among the top-level nodes
// in that order, never inside a branch.
TEST_F(TreeTable, ARowAddedToASortedTreeTakesItsPlaceAmongTheTopLevelNodes) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->savedSort = {true, {{0, false}}};
  const struct {
    const char16_t* cells;
    int32_t row;
  } cases[] = {{u"Lille\t0", 0}, {u"Chine\t0", 6}, {u"Zambie\t0", 0}, {u"Afrique\t0", 9}};
  for (const auto& c : cases) {
    const int32_t row = tree->nAddRowFromText(c.cells);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(tree->nLevel(row), 0);
  }
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Zambie", u"Lille", u"Europe", u"France", u"Paris", u"Lyon",
                                                      u"Italie", u"Chine", u"Asie", u"Afrique"}));
}

// The new nodes' images and state asked of any column of the tree are the
// tree's.
TEST_F(TreeTable, ItsColumnsAnswerTheNewNodesImagesAndStateOfTheTree) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  CTableColumn* column = tree->pGetColumn(1);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->nGetControlType(), 68u);
  EXPECT_EQ(tree->pGetColumn(0)->nGetControlType(), 68u) << "the tree column too";
  CTypedValue value;
  value.SetInt32(1);
  ASSERT_TRUE(bSetProperty(column, 147, &value, nullptr));
  EXPECT_EQ(tree->newNodesCollapsed, 1);
  value.SetString(u"NULL");
  ASSERT_TRUE(bSetProperty(column, 146, &value, nullptr));
  EXPECT_EQ(tree->defaultExpandedImage, u"NULL");
  value.SetString(u"\x1b" u"Bclosed");
  ASSERT_TRUE(bSetProperty(tree, 145, &value, nullptr));
  CTypedValue read;
  ASSERT_TRUE(bGetProperty(column, 145, &read, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(read), u"\x1b" u"Bclosed");
  ASSERT_TRUE(bGetProperty(tree->pGetColumn(0), 147, &read, nullptr));
  int32_t flag = 0;
  EXPECT_TRUE(read.nGetInt32(&flag) == 0 && flag == 1);
}

// The rows a node insertion adds are counted by the calculation rows, and
// both insertions give the new record the state new nodes start in.
TEST_F(TreeTable, InsertedNodesAreCountedByTheSumsAndTakeTheNewNodesState) {
  MachineValues machine;
  machine.Bind();
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  // The column holds texts: its sum is kept as an integer.
  const auto sum = [tree] { return WholeTotal(tree, 1, Tree::kSumRow); };
  EXPECT_EQ(sum(), 8);
  const int32_t child = tree->nInsertRow(u"Nice\t5", 1, 0);
  EXPECT_EQ(sum(), 13);
  EXPECT_EQ(tree->nLevel(child), 2);
  EXPECT_EQ(tree->nInsertRowText(u"Oceanie\t4", 0), 0);
  EXPECT_EQ(sum(), 17);
  CTypedValue collapsed;
  collapsed.SetInt32(1);
  tree->SetProperty147(&collapsed);
  const auto startState = [tree](int32_t row) {
    const CTreeNode* node = tree->pTreeNode(row);
    return node ? node->state : ~0u;
  };
  EXPECT_EQ(startState(tree->nInsertRow(u"Lille\t1", 2, -1)), Tree::kEditableFlag);
  EXPECT_EQ(startState(tree->nInsertRowText(u"Afrique\t1", 0)), Tree::kEditableFlag);
  EXPECT_EQ(sum(), 19);
  machine.Unbind();
}

// Replacing a node's values keeps its record: its level, its state and
// its branch stay as they were.
TEST_F(TreeTable, ANodeWhoseValuesAreReplacedKeepsItsPlaceAndState) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->CollapseRow(1, false);
  const CListRow* before = tree->nRowNode(1);
  EXPECT_EQ(tree->nModifyRowText(u"Francia\t9", 1), 1);
  EXPECT_EQ(tree->nRowNode(1), before);
  EXPECT_EQ(tree->CellText(0, 1), u"Francia");
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_FALSE(tree->bIsExpanded(1));
  EXPECT_TRUE(tree->bRowHidden(2));
  EXPECT_EQ(tree->nFindPath(Tree::kTopLevel, u"Europe\tFrancia\tLyon", false), 3);
}

TEST_F(TreeTable, CollapsingHidesTheDescendantsAndTheCurrentRowMovesToTheCollapsedNode) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->SetCurrentAndSelect(3);
  const int32_t italieTop = tree->GetTableRowRect(4).top, lyonTop = tree->GetTableRowRect(2).top;
  tree->CollapseRow(1, false);
  EXPECT_FALSE(tree->bIsExpanded(1));
  EXPECT_TRUE(tree->bRowHidden(2));
  EXPECT_TRUE(tree->bRowHidden(3));
  EXPECT_FALSE(tree->bRowHidden(4));
  EXPECT_EQ(tree->nCaretRow(), 1);
  // Italie takes the place Paris had.
  EXPECT_EQ(tree->GetTableRowRect(4).top, lyonTop);
  EXPECT_LT(tree->GetTableRowRect(4).top, italieTop);
  // The keys step over the hidden rows.
  PressKey(tree, ui::VK_DOWN);
  EXPECT_EQ(tree->nCaretRow(), 4);
  // A tap lands on the row shown there: Asie stands where Lyon stood.
  ui::Tap(TreeCellPoint(tree, 5, 60));
  ui::RunUntilIdle();
  EXPECT_EQ(tree->nCaretRow(), 5);
  EXPECT_EQ(tree->GetTableRowRect(5).top, tree->GetTableRowRect(4).bottom);
  // Collapsing the root hides every row below it; expanding shows them again.
  tree->SetCurrentAndSelect(4);
  tree->CollapseRow(0, false);
  for (int32_t row = 1; row <= 4; ++row) EXPECT_TRUE(tree->bRowHidden(row));
  EXPECT_EQ(tree->nCaretRow(), 0);
  tree->ExpandRow(2, false);  // a leaf: nothing
  EXPECT_FALSE(tree->bIsExpanded(0));
  tree->ExpandRow(1, false);  // a node inside: it and every ancestor open
  EXPECT_TRUE(tree->bIsExpanded(0));
  EXPECT_TRUE(tree->bIsExpanded(1));
  EXPECT_FALSE(tree->bRowHidden(3));
}

TEST_F(TreeTable, SelectingOrShowingARowInACollapsedBranchOpensItsAncestors) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->CollapseRow(1, false);
  tree->CollapseRow(0, false);
  ASSERT_TRUE(tree->bRowHidden(3));
  tree->SetCurrentAndSelect(3);  // Lyon, under France under Europe
  EXPECT_TRUE(tree->bIsExpanded(0));
  EXPECT_TRUE(tree->bIsExpanded(1));
  EXPECT_FALSE(tree->bRowHidden(3));
  EXPECT_EQ(tree->nCaretRow(), 3);
  EXPECT_TRUE(tree->bIsRowSelected(3));
  // A hidden row far below the screen is opened and scrolled to.
  for (int32_t n = 0; n < 30; ++n) tree->nInsertRow(u"Ile", Tree::kTopLevel, -1);
  const int32_t last = tree->nInsertRow(u"Ocean", Tree::kTopLevel, -1);
  const int32_t reef = tree->nInsertRow(u"Recif", last, -1);
  tree->CollapseRow(last, false);
  tree->ScrollToTop();
  ASSERT_TRUE(tree->bRowHidden(reef));
  tree->EnsureRowVisible(reef);
  EXPECT_TRUE(tree->bIsExpanded(last));
  EXPECT_FALSE(tree->bRowHidden(reef));
  EXPECT_TRUE(tree->bIsRowFullyVisible(reef));
  // A shown row changes nothing in the tree.
  tree->EnsureRowVisible(0);
  EXPECT_TRUE(tree->bIsExpanded(last));
  EXPECT_EQ(tree->nFirstVisibleRow(), 0);
}

TEST_F(TreeTable, TheScrollBarAndTheLineStepsCountOnlyTheShownRows) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  for (int32_t n = 0; n < 20; ++n) tree->nInsertRow(u"Quartier", 2, -1);   // under Paris
  for (int32_t n = 0; n < 20; ++n) tree->nInsertRow(u"Ile", Tree::kTopLevel, -1);
  auto bar = [&] {
    ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(ui::ScrollInfoOf(tree->hWnd(), ui::SB_VERT, &info));
    return std::pair<int32_t, int32_t>{info.maximum, info.position};
  };
  // The table scrolls by pixels: the bar spans the shown rows' height.
  ASSERT_TRUE(tree->bIsPixelScrolling());
  const int32_t h = tree->nGetDefaultRowHeight();
  EXPECT_EQ(bar().first, 46 * h);
  tree->CollapseRow(2, false);  // Paris's 20 rows go
  EXPECT_EQ(bar().first, 26 * h);
  tree->nSetFirstVisibleRow(2);
  tree->UpdateVerticalScroll();
  EXPECT_EQ(bar().second, 2 * h);
  tree->LineDown();  // from Paris over its hidden rows to Lyon
  EXPECT_EQ(tree->nFirstVisibleRow(), 23);
  EXPECT_EQ(bar().second, 3 * h);
  tree->LineUp();
  EXPECT_EQ(tree->nFirstVisibleRow(), 2);
}

// A collapsed branch takes no place: the rows still shown fit without a bar.
TEST_F(TreeTable, TheVerticalBarIsNeededOnlyForTheShownRows) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->verticalScrollMode = CListBox::kBarAutomatic;
  for (int32_t n = 0; n < 20; ++n) tree->nInsertRow(u"Quartier", 2, -1);  // under Paris
  const int32_t h = tree->nGetDefaultRowHeight();
  EXPECT_TRUE(tree->bNeedsVerticalScrollBar(7 * h)) << "26 rows shown";
  tree->CollapseRow(2, false);
  EXPECT_FALSE(tree->bNeedsVerticalScrollBar(7 * h)) << "6 rows shown in a page of 7";
  EXPECT_FALSE(tree->bNeedsVerticalScrollBar(6 * h)) << "6 rows shown in a page of 6";
  EXPECT_TRUE(tree->bNeedsVerticalScrollBar(6 * h - 2)) << "the sixth row cut";
  EXPECT_TRUE(tree->bNeedsVerticalScrollBar(5 * h)) << "6 rows shown in a page of 5";
}

TEST_F(TreeTable, ExpandingTheLastShownNodeScrollsItsBranchUpButKeepsTheNodeOnScreen) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  for (int32_t n = 0; n < 3; ++n) tree->nInsertRow(u"Ville", 5, -1);  // under Asie, the last row
  tree->CollapseRow(5, false);
  const int32_t page = tree->nGetPageRowCount();
  ASSERT_EQ(page, 7);  // Europe to Asie and one row more
  tree->ToggleRow(5, true);
  EXPECT_EQ(tree->nFirstVisibleRow(), 2);  // two rows up: the branch fits below Asie
  tree->CollapseRow(5, false);
  tree->nSetFirstVisibleRow(0);
  for (int32_t n = 0; n < 9; ++n) tree->nInsertRow(u"Village", 5, -1);  // 12 children in all
  tree->CollapseRow(5, false);
  tree->ToggleRow(5, true);
  EXPECT_EQ(tree->nFirstVisibleRow(), 5);  // Asie at the top, not past it
}

TEST_F(TreeTable, TheKeysExpandAndCollapseTheCurrentNodeAndLeftGoesToTheParent) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->SetCurrentAndSelect(1);
  struct Step {
    const char* what;
    uint32_t key;
    int32_t current;
    bool franceExpanded;
  };
  const Step steps[] = {
      {"Left on an expanded node collapses it", ui::VK_LEFT, 1, false},
      {"a second Left moves to its parent", ui::VK_LEFT, 0, false},
      {"Down onto France", ui::VK_DOWN, 1, false},
      {"Right expands", ui::VK_RIGHT, 1, true},
      {"the pad's minus collapses", kPadMinus, 1, false},
      {"the pad's plus expands", kPadPlus, 1, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    PressKey(tree, step.key);
    EXPECT_EQ(tree->nCaretRow(), step.current);
    EXPECT_EQ(tree->bIsExpanded(1), step.franceExpanded);
  }
}

// Records the expand events with the row each ran for.
struct SExpandEvents final : IEventObserver {
  explicit SExpandEvents(Tree* tree) : tree(tree) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == Tree::kEventExpand) rows.push_back(tree->eventRow);
  }
  Tree* tree;
  std::vector<int32_t> rows;
};

TEST_F(TreeTable, TheUsersGesturesRunTheExpandEventWithTheRowAndTheProgramsDoNot) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  SExpandEvents events(tree);
  tree->pEventObserver = &events;
  tree->SetCurrentAndSelect(1);
  PressKey(tree, ui::VK_LEFT);
  PressKey(tree, ui::VK_RIGHT);
  PressKey(tree, ui::VK_RIGHT);  // already expanded: no event
  tree->CollapseRow(0, false);
  tree->ExpandRow(0, false);
  tree->ToggleRow(4, true);  // a leaf: the event runs, nothing switches
  EXPECT_EQ(events.rows, (std::vector<int32_t>{1, 1, 4}));
  EXPECT_EQ(tree->eventRow, -1);
  tree->pEventObserver = nullptr;
}

TEST_F(TreeTable, ATapOnTheExpandBoxSwitchesTheNodeAndATapBesideItDoesNot) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  const ui::Rect cell = tree->GetCellRect(1, 0);
  const ui::Rect box = tree->GetTreeBoxRect(1, cell.left, cell);
  const int32_t boxMiddle = (box.left + box.right) / 2 - cell.left;
  ui::Tap(TreeCellPoint(tree, 1, boxMiddle));
  ui::RunUntilIdle();
  EXPECT_FALSE(tree->bIsExpanded(1));
  EXPECT_EQ(tree->nCaretRow(), 1);  // the tap selected the row first
  ui::Tap(TreeCellPoint(tree, 1, boxMiddle - Tree::kLevelStep));  // left of the box: swallowed
  ui::RunUntilIdle();
  EXPECT_FALSE(tree->bIsExpanded(1));
  ui::Tap(TreeCellPoint(tree, 1, boxMiddle));
  ui::RunUntilIdle();
  EXPECT_TRUE(tree->bIsExpanded(1));
  ui::Tap(TreeCellPoint(tree, 2, boxMiddle + Tree::kLevelStep));  // a leaf's box place: the row's tap
  ui::RunUntilIdle();
  EXPECT_EQ(tree->nCaretRow(), 2);
}

TEST_F(TreeTable, ADoubleTapOnANodesTextSwitchesItAndOnALeafDoesNothing) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  const int32_t text = tree->nIndentOfLevel(1) + 10;
  ui::Tap(TreeCellPoint(tree, 1, text));
  ui::Tap(TreeCellPoint(tree, 1, text));
  ui::RunUntilIdle();
  EXPECT_FALSE(tree->bIsExpanded(1));
  EXPECT_TRUE(tree->bRowHidden(2));
  ui::Tap(TreeCellPoint(tree, 4, text));
  ui::Tap(TreeCellPoint(tree, 4, text));
  ui::RunUntilIdle();
  EXPECT_EQ(tree->nCaretRow(), 4);
  EXPECT_EQ(tree->nGetRowCount(), 6);
  EXPECT_FALSE(tree->bIsExpanded(1));
}

TEST_F(TreeTable, TheTreeColumnIsIndentedByLevelAndShowsAPlusOrMinusBox) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  struct Case {
    int32_t level, indent;
  };
  for (const Case& c : {Case{0, 36}, Case{1, 52}, Case{2, 68}, Case{-1, 0}}) EXPECT_EQ(tree->nIndentOfLevel(c.level), c.indent);
  tree->CollapseRow(1, false);
  ui::RedrawWindow(tree->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  ASSERT_NE(screen, nullptr);
  auto pixel = [&](int32_t row, int32_t dx, int32_t dy) {
    const ui::Rect cell = tree->GetCellRect(row, 0);
    ui::Point point{cell.left + dx, (cell.top + cell.bottom - 1) / 2 + dy};
    ui::ClientToScreen(tree->hWnd(), &point);
    return screen->Read(point.x, point.y) & 0xFFFFFF;
  };
  // Europe (expanded) at level 0: a minus, no bar; France (collapsed) at level 1: a plus.
  const int32_t centre = (Tree::kBoxWidth - CTreeColumnPainter::kBoxSide) / 2 + CTreeColumnPainter::kBoxSide / 2;
  EXPECT_EQ(pixel(0, centre, 0), 0x000000u);
  EXPECT_EQ(pixel(0, centre, -2), 0xFFFFFFu);
  EXPECT_EQ(pixel(1, Tree::kLevelStep + centre, 0), 0x000000u);
  EXPECT_EQ(pixel(1, Tree::kLevelStep + centre, -2), 0x000000u);
  // The box's left edge; a leaf (Italie) has none, only the dotted line
  // from its parent passing through the box's place.
  const int32_t edge = (Tree::kBoxWidth - CTreeColumnPainter::kBoxSide) / 2;
  EXPECT_EQ(pixel(1, Tree::kLevelStep + edge, 0), CTreeColumnPainter::kBoxColour);
  EXPECT_EQ(pixel(4, Tree::kLevelStep + edge, 0), 0xFFFFFFu);
  EXPECT_EQ(pixel(4, Tree::kLevelStep + centre, -2), nColourToRgb(tree->Appearance().columnLineColour));
  // The indent takes the row's own background (France is an odd row).
  const int32_t width = tree->GetCellRect(1, 0).Width();
  EXPECT_EQ(pixel(1, 1, -3), pixel(1, width - 3, -3));
  EXPECT_NE(pixel(1, 1, -3), pixel(0, 1, -3));
  // The top-level nodes are not joined: no line from Europe passes its
  // children down to Asie.
  for (int32_t dy : {0, 1}) EXPECT_EQ(pixel(4, Tree::kLevelStep / 2 - 1, dy), 0xFFFFFFu);
}

// The tree column's text starts after the row's indentation: its text
// line, the measure of a cut-off text and the column's smallest width
// leave that room; the other columns keep their own.
TEST_F(TreeTable, TheTreeColumnsTextStartsAfterTheRowsIndentation) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->nRowIndent(2), 68);
  EXPECT_EQ(tree->nRowIndent(-1), tree->nIndentOfLevel(0)) << "the row -1 takes level 0's";
  auto screenLeft = [&](int32_t row, int32_t column) {
    ui::Point corner{tree->GetCellRect(row, column).left, 0};
    ui::ClientToScreen(tree->hWnd(), &corner);
    return corner.x;
  };
  ui::Rect text;
  tree->GetCellTextRect(&text, 2, 0);
  EXPECT_EQ(text.left, screenLeft(2, 0) + 68);
  tree->GetCellTextRect(&text, 2, 1);
  EXPECT_EQ(text.left, screenLeft(2, 1));

  // A text as wide as the room a level-2 row leaves in the 120-pixel
  // column is cut off there and fits at level 0.
  const ui::Hdc dc = ui::ClientDc(tree->hWnd());
  ASSERT_NE(dc, ui::Hdc{});
  std::u16string wide;
  gdi::Size size{};
  while (size.cx <= 120 - 68 && wide.size() < 100) {
    wide += u'x';
    ASSERT_TRUE(gdi::TextExtent(dc, wide.data(), int32_t(wide.size()), &size));
  }
  ui::ReleaseDc(tree->hWnd(), dc);
  ASSERT_LT(size.cx, 120 - 36 - 2);
  STableCell deep, top;
  tree->MeasureCellFit(deep, 2, 0, wide);
  tree->MeasureCellFit(top, 0, 0, wide);
  EXPECT_EQ(deep.fitWord, Tree::kCellCutOff);
  EXPECT_EQ(top.fitWord, Tree::kCellFits);

  tree->SetColumnWidth(0, 10, false);
  EXPECT_EQ(tree->pGetColumn(0)->nWidth(), tree->nodeImageWidth + Tree::kTextGap);
  tree->SetColumnWidth(1, 10, false);
  EXPECT_EQ(tree->pGetColumn(1)->nWidth(), std::max(10, tree->pGetColumn(1)->nMinimumWidth()));
}

// The table's client area as the screen shows it, compared with a golden
// picture (KP_UPDATE_GOLDENS=1 writes it anew; a mismatch leaves the
// picture in /tmp).
TEST_F(TreeTable, TheTreeColumnMatchesItsGoldenPicture) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->CollapseRow(4, false);
  tree->nInsertRow(u"Rome\t1", 4, -1);
  tree->CollapseRow(4, false);
  tree->SetCurrentAndSelect(2);
  ui::RedrawWindow(tree->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  ui::Point origin{0, 0};
  ui::ClientToScreen(tree->hWnd(), &origin);
  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  ASSERT_NE(screen, nullptr);
  gdi::Surface picture(tree->nClientWidth, tree->nClientHeight, 32, false);
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) picture.Write(x, y, screen->Read(origin.x + x, origin.y + y));
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/tables/tree/goldens/tree-column.png";
  if (std::getenv("KP_UPDATE_GOLDENS")) {
    ASSERT_TRUE(platform::display::WritePng(picture, golden));
    return;
  }
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(expected->Width(), picture.Width());
  ASSERT_EQ(expected->Height(), picture.Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
  if (differing) platform::display::WritePng(picture, "/tmp/kp-tree-" + std::to_string(getpid()) + ".png");
  EXPECT_EQ(differing, 0);
}

TEST_F(TreeTable, DeletingANodeDeletesItsWholeBranch) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->SetCurrentAndSelect(1);
  EXPECT_TRUE(tree->bDeleteRow(1));
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Italie", u"Asie"}));
  EXPECT_EQ(tree->nCaretRow(), 1);  // the row in its place is selected
  EXPECT_TRUE(tree->bDeleteRow(0));
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Asie"}));
  EXPECT_TRUE(tree->bDeleteRow(0));
  EXPECT_EQ(tree->nGetRowCount(), 0);
  EXPECT_FALSE(tree->bDeleteRow(0));
}

// Cells that always take input: the edited node goes with its branch and
// the row that takes its place is edited, the row before it at the end.
TEST_F(TreeTable, DeletingTheEditedNodeEditsTheRowThatTakesItsPlace) {
  Tree* tree = OpenFilled(5);
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(windows.back()->pFindField(u"BTN_OK")->bTakeFocus(CField::kReasonUser, nullptr));
  tree->SetCurrentAndSelect(1);
  ASSERT_TRUE(tree->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  ExpectEditing(tree, 1, 0, u"France");
  ASSERT_TRUE(tree->bDeleteRow(1));
  ui::RunUntilIdle();
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Italie", u"Asie"}));
  ExpectEditing(tree, 1, 0, u"Italie");
  tree->SetCurrentAndSelect(2);
  ui::RunUntilIdle();
  ASSERT_TRUE(tree->bDeleteRow(2));
  ui::RunUntilIdle();
  ExpectEditing(tree, 1, 0, u"Italie");
}

TEST_F(TreeTable, MovesAndSwapsCarryTheirBranchesAndBadRowsGiveTheirErrors) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  struct Refusal {
    const char* what;
    int32_t row, target;
    uint32_t code;
  };
  const Refusal refusals[] = {
      {"a row below 0", -1, 2, 10647},
      {"a target below -1", 1, -2, 10647},
      {"a row past the end", 6, 0, 10647},
      {"under its own descendant", 0, 2, 10130},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    error->nCode = 0;
    EXPECT_EQ(tree->MoveRow(r.row, r.target, true, error), -1);
    EXPECT_EQ(error->nCode, r.code);
  }
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie"}));
  // France with its cities under Asie, then back after Italie.
  EXPECT_EQ(tree->MoveRow(1, 5, true, error), 3);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Italie", u"Asie", u"France", u"Paris", u"Lyon"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 0, 1, 2, 2}));
  EXPECT_EQ(tree->MoveRow(3, 1, false, error), 2);
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 1, 2, 2, 0}));
  // A child after its own parent: behind the parent's branch without it.
  EXPECT_EQ(tree->MoveRow(3, 2, false, error), 4);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Italie", u"France", u"Lyon", u"Paris", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 1, 2, 1, 0}));
  EXPECT_EQ(tree->MoveRow(4, 2, true, error), 3) << "back under France, first";
  EXPECT_EQ(tree->MoveRow(5, -1, false, error), 0) << "to the top";
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Asie", u"Europe", u"Italie", u"France", u"Paris", u"Lyon"}));
  ExpectLinksAgreeWithRows(tree, 0);
  EXPECT_EQ(tree->MoveRow(0, 1, false, error), 5) << "and back after Europe's branch";
  ExpectLinksAgreeWithRows(tree, 0);
  // Swapping the two roots; a row with itself; a node with its child.
  EXPECT_TRUE(tree->SwapRows(0, 5, error));
  ExpectLinksAgreeWithRows(tree, 0);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Asie", u"Europe", u"Italie", u"France", u"Paris", u"Lyon"}));
  EXPECT_TRUE(tree->SwapRows(2, 2, error));
  error->nCode = 0;
  EXPECT_FALSE(tree->SwapRows(1, 3, error));
  EXPECT_EQ(error->nCode, 10130u);
  error->Release();
}

// Rows the list base reorders by itself are linked again from the rows:
// a row stays under its parent while it stands in the parent's branch,
// else it becomes a top-level node.
TEST_F(TreeTable, RowsTheListBaseReordersAreLinkedAgainInRowOrder) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->CListBox::SwapRows(3, 2);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Lyon", u"Paris", u"Italie", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(tree->nChildRow(1, 0), 2) << "Lyon is France's first child";
  ExpectLinksAgreeWithRows(tree, 0);
  tree->CListBox::SwapRows(2, 5);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Asie", u"Paris", u"Italie", u"Lyon"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 0, 0, 0, 0}));
  ExpectLinksAgreeWithRows(tree, 1);
  EXPECT_TRUE(tree->bDeleteRow(0));
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Asie", u"Paris", u"Italie", u"Lyon"}));
}

// A row the list base deletes on its own, without its branch, leaves its
// children in its place under its parent.
TEST_F(TreeTable, ARowDeletedWithoutItsBranchLeavesItsChildrenInItsPlace) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->CListBox::bDeleteRow(1));
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Paris", u"Lyon", u"Italie", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 1, 1, 0}));
  EXPECT_EQ(tree->nDescendantCount(0), 3);
  ExpectLinksAgreeWithRows(tree, 0);
  tree->DeleteAll();
  EXPECT_EQ(tree->nTopLevelCount(), 0);
  EXPECT_EQ(tree->nInsertRow(u"Océanie", Tree::kTopLevel, -1), 0);
  ExpectLinksAgreeWithRows(tree, 1);
}

TEST_F(TreeTable, SortingTheChildrenOfANodeLeavesEveryOtherRowInPlace) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->SortChildren({{0, true}}, 1, false);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Lyon", u"Paris", u"Italie", u"Asie"}));
  // The whole table, descending: each subtree stays behind its node.
  tree->SortRows({{0, false}}, 0);
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"Italie", u"France", u"Paris", u"Lyon", u"Asie"}));
  EXPECT_EQ(Levels(tree), (std::vector<int32_t>{0, 1, 1, 2, 2, 0}));
}

TEST_F(TreeTable, TextSearchesStayAmongTheChildrenOrOutOfCollapsedBranches) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->nFindText(u"Lyon", 0, Tree::kCompareEqual, 0, 1), 3);
  EXPECT_EQ(tree->nFindText(u"Lyon", 0, Tree::kCompareEqual, 0, 0), -1);  // a grandchild only
  EXPECT_EQ(tree->nFindText(u"it", 0, Tree::kCompareStarts | Tree::kFindAllRows, 0, -1), 4);
  tree->CollapseRow(1, false);
  EXPECT_EQ(tree->nFindText(u"Lyon", 0, Tree::kCompareEqual | Tree::kFindSkipCollapsed, 0, -1), -1);
  EXPECT_EQ(tree->nFindText(u"Lyon", 0, Tree::kCompareEqual | Tree::kFindSkipCollapsed, 3, -1), -1)
      << "a start inside the collapsed branch";
  EXPECT_EQ(tree->nFindText(u"Asie", 0, Tree::kCompareEqual | Tree::kFindSkipCollapsed, 2, -1), 5);
  EXPECT_EQ(tree->nFindText(u"Lyon", 0, Tree::kCompareEqual, 3, -1), 3) << "without the flag";
  EXPECT_EQ(tree->nFindText(u"Lyon", 2, Tree::kCompareEqual, 0, -1), -1);
  EXPECT_EQ(tree->nFindText(u"Lyon", -1, Tree::kCompareEqual, 0, -1), -1);
}

// The comparisons and the flags of a text search: caption markup read as
// its plain text, the order of the sort, exact case, the shown texts of a
// combo column only in a combo column.
TEST_F(TreeTable, TextSearchesCompareByTheirModeAndFlags) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->nInsertRow(u"\u001BB3[2]]Rome\t1", 4, -1), 5);  // under Italie
  tree->sortDirection = 1;
  constexpr uint32_t kAll = Tree::kFindAllRows;
  const struct {
    const char* what;
    const char16_t* text;
    uint32_t flags;
    int32_t start, row;
  } cases[] = {
      {"markup as plain text", u"Rome", kAll | Tree::kFindPlainText | Tree::kCompareEqual, 0, 5},
      {"markup kept", u"Rome", kAll | Tree::kCompareEqual, 0, -1},
      {"the searched text's markup too", u"\u001BB3[2]]Ro", kAll | Tree::kFindPlainText, 0, 5},
      {"at or past, ascending", u"L", kAll | Tree::kCompareAtOrPast, 0, 2},
      {"at or past from a start row", u"L", kAll | Tree::kCompareAtOrPast, 3, 3},
      {"at or past among France's children", u"Q", Tree::kCompareAtOrPast, 0, -1},
      {"exact case", u"lyon", kAll | Tree::kCompareStartsExactCase, 0, -1},
      {"exact case met", u"Ly", kAll | Tree::kCompareStartsExactCase, 0, 3},
      {"no such comparison", u"Lyon", kAll | 3, 0, -1},
      {"combo texts of an edit column", u"Lyon", kAll | Tree::kFindComboText | Tree::kCompareEqual, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t parent = c.flags & kAll ? Tree::kTopLevel : 1;
    EXPECT_EQ(tree->nFindText(c.text, 0, c.flags, c.start, parent), c.row);
  }
  tree->sortDirection = 0;
  EXPECT_EQ(tree->nFindText(u"F", 0, kAll | Tree::kCompareAtOrPast, 0, Tree::kTopLevel), 0)
      << "descending: at or before the text";
}

// The row steps of the table's navigation, filtered or not, pass the rows
// of a collapsed branch.
TEST_F(TreeTable, TheRowStepsPassCollapsedBranches) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->CollapseRow(1, false);
  for (const uint32_t flags : {0u, CTable::kSkipNotEnterable}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(tree->nNextEnterableRow(1, flags), 4);
    EXPECT_EQ(tree->nPreviousEnterableRow(4, flags), 1);
    EXPECT_EQ(tree->nNextEnterableRow(5, flags), -1);
    EXPECT_EQ(tree->nPreviousEnterableRow(0, flags), -1);
  }
}

// Random inserts, deletes, moves, swaps, sorts and collapses keep the tree
// whole: the first row is at the top, no row stands more than one level
// below the row before it, every subtree is the rows deeper than its node,
// the links agree with the rows, and a row is hidden exactly when a
// collapsed ancestor holds it.
TEST_F(TreeTable, TheTreeStaysWholeUnderRandomOperations) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  std::mt19937 random(93);
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  for (int32_t step = 0; step < 400; ++step) {
    const int32_t count = tree->nGetRowCount();
    auto any = [&](int32_t extra) { return int32_t(random() % uint32_t(count + extra)) - extra; };
    const std::u16string text = u"n" + std::u16string(1, char16_t(u'a' + step % 26));
    switch (random() % 8) {
      case 0:
      case 1: tree->nInsertRow(text, any(1), any(1)); break;
      case 7: tree->nInsertRowText(text, any(0) + 1); break;
      case 2: if (count > 8) tree->bDeleteRow(any(0)); break;
      case 3: if (count) tree->MoveRow(any(0), any(1), random() % 2, error); break;
      case 4: if (count) tree->SwapRows(any(0), any(0), error); break;
      case 5: if (count) tree->SortChildren({{0, random() % 2 == 0}}, any(1), random() % 2); break;
      default: if (count) tree->ToggleRow(any(0), false); break;
    }
    ASSERT_GT(tree->nGetRowCount(), 0);
    ASSERT_EQ(tree->nLevel(0), 0) << "step " << step;
    ExpectLinksAgreeWithRows(tree, step);
    if (HasFatalFailure()) break;
    for (int32_t row = 1; row < tree->nGetRowCount(); ++row) {
      ASSERT_GE(tree->nLevel(row), 0);
      ASSERT_LE(tree->nLevel(row), tree->nLevel(row - 1) + 1) << "step " << step << " row " << row;
      bool hidden = false;
      for (int32_t above = tree->nParentRow(row); above >= 0; above = tree->nParentRow(above)) {
        ASSERT_TRUE(tree->bIsAncestor(above, row));
        hidden = hidden || !tree->bIsExpanded(above);
      }
      ASSERT_EQ(tree->bRowHidden(row), hidden) << "step " << step << " row " << row;
    }
  }
  error->Release();
}

}  // namespace

namespace {

TEST_F(TreeTable, BranchesAndTheWholeTreeExpandAndCollapseAtOnce) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  auto expanded = [tree] {
    std::vector<int32_t> states;
    for (int32_t row = 0; row < tree->nGetRowCount(); ++row) states.push_back(tree->bIsExpanded(row) ? 1 : 0);
    return states;
  };
  tree->CollapseSubtree(0);
  EXPECT_EQ(expanded(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1})) << "the branch's nodes, Asie left alone";
  EXPECT_TRUE(tree->bRowHidden(1));
  tree->ExpandSubtree(1);
  EXPECT_EQ(expanded(), (std::vector<int32_t>{0, 1, 1, 1, 0, 1}));
  EXPECT_TRUE(tree->bRowHidden(2)) << "Europe still hides France's branch";
  tree->ExpandAll();
  for (int32_t row = 0; row < tree->nGetRowCount(); ++row) EXPECT_FALSE(tree->bRowHidden(row));
  tree->CollapseAll();
  EXPECT_EQ(expanded(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(tree->bRowHidden(5));
  EXPECT_TRUE(tree->bRowHidden(4));
  // A branch collapses down to the nodes that already are: below France,
  // collapsed before, every node keeps its state.
  tree->ExpandAll();
  tree->CollapseRow(1, false);
  tree->CollapseSubtree(0);
  EXPECT_EQ(expanded(), (std::vector<int32_t>{0, 0, 1, 1, 0, 1}));
  tree->ExpandSubtree(0);
  EXPECT_EQ(expanded(), (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
}

TEST_F(TreeTable, TheExpandAllCommandCollapsesWhatIsWhollyExpandedAndExpandsTheRest) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  tree->SetCurrentAndSelect(-1);
  ASSERT_TRUE(tree->SelectedRows().empty());
  EXPECT_EQ(tree->nExpandAllCommandState(), Tree::kCommandChecked);
  tree->RunExpandAllCommand();
  EXPECT_FALSE(tree->bIsExpanded(0)) << "a wholly expanded tree collapses";
  EXPECT_EQ(tree->nExpandAllCommandState(), Tree::kCommandEnabled);
  tree->RunExpandAllCommand();
  EXPECT_TRUE(tree->bIsExpanded(0) && tree->bIsExpanded(1));
  tree->CollapseRow(1, false);
  tree->SetCurrentAndSelect(0);
  EXPECT_EQ(tree->nExpandAllCommandState(), Tree::kCommandEnabled) << "one node of the branch is collapsed";
  tree->RunExpandAllCommand();
  EXPECT_TRUE(tree->bIsExpanded(1));
  tree->SetCurrentAndSelect(4);
  EXPECT_EQ(tree->nExpandAllCommandState(), Tree::kCommandUnavailable) << "a leaf";
}

// The children of one parent sort by specifications, several in one text
// separated by tabs, or with a sort flag by every column in the direction
// the table's name gives; the other rows keep their places.
TEST_F(TreeTable, ChildrenSortBySpecificationsOrBySortFlag) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  functioncalls::Caller caller;
  const ControlsFunctionRow* row = &functioncalls::RowOf(TreeTableFunctionRows(), 325);
  auto text = [](const char16_t* value) {
    CTypedValue typed;
    typed.SetString(value);
    return typed;
  };
  auto number = [](int32_t value) {
    CTypedValue typed;
    typed.SetInt32(value);
    return typed;
  };
  const struct Case {
    const char16_t* table;
    CTypedValue parent;
    std::vector<CTypedValue> specs;
    uint32_t error;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"TABLE1", number(1), {text(u"TAILLE\t-NOM")}, 0,
       {u"Europe", u"Italie", u"France", u"Paris", u"Lyon", u"Asie"}},
      {u"+TABLE1", number(0), {number(1)}, 0, {u"Asie", u"Europe", u"Italie", u"France", u"Paris", u"Lyon"}},
      {u"-TABLE1", text(u"Europe"), {number(1)}, 0, {u"Asie", u"Europe", u"Italie", u"France", u"Paris", u"Lyon"}},
      {u"TABLE1", number(2), {number(0)}, 0, {u"Asie", u"Europe", u"Italie", u"France", u"Paris", u"Lyon"}},
      {u"TABLE1", text(u"Europe\tFrance"), {text(u"NOM"), text(u"-TAILLE")}, 0,
       {u"Asie", u"Europe", u"Italie", u"France", u"Lyon", u"Paris"}},
      {u"TABLE1", number(0), {text(u"NOM"), number(5)}, 10030u, {}},
      {u"TABLE1", number(0), {text(u"NOM\tAUTRE")}, 10028u, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.names.size() << " " << c.error);
    CTypedValue parent = c.parent;
    std::vector<CTypedValue> specs = c.specs;
    std::vector<functioncalls::Argument> arguments{std::u16string(c.table), &parent};
    for (CTypedValue& spec : specs) arguments.push_back(&spec);
    caller.Call(*row, uint32_t(specs.size() - 1), arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(caller.Result().integer != 0, c.error == 0);
    if (!c.names.empty()) EXPECT_EQ(Names(tree), c.names);
  }
}

TEST_F(TreeTable, RowsFromTextsGoUnderTheirParentInTheOrderOfTheirColumns) {
  Tree* tree = OpenFilled();
  ASSERT_NE(tree, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  functioncalls::Caller caller;
  const ControlsFunctionRow* row = &functioncalls::RowOf(TreeTableFunctionRows(), 581);
  // France (row 2) holds Lyon and Paris in order: a keyed row goes before
  // the first child it sorts before, after the children equal to it.
  tree->SortChildren({{0, true}}, 1, false);
  const struct {
    int32_t kind;
    const char16_t *names, *values;
    int32_t row;
  } rows[] = {
      {1, u"NOM\tTAILLE", u"Marseille\t1", 4}, {1, u"NOM", u"Brest", 3}, {3, u"NOM", u"Toulon", 7},
      {2, u"NOM", u"lyon", 5},                  {0, u"-NOM", u"Albi", 9},
  };
  for (const auto& r : rows) {
    caller.Call(*row, 0, {u"TABLE1", 2, r.kind, r.names, r.values});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(caller.Result().integer, r.row) << std::string(r.values, r.values + 3);
  }
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Europe", u"France", u"Brest", u"Lyon", u"lyon", u"Marseille",
                                                      u"Paris", u"Toulon", u"Albi", u"Italie", u"Asie"}));
  EXPECT_EQ(tree->nParentRow(8), 1);
  const struct {
    int32_t kind;
    const char16_t *names, *values;
    uint32_t error;
  } refusals[] = {
      {4, u"NOM", u"x", 10042u}, {0, u"NOM\tTAILLE", u"x", 10051u}, {0, u"AUTRE", u"x", 10051u}, {0, u"", u"", 10051u},
  };
  for (const auto& r : refusals) {
    caller.Call(*row, 0, {u"TABLE1", 0, r.kind, r.names, r.values});
    EXPECT_EQ(caller.nErrorCode(), r.error);
    EXPECT_EQ(caller.Result().integer, -1);
  }
  EXPECT_EQ(tree->nGetRowCount(), 11);
}

}  // namespace
