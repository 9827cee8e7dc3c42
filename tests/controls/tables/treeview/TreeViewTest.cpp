// A window holding a tree view opened from its description on the
// headless display: its single column, its own description block, nodes
// added, inserted, renamed, copied, found and counted by path, their
// state, its value, whole branches closed, levels sorted, nodes opened by
// keys and taps, and its picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/cells/RowObject.h"
#include "controls/tables/tree/TreeColumnPainter.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/FakeContext.h"
#include "tools/fixturekit/TreeViewDescriptionWriter.h"

namespace {

using namespace tablewindow;
using View = CTreeViewTable;

// Builds the whole stored record of one tree view field: name, place, looks and the tree view's
// own block. OpenView finds the field again by the name TREE1, and the width of 200 is the number
// the column widths are compared with further down. Empty looks stand for the default appearance
// record of this control kind.
Bytes ViewRecord(const fixture::TreeViewPartSpec& spec, const Bytes& looks = {}) {
  fixture::FieldRecordSpec record;
  record.kind = View::kControlType;
  record.base.name = u"TREE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 130;
  record.appearance = looks.empty() ? fixture::DefaultAppearanceRecord(View::kControlType) : looks;
  record.kindPart = fixture::TreeViewPart(spec);
  return fixture::FieldRecord(record);
}

// The tree view's own block alone, without the common part in front of it, to be fed straight to
// ReadViewPart.
Bytes BlockOf(const fixture::TreeViewPartSpec& spec) { return fixture::TreeViewPart(spec); }

// Europe                 row 0
//   France               row 1
//     Paris              row 2
//     Lyon               row 3 (the deepest level's last child: a second
//                        child is appended, the third takes its place)
//   Italie               row 4
// Asie                   row 5 (the last row)
class TreeView : public TableWindow {
 protected:
  // Opens a new window at each call, so a test that calls it in a loop starts each case with a
  // tree without nodes. The system window is created and the init code run before the field is
  // looked up; RunOpening and the idle loop then finish the opening. A failed step gives null,
  // which callers assert on before they touch the view.
  View* OpenView(const fixture::TreeViewPartSpec& spec = {}, const Bytes& looks = {}) {
    fixture::WindowSpec window = BasicWindow(7126);
    window.fieldList = ListOf({ViewRecord(spec, looks), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* opened = Loaded(window);
    if (!opened || !opened->CreateSystemWindow(false) || !opened->RunInitCode(nullptr)) return nullptr;
    auto* view = dynamic_cast<View*>(opened->pFindField(u"TREE1"));
    if (!view) return nullptr;
    opened->RunOpening();
    ui::RunUntilIdle();
    return view;
  }
  // Opens the six-node tree drawn above. It gives null as soon as one path reports that it added
  // nothing, so the tests can rely on the row numbers of the drawing.
  View* OpenFilled() {
    View* view = OpenView();
    if (!view) return nullptr;
    // The order of the paths fixes the rows. The second child of a parent is appended whatever its
    // text, so Asie lands after Europe and Lyon after Paris although the alphabet says otherwise;
    // swapping two paths would shift the rows the tests name.
    for (const char16_t* path : {u"Europe\tFrance\tParis", u"Europe\tFrance\tLyon", u"Europe\tItalie", u"Asie"})
      if (!view->bAddNode(path, 0, nullptr)) return nullptr;
    ui::RunUntilIdle();
    return view;
  }
  // Every node opened, as the keys and taps would.
  static void ExpandAll(View* view) {
    // Row numbers count hidden nodes too, so opening a node does not renumber the others and the
    // loop can go over the rows by plain index. Leaves get the call as well.
    for (int32_t row = view->nGetRowCount() - 1; row >= 0; --row) view->ExpandRow(row, false);
  }
  // Lists the texts in row order, a parent before its children, with the nodes of collapsed
  // branches included. It therefore shows the structure of the tree and not what is on the screen.
  static std::vector<std::u16string> Texts(View* view) {
    std::vector<std::u16string> texts;
    for (int32_t row = 0; row < view->nGetRowCount(); ++row) texts.push_back(view->nNodeText(row));
    return texts;
  }
  // The stream belongs to the caller, who can look afterwards at how far the reading went. The
  // position has to go back to 0 after the write, else ReadViewPart would start at the end of the
  // block.
  static void ReadBlock(View* view, const Bytes& block, CBinaryStream* stream) {
    stream->WriteBytes(block.data(), uint32_t(block.size()));
    stream->bSetPosition(0);
    view->ReadViewPart(*stream);
  }
};

// Opens one view for each combination of settings and checks the column made for it, then that the
// first node is what brings a displayed row and the selection.
TEST_F(TreeView, TheDescriptionMakesATreeViewWhoseOneColumnTheSettingsChoose) {
  struct Case {
    const char* what;
    int32_t editable, checks, multiLine;
    uint32_t kind;
  };
  // Editable texts win over check boxes, so both together give an edit cell. Multi-line texts need
  // an edit cell too, even when the texts are not editable.
  const Case cases[] = {
      {"plain texts", 0, 0, 0, CTableColumn::kStaticCell},
      {"check boxes", 0, 1, 0, CTableColumn::kCheckCell},
      {"editable texts with check boxes", 1, 1, 0, CTableColumn::kEditCell},
      {"multi-line texts", 0, 0, 1, CTableColumn::kEditCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TreeViewPartSpec spec;
    spec.editableTexts = c.editable, spec.checkBoxes = c.checks, spec.multiLineTexts = c.multiLine;
    View* view = OpenView(spec);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->nGetControlType(), 19u);
    ASSERT_EQ(view->nColumnCount(), 1);
    EXPECT_EQ(view->pGetColumn(0)->Name(), u"Arbre");
    EXPECT_EQ(view->pGetColumn(0)->nCellKind(), c.kind);
    // The column is as wide as the field, the 200 written by ViewRecord.
    EXPECT_EQ(view->pGetColumn(0)->nWidth(), 200);
    EXPECT_EQ(view->treeColumn, 0);
    EXPECT_EQ(view->newNodesCollapsed, 1);
    EXPECT_EQ(view->nRootMode(), 0);
    // Without boxes at the top level the indent of level 0 is the node image's width and nothing
    // more.
    EXPECT_EQ(view->nIndentOfLevel(0), view->nodeImageWidth);
    // No row to add at the bottom, and nothing to select without nodes.
    EXPECT_EQ(view->nDisplayedRowCount(), 0);
    EXPECT_FALSE(view->bSelectionEnabled());
    ASSERT_TRUE(view->bAddNode(u"Europe", 0, nullptr));
    EXPECT_EQ(view->nDisplayedRowCount(), 1);
    EXPECT_TRUE(view->bSelectionEnabled());
  }
}

// A tree column made again after the settings changed: a column of the
// wrong kind gives way to one the settings choose, a fitting one stays.
TEST_F(TreeView, ATreeColumnThatNoLongerSuitsTheSettingsIsMadeAgain) {
  View* view = OpenView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->pGetColumn(0)->nCellKind(), CTableColumn::kStaticCell);
  EXPECT_TRUE(view->bContainerState()) << "a field in no container field";
  // Setting the member does not touch the column already there; BuildTreeColumn has to be called
  // for the change to take effect.
  view->checkBoxes = 1;
  view->BuildTreeColumn();
  ASSERT_EQ(view->nColumnCount(), 1);
  EXPECT_EQ(view->pGetColumn(0)->nCellKind(), CTableColumn::kCheckCell);
  EXPECT_EQ(view->pGetColumn(0)->Name(), u"Arbre");

  // The title serves as a marker. If the second build replaced the column, the new one would not
  // carry the title Kept, so finding it again shows that the same column stayed.
  view->pGetColumn(0)->SetTitle(u"Kept");
  view->BuildTreeColumn();
  EXPECT_EQ(view->pGetColumn(0)->title, u"Kept") << "a check column suits check boxes alone";
  // Check boxes are still on here, so this is the case of both settings together: the check column
  // no longer fits and an edit column takes its place, still alone and still at index 0.
  view->editableTexts = 1;
  view->BuildTreeColumn();
  ASSERT_EQ(view->nColumnCount(), 1);
  EXPECT_EQ(view->pGetColumn(0)->nCellKind(), CTableColumn::kEditCell);
  EXPECT_EQ(view->treeColumn, 0);
}

// Reads the same settings under several version numbers into one view, then writes that view out
// and reads it into a new one. The expected numbers tell apart three outcomes for a member: read
// from the block, left as it was, or reset.
TEST_F(TreeView, TheBlockReadsBackWhatItWroteAndOlderVersionsKeepTheirDefaults) {
  View* view = OpenView();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* what;
    uint32_t version;
    int32_t editable, checkOption, stored, tableMenu;
    uint32_t error;
  };
  // After the version come the expected editable texts, check box option, stored setting and table
  // menu, then the error code. Version 6, for instance, takes 1 and 0 from the block but resets
  // the stored setting to 0, while version 0 leaves it at the 9 set beforehand.
  const Case cases[] = {
      {"this version", 7, 1, 0, 5, 1, 0},
      {"version 6 has no stored setting", 6, 1, 0, 0, 1, 0},
      {"version 5 keeps the check box option", 5, 1, 1, 0, 1, 0},
      {"version 1 keeps the node options and clears the table menu", 1, 0, 1, 0, 0, 0},
      {"version 0 holds the setting alone", 0, 0, 1, 9, 1, 0},
      {"the newest readable version", 100, 1, 0, 5, 1, 0},
      {"one past it", 101, 0, 1, 9, 1, 10084},
      {"a negative version", 0xFFFFFFFF, 0, 1, 9, 1, 10014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These values differ from those in the block (1, 0 and 5), so each member shows where its
    // value came from. They are set again for each case because the view is shared by the loop and
    // would otherwise keep what the previous case read.
    view->editableTexts = 0, view->checkBoxOption = 1, view->storedSetting = 9, view->tableMenu = 1;
    fixture::TreeViewPartSpec spec;
    spec.version = c.version;
    spec.editableTexts = 1, spec.checkBoxOption = 0, spec.storedSetting = 5, spec.levelSources = u"CLIENT";
    const Bytes block = BlockOf(spec);
    CBinaryStream stream;
    ReadBlock(view, block, &stream);
    // ReadViewPart reports its failure as a pending error, so the code is fetched after each read.
    // The two refused versions, 101 and the negative one, must also leave the four members as they
    // were set.
    EXPECT_EQ(TakePendingCode(), c.error);
    EXPECT_EQ(view->editableTexts, c.editable);
    EXPECT_EQ(view->checkBoxOption, c.checkOption);
    EXPECT_EQ(view->storedSetting, c.stored);
    EXPECT_EQ(view->tableMenu, c.tableMenu);
    if (!c.error) {
      // A successful read has to end exactly at the end of the block, whatever the version, since
      // whatever is stored next begins there. After an error the position is not checked.
      EXPECT_EQ(stream.nPosition(), block.size());
    }
  }
  // Written and read into a new tree view.
  view->checkBoxes = 1, view->multiLineTexts = 1, view->levelSources = u"CLIENT", view->descriptionSetting = 4;
  CBinaryStream out;
  ASSERT_TRUE(view->bWriteDescription(out));
  out.bSetPosition(0);
  // The written description begins with the control type. Reading it here also moves the stream
  // past it, which ReadDescription needs because it starts after the type.
  EXPECT_EQ(out.ReadInt32(), View::kControlType);
  IFieldWindowPart* made = nullptr;
  // The new view comes with a reference that this test holds and gives back at the end.
  ASSERT_EQ(View::nCreate(&made), 0);
  auto* copy = static_cast<View*>(pFieldOfInterface(made));
  copy->ReadDescription(out);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(copy->checkBoxes, 1);
  EXPECT_EQ(copy->multiLineTexts, 1);
  EXPECT_EQ(copy->levelSources, u"CLIENT");
  EXPECT_EQ(copy->descriptionSetting, 4);
  // The stored setting is 9 at this point: the last case set it and its refused version left it
  // alone.
  EXPECT_EQ(copy->storedSetting, view->storedSetting);
  // Ending at the stream's size shows that the writer and the reader agree on the length of the
  // description.
  EXPECT_EQ(out.nPosition(), out.nSize());
  copy->nReleaseReference();
}

// The tree view's looks are its description, three line-limited captions
// over the list's: the stored record is read whole (the block after it
// still reads) and written back as it was.
TEST_F(TreeView, ItsDescriptionRecordIsReadWholeAndWrittenBack) {
  // Each value set here is one the test finds again in the description object, so a field read at
  // the wrong offset would show up as a wrong number.
  fixture::TripleFrameStyleDescSpec spec;
  spec.pair.base.name = u"TRV";
  spec.pair.margin = 5;
  spec.captions[0].position = 3;
  spec.colours[3] = 0x112233;
  const Bytes looks = fixture::WriteTripleFrameStyleDescRecord(spec);
  fixture::TreeViewPartSpec block;
  block.checkBoxes = 1;
  View* view = OpenView(block, looks);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TakePendingCode(), 0u);
  // The block comes after the looks in the record. Had the looks been read one byte short or long,
  // the block would be shifted and this setting would not come out as 1.
  EXPECT_EQ(view->checkBoxes, 1);
  auto* desc = dynamic_cast<CTripleFrameStyleDesc*>(view->Appearance().pDescription);
  ASSERT_NE(desc, nullptr) << "the tree view describes itself with the triple-frame description";
  EXPECT_EQ(desc->pszName, u"TRV");
  EXPECT_EQ(desc->nGetMargin(), 5);
  EXPECT_EQ(desc->Captions[0].nCaptionPosition, 3);
  EXPECT_EQ(desc->Colours[3], 0x112233u);
  // The captions point back to the view they belong to; this link is made on loading and is not
  // part of the stored values set above.
  EXPECT_EQ(desc->Captions[0].pOwner, view);
  CBinaryStream out;
  ASSERT_TRUE(view->bWriteDescription(out));
  const Bytes written(out.pData(), out.pData() + out.nSize());
  // The size is asserted before the iterators are made, since a shorter output would put the end
  // of the compared range beyond the written bytes.
  ASSERT_GE(written.size(), 12 + looks.size());
  // The description's record is compared byte for byte from offset 12, after the control type and
  // the other bytes that come before it.
  EXPECT_EQ(Bytes(written.begin() + 12, written.begin() + 12 + long(looks.size())), looks)
      << "the common part starts with the description's record";
}

TEST_F(TreeView, ABlockOneByteOrOneFieldShortRaisesTheOverrun) {
  View* view = OpenView();
  ASSERT_NE(view, nullptr);
  const Bytes whole = BlockOf({});
  // A cut of 1 leaves the last field incomplete, a cut of 4 takes away a whole four-byte field;
  // both must raise the same error.
  for (size_t cut : {size_t(1), size_t(4)}) {
    SCOPED_TRACE(cut);
    CBinaryStream stream;
    ReadBlock(view, Bytes(whole.begin(), whole.end() - long(cut)), &stream);
    EXPECT_EQ(TakePendingCode(), 10011u);
    // The reader may stop before the end of the shortened block but never beyond it.
    EXPECT_LE(stream.nPosition(), whole.size() - cut);
  }
}

// Checks the two answers of bAddNode together: the result says whether a node was added, the row
// says where the node is in either case.
TEST_F(TreeView, APathAddsTheMissingNodesOnTheWayAndAnExistingNodeIsNotAddedAgain) {
  View* view = OpenView();
  ASSERT_NE(view, nullptr);
  int32_t row = -1;
  // Nothing exists yet, so one call makes Europe, France and Paris. The row given back is that of
  // the last element, 2, and not that of the first node made.
  EXPECT_TRUE(view->bAddNode(u"Europe\tFrance\tParis", 0, &row));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"France", u"Paris"}));
  EXPECT_EQ(view->nLevel(2), 2);
  // The node is there already, in other letter case, so nothing is added and the result is false.
  // The row is still filled in with 1, so a caller can use it without a search of its own.
  EXPECT_FALSE(view->bAddNode(u"europe\tFRANCE", 0, &row));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(view->nGetRowCount(), 3);
  // A second node of one text only when asked.
  EXPECT_TRUE(view->bAddNode(u"Europe\tFrance", View::kAddHomonym, &row));
  EXPECT_EQ(view->nChildCount(0), 2);
}

