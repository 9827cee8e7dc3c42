/*
 * Checks a group field, which holds child fields inside its own window, from its record through
 * layout, scrolling, focus and actions to writing it back. Most tests build a record with the
 * fixture writers, load it into the shared test window and then create the group's window, since
 * scrolling, painting and focus need real windows. The expected positions follow from the
 * children's fixed places and sizes in ChildRecord and from the area given in the record. Later
 * parts cover the related type 43, which asks its children about a validation, and records that
 * are cut short or altered.
 */
#include <gtest/gtest.h>
#include "controls/standard/edit/Edit.h"
#include "platform/ui/Styles.h"
#include "platform/ui/ScrollBars.h"

#include <algorithm>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/fieldgroup/FieldGroup43.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "controls/windows/events/EventCode.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

// ChildRecord gives this kind a static part and any other kind an edit part, so a caller who needs
// children that take the focus passes another kind.
constexpr uint32_t kStaticKind = 3;

// A static child named `name` at (x, y) with tab index `tab`.
Bytes ChildRecord(const std::u16string& name, int32_t x, int32_t tab, uint32_t kind = kStaticKind,
                  uint16_t anchors = 0) {
  fixture::FieldRecordSpec record;
  record.anchorFlags = anchors;
  record.kind = kind;
  record.base.name = name;
  // The tab index is added to a fixed base, so siblings with different tab indexes get different
  // identities: tab 2 ends in 0x12.
  record.base.identity = 0x0000000300000010ull + uint64_t(tab);
  // The tests below calculate with these numbers: top at 5, 40 wide and 20 high.
  record.base.x = x, record.base.y = 5, record.base.width = 40, record.base.height = 20;
  record.tabIndex = tab;
  record.caption = name;
  record.appearance = fixture::DefaultAppearanceRecord(kind);
  record.kindPart = kind == kStaticKind ? fixture::PlainStaticPart() : fixture::EditPart({});
  return fixture::FieldRecord(record);
}

// The two children stand side by side at x 5 and x 60, at the same height, so a vertical scroll
// moves both in or out of view together.
Bytes TwoChildren(uint32_t kind = kStaticKind) {
  fixture::FieldListSpec list;
  list.entries.push_back({ChildRecord(u"INNER1", 5, 0, kind), {}, {}});
  list.entries.push_back({ChildRecord(u"INNER2", 60, 1, kind), {}, {}});
  return fixture::FieldList(list);
}

class FieldGroupField : public StandardTest {
 protected:
  CFieldGroupField* LoadGroup(const fixture::FieldGroupPartSpec& spec) {
    // The cast gives null when nothing was loaded or the loaded field is of another class, so
    // callers assert on the result before they use it.
    return dynamic_cast<CFieldGroupField*>(Load({Record(CFieldGroupField::kControlType, fixture::FieldGroupPart(spec))}));
  }
  // A scrolling group with its window, its area 200 wide and `height` high.
  CFieldGroupField* ScrollingGroup(int32_t height) {
    // The top-level window has to exist first, as its handle is the parent of the group's window.
    // Any failed step returns null.
    if (!bOpenTopLevel(window_, {0, 0, 300, 200})) return nullptr;
    fixture::FieldGroupPartSpec spec = Spec();
    spec.scrollable = 1, spec.areaWidth = 200, spec.areaHeight = height;
    CFieldGroupField* group = LoadGroup(spec);
    if (!group || !group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr)) return nullptr;
    return group;
  }
  static fixture::FieldGroupPartSpec Spec() {
    fixture::FieldGroupPartSpec spec;
    spec.children = TwoChildren();
    return spec;
  }
};

