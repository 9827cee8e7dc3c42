// The images of a tree view's nodes on the headless display: a node shows
// its collapsed (or leaf) image, an expanded node with children its
// expanded one; "NULL" and a name that does not load show none; new nodes
// take the default names of properties 145 and 146; a copy keeps the
// names; the cells of the tree column load and show the images named. The images load through the real image component (kp200img.so).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "platform/ui/Queue.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using imagetest::kGreen;
using imagetest::kRed;
using View = CTreeViewTable;

constexpr uint32_t kBlue = imagetest::kBlue;

class NodeImages : public TableWindow {
 protected:
  void SetUp() override {
    images_.Start("kp-nodeimages");
    TableWindow::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
    images_.WriteBmp("closed.bmp", 16, 16, kRed);
    images_.WriteBmp("open.bmp", 16, 16, kGreen);
    images_.WriteBmp("leaf.bmp", 16, 16, kBlue);
    view_ = OpenTreeView();
    ASSERT_NE(view_, nullptr);
    window_ = windows.back();
    ui::RunUntilIdle();
  }
  void TearDown() override {
    TableWindow::TearDown();
    images_.Stop();
  }
  int32_t nAdd(const char16_t* path) {
    int32_t row = -1;
    EXPECT_TRUE(view_->bAddNode(path, View::kAddLast, &row));
    return row;
  }
  // The middle of the place of a row's node image, in the table's window.
  uint32_t ImagePixel(const std::function<uint32_t(int32_t, int32_t)>& shot, int32_t row) {
    const ui::Rect line = view_->GetTableRowRect(row);
    const int32_t step = CHierarchicalTable::kLevelStep;
    const int32_t left = line.left + step * (view_->nLevel(row) + 1) - (view_->nRootMode() == 0 ? step : 0);
    return shot(left + step / 2, (line.top + line.bottom) / 2);
  }
  std::function<uint32_t(int32_t, int32_t)> Shot() {
    view_->Invalidate(nullptr, 0);
    ui::RunUntilIdle();
    return images_.Shot(window_->hWnd(), view_->hWnd());
  }
  void SetImages(int32_t row, const std::u16string& collapsed, const std::u16string& expanded) {
    ASSERT_TRUE(view_->bSetNodeImages(row, &collapsed, &expanded));
  }

  imagetest::CImageComponentHarness images_;
  CWindow* window_ = nullptr;
  View* view_ = nullptr;
};

TEST_F(NodeImages, ANodeShowsTheImageOfItsStateAndALeafItsCollapsedOne) {
  const int32_t europe = nAdd(u"Europe");
  for (const char16_t* path : {u"Europe\tFrance", u"Asie", u"Amerique", u"Afrique"}) ASSERT_GE(nAdd(path), 0);
  SetImages(europe, u"\\closed.bmp", u"\\open.bmp");
  view_->ExpandRow(europe, false);
  SetImages(view_->nFindNode(View::kTopLevel, u"Europe\tFrance"), u"\\leaf.bmp", u"\\open.bmp");
  SetImages(view_->nFindNode(View::kTopLevel, u"Asie"), u"\\closed.bmp", u"\\open.bmp");
  SetImages(view_->nFindNode(View::kTopLevel, u"Amerique"), View::kNoImageName, View::kNoImageName);
  SetImages(view_->nFindNode(View::kTopLevel, u"Afrique"), u"\\missing.bmp", u"\\missing.bmp");
  auto shot = Shot();
  const auto at = [&](const char16_t* path) { return ImagePixel(shot, view_->nFindNode(View::kTopLevel, path)); };
  EXPECT_EQ(at(u"Europe"), kGreen) << "an expanded node with children";
  EXPECT_EQ(at(u"Europe\tFrance"), kBlue) << "a leaf shows its collapsed image";
  EXPECT_EQ(at(u"Asie"), kRed) << "a leaf's expanded state is not shown";
  // Without an image the place shows the row's own background.
  const auto none = [&](const char16_t* path) {
    return shot(2, view_->GetTableRowRect(view_->nFindNode(View::kTopLevel, path)).top + 1);
  };
  EXPECT_EQ(at(u"Amerique"), none(u"Amerique")) << "\"NULL\" shows no image";
  EXPECT_EQ(at(u"Afrique"), none(u"Afrique")) << "a name that does not load shows none";
  view_->CollapseRow(view_->nFindNode(View::kTopLevel, u"Europe"), false);
  EXPECT_EQ(ImagePixel(Shot(), view_->nFindNode(View::kTopLevel, u"Europe")), kRed) << "collapsed again";
}