TEST_F(TreeView, ChildrenTakeTheirPlaceInTextOrderRegardlessOfCaseUnlessTheModeSaysFirstOrLast) {
  struct Case {
    const char* what;
    uint32_t mode;
    std::vector<std::u16string> order;
  };
  // Under text order d comes last anyway, so the modes for text order and for last give the same
  // list; the mode for first is the one that tells them apart. A comparison by character code
  // would have put C before a.
  const Case cases[] = {
      {"in text order", 0, {u"a", u"b", u"C", u"d"}},
      {"first", View::kAddFirst, {u"d", u"a", u"b", u"C"}},
      {"last", View::kAddLast, {u"a", u"b", u"C", u"d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* view = OpenView();
    ASSERT_NE(view, nullptr);
    // The first path makes R as well. C is appended after b as the second child, then a, the
    // third, is placed by its text, which gives a, b, C before d arrives.
    for (const char16_t* text : {u"b", u"C", u"a"}) view->bAddNode(std::u16string(u"R\t") + text, 0, nullptr);
    view->bAddNode(u"R\td", c.mode, nullptr);
    std::vector<std::u16string> children;
    // Goes through nChildRow and not through the rows directly, so the child's index and its row
    // are checked against each other.
    for (int32_t n = 0; n < view->nChildCount(0); ++n) children.push_back(view->nNodeText(view->nChildRow(0, n)));
    EXPECT_EQ(children, c.order);
  }
}

// Uses one tree for both directions: a path is looked up to a row, and the path of that row is
// looked up again and must lead back to it.
TEST_F(TreeView, PathsResolveToTheirRowsAndRowsGiveTheirPathsBack) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie"}));
  struct Case {
    const char16_t* path;
    int32_t row;
  };
  const Case cases[] = {
      {u"Europe", 0},                   // the first root
      {u"Europe\tFrance\tLyon", 3},     // the deepest level's last child
      {u"EUROPE\tfrance\tparis", 2},    // case does not count
      {u"Asie", 5},                     // the last row
      {u"Europe\tItalie", 4},
      {u"Europe\tEspagne", -1},         // a missing last element
      {u"Afrique\tFrance", -1},         // a missing first element
      {u"Europe\tFrance\tParis\tX", -1},  // below a leaf
      {u"", -1},                        // no node has an empty text
      {u"Europe\t", -1},
  };
  for (const Case& c : cases) {
    // The narrow string is made by cutting each character to one byte, which is enough for the
    // plain ASCII paths of the table.
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    EXPECT_EQ(view->nFindNode(View::kTopLevel, c.path), c.row);
    if (c.row >= 0) {
      // The path given back carries the node's own letter case, so it may differ from the one
      // asked for, as with EUROPE; that is why the rows are compared and not the paths.
      EXPECT_EQ(view->nFindNode(View::kTopLevel, view->nNodePath(c.row)), c.row);
    }
  }
  EXPECT_EQ(view->nNodePath(3), u"Europe\tFrance\tLyon");
  // The tree has rows 0 to 5. Row 6 gives an empty path and, below, a parent row of 7 gives no
  // child, without a failure in either case.
  EXPECT_EQ(view->nNodePath(6), u"");
  EXPECT_EQ(view->nFindChild(1, u"paris"), 2);
  EXPECT_EQ(view->nFindChild(7, u"Paris"), -1);
}

// Covers the insertion next to a named sibling: the new node goes directly beside it whatever its
// text, unlike a node added by bAddNode, which may be placed by text.
TEST_F(TreeView, ANodeInsertedBesideASiblingTakesItsParentAndOpensItsAncestors) {
  struct Case {
    const char* what;
    const char16_t* sibling;
    const char16_t* text;
    uint32_t mode;
    bool done;
    std::vector<std::u16string> texts;
  };
  // Mode 0 puts the node after the sibling. The second Lyon shows it: inserted after Paris, it
  // stands before the Lyon that was there. The refused cases list the unchanged tree, and the
  // lower-case lyon shows that the check for an existing text ignores case.
  const Case cases[] = {
      {"after the deepest level's last child", u"Europe\tFrance\tLyon", u"Nice", 0, true,
       {u"Europe", u"France", u"Paris", u"Lyon", u"Nice", u"Italie", u"Asie"}},
      {"before the first child", u"Europe\tFrance\tParis", u"Brest", View::kInsertBefore, true,
       {u"Europe", u"France", u"Brest", u"Paris", u"Lyon", u"Italie", u"Asie"}},
      {"after the last root", u"Asie", u"Afrique", 0, true,
       {u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie", u"Afrique"}},
      {"a text the parent has", u"Europe\tFrance\tParis", u"lyon", 0, false,
       {u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie"}},
      {"the same text as a second node", u"Europe\tFrance\tParis", u"Lyon", View::kAddHomonym, true,
       {u"Europe", u"France", u"Paris", u"Lyon", u"Lyon", u"Italie", u"Asie"}},
      {"a missing sibling", u"Europe\tEspagne", u"Madrid", 0, false,
       {u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree for each case, because a successful insertion changes the rows of the next one.
    View* view = OpenFilled();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->bInsertNode(c.sibling, c.text, c.mode), c.done);
    EXPECT_EQ(Texts(view), c.texts);
    if (c.done) {
      // Nodes start collapsed, so a sibling at a lower level is hidden before the call. Finding it
      // shown afterwards means that its ancestors were opened by the insertion.
      const int32_t row = view->nFindNode(View::kTopLevel, c.sibling);
      EXPECT_FALSE(view->bRowHidden(row));
    }
  }
}

TEST_F(TreeView, AModifiedNodeTakesItsNewTextAndIsFoundByIt) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  const std::u16string text = u"Marseille";
  // The new text is passed by pointer so that it can be left out. Row 3 stays row 3: a new text
  // does not move the node to another place among its siblings.
  EXPECT_TRUE(view->bModifyNode(u"Europe\tFrance\tLyon", &text));
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tMarseille"), 3);
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tLyon"), -1);
  // Without a text the call still succeeds, as the node exists, and the text stays as it was.
  EXPECT_TRUE(view->bModifyNode(u"Asie", nullptr));
  EXPECT_EQ(view->nNodeText(5), u"Asie");
  // The old path names no node any more, so the same call that worked above now fails.
  EXPECT_FALSE(view->bModifyNode(u"Europe\tFrance\tLyon", &text));
}

// Copies a branch under another node and then a leaf to the top level, and checks where the copies
// land and which nodes are open afterwards.
TEST_F(TreeView, ACopiedNodeTakesItsWholeBranchUnderTheDestination) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  view->ExpandRow(1, true);  // Europe and France opened as by the user
  ASSERT_TRUE(view->bCopyNode(u"Europe\tFrance", u"Asie", 0, nullptr));
  // The three copied nodes follow Asie as rows 6 to 8, in the order they have under Europe, and
  // the source branch stays where it is.
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"France", u"Paris", u"Lyon", u"Italie", u"Asie",
                                                       u"France", u"Paris", u"Lyon"}));
  EXPECT_EQ(view->nLevel(8), 2);
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Asie\tFrance\tLyon"), 8);
  // The copy's ancestors not opened by the user stay closed.
  EXPECT_FALSE(view->bIsExpanded(5));
  // To the top level, next to the roots in text order.
  ASSERT_TRUE(view->bCopyNode(u"Europe\tFrance\tLyon", u"", 0, nullptr));
  // An empty destination means the top level. Rows 0 to 8 are taken after the first copy, and Lyon
  // comes after both Europe and Asie in the alphabet, so it gets row 9.
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Lyon"), 9);
}

TEST_F(TreeView, ACopyIsRefusedWithTheTreesErrors) {
  struct Case {
    const char* what;
    const char16_t* source;
    const char16_t* destination;
    uint32_t mode, error;
  };
  // One error object serves all the cases; the test holds its reference and releases it at the
  // end.
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  // A destination inside the source is refused with the same code as the source itself, at
  // whatever depth. The last two cases copy a node to where it already is: its own text is then
  // found among the children there.
  const Case cases[] = {
      {"no source", u"", u"Asie", 0, 10128},
      {"a source of no node", u"Europe\tEspagne", u"Asie", 0, 10129},
      {"a destination of no node", u"Asie", u"Europe\tEspagne", 0, 10129},
      {"into itself", u"Europe", u"Europe", 0, 10130},
      {"into its own deepest node", u"Europe", u"Europe\tFrance\tLyon", 0, 10130},
      {"a child of that text there", u"Europe\tFrance\tParis", u"Europe\tFrance", 0, 10131},
      {"the top-level root again", u"Asie", u"", 0, 10131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* view = OpenFilled();
    ASSERT_NE(view, nullptr);
    // Cleared before each call, so a code left by the previous case cannot pass for the one
    // expected now.
    error->nCode = 0;
    EXPECT_FALSE(view->bCopyNode(c.source, c.destination, c.mode, error));
    EXPECT_EQ(uint32_t(error->nCode), c.error);
    // A refused copy must not leave part of the branch behind, so the tree still has its six rows.
    EXPECT_EQ(view->nGetRowCount(), 6);
    // The error object is optional: with null the copy is refused in the same way and the caller
    // just gets false.
    EXPECT_FALSE(view->bCopyNode(c.source, c.destination, c.mode, nullptr));
  }
  // A second node of that text when asked, and a sibling whose text only
  // starts with the source's is no descendant.
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->bCopyNode(u"Europe\tFrance\tParis", u"Europe\tFrance", View::kAddHomonym, error));
  view->bAddNode(u"EuropeNord", 0, nullptr);
  EXPECT_TRUE(view->bCopyNode(u"Europe\tItalie", u"EuropeNord", 0, error));
  // Six nodes to begin with, then the second Paris, EuropeNord and the copy of Italie make nine.
  EXPECT_EQ(view->nCountNodes(u"", false), 9);
  error->Release();
}

// Sets the value and reads it back, with the current row and the selected row checked in between,
// first on the collapsed tree and then on the opened one.
TEST_F(TreeView, TheValueCountsTheSelectedNodeAmongTheShownRows) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // Europe is collapsed: the shown rows are Europe (row 0) and Asie (row 5).
  struct Case {
    int32_t value, current, read;
  };
  // The value counts from 1 and the row from 0. Value 2 is therefore the second shown row, Asie at
  // row 5; 3 is past the end of the shown rows. Values that name no shown row clear the selection,
  // and the value then reads as -1.
  const Case cases[] = {{1, 0, 1}, {2, 5, 2}, {3, -1, -1}, {0, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CTypedValue value, read;
    value.SetInt32(c.value);
    view->SetProperty1(&value);
    EXPECT_EQ(view->nCaretRow(), c.current);
    EXPECT_EQ(view->nSelectedRow(), c.current);
    view->GetProperty1(&read);
    int32_t number = 0;
    read.nGetInt32(&number);
    EXPECT_EQ(number, c.read);
  }
  ExpandAll(view);
  CTypedValue value, read;
  // With each node opened the shown rows are the same as the rows, so the node reached by value 2
  // before is now reached by value 6.
  value.SetInt32(6);
  view->SetProperty1(&value);
  EXPECT_EQ(view->nCaretRow(), 5);
}

TEST_F(TreeView, NodesAreCountedByPathWithTheirDescendantsOrTheirChildren) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char16_t* path;
    bool childrenOnly;
    int32_t count;
  };
  // Europe has four descendants (France, Paris, Lyon, Italie) but two children. A leaf counts 0
  // and a path that names no node counts -1, so a caller can tell the two apart. The empty path
  // stands for the top level.
  const Case cases[] = {
      {u"", false, 6}, {u"", true, 2},
      {u"Europe", false, 4}, {u"Europe", true, 2},
      {u"Europe\tFrance", false, 2}, {u"Europe\tFrance\tParis", false, 0},
      {u"Asie", true, 0}, {u"Amerique", false, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(view->nCountNodes(c.path, c.childrenOnly), c.count);
}

// The language's element n is the n-th shown node: collapsed branches
// are passed over.
TEST_F(TreeView, ElementsAreNumberedAmongTheShownNodes) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // Turns the answer into one number: the row, or -1 when the element is refused with the error
  // for a missing row, or -2 for any other failure. The separate -2 keeps a wrong error from
  // passing as the expected refusal.
  auto rowOf = [&](int32_t number) {
    CXError error;
    ILanguageObject* element = view->pGetElement(number, &error);
    auto* row = dynamic_cast<CTableRowObject*>(element);
    const int32_t answer = row ? row->nRow() : error.nCode == int32_t(kErrNoSuchRow) ? -1 : -2;
    // The element comes with a reference to give back, and its row has been read before this,
    // while the object is still held.
    if (element) element->nReleaseReference();
    return answer;
  };
  struct Case {
    int32_t number, row;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 5}, Case{3, -1}, Case{0, -1}}) EXPECT_EQ(rowOf(c.number), c.row) << c.number;
  view->ExpandRow(0, false);
  // Europe is open and France closed, so the shown nodes are rows 0, 1, 4 and 5. Element 4 is thus
  // row 5 and there is no element 5.
  for (const Case& c : {Case{2, 1}, Case{4, 5}, Case{5, -1}}) EXPECT_EQ(rowOf(c.number), c.row) << c.number;
}