TEST_F(FieldGroupField, ADescriptionMakesItWithItsChildrenAndItWritesItBackByteForByte) {
  fixture::FieldGroupPartSpec spec = Spec();
  // These values differ from those a record without an extension yields (not scrolling, width -1,
  // mode 2), so a word lost on the way cannot pass unnoticed.
  spec.firstText = u"one", spec.secondText = u"two", spec.scrollable = 1;
  spec.areaWidth = 400, spec.areaHeight = 300, spec.groupMode = 3;
  const Bytes record = Record(CFieldGroupField::kControlType, fixture::FieldGroupPart(spec));
  auto* group = dynamic_cast<CFieldGroupField*>(Load({record}));
  ASSERT_NE(group, nullptr) << "type 40 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(group->nCount(), 2u);
  EXPECT_EQ(group->pFieldAt(1)->pContainerField, group);
  EXPECT_EQ(group->pFindField(u"INNER2"), group->pFieldAt(1));
  EXPECT_EQ(group->firstText, u"one");
  EXPECT_EQ(group->groupMode, 3);
  EXPECT_EQ(group->nTypeNameMessage(), 2171u);
  const Bytes written = Written(group);
  const size_t extension = 4 * 4;  // scrollable, the area, the mode
  ASSERT_GT(written.size(), extension);
  // Only the last 16 bytes are compared with the source record here. The whole record is compared
  // further down, between the first and the second writing.
  EXPECT_TRUE(std::equal(written.end() - extension, written.end(), record.end() - extension)) << "the extension's words";
  // The group goes with the other fields, so only the copied bytes in `written` are used from here
  // on.
  window_->ClearFields();
  auto* again = dynamic_cast<CFieldGroupField*>(Load({written}));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->nCount(), 2u);
  EXPECT_EQ(Written(again), written) << "read back, it writes the same bytes";
}

TEST_F(FieldGroupField, EachExtensionVersionReadsWhatItHoldsAndADamagedOneLeavesAnError) {
  // Each variant changes the version and leaves the rest of the spec alone, so the differences in
  // the rows below come from what that version holds.
  fixture::FieldGroupPartSpec none = Spec(), v1201 = Spec(), v1202 = Spec(), old = Spec(), young = Spec();
  none.version = 0;
  v1201.version = 1201, v1201.scrollable = 1;
  v1202.version = 1202, v1202.scrollable = 1;  // an area of (-1, -1) does not scroll
  old.version = 1200, young.version = 1302;
  fixture::FieldGroupPartSpec full = Spec();
  full.scrollable = 1, full.areaWidth = 500, full.areaHeight = 80, full.groupMode = 0;
  const Bytes whole = fixture::FieldGroupPart(full);
  struct Row {
    const char* what;
    // The part is read against the expected pending code. Where a version lacks a word, the
    // default shows: without an extension that is 0, -1 and 2, and version 1201 has the scroll
    // word but no area. The shortened parts claim a full version, so a missing word there is an
    // overrun and not a default. A `scrollable` of -9 marks a row that expects an error and has no
    // group to look at.
    Bytes part;
    uint32_t error;
    int32_t scrollable, width, mode;
  } rows[] = {
      {"no extension", fixture::FieldGroupPart(none), 0, 0, -1, 2},
      {"version 1201", fixture::FieldGroupPart(v1201), 0, 1, -1, 2},
      {"version 1202 without area", fixture::FieldGroupPart(v1202), 0, 0, -1, 2},
      {"version 1203", whole, 0, 1, 500, 0},
      {"version 1200", fixture::FieldGroupPart(old), kErrDescriptionTooOld, -9, 0, 0},
      {"version 1302", fixture::FieldGroupPart(young), kErrDescriptionTooNew, -9, 0, 0},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -9, 0, 0},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun, -9, 0, 0},
  };
  for (const Row& row : rows) {
    window_->ClearFields();
    // A code left by an earlier load is taken first, so that the one read after Load belongs to
    // this row.
    TakePendingCode();
    CFieldGroupField* group = dynamic_cast<CFieldGroupField*>(Load({Record(CFieldGroupField::kControlType, row.part)}));
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    // The remaining columns mean nothing for an error row, and the group may be null.
    if (row.scrollable == -9) continue;
    ASSERT_NE(group, nullptr) << row.what;
    EXPECT_EQ(group->nCount(), 2u) << row.what;
    EXPECT_EQ(group->scrollable, row.scrollable) << row.what;
    EXPECT_EQ(group->areaWidth, row.width) << row.what;
    EXPECT_EQ(group->groupMode, row.mode) << row.what;
  }
}