TEST_F(NodeImages, NodesNamingOneImageShareItAndACopyKeepsTheNames) {
  const int32_t europe = nAdd(u"Europe");
  nAdd(u"Europe\tFrance");
  SetImages(europe, u"\\closed.bmp", u"\\open.bmp");
  const int32_t asie = nAdd(u"Asie");
  SetImages(asie, u"\\closed.bmp", u"\\open.bmp");
  ASSERT_NE(view_->pNodeImage(europe), nullptr);
  EXPECT_EQ(view_->pNodeImage(europe), view_->pNodeImage(asie)) << "loaded once for the name";
  // Changing one image keeps the other.
  const std::u16string leaf = u"\\leaf.bmp";
  ASSERT_TRUE(view_->bSetNodeImages(asie, &leaf, nullptr));
  EXPECT_EQ(view_->NodeImageName(asie), leaf);
  ASSERT_NE(view_->pTreeNode(asie), nullptr);
  EXPECT_EQ(view_->pTreeNode(asie)->imageNames[View::kExpandedImage], u"\\open.bmp");
  ASSERT_TRUE(view_->bCopyNode(u"Europe", u"Asie", 0, nullptr));
  const int32_t copy = view_->nFindNode(View::kTopLevel, u"Asie\tEurope");
  ASSERT_GE(copy, 0);
  ASSERT_NE(view_->pTreeNode(copy), nullptr);
  EXPECT_EQ(view_->pTreeNode(copy)->imageNames[View::kCollapsedImage], u"\\closed.bmp");
  EXPECT_EQ(view_->pTreeNode(copy)->imageNames[View::kExpandedImage], u"\\open.bmp");
  EXPECT_EQ(view_->pNodeImage(copy), view_->pNodeImage(europe));
}

// Caption markup draws with the field's font at the image's place; one
// wider than that place widens it for every node, one wider than the
// table does not.
TEST_F(NodeImages, AMarkupImageIsDrawnInPlaceAndWidensThePlaceOfNodeImages) {
  const int32_t europe = nAdd(u"Europe");
  const int32_t asie = nAdd(u"Asie");
  const std::u16string square = u"\x1BR(0,0,11,11,RGB(255,0,0),RGB(255,0,0))";
  SetImages(europe, square, square);
  EXPECT_EQ(view_->pNodeImage(europe), nullptr) << "markup loads no file";
  EXPECT_EQ(view_->nodeImageWidth, 16) << "13 pixels fit the place";
  const ui::Rect line = view_->GetTableRowRect(europe);
  EXPECT_EQ(Shot()(line.left + 5, line.top + 5), kRed);
  const int32_t indent = view_->nRowIndent(asie);
  SetImages(asie, u"\x1BR(0,0,39,9,RGB(0,0,255),RGB(0,0,255))", View::kNoImageName);
  EXPECT_EQ(view_->nodeImageWidth, 41);
  EXPECT_EQ(view_->nRowIndent(asie), indent + 41 - 16) << "every node's text moves right";
  SetImages(europe, u"\x1BR(0,0,999,9,RGB(0,0,255),RGB(0,0,255))", View::kNoImageName);
  EXPECT_EQ(view_->nodeImageWidth, 41) << "wider than the table";
}