// A node's text edited in place is the node's new text: its path and its
// searches follow it.
TEST_F(TreeView, ANodeTextEditedInPlaceRenamesTheNode) {
  fixture::TreeViewPartSpec spec;
  spec.editableTexts = 1;
  View* view = OpenView(spec);
  ASSERT_NE(view, nullptr);
  for (const char16_t* path : {u"Europe\tFrance", u"Asie"}) ASSERT_TRUE(view->bAddNode(path, 0, nullptr));
  view->ExpandRow(0, false);
  // France must be shown, current and in a focused view before the key is sent, since F2 opens the
  // cell of the current row.
  view->SetCurrentAndSelect(1);
  ui::SetFocus(view->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  auto* edit = dynamic_cast<CEdit*>(view->pGetColumn(0)->pCell());
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(view->editColumn, 0);
  // Selects the whole text, so that what is typed replaces France; otherwise the old text would be
  // mixed with the new.
  edit->pGetControlInterface()->SetSelection(0, -1, false);
  ui::TypeText(u"Francia");
  ui::Key(ui::VK_UP);  // the cell is left for the row above
  ui::RunUntilIdle();
  // Leaving the cell is what stores the text. The searches and the path that follow must use the
  // new text at once, with no trace of the old one.
  EXPECT_EQ(view->nNodeText(1), u"Francia");
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrancia"), 1);
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance"), -1);
  EXPECT_EQ(view->nNodePath(1), u"Europe\tFrancia");
}

TEST_F(TreeView, ANodesStateIsOpenOnlyWithEveryAncestorOpen) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // New nodes start collapsed: only the roots are shown.
  EXPECT_TRUE(view->bRowHidden(3));
  struct Case {
    int32_t row, state;
  };
  // State 2 is the answer for a collapsed node, for a leaf such as row 3, and also for row 6,
  // which does not exist.
  for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 2}, Case{6, 2}}) EXPECT_EQ(view->nNodeState(c.row), c.state);
  view->ExpandRow(1, false);  // opens its ancestor too
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 2}, Case{5, 2}}) EXPECT_EQ(view->nNodeState(c.row), c.state);
  view->CollapseRow(0, false);
  // Just Europe was closed here, yet France now answers 2 as well, because a node counts as open
  // only while its ancestors are.
  EXPECT_EQ(view->nNodeState(1), 2);
  // A hidden row can be selected: Lyon is inside the closed Europe and its path is still given.
  // The index counts the selected nodes from 0, and one outside the selection gives an empty path.
  view->SetCurrentAndSelect(3);
  EXPECT_EQ(view->nSelectedPath(0), u"Europe\tFrance\tLyon");
  EXPECT_EQ(view->nSelectedPath(1), u"");
  EXPECT_EQ(view->nSelectedPath(-1), u"");
}