TEST_F(FieldGroupField, TheModeTakesZeroToThreeAndTheValueIsStored) {
  CFieldGroupField* group = LoadGroup(Spec());
  ASSERT_NE(group, nullptr);
  struct Row {
    // The rows build on each other: 4 and -1 are refused and leave the 3 that the second row
    // stored, so moving a row changes what is expected.
    int32_t given, kept;
  } rows[] = {{0, 0}, {3, 3}, {4, 3}, {-1, 3}, {1, 1}};
  for (const Row& row : rows) {
    CTypedValue mode, out;
    mode.SetInt32(row.given);
    group->SetProperty174(&mode);
    group->GetProperty174(&out);
    // The start value lies outside 0 to 3, so a getter that delivers nothing shows up as a
    // mismatch.
    int32_t kept = -5;
    out.nGetInt32(&kept);
    EXPECT_EQ(kept, row.kept) << row.given;
  }
  CTypedValue given, read;
  given.SetInt32(42);
  group->SetProperty1(&given);
  group->GetProperty1(&read);
  int32_t number = 0;
  EXPECT_EQ(read.nGetInt32(&number), 0);
  EXPECT_EQ(number, 42);
}

TEST_F(FieldGroupField, ItsWindowHoldsTheChildrenWhichScrollWithinTheArea) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  fixture::FieldGroupPartSpec spec = Spec();
  // The area is larger than the field both ways; without that there would be no distance to scroll
  // and each position would be limited to 0.
  spec.scrollable = 1, spec.areaWidth = 200, spec.areaHeight = 100;
  CFieldGroupField* group = LoadGroup(spec);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CField* second = group->pFieldAt(1);
  ASSERT_NE(second->hWnd(), 0u) << "the children get their windows with the group's";
  EXPECT_EQ(platform::ui::ParentOf(second->hWnd()), group->hWnd());
  EXPECT_EQ(window_->pFindField(u"INNER2"), second) << "the window knows the children by name";
  // The field is 120 x 24: the area scrolls 80 across and 76 down.
  struct Row {
    int32_t x, y, scrollX, scrollY;
  } rows[] = {{-1, 50, 0, 50}, {30, -1, 30, 50}, {500, 500, 80, 76}, {-7, 0, 0, 0}};
  // The rows run in order and keep the position. A coordinate of -1 leaves its axis alone: after y
  // 50 the pair (30, -1) gives (30, 50). Other values are limited to the scroll distance, so 500
  // becomes 80 across and 76 down, and -7 becomes 0.
  for (const Row& row : rows) {
    group->ScrollTo(row.x, row.y);
    EXPECT_EQ(group->scrollX, row.scrollX) << row.x << " " << row.y;
    EXPECT_EQ(group->scrollY, row.scrollY) << row.x << " " << row.y;
  }
  // The second child stands at (60, 5), so this scroll puts its window at (40, -5), partly above
  // the group's client area.
  group->ScrollTo(20, 10);
  platform::ui::Rect placed{};
  platform::ui::WindowRect(second->hWnd(), &placed);
  platform::ui::Point origin{0, 0};
  // WindowRect answers in screen coordinates, so the group's client origin is converted too and
  // subtracted.
  platform::ui::ClientToScreen(group->hWnd(), &origin);
  EXPECT_EQ(placed.left - origin.x, 60 - 20);
  EXPECT_EQ(placed.top - origin.y, 5 - 10);
}