TEST_F(NodeImages, NewNodesTakeTheDefaultImagesOfProperties145And146) {
  CTypedValue value, out;
  value.SetString(u"\\leaf.bmp");
  view_->SetProperty145(&value);
  value.SetString(u"\\open.bmp");
  view_->SetProperty146(&value);
  view_->GetProperty145(&out);
  EXPECT_EQ(std::u16string(CTableColumn::TextOf(out)), u"\\leaf.bmp");
  const int32_t europe = nAdd(u"Europe");
  ASSERT_NE(view_->pTreeNode(europe), nullptr);
  EXPECT_EQ(view_->pTreeNode(europe)->imageNames[View::kCollapsedImage], u"\\leaf.bmp");
  EXPECT_EQ(view_->pTreeNode(europe)->imageNames[View::kExpandedImage], u"\\open.bmp");
  EXPECT_EQ(ImagePixel(Shot(), europe), kBlue);
  // A null value stores "NULL": later nodes show nothing, the property
  // reads back empty, and a number changes nothing.
  CTypedValue null;
  null.SetString(u"\\leaf.bmp");
  null.SetMarkerBits(kTypeNullBit);
  ASSERT_TRUE(null.bIsNull());
  view_->SetProperty145(&null);
  value.SetInt32(3);
  view_->SetProperty146(&value);
  view_->GetProperty145(&out);
  EXPECT_EQ(std::u16string(CTableColumn::TextOf(out)), u"");
  view_->GetProperty146(&out);
  EXPECT_EQ(std::u16string(CTableColumn::TextOf(out)), u"\\open.bmp");
  const int32_t asie = nAdd(u"Asie");
  EXPECT_EQ(view_->pTreeNode(asie)->imageNames[View::kCollapsedImage], View::kNoImageName);
  EXPECT_EQ(view_->pNodeImage(asie), nullptr);
  // A default that does not load gives a new node no name of its own.
  value.SetString(u"\\missing.bmp");
  view_->SetProperty146(&value);
  const int32_t afrique = nAdd(u"Afrique");
  EXPECT_EQ(view_->pTreeNode(afrique)->imageNames[View::kExpandedImage], u"");
  EXPECT_EQ(view_->pNodeImage(europe), view_->pLoadNodeImage(u"\\leaf.bmp")) << "earlier nodes keep theirs";
}

// A cell of the tree column names its node's images (145 collapsed or
// leaf, 146 expanded): the image named is loaded into the node and shown.
TEST_F(NodeImages, ATreeCellsImageNamesLoadTheImagesTheNodeShows) {
  const int32_t europe = nAdd(u"Europe");
  nAdd(u"Europe\tFrance");
  const int32_t asie = nAdd(u"Asie");
  view_->ExpandRow(europe, false);
  const auto write = [&](int32_t row, uint32_t id, const char16_t* name) {
    ILanguageObject* cell = view_->pGetColumn(0)->pCellObject(row);
    ASSERT_NE(cell, nullptr);
    CTypedValue value;
    value.SetString(name);
    EXPECT_TRUE(bSetProperty(cell, id, &value, nullptr)) << id;
    cell->nReleaseReference();
  };
  write(europe, 145, u"\\closed.bmp");
  write(europe, 146, u"\\open.bmp");
  write(asie, 145, u"\\leaf.bmp");
  EXPECT_EQ(view_->pTreeNode(asie)->images[View::kCollapsedImage], view_->pLoadNodeImage(u"\\leaf.bmp"));
  auto shot = Shot();
  EXPECT_EQ(ImagePixel(shot, europe), kGreen) << "expanded, with a child";
  EXPECT_EQ(ImagePixel(shot, asie), kBlue) << "a leaf";
  view_->CollapseRow(europe, false);
  EXPECT_EQ(ImagePixel(Shot(), europe), kRed);
}

}  // namespace