// Closes Europe with everything below it while Lyon is current, then opens Europe alone to see
// what the closing left behind.
TEST_F(TreeView, AWholeBranchClosesAndTheCurrentRowMovesToTheClosedNode) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  ExpandAll(view);
  for (int32_t row = 0; row < view->nGetRowCount(); ++row) EXPECT_FALSE(view->bRowHidden(row)) << row;
  view->SetCurrentAndSelect(3);
  view->CollapseAllUnder(0);
  EXPECT_FALSE(view->bIsExpanded(0));
  EXPECT_FALSE(view->bIsExpanded(1));
  EXPECT_TRUE(view->bRowHidden(1));
  // Row 3 is hidden by the closing, so the caret cannot stay there; it goes to the node that was
  // closed.
  EXPECT_EQ(view->nCaretRow(), 0);
  view->ExpandRow(0, false);
  EXPECT_TRUE(view->bRowHidden(2));  // France stayed closed
  // Rows outside the tree are ignored. In particular -1 does not stand for the whole tree: Europe,
  // opened just before, stays open.
  view->CollapseAllUnder(-1);
  view->CollapseAllUnder(6);
  EXPECT_TRUE(view->bIsExpanded(0));
}

// Each sort moves a node together with its branch, so the order of the rows changes but no node
// changes its parent.
TEST_F(TreeView, SortingOrdersEveryLevelOrOneNodesChildren) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // With an empty path each level is sorted within its parent. The 2 gives the decreasing order:
  // Europe before Asie, Italie before France, Paris before Lyon.
  view->SortNodes(u"", 2);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"Italie", u"France", u"Paris", u"Lyon", u"Asie"}));
  // Sorts the children of France and nothing else, so Lyon and Paris change places while Italie
  // stays before France.
  view->SortNodes(u"Europe\tFrance", View::kSortIncreasing);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"Italie", u"France", u"Lyon", u"Paris", u"Asie"}));
  view->SortNodes(u"", View::kSortIncreasing);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Asie", u"Europe", u"France", u"Lyon", u"Paris", u"Italie"}));
}