TEST_F(FieldGroupField, ShownAgainItShowsTheHiddenChildrenThatHavePlaneLists) {
  namespace ui = platform::ui;
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  CFieldGroupField* group = LoadGroup(Spec());
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CField* first = group->pFieldAt(0);
  CField* second = group->pFieldAt(1);
  struct Row {
    // The hidden child window comes back when the group or the child has a plane list and the
    // child's own state is not hidden. Without either list it stays away, and in the last row the
    // state wins over both lists.
    bool groupPlanes, childPlanes, childHidden, shown;
  } rows[] = {{false, false, false, false}, {false, true, false, true},
              {true, false, false, true}, {true, true, true, false}};
  for (const Row& row : rows) {
    group->pExtraPlanes = row.groupPlanes ? std::vector<int32_t>{1} : std::vector<int32_t>{};
    first->pExtraPlanes = row.childPlanes ? std::vector<int32_t>{1} : std::vector<int32_t>{};
    first->nState = row.childHidden ? CField::kHidden : CField::kActive;
    group->ShowField(false);
    // The child's window is hidden on its own after the group, which makes it differ from its
    // sibling: the second child's window is left as it was and serves as the counterpart.
    ui::ShowWindow(first->hWnd(), ui::SW_HIDE);
    group->ShowField(true);
    EXPECT_EQ(ui::IsWindowVisible(first->hWnd()), row.shown) << row.groupPlanes << row.childPlanes << row.childHidden;
    EXPECT_TRUE(ui::IsWindowVisible(second->hWnd())) << "a child whose window stayed visible shows with the group";
  }
}

