/*
 * Resizes a real system window on the headless display and checks where its fields end up. The
 * fixture starts the controls library, registers a plain test kind for the fields, and opens a 200
 * by 150 window whose base size is the measure for all growth. Tests add fields with anchor flags,
 * resize the window and read the field positions back from the system windows. The last test swaps
 * the field kind for one that records its first-layout notices.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using testkinds::CPlainField;

class WindowResize : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7703)), 1);
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 200, 150}));
    // Growth is counted from this base, so it has to match the size the window was just opened at.
    window->nBaseWidth = 200, window->nBaseHeight = 150;
  }
  // Fields go before their window, and the queue is emptied before the kind creator is withdrawn
  // and the library ended, so nothing still pending runs without them.
  void TearDown() override {
    for (CField* field : made) field->nReleaseReference();
    window->nReleaseReference();
    ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  // Described, current and base places all start from the same rectangle, so the first resize
  // measures from it. The flags are set before the field joins the window. The test keeps the
  // reference in made until the tear-down.
  CPlainField* Child(ui::Rect rect, uint16_t flags) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateObjectOfType(testkinds::kPlainKind, &part), 0);
    auto* field = static_cast<CPlainField*>(pFieldOfInterface(part));
    field->nDescX = field->nX = field->nBaseX = rect.left;
    field->nDescY = field->nY = field->nBaseY = rect.top;
    field->nDescWidth = field->nBaseWidth = rect.Width();
    field->nDescHeight = field->nBaseHeight = rect.Height();
    field->wAnchorFlags = flags;
    window->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    made.push_back(field);
    return field;
  }
  // A rectangle is two points in a row, so mapping two points turns both corners from screen to
  // parent coordinates.
  static ui::Rect InParent(CField* field) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    ui::MapPoints(0, ui::ParentOf(field->hWnd()), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  }
  // No queue run follows: the layout is done within the call, and tests read it straight away.
  void Resize(int32_t width, int32_t height) {
    ui::SetWindowPosition(window->hWnd(), 0, 0, 0, width, height, ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  }
  CWindow* window = nullptr;
  std::vector<CField*> made;
};

// Sizing the window's system window moves and resizes its anchored fields
// by the growth since the described size; unanchored fields stay.
TEST_F(WindowResize, ResizingTheWindowAnchorsItsFieldsToTheGrowth) {
  // The window grows by 40 and 20. The left edge goes from 10 to 50, the height from 30 to 50, and
  // the width stays 50 as no flag asks for it to grow.
  CPlainField* follows = Child({10, 20, 60, 50}, CField::kAnchorMoveX | CField::kAnchorGrowHeight);
  CPlainField* stays = Child({10, 60, 60, 90}, 0);
  Resize(240, 170);
  EXPECT_EQ(window->nWidth, 240);
  EXPECT_EQ(InParent(follows).left, 50);
  EXPECT_EQ(InParent(follows).Width(), 50);
  EXPECT_EQ(InParent(follows).Height(), 50);
  EXPECT_EQ(InParent(stays).left, 10);
  // Back to the described size: back to the described places.
  Resize(200, 150);
  EXPECT_EQ(InParent(follows).left, 10);
  EXPECT_EQ(InParent(follows).Height(), 30);
}

// The relayout message puts a displaced anchored field back in its place.
TEST_F(WindowResize, TheRelayoutMessageLaysTheFieldsOutAgain) {
  CPlainField* follows = Child({10, 20, 60, 50}, CField::kAnchorMoveX);
  Resize(240, 170);
  ASSERT_EQ(InParent(follows).left, 50);
  // Moves the field directly to left 0. The window's size does not change, so only the message
  // below can bring it back to 50.
  ui::SetWindowPosition(follows->hWnd(), 0, 0, 20, 50, 30, ui::SWP_NOZORDER);
  ASSERT_EQ(InParent(follows).left, 0);
  EXPECT_EQ(ui::SendMessage(window->hWnd(), 1742, 0, 0), 0);
  EXPECT_EQ(InParent(follows).left, 50);
}

// A field that notes its first-layout notices and whether the window's
// first layout was still pending at each.
struct CLayoutField : CPlainField {
  void OnFirstLayout(uint32_t stage) noexcept override {
    notes.push_back({stage, pWindow && static_cast<CWindow*>(pWindow)->bFirstLayoutPending != 0});
  }
  std::vector<std::pair<uint32_t, bool>> notes;
};

// The first resize pass tells every field before and during the first
// layout, ends it, then tells after; later passes tell nothing.
TEST_F(WindowResize, TheFirstResizePassEndsTheFirstLayoutOnce) {
  // Must come before the children are made; the casts below are valid only because Child now
  // creates this kind.
  SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CLayoutField>);
  auto* first = static_cast<CLayoutField*>(static_cast<CField*>(Child({10, 20, 60, 50}, 0)));
  auto* second = static_cast<CLayoutField*>(static_cast<CField*>(Child({10, 60, 60, 90}, 0)));
  // Raised after the fields exist, so the next resize counts as the first layout. The third
  // expected note is false because the flag drops between the during and after notices.
  window->bFirstLayoutPending = 1;
  Resize(240, 170);
  const std::vector<std::pair<uint32_t, bool>> expected{
      {CField::kBeforeFirstLayout, true}, {CField::kDuringFirstLayout, true}, {CField::kAfterFirstLayout, false}};
  EXPECT_EQ(first->notes, expected);
  EXPECT_EQ(second->notes, expected);
  EXPECT_EQ(window->bFirstLayoutPending, 0u);
  Resize(200, 150);
  EXPECT_EQ(first->notes.size(), 3u);
}

}  // namespace