TEST_F(TreeView, TheKeysOpenAndCloseTheCurrentNode) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  view->SetCurrentAndSelect(0);
  // The keys go to the window that has the focus and act on the current row, so both are set
  // before the first key.
  ui::SetFocus(view->hWnd());
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_TRUE(view->bIsExpanded(0));
  EXPECT_FALSE(view->bRowHidden(1));
  ui::Key(ui::VK_LEFT);
  ui::RunUntilIdle();
  EXPECT_FALSE(view->bIsExpanded(0));
  EXPECT_TRUE(view->bRowHidden(1));
}

// The field's width set by the program is the single column's width too,
// wider or narrower.
TEST_F(TreeView, TheColumnTakesTheWidthGivenToTheField) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // The field starts at 200, so one width is larger and the other smaller. The column has to
  // follow in both directions, which the switching of a node by a key does not do.
  for (int32_t width : {260, 120}) {
    SCOPED_TRACE(width);
    CTypedValue value;
    value.SetInt32(width);
    // The width is set through the property accessor, the way a program does it, and not by
    // writing the member, which would leave the column out.
    ASSERT_TRUE(bSetProperty(view, 11, &value, nullptr));
    ui::RunUntilIdle();
    EXPECT_EQ(view->nWidth, width);
    EXPECT_EQ(view->pGetColumn(0)->nWidth(), width);
  }
}

// A key that switches a node widens a column left narrower than the field
// back to the field's width; a wider column keeps its width.
TEST_F(TreeView, AKeysSwitchGivesTheColumnAtLeastTheFieldsWidth) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  CTableColumn* column = view->pGetColumn(0);
  // The two cases depend on their order: Right opens Europe in the first, which lets Left close it
  // in the second, so both keys really switch the node. A column of 50 grows to the field's 200,
  // one of 240 stays at 240.
  const struct {
    int32_t width, after;
    uint32_t key;
  } cases[] = {{50, view->nWidth, ui::VK_RIGHT}, {view->nWidth + 40, view->nWidth + 40, ui::VK_LEFT}};
  view->SetCurrentAndSelect(0);
  for (const auto& c : cases) {
    column->SetWidth(c.width);
    ui::SetFocus(view->hWnd());
    ui::Key(c.key);
    ui::RunUntilIdle();
    EXPECT_EQ(column->nWidth(), c.after);
  }
  // A key that switches nothing leaves the column as it is.
  column->SetWidth(50);
  // Europe was closed by the second case and is a root, so this Left has nothing to switch and the
  // column keeps its 50.
  ui::Key(ui::VK_LEFT);
  ui::RunUntilIdle();
  EXPECT_EQ(column->nWidth(), 50);
}

// Lines at root give the top-level nodes boxes and join them with dotted
// lines in the column line colour, else the field's background; without
// either colour only the lines go.
TEST_F(TreeView, LinesAtRootJoinTheTopLevelNodesInTheColumnLineColour) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // The probes below read pixels in rows 0, 1 and 5, so these rows have to be shown.
  ExpandAll(view);
  EXPECT_EQ(view->nRootMode(), View::kNoRootBox);
  EXPECT_EQ(view->nIndentOfLevel(0), view->nodeImageWidth);
  const uint32_t none = CTableAppearance::kNoColour, grid = CTableAppearance::kGridColour;
  const struct Case {
    const char* what;
    int32_t linesAtRoot;
    uint32_t columnLines, fieldBack, line;
    // The line value is the colour expected at the probed places, with 0 for no line at all. When
    // there is no column line colour the field's background takes its place, and the last case
    // shows that the box does not depend on either colour.
    bool box;
  } cases[] = {
      {"no lines at root", 0, grid, none, 0, false},
      {"lines at root", 1, grid, none, grid, true},
      {"the field's background", 1, none, 0x00FF00, 0x00FF00, true},
      {"no colour at all", 1, none, none, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This is the view's own appearance and not a copy; the changes are picked up by the repaint
    // that follows.
    CTableAppearance& look = view->Appearance();
    look.linesAtRoot = c.linesAtRoot, look.columnLineColour = c.columnLines, look.fieldBackColour = c.fieldBack;
    EXPECT_EQ(view->nRootMode(), c.linesAtRoot ? View::kRootLines : View::kNoRootBox);
    ui::Point origin;
    std::shared_ptr<platform::gdi::Surface> screen = Repainted(view, &origin);
    ASSERT_NE(screen, nullptr);
    // Reads one pixel given relative to a node's cell. The origin turns the view's client
    // coordinates into those of the screen picture, and the mask drops the top byte so that the
    // colour alone is compared.
    auto pixel = [&](int32_t row, int32_t dx, int32_t dy) {
      const ui::Rect cell = view->GetCellRect(row, 0);
      return screen->Read(origin.x + cell.left + dx, origin.y + cell.top + dy) & 0xFFFFFF;
    };
    // Without a line a place shows its row's background, as the row's
    // first pixel does.
    auto expected = [&](int32_t row) { return c.line ? c.line : pixel(row, 0, 0); };
    // Half the row's height rounded up: a height of 17 gives 9, a height of 16 gives 8. The lines
    // are dotted, so a probe moved by one pixel may fall into a gap between two dots.
    const int32_t middle = (view->GetCellRect(5, 0).Height() + 1) / 2;
    // Europe's line passes France down to Asie; Asie, a top-level leaf,
    // has its horizontal stroke; Europe its box.
    if (c.linesAtRoot) EXPECT_EQ(pixel(1, View::kLevelStep / 2 - 1, 1), expected(1));
    EXPECT_EQ(pixel(5, View::kLevelStep / 2 + 1, middle), expected(5));
    // The box is centred in the width kept for it, so its left edge lies at half of the space left
    // over.
    const int32_t boxEdge = (View::kBoxWidth - CTreeColumnPainter::kBoxSide) / 2;
    EXPECT_EQ(pixel(0, boxEdge, middle) == CTreeColumnPainter::kBoxColour, c.box);
    // Lines at root move the text of the top-level nodes to the right, by the text gap on top of
    // the image's width.
    EXPECT_EQ(view->nIndentOfLevel(0), c.linesAtRoot ? view->nodeImageWidth + View::kTextGap : view->nodeImageWidth);
  }
}