TEST_F(FieldGroupField, ItsScrollBarsFollowTheAreaAndMoveTheChildren) {
  namespace ui = platform::ui;
  CFieldGroupField* group = ScrollingGroup(100);
  ASSERT_NE(group, nullptr);
  CContainerScrolling& scrolling = group->Scrolling;
  EXPECT_TRUE(scrolling.bVerticalShown);
  EXPECT_TRUE(scrolling.bHorizontalShown);
  // The highest position is the area's height less one less the client height: with a client 20
  // high it would be 100 - 1 - 20 = 79. The client height is read from the group rather than
  // assumed, as a bar takes room from it.
  const int32_t client = group->nClientHeight, highest = 99 - client;
  ASSERT_GT(client, 0);
  CField* second = group->pFieldAt(1);
  // This measures where the child's window really is, relative to the group, so the test sees a
  // bar that moves without its children.
  const auto top = [&] {
    ui::Rect placed{};
    ui::WindowRect(second->hWnd(), &placed);
    ui::Point origin{0, 0};
    ui::ClientToScreen(group->hWnd(), &origin);
    return placed.top - origin.y;
  };
  struct Row {
    // The low word is the scroll request of WM_VSCROLL: 0 and 1 are a line up and down, 2 and 3 a
    // page up and down, 5 a thumb drag with its position in the high word, 6 the top and 7 the
    // bottom. A line is 10 and a page four fifths of the client height. Each row starts where the
    // previous one ended, so their order matters.
    uint32_t wParam;
    int32_t position;
  } rows[] = {{1, 10}, {1, 10 + 10 < highest ? 20 : highest}, {0, 10}, {3, std::min(10 + client * 4 / 5, highest)},
              {5000u << 16 | 5, highest}, {6, 0}, {7, highest}, {2, std::max(0, highest - client * 4 / 5)}};
  for (const Row& row : rows) {
    // SendMessage returns only after the message has been handled, so the positions can be
    // compared right away.
    ui::SendMessage(group->hWnd(), ui::WM_VSCROLL, row.wParam, 0);
    EXPECT_EQ(scrolling.nVerticalPosition, row.position) << row.wParam;
    EXPECT_EQ(ui::ScrollPosition(group->hWnd(), ui::SB_VERT), row.position) << row.wParam;
    EXPECT_EQ(top(), 5 - row.position) << "the children move with the bar " << row.wParam;
  }
  // The bar is driven to the bottom first, so that the shorter area below leaves the position
  // beyond its new limit.
  ui::SendMessage(group->hWnd(), ui::WM_VSCROLL, 7, 0);
  group->areaHeight = 60;
  // The changed area takes effect with this call: the limit falls from 99 to 59 less the client
  // height, and position and children are pulled back to it.
  scrolling.OnScrollBarsResize();
  EXPECT_EQ(scrolling.nVerticalPosition, 59 - client) << "the content's end stays at the bottom";
  EXPECT_EQ(top(), 5 - (59 - client));
  EXPECT_FALSE(scrolling.bSetScrollBar(ui::SB_VERT, client, client)) << "content as tall as the client: no bar";
  // The window style has to lose its scroll bar bit as well, not just the field's own record of
  // the bar.
  EXPECT_EQ(ui::WindowWord(group->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u);
}

TEST_F(FieldGroupField, AThumbDragPastTheSixteenBitRangeReachesItsPosition) {
  namespace ui = platform::ui;
  CFieldGroupField* group = ScrollingGroup(50000);
  ASSERT_NE(group, nullptr);
  // An area this tall puts the limit above 32767, which the rows need to tell a 16-bit position
  // from its signed reading.
  const int32_t highest = 49999 - group->nClientHeight;
  struct Row {
    // The thumb position travels in the high word of wParam. From 32768 on its top bit is set, so
    // reading it as a signed 16-bit number would turn 40000 into -25536 and end at the top. 65535
    // lies beyond the content and is limited to the highest position.
    uint32_t thumb;
    int32_t position;
  } rows[] = {{32767, 32767}, {32768, 32768}, {40000, 40000}, {65535, highest}};
  for (const Row& row : rows) {
    ui::SendMessage(group->hWnd(), ui::WM_VSCROLL, row.thumb << 16 | 5, 0);
    EXPECT_EQ(group->Scrolling.nVerticalPosition, row.position) << row.thumb;
  }
}

TEST_F(FieldGroupField, ItsAnchoredChildrenFollowItsSize) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  fixture::FieldGroupPartSpec spec = Spec();
  fixture::FieldListSpec list;
  // One child grows in width, one moves both ways and one has no anchors, so each behaviour is
  // seen apart from the others.
  list.entries.push_back({ChildRecord(u"WIDE", 5, 0, kStaticKind, CField::kAnchorGrowWidth), {}, {}});
  list.entries.push_back({ChildRecord(u"RIGHT", 60, 1, kStaticKind, CField::kAnchorMoveX | CField::kAnchorMoveY), {}, {}});
  list.entries.push_back({ChildRecord(u"FIXED", 110, 2), {}, {}});
  spec.children = fixture::FieldList(list);
  CFieldGroupField* group = LoadGroup(spec);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CField *wide = group->pFindField(u"WIDE"), *right = group->pFindField(u"RIGHT"), *fixed = group->pFindField(u"FIXED");
  ASSERT_TRUE(wide && right && fixed);
  // The starting size is kept because the rows are offsets from it and not from the previous row.
  const int32_t width = group->nWidth, height = group->nHeight;
  struct Row {
    // After +30 the row -20 must give the wide child 40 - 20 = 20 and the moving one 60 - 20 = 40.
    // The last row returns to the starting size, where an error adding up over several resizes
    // would remain visible.
    int32_t dw, dh;
  } rows[] = {{30, 10}, {-20, 0}, {0, 0}};
  for (const Row& row : rows) {
    group->ResizeTo(width + row.dw, height + row.dh);
    // Pending window changes are handled before the real window position is measured below.
    platform::ui::RunUntilIdle();
    EXPECT_EQ(wide->nWidth, 40 + row.dw) << row.dw;
    EXPECT_EQ(right->nX, 60 + row.dw) << row.dw;
    EXPECT_EQ(right->nY, 5 + row.dh) << row.dw;
    EXPECT_EQ(fixed->nX, 110) << row.dw;
    EXPECT_EQ(fixed->nWidth, 40) << row.dw;
    platform::ui::Rect placed{};
    platform::ui::WindowRect(right->hWnd(), &placed);
    platform::ui::Point origin{0, 0};
    platform::ui::ClientToScreen(group->hWnd(), &origin);
    EXPECT_EQ(placed.left - origin.x, 60 + row.dw) << "its window follows";
  }
}