// The tree view's client area as the screen shows it, compared with a
// golden picture (KP_UPDATE_GOLDENS=1 writes it anew; a mismatch leaves
// the picture in /tmp): the top-level nodes without boxes or indent step,
// the boxes of the lower nodes, Lyon's branch closed and Paris selected.
TEST_F(TreeView, TheNodesMatchTheirGoldenPicture) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // Gives Lyon a child, so that it has a branch to close and the picture shows a closed node
  // beside the open ones.
  view->bAddNode(u"Europe\tFrance\tLyon\tVieux Lyon", 0, nullptr);
  ExpandAll(view);
  // Everything is opened first and then Lyon alone is closed. In the other order the opening would
  // undo the closing.
  view->CollapseAllUnder(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tLyon"));
  view->SetCurrentAndSelect(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tParis"));
  ui::Point origin;
  std::shared_ptr<platform::gdi::Surface> screen = Repainted(view, &origin);
  ASSERT_NE(screen, nullptr);
  // The screen picture covers more than the view, so the client area is copied out pixel by pixel
  // from the origin; only this part is compared or written.
  platform::gdi::Surface picture(view->nClientWidth, view->nClientHeight, 32, false);
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) picture.Write(x, y, screen->Read(origin.x + x, origin.y + y));
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/tables/treeview/goldens/tree-view.png";
  // Any value of the variable will do, as only its presence is tested. Such a run writes the
  // picture and returns without comparing, so it passes whatever was drawn.
  if (std::getenv("KP_UPDATE_GOLDENS")) {
    ASSERT_TRUE(platform::display::WritePng(picture, golden));
    return;
  }
  std::shared_ptr<platform::gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_NE(expected, nullptr);
  // Both sizes are asserted before the comparison, because the loops run over the new picture's
  // size and read the golden one at the same places.
  ASSERT_EQ(expected->Width(), picture.Width());
  ASSERT_EQ(expected->Height(), picture.Height());
  // Counts the pixels that differ at all; there is no tolerance, so a single changed pixel fails
  // the test.
  int32_t differing = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
  // The process number in the name keeps test runs side by side from overwriting each other's
  // picture.
  if (differing) platform::display::WritePng(picture, "/tmp/kp-tree-view-" + std::to_string(getpid()) + ".png");
  EXPECT_EQ(differing, 0);
}

// Without boxes at the top level, a root opens by a double tap on its
// text; a lower node by a tap on its box at the cell's left edge.
TEST_F(TreeView, ATapOnABoxOrADoubleTapOnARootOpensAndClosesIt) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // Ten pixels past the indent, so that the taps fall on the text and not on the part of the cell
  // before it.
  const int32_t text = view->nIndentOfLevel(0) + 10;
  // Two taps at the same point with nothing run between them make the double tap.
  ui::Tap(CellCentre(view, 0, 0, text));
  ui::Tap(CellCentre(view, 0, 0, text));
  ui::RunUntilIdle();
  EXPECT_TRUE(view->bIsExpanded(0));
  EXPECT_FALSE(view->bRowHidden(1));
  // Just Europe was opened: France is shown, but its children are not until its own box is tapped.
  EXPECT_TRUE(view->bRowHidden(2));
  ui::Tap(CellCentre(view, 1, 0, View::kBoxWidth / 2));
  ui::RunUntilIdle();
  EXPECT_TRUE(view->bIsExpanded(1));
  EXPECT_FALSE(view->bRowHidden(3));
  // A tap on the box also makes its row the current one, besides switching the node.
  EXPECT_EQ(view->nCaretRow(), 1);
  ui::Tap(CellCentre(view, 1, 0, View::kBoxWidth / 2));
  ui::RunUntilIdle();
  EXPECT_FALSE(view->bIsExpanded(1));
  EXPECT_TRUE(view->bRowHidden(2));
}

// Presses in the rows run the action event; with check boxes (and no
// editable texts) a press on a node's box or the space key runs the check
// event too.
struct SClickEvents final : IEventObserver {
  // Keeps just the two events of interest, in the order in which they arrive, so that other events
  // raised by a tap do not disturb the comparison.
  void OnEvent(uint32_t event) noexcept override {
    if (event == CField::kEventAction || event == View::kEventNodeCheck) events.push_back(event);
  }
  std::vector<uint32_t> events;
};

// Presses at one point and then sends the space key, and compares the events that each of the two
// runs.
TEST_F(TreeView, PressesRunTheActionEventAndANodesCheckBoxTheCheckEvent) {
  constexpr uint32_t kAction = CField::kEventAction, kCheck = View::kEventNodeCheck;
  struct Case {
    const char* what;
    int32_t checkBoxes, editableTexts;
    bool onBox;
    std::vector<uint32_t> press, space;
  };
  // With check boxes the space key runs the check event wherever the press was, while the press
  // does so just on the box, after the action event. With editable texts as well, neither of them
  // runs it.
  const Case cases[] = {
      {"plain nodes", 0, 0, false, {kAction}, {}},
      {"beside a check box", 1, 0, false, {kAction}, {kCheck}},
      {"on a check box", 1, 0, true, {kAction, kCheck}, {kCheck}},
      {"check boxes with editable texts", 1, 1, false, {kAction}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TreeViewPartSpec spec;
    spec.checkBoxes = c.checkBoxes;
    spec.editableTexts = c.editableTexts;
    View* view = OpenView(spec);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->bAddNode(u"Europe", 0, nullptr));
    ui::RunUntilIdle();
    ui::Point point = CellCentre(view, 0, 0, view->nIndentOfLevel(0) + 30);
    if (c.onBox) {
      // The cast holds because a view with check boxes and no editable texts has a check box cell
      // in its column.
      auto* box = dynamic_cast<CCheckBoxCell*>(view->pGetColumn(0)->pCell());
      ASSERT_NE(box, nullptr);
      // The square is given in the view's client coordinates, while a tap takes a point on the
      // screen, hence the conversion of its centre below.
      const ui::Rect square = view->CheckSquareAt(0, 0, *box);
      point = {(square.left + square.right) / 2, (square.top + square.bottom) / 2};
      ui::ClientToScreen(view->hWnd(), &point);
    }
    SClickEvents observed;
    // Attached after the node was added and the messages were run, so the list holds nothing from
    // the preparation.
    view->pEventObserver = &observed;
    ui::Tap(point);
    ui::RunUntilIdle();
    EXPECT_EQ(observed.events, c.press);
    observed.events.clear();
    ui::SetFocus(view->hWnd());
    ui::Key(ui::VK_SPACE);
    ui::RunUntilIdle();
    EXPECT_EQ(observed.events, c.space);
    // The observer is a local object of this loop turn and the view lives on in its window, so the
    // pointer has to be taken back before the turn ends.
    view->pEventObserver = nullptr;
  }
}

// A double tap on a node switches it as the hierarchical table does, then
// runs the double-click event.
TEST_F(TreeView, ADoubleTapRunsTheDoubleClickEventAfterSwitchingTheNode) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  struct SDoubleClicks final : IEventObserver {
    // Adds 1 for a double click and 0 for any other event, so the count shows that the two taps
    // run the event once and not once each.
    void OnEvent(uint32_t event) noexcept override { count += event == CClickHandler::kEventDoubleClick; }
    int32_t count = 0;
  } observed;
  view->pEventObserver = &observed;
  const ui::Point text = CellCentre(view, 0, 0, view->nIndentOfLevel(0) + 20);
  ui::Tap(text);
  ui::Tap(text);
  ui::RunUntilIdle();
  EXPECT_TRUE(view->bIsExpanded(0));
  EXPECT_EQ(observed.count, 1);
  view->pEventObserver = nullptr;
}

}  // namespace

// A node switched by the user runs the expand event's code with the
// node's path and whether it is expanded now; the answer false keeps the
// node as it was.
bool refuseExpand = false;

// Switches France four times with the event's code in place and checks both the arguments given to
// the code and the effect of its answer.
TEST_F(TreeView, TheExpandEventGetsThePathAndStateAndMayRefuse) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  FakeContext context{kTable.entries};
  context.coded = {View::kEventExpand};
  // The code captures nothing and reads refuseExpand instead, which each case sets before the
  // switch. When it gives no answer, the node is switched as usual.
  context.code = [](FakeContext* run, uint32_t) {
    if (refuseExpand && run->receiver) run->receiver->SetBoolean(0);
  };
  windows.back()->pCodeContext = &context;
  // The pointer was stored directly in the window, so the reference that goes with it is counted
  // by hand.
  exec_context::AddRef(&context);
  struct Case {
    bool refuse;
    bool expandedBefore, expandedAfter;
  };
  // Each case starts from the state the one before left: closed and refused, opened, open and
  // refused, closed. The cases cannot be reordered or run alone.
  const Case cases[] = {{true, false, false}, {false, false, true}, {true, true, true}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refuse << c.expandedBefore);
    refuseExpand = c.refuse;
    context.pushed.clear();
    view->ToggleRow(1, true);
    EXPECT_EQ(view->bIsExpanded(1), c.expandedAfter);
    // Asserted before the entries are used by index; the path comes first and the state second.
    ASSERT_EQ(context.pushed.size(), 2u);
    EXPECT_EQ(CTableColumn::TextOf(context.pushed[0]), u"Europe\tFrance");
    int32_t state = -1;
    EXPECT_EQ(context.pushed[1].nGetInt32(&state), 0);
    // The code gets the state before the switch: it runs first, and the node changes afterwards if
    // it is allowed to.
    EXPECT_EQ(state, c.expandedBefore ? 1 : 0);
    EXPECT_EQ(context.lastCount, 2u);
    EXPECT_EQ(context.events.back(), View::kEventExpand);
  }
  // The context is a local object and the window outlives this test's body, so the window must not
  // keep pointing to it.
  windows.back()->pCodeContext = nullptr;
}