TEST_F(FieldGroupField, AChangeOfItsStateRepaintsItsChildren) {
  namespace ui = platform::ui;
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  CFieldGroupField* group = LoadGroup(Spec());
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The first paint has to be over, since a region still waiting from the window's creation would
  // look like the repaint this test waits for.
  ui::RunUntilIdle();
  CField* child = group->pFieldAt(1);
  ASSERT_TRUE(child && child->hWnd());
  ui::Rect dirty{};
  // This proves the starting point: nothing of the child is waiting to be painted.
  ASSERT_FALSE(ui::UpdateRect(child->hWnd(), &dirty, false));
  group->SetState(CField::kGreyed);
  EXPECT_TRUE(ui::UpdateRect(child->hWnd(), &dirty, false)) << "the child shows the greyed group";
  EXPECT_TRUE(child->bIsDisabled());
  // Painting clears the child's update region, so that the second SetState is judged on its own.
  ui::RunUntilIdle();
  group->SetState(CField::kGreyed);
  EXPECT_FALSE(ui::UpdateRect(child->hWnd(), &dirty, false)) << "no change, no repaint";
}

TEST_F(FieldGroupField, AChildTakingTheFocusIsScrolledIntoView) {
  namespace ui = platform::ui;
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  fixture::FieldGroupPartSpec spec = Spec();
  // Static children would not do here; the test needs fields that can take the focus.
  spec.children = TwoChildren(CEdit::kControlType);
  spec.scrollable = 1, spec.areaWidth = 200, spec.areaHeight = 300;
  CFieldGroupField* group = LoadGroup(spec);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The group gets a new size before its bars are set up again, so that they are worked out for
  // the 80 high field and the 300 high area.
  group->ResizeTo(120, 80);
  group->Scrolling.InitScrollBars();
  ASSERT_TRUE(group->Scrolling.bVerticalShown);
  ui::SendMessage(group->hWnd(), ui::WM_VSCROLL, 7, 0);
  // Both children start at y 5, so a position above 5 means that their top edge is out of view.
  ASSERT_GT(group->Scrolling.nVerticalPosition, 5);
  CField* first = group->pFieldAt(0);
  ASSERT_TRUE(first->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(group->Scrolling.nVerticalPosition, 5) << "its top at the top of the view";
  EXPECT_EQ(group->scrollY, 5);
  const int32_t shown = group->Scrolling.nVerticalPosition;
  // The second child is at the same height as the first, which is now in view, so the position has
  // to stay.
  group->Scrolling.EnsureFieldVisible(group->pFieldAt(1));
  EXPECT_EQ(group->Scrolling.nVerticalPosition, shown) << "a child in view does not scroll";
  // The focus sent back by the code itself is no entry: the view stays.
  ui::SendMessage(group->hWnd(), ui::WM_VSCROLL, 7, 0);
  const int32_t away = group->Scrolling.nVerticalPosition;
  ASSERT_GT(away, 5);
  // The field does take the focus here; only the reason differs from the call above, and the
  // reason decides whether the view follows.
  ASSERT_TRUE(group->pFieldAt(1)->bTakeFocus(CField::kReasonCode, nullptr));
  EXPECT_EQ(group->Scrolling.nVerticalPosition, away);
}

TEST_F(FieldGroupField, TheFocusPassesThroughTheChildrenThenLeavesTheGroup) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  fixture::FieldGroupPartSpec spec = Spec();
  spec.children = TwoChildren(2);
  CFieldGroupField* group = LoadGroup(spec);
  ASSERT_NE(group, nullptr);
  CField* first = group->pFieldAt(0);
  CField* second = group->pFieldAt(1);
  // The calls below would skip a child that cannot take the focus, so this is checked first.
  ASSERT_TRUE(first->bCanTakeFocus() && second->bCanTakeFocus());
  EXPECT_EQ(group->FocusNextChild(nullptr), first) << "without a current child: the first";
  EXPECT_EQ(group->pFocusAfter(first), second) << "the tab order inside the group";
  EXPECT_EQ(group->pFocusBefore(second), first);
  // The expected field is asked of the window itself. The test thus holds whatever the window's
  // own order gives, including null.
  EXPECT_EQ(group->FocusNextChild(second), window_->pFocusAfter(group)) << "after the last: out of the group";
  EXPECT_EQ(group->FocusPreviousChild(first), window_->pFocusBefore(group)) << "before the first: out of the group";
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The group's own window has the focus and no child is current, which is the case where Tab must
  // enter at the first child.
  platform::ui::SetFocus(group->hWnd());
  platform::ui::SendMessage(group->hWnd(), platform::ui::WM_KEYDOWN, platform::ui::VK_TAB, 0);
  EXPECT_EQ(platform::ui::GetFocus(), first->hWnd()) << "Tab on the group goes into it";
}