TEST_F(TreeView, SelectingANodeOpensItsAncestorsAndScrollsItIntoView) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // A path that names no node selects nothing, where a wrong implementation could select its
  // nearest ancestor.
  EXPECT_FALSE(view->bSelectNode(u"Europe\tEspagne"));
  EXPECT_TRUE(view->nSelectedPath(0).empty());
  // The tree is fully collapsed here, so the call has to open Europe and France before Lyon can be
  // shown and scrolled to.
  ASSERT_TRUE(view->bSelectNode(u"Europe\tFrance\tLyon"));
  EXPECT_EQ(view->nSelectedPath(0), u"Europe\tFrance\tLyon");
  EXPECT_FALSE(view->bRowHidden(3));
  EXPECT_TRUE(view->bIsExpanded(0));
  EXPECT_TRUE(view->bIsExpanded(1));
  EXPECT_TRUE(view->bIsRowFullyVisible(3));
  // A single selection keeps one selected node.
  ASSERT_TRUE(view->bSelectNode(u"Asie"));
  EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{5});
}

TEST_F(TreeView, ExpandingAllUnderANodeOpensItsBranchAndItsAncestorsAsTheUserWould) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  view->ExpandAllUnder(u"Europe\tFrance");
  EXPECT_TRUE(view->bIsExpanded(0));  // the ancestor
  EXPECT_TRUE(view->bIsExpanded(1));
  EXPECT_FALSE(view->bRowHidden(2));
  EXPECT_EQ(view->nNodeState(1), 1);
  view->CollapseAllUnder(0);
  // An unknown path opens nothing, unlike the empty path below, which stands for the whole tree.
  view->ExpandAllUnder(u"Amerique");
  EXPECT_TRUE(view->bRowHidden(1));
  view->ExpandAllUnder(u"");
  for (int32_t row = 0; row < view->nGetRowCount(); ++row) EXPECT_FALSE(view->bRowHidden(row)) << row;
  // Opened as by the user: a copy beside them leaves them open.
  ASSERT_TRUE(view->bCopyNode(u"Asie", u"Europe\tFrance", 0, nullptr));
  EXPECT_TRUE(view->bIsExpanded(0));
  EXPECT_TRUE(view->bIsExpanded(1));
}

TEST_F(TreeView, ChildrenAreEnumeratedOneByOneFromARestart) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  // No enumeration started yet.
  EXPECT_EQ(view->nNextChild(u"Europe", 0, error), u"");
  EXPECT_EQ(uint32_t(error->nCode), kErrEnumerationNotStarted);
  struct Step {
    const char16_t* path;
    uint32_t mode;
    const char16_t* text;
  };
  // The steps share the view's enumeration state and must run in this order. The end of the
  // children and an unknown path both give an empty text without an error.
  const Step steps[] = {
      {u"Europe", View::kRestartChildren, u"France"}, {u"Europe", 0, u"Italie"}, {u"Europe", 0, u""},
      {u"", View::kRestartChildren, u"Europe"},       {u"", 0, u"Asie"},
      // A node never enumerated goes on with the path given last.
      {u"Europe\tFrance", 0, u""},
      {u"Europe\tFrance", View::kRestartChildren, u"Paris"}, {u"Europe\tFrance", 0, u"Lyon"},
      {u"Amerique", View::kRestartChildren, u""},
  };
  for (const Step& s : steps) {
    error->nCode = 0;
    // The first character is printed as a number to identify the step; for an empty path it is the
    // closing zero.
    EXPECT_EQ(view->nNextChild(s.path, s.mode, error), s.text) << uint32_t(s.path[0]) << " " << s.mode;
    EXPECT_EQ(error->nCode, 0);
  }
  error->Release();
}

// A node added from another thread is added on the window's thread, in
// one call there for the whole path with the nodes it lacks.
TEST_F(TreeView, ANodeAddedFromAnotherThreadIsAddedOnTheWindowsThread) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  ui::MessageSpy spy;
  // The spy is in place before the thread starts, so that no call to the window's thread is
  // missed.
  spy.Watch(view->hWnd());
  std::atomic<bool> done{false};
  // These plain variables are written by the worker and read after the join, so they need no lock;
  // just the flag is read while the worker runs.
  bool added = false, again = true;
  int32_t row = -1, existing = -1;
  // The worker's calls are carried out by the window's thread, which is this one, so it has to
  // keep running messages until the flag is set. Joining at once would leave both threads waiting
  // for each other.
  std::thread worker([&] {
    added = view->bAddNode(u"Afrique\tMaroc\tRabat", 0, &row);
    again = view->bAddNode(u"Europe\tItalie", 0, &existing);
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  worker.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(view->nNodePath(row), u"Afrique\tMaroc\tRabat");
  EXPECT_FALSE(again) << "the node is there already";
  EXPECT_EQ(view->nNodePath(existing), u"Europe\tItalie");
  // Two calls in all, although the first path lacked three nodes: the whole path goes over in one
  // call and not node by node.
  EXPECT_EQ(spy.Count(view->hWnd(), kMsgRunOnFieldThread), 2u) << "one call on the window's thread each";
}

TEST_F(TreeView, ListingVisitsTheNodesDepthFirstUntilTheVisitorStops) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  std::vector<std::u16string> seen;
  // Writes each visit as parent, text and level. The parent's path ends with a tab unless the node
  // is at the top level, and the level becomes one digit, which is enough for the three levels
  // here. The answer true asks for the next node.
  const auto record = [&seen](const std::u16string& parent, const std::u16string& text, int32_t level) {
    seen.push_back(parent + u"|" + text + u"|" + char16_t(u'0' + level));
    return true;
  };
  EXPECT_EQ(view->nListNodes(u"", record), 6);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"|Europe|1", u"Europe\t|France|2", u"Europe\tFrance\t|Paris|3",
                                               u"Europe\tFrance\t|Lyon|3", u"Europe\t|Italie|2", u"|Asie|1"}));
  seen.clear();
  // The named node itself is not visited, just what is below it. Levels count from 1 under that
  // node, while the parent's path is still given from the top.
  EXPECT_EQ(view->nListNodes(u"Europe", record), 4);
  EXPECT_EQ(seen.front(), u"Europe\t|France|1");
  EXPECT_EQ(view->nListNodes(u"Asie", record), 0);
  EXPECT_EQ(view->nListNodes(u"Amerique", record), 0);
  int32_t calls = 0;
  // The node on which the visitor stops still counts, so stopping at once gives 1.
  EXPECT_EQ(view->nListNodes(u"", [&calls](const std::u16string&, const std::u16string&, int32_t) {
    ++calls;
    return false;
  }), 1);
  EXPECT_EQ(calls, 1);
}

// A path without identifier names the first made of its homonyms, even
// when a later one was put first or before it.
TEST_F(TreeView, APathNamesTheFirstMadeOfItsHomonyms) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  // The identifier stands after the text between two of these markers. The escape ends before the
  // I, which is no hexadecimal digit.
  const std::u16string marker = u"\x1bI";
  const std::u16string paris = u"Europe\tFrance\tParis";
  // The node itself is remembered and not its row, because the insertions below push it to other
  // rows.
  const CTreeNode* first = view->pRowTreeNode(view->nFindNode(View::kTopLevel, paris));
  ASSERT_NE(first, nullptr);
  int32_t row = -1;
  // The new Paris becomes the first child of France, so a search that took the first match in row
  // order would now find it instead of the older one.
  ASSERT_TRUE(view->bAddNode(paris + marker + u"p2" + marker, View::kAddHomonym | View::kAddFirst, &row));
  EXPECT_EQ(view->nChildRow(view->nParentRow(row), 0), row) << "put first";
  EXPECT_EQ(view->pRowTreeNode(view->nFindNode(View::kTopLevel, paris)), first);
  ASSERT_TRUE(view->bInsertNode(paris + marker + u"p2" + marker, u"Paris", View::kAddHomonym | View::kInsertBefore));
  EXPECT_EQ(view->pRowTreeNode(view->nFindNode(View::kTopLevel, paris)), first);
  // The third Paris went in directly before p2 and pushed it down by one row. With its identifier
  // the path still finds p2, whatever its place.
  EXPECT_EQ(view->nFindNode(View::kTopLevel, paris + marker + u"p2" + marker), row + 1) << "moved by the insertion";
}