TEST_F(FieldGroupField, AResetOfTheGroupResetsEveryChild) {
  CFieldGroupField* group = LoadGroup(Spec());
  ASSERT_NE(group, nullptr);
  CTypedValue changed;
  changed.SetString(u"changed");
  group->pFieldAt(0)->SetProperty1(&changed);
  // The reset is called on the group alone; the child is reached only through it.
  group->ResetValue(2);
  CTypedValue out;
  group->pFieldAt(0)->GetProperty1(&out);
  const char16_t* text = nullptr;
  out.nGetTextW(&text);
  // A missing text counts as an empty one. The test asks only that the changed value is gone and
  // leaves open what replaced it.
  EXPECT_NE(std::u16string(text ? text : u""), u"changed");
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// A child that refuses a validation while `refuses` is set.
class CRefusingChild final : public CTestField<kPlainKind> {
 public:
  bool bCheckAgainst(void*, std::u16string* refusal, std::u16string*) noexcept override {
    // The count rises before the answer, so refused calls are included. The refusal text is
    // written only on a refusal, which leaves the caller's string untouched otherwise.
    ++asked;
    if (refuses) *refusal = u"no";
    return !refuses;
  }
  bool refuses = true;
  int asked = 0;
};

// Records the events a field reports, in the order they arrive. The field holds a bare pointer to
// it, so the trace has to outlive its use as an observer.
struct SEventTrace final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
  std::vector<uint32_t> events;
};

// A field in the group names the field its action runs: a field of the
// group or one of the window around it.
TEST_F(FieldGroupField, AnActionFindsItsTargetInTheGroupThenInTheWindow) {
  constexpr uint32_t kActionEvent = 18;
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
  // The group holds INNER1 and INNER2, while TARGET stands beside it in the window, so the three
  // names tried below fall inside the group, outside it and nowhere.
  Load({Record(CFieldGroupField::kControlType, fixture::FieldGroupPart(Spec())), ChildRecord(u"TARGET", 5, 3)});
  auto* group = dynamic_cast<CFieldGroupField*>(window_->pFieldAt(0));
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CField* outside = window_->pFindField(u"TARGET");
  ASSERT_NE(outside, nullptr);
  // The outer field is not a child of the group, so it needs a call of its own to get a window.
  ASSERT_TRUE(outside->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CField* first = group->pFieldAt(0);
  CField* second = group->pFieldAt(1);
  SEventTrace onOutside, onSecond;
  outside->pEventObserver = &onOutside, second->pEventObserver = &onSecond;
  // "TARGET" is found only in the window and "INNER2" in the group. "NOBODY" matches no field, and
  // its run must add nothing to either trace.
  for (const char16_t* name : {u"TARGET", u"INNER2", u"NOBODY"}) {
    first->pszBaseText6 = name;
    first->RunAction();
  }
  // The traces are local to this test while the fields live on until the fixture clears them, so
  // the pointers are taken back first.
  outside->pEventObserver = second->pEventObserver = nullptr;
  // One entry and no more: the action ran exactly once on the named field, and the other two names
  // did not reach it.
  EXPECT_EQ(onOutside.events, std::vector<uint32_t>{kActionEvent});
  EXPECT_EQ(onSecond.events, std::vector<uint32_t>{kActionEvent});
}

TEST_F(FieldGroupField, TheKindOf43ReadsTheSameRecordAndAcceptsAValidationOnlyWithAllItsChildren) {
  auto* group = dynamic_cast<CFieldGroup43*>(Load({Record(CFieldGroup43::kControlType, fixture::FieldGroupPart(Spec()))}));
  ASSERT_NE(group, nullptr) << "type 43 is made by the factory from library start";
  EXPECT_EQ(group->nCount(), 2u);
  EXPECT_TRUE(group->bIsGroupVariant());
  EXPECT_EQ(group->nTypeNameMessage(), 7370u);
  EXPECT_EQ(group->nGetControlType(), 43u);
  // The flag changes only the type number the object answers; its class stays the same.
  group->answerType42 = 1;
  EXPECT_EQ(group->nGetControlType(), 42u);
  group->answerType42 = 0;
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CRefusingChild>(&made), 0);
  auto* child = static_cast<CRefusingChild*>(pFieldOfInterface(made));
  // The child joins the two static children of the record. The test releases its own reference
  // only after AddField, and the later uses of `child` depend on the one the group holds.
  group->AddField(child);
  child->nReleaseReference();
  std::u16string refusal, description;
  // One refusing child is enough to refuse for the whole group, and its text comes back through
  // the group's call.
  EXPECT_FALSE(group->bCheckAgainst(nullptr, &refusal, &description));
  EXPECT_EQ(refusal, u"no");
  EXPECT_EQ(group->validated, 0) << "a refusal runs no event";
  child->refuses = false;
  EXPECT_TRUE(group->bCheckAgainst(nullptr, &refusal, &description));
  EXPECT_TRUE(group->bCheckAgainst(nullptr, &refusal, &description));
  // Two acceptances in a row leave the count at 1, so repeating an accepted validation does not
  // count again.
  EXPECT_EQ(group->validated, 1);
  // The child was asked in each of the three calls, also in the one that left the count alone.
  EXPECT_EQ(child->asked, 3);
  EXPECT_FALSE(LoadGroup(Spec())->bIsGroupVariant()) << "the plain kind is none";
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// Every prefix of a field group's record, and the record with each byte
// changed, reads without harm: a group is made or an error is left.
TEST_F(FieldGroupField, EveryCutAndEveryChangedByteOfItsRecordReadsWithoutHarm) {
  fixture::FieldGroupPartSpec spec = Spec();
  spec.firstText = u"a";
  const Bytes record = Record(CFieldGroupField::kControlType, fixture::FieldGroupPart(spec));
  // The loop starts with an empty record and stops one byte before the whole one. Neither loop
  // asserts a result, because a cut or changed record may load or fail; the test is that reading
  // returns.
  for (size_t cut = 0; cut < record.size(); ++cut) {
    window_->ClearFields();
    Load({Bytes(record.begin(), record.begin() + cut)});
    TakePendingCode();
  }
  for (size_t at = 0; at < record.size(); ++at) {
    Bytes changed = record;
    // An exclusive-or with a value other than zero always changes the byte: 0x00 becomes 0xA5 and
    // 0xA5 becomes 0x00.
    changed[at] ^= 0xA5;
    // The fields of the previous round go first, so that the window does not fill up with one set
    // per byte.
    window_->ClearFields();
    Load({changed});
    TakePendingCode();
  }
}

}  // namespace
}  // namespace standardtest