// Gives several nodes identifiers and looks them up by path and by search, then checks that a copy
// and a new text leave them in place.
TEST_F(TreeView, IdentifiersTellHomonymsApartInPathsAndSearches) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  const std::u16string marker = u"\x1bI";
  // A second Paris under France, told apart by its identifier.
  int32_t row = -1;
  ASSERT_TRUE(view->bAddNode(u"Europe\tFrance\tParis" + marker + u"p2" + marker, View::kAddHomonym, &row));
  EXPECT_EQ(view->nNodeIdentifier(row), u"p2");
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tParis"), 2);
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tParis" + marker + u"p2" + marker), row);
  // An identifier that no Paris has finds nothing; the search does not fall back on the text
  // alone.
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance\tParis" + marker + u"p3" + marker), -1);
  // Asked for with identifiers, the path carries the pair of markers after each element, with
  // nothing between them for a node that has none.
  EXPECT_EQ(view->nNodePath(row, true), u"Europe" + marker + marker + u"\tFrance" + marker + marker + u"\tParis" +
                                            marker + u"p2" + marker);
  ASSERT_TRUE(view->bSetNodeIdentifier(0, u"eu"));
  // The same identifier as the second Paris, which is allowed; the searches below can then show
  // which of the two nodes they reach first.
  ASSERT_TRUE(view->bSetNodeIdentifier(view->nFindNode(View::kTopLevel, u"Asie"), u"p2"));
  struct Case {
    const char16_t* path;
    const char16_t* identifier;
    int32_t kind;
    std::u16string found;
    uint32_t error;
  };
  const std::u16string secondParis = view->nNodePath(row, true);
  // A search that finds nothing gives an empty path and no error. Errors are kept for a start path
  // that names no node and for a search kind that does not exist.
  const Case cases[] = {
      {u"", u"p2", 27, secondParis, 0},           // depth first: the Paris before Asie
      {u"", u"p2", 38, u"Asie" + marker + u"p2" + marker, 0},  // among the top-level nodes only
      {u"", u"p2", 13, u"", 0},                   // no branch has it
      {u"", u"eu", 13, u"Europe" + marker + u"eu" + marker, 0},
      {u"Europe", u"eu", 27, u"Europe" + marker + u"eu" + marker, 0},  // the start node itself
      {u"Europe", u"eu", 38, u"", 0},
      {u"Europe\tFrance", u"p2", 25, secondParis, 0},
      {u"Europe", u"p2", 24, u"", 0},
      {u"Amerique", u"p2", 27, u"", kErrTreePathExpected},
      {u"", u"p2", 11, u"", kErrBadSearchKind},
  };
  CXError* error = pNewControlsError();
  ASSERT_NE(error, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    error->nCode = 0;
    EXPECT_EQ(view->nFindByIdentifier(c.path, c.identifier, c.kind, error), c.found);
    EXPECT_EQ(uint32_t(error->nCode), c.error);
  }
  error->Release();
  // A copy keeps the identifiers.
  ASSERT_TRUE(view->bCopyNode(u"Europe\tFrance", u"Asie", 0, nullptr));
  // The copied branch has two nodes named Paris, so the identifier is needed in the path to reach
  // the right one.
  const int32_t copy = view->nFindNode(View::kTopLevel, u"Asie\tFrance\tParis" + marker + u"p2" + marker);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(view->nNodeIdentifier(copy), u"p2");
  // A new text keeps the identifier.
  const std::u16string asia = u"Asia";
  ASSERT_TRUE(view->bModifyNode(u"Asie", &asia));
  EXPECT_EQ(view->nNodeIdentifier(view->nFindNode(View::kTopLevel, u"Asia")), u"p2");
}

// A node's identifier and its cell's own look are kept side by side,
// whichever comes first.
TEST_F(TreeView, ANodesIdentifierAndItsCellsOwnLookKeepEachOther) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  constexpr uint32_t kTextColour = 20;
  CTypedValue red;
  red.SetInt32(0x0000FF);
  // The look comes first and the identifier second on row 0; on row 5 it is the other way round,
  // so that each is added to a node that already has the other.
  view->SetCellAttribute(kTextColour, 0, 0, red);
  ASSERT_TRUE(view->bSetNodeIdentifier(0, u"eu"));
  const SCellAttributes* first = view->pGetCellAttributes(0, 0, nullptr);
  ASSERT_NE(first, nullptr) << "the identifier dropped the cell's look";
  EXPECT_EQ(first->style.nFontColour, 0x0000FFu);
  EXPECT_EQ(view->nNodeIdentifier(0), u"eu");
  ASSERT_TRUE(view->bSetNodeIdentifier(5, u"as"));
  view->SetCellAttribute(kTextColour, 5, 0, red);
  ASSERT_NE(view->pGetCellAttributes(5, 0, nullptr), nullptr) << "a node with an identifier took no look";
  EXPECT_EQ(view->nNodeIdentifier(5), u"as");
}

// A release over a tree view without nodes runs the action event; with
// nodes the press runs it and the release adds nothing.
TEST_F(TreeView, AReleaseOverAnEmptyTreeViewRunsTheActionEvent) {
  View* view = OpenView();
  ASSERT_NE(view, nullptr);
  SClickEvents observed;
  view->pEventObserver = &observed;
  // Without nodes there is no cell to aim at, so the point is given in client coordinates and
  // converted for the tap.
  ui::Point point{20, 10};
  ui::ClientToScreen(view->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_EQ(observed.events, std::vector<uint32_t>{CField::kEventAction});
  observed.events.clear();
  ASSERT_TRUE(view->bAddNode(u"Europe", 0, nullptr));
  ui::RunUntilIdle();
  ui::Tap(CellCentre(view, 0, 0, view->nIndentOfLevel(0) + 30));
  ui::RunUntilIdle();
  // The list would hold the event twice if the release ran it again on a tree that has nodes.
  EXPECT_EQ(observed.events, std::vector<uint32_t>{CField::kEventAction}) << "once, by the press";
  view->pEventObserver = nullptr;
}

namespace {

// A typed letter goes to the next shown node whose text starts with it,
// round to the first row at the end; nodes in a collapsed branch are
// passed by.
TEST_F(TreeView, ATypedLetterGoesToTheNextShownNodeThatStartsWithIt) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  ExpandAll(view);
  // The shown rows are now 0, 1, 4 and 5, and Lyon is the node the letter l must not reach.
  view->CollapseRow(1, false);  // France: Paris and Lyon hidden
  view->SetCurrentAndSelect(0);
  ui::SetFocus(view->hWnd());
  // Each step starts from the row the last one reached. From Italie, l finds nothing shown and
  // stays at 4; e goes round from Asie to Europe, and a second e stays there as no other node
  // starts with it.
  const struct {
    uint32_t key;
    char16_t character;
    int32_t row;
  } steps[] = {
      {'I', u'i', 4}, {'L', u'l', 4}, {'A', u'a', 5}, {'E', u'e', 0}, {'E', u'e', 0}, {'F', u'f', 1}, {'I', u'i', 4},
  };
  for (const auto& step : steps) {
    ui::Key(step.key, step.character);
    ui::RunUntilIdle();
    EXPECT_EQ(view->nGetCurrentRow(), step.row) << char(step.character);
  }
  ExpandAll(view);
  // The search starts from Italie at row 4, passes Asie, goes round to the top and reaches Lyon at
  // row 3, now that France is open.
  ui::Key('L', u'l');
  ui::RunUntilIdle();
  EXPECT_EQ(view->nGetCurrentRow(), 3) << "Lyon once shown";
}

}  // namespace
