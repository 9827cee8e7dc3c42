// Invalidating a window reaches the part of each shown field the area
// covers, and the inner windows below a system window.
#include <gtest/gtest.h>

#include <vector>

#include "controls/windows/window/FieldCoordinates.h"
#include "controls/windows/window/Window.h"
#include "controls/windows/window/WindowInvalidation.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class WindowInvalidation : public WindowOpening {
 protected:
  // Two fields of 60 by 20 at x 10, one at y 10 and the other at y 100. The gap between them lets
  // an area touch the first without the second.
  CWindow* OpenTwoFields() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.statusBar = 0;
    std::vector<Bytes> fields;
    for (auto [name, y] : {std::pair{u"EDT_A", 10}, std::pair{u"EDT_B", 100}}) {
      fixture::FieldRecordSpec field;
      field.kind = testkinds::kPlainKind;
      field.appearance = testkinds::AppearancePart(0);
      field.base.name = name;
      field.base.x = 10, field.base.y = y, field.base.width = 60, field.base.height = 20;
      fields.push_back(fixture::FieldRecord(field));
    }
    spec.fieldList = ListOf(fields);
    CWindow* window = Loaded(spec);
    EXPECT_TRUE(Open(window, false));
    // Handles the paint messages of the opening, so that no area is pending when a test begins to
    // measure.
    ui::RunUntilIdle();
    return window;
  }
  // The area waiting to be painted, in the window's own client coordinates, or an empty rectangle
  // when there is none. Asking does not validate it, so it can be read repeatedly.
  static ui::Rect Pending(ui::Hwnd window) {
    ui::Rect rect{};
    if (!ui::UpdateRect(window, &rect, false)) return {};
    return rect;
  }
};

TEST_F(WindowInvalidation, AnAreaReachesTheFieldsItCoversAndNoOthers) {
  CWindow* window = OpenTwoFields();
  const ui::Hwnd a = window->pFindField(u"EDT_A")->hWnd(), b = window->pFindField(u"EDT_B")->hWnd();
  ASSERT_EQ(Pending(a), ui::Rect{});
  // EDT_A spans 10,10 to 70,30 in the window, so the common part is 10,10 to 40,25. Less the
  // field's origin that is 0,0 to 30,15. EDT_B starts at y 100 and is not touched.
  const ui::Rect area{0, 0, 40, 25};
  window->Invalidate(&area, 0);
  EXPECT_EQ(Pending(window->hWnd()), area);
  EXPECT_EQ(Pending(a), (ui::Rect{0, 0, 30, 15})) << "the covered part, in the field's coordinates";
  EXPECT_EQ(Pending(b), ui::Rect{});
  EXPECT_EQ(window->nLastInvalidateFlags, 0u);

  // Paints what the first part left pending, or the next checks could pass on old areas.
  ui::RunUntilIdle();
  CTypedValue painting;
  painting.SetBoolean(false);
  // Painting has to be switched off first, as it is the change back to on that invalidates the
  // fields.
  window->SetProperty131(&painting);
  painting.SetBoolean(true);
  window->SetProperty131(&painting);
  EXPECT_EQ(Pending(b), (ui::Rect{0, 0, 60, 20})) << "painting enabled again: every field whole";
  EXPECT_EQ(window->nLastInvalidateFlags, 1u);
  window->Invalidate(nullptr, CField::kInvalidateForget);
  EXPECT_EQ(window->nLastInvalidateFlags, 1u) << "the forget flag leaves the last flags";

  // Emptied again before hiding, so an empty result for EDT_B can only mean that nothing new was
  // added.
  ui::RunUntilIdle();
  ui::ShowWindow(window->hWnd(), ui::SW_HIDE);
  window->Invalidate(nullptr, 0);
  EXPECT_EQ(Pending(b), ui::Rect{}) << "a hidden window invalidates nothing";
}

// A window that has its handle but is not shown yet repaints nothing at
// once; once shown, the field's pending area is painted.
TEST_F(WindowInvalidation, RepaintingAtOnceWaitsUntilTheWindowIsShown) {
  fixture::WindowSpec spec = BasicWindow(7126);
  spec.statusBar = 0;
  fixture::FieldRecordSpec record;
  record.kind = testkinds::kPlainKind;
  record.appearance = testkinds::AppearancePart(0);
  record.base.name = u"EDT_A";
  record.base.x = 10, record.base.y = 10, record.base.width = 60, record.base.height = 20;
  spec.fieldList = ListOf({fixture::FieldRecord(record)});
  CWindow* window = Loaded(spec);
  // Makes the handles without running the opening, which is the state this test needs.
  ASSERT_TRUE(window->CreateSystemWindow(false));
  CField* field = window->pFindField(u"EDT_A");
  ASSERT_TRUE(field && field->hWnd());
  ASSERT_TRUE(window->bHandleNotYetShown());
  ui::ShowWindow(window->hWnd(), ui::SW_SHOWNA);  // on screen before the window has marked itself shown
  ui::InvalidateRect(field->hWnd(), nullptr, false);
  // The system already regards the window as visible, so only the window's own mark can hold this
  // repaint back. The pending area must survive it whole.
  field->RepaintNow();
  EXPECT_EQ(Pending(field->hWnd()), (ui::Rect{0, 0, 60, 20})) << "not painted before the window is shown";

  ASSERT_TRUE(window->RunInitCode(nullptr));
  window->RunOpening();
  ASSERT_FALSE(window->bHandleNotYetShown());
  // Invalidated afresh, because the opening may have painted the earlier area and an empty result
  // would then prove nothing.
  ui::InvalidateRect(field->hWnd(), nullptr, false);
  field->RepaintNow();
  EXPECT_EQ(Pending(field->hWnd()), ui::Rect{});
}

TEST_F(WindowInvalidation, ChildWindowsAreInvalidatedOnTheirPartOfTheAreaDownTheTree) {
  const ui::Hwnd top = ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP | ui::WS_VISIBLE, 0, 0, 200, 200, 0, 0,
                                        nullptr, nullptr);
  const auto child = [](ui::Hwnd parent, int32_t x, int32_t y, int32_t size) {
    return ui::CreateWindow(0, u"STATIC", u"", ui::WS_CHILD | ui::WS_VISIBLE, x, y, size, size, parent, 0, nullptr,
                            nullptr);
  };
  const ui::Hwnd first = child(top, 10, 10, 50), inner = child(first, 5, 5, 20), second = child(top, 100, 100, 50);
  // New visible windows start with an area to paint. Validating them leaves only what the call
  // under test adds.
  for (ui::Hwnd window : {top, first, inner, second}) ui::ValidateRect(window, nullptr);
  // The area shrinks by each child's offset on the way down: 30 less 10 leaves 20 for first, and
  // 20 less 5 leaves 15 for inner. The child second begins at 100 and lies outside.
  InvalidateChildWindows(top, {0, 0, 30, 30});
  EXPECT_EQ(Pending(top), ui::Rect{}) << "the window itself is not invalidated";
  EXPECT_EQ(Pending(first), (ui::Rect{0, 0, 20, 20}));
  EXPECT_EQ(Pending(inner), (ui::Rect{0, 0, 15, 15}));
  EXPECT_EQ(Pending(second), ui::Rect{});
  // Destroying the top window destroys its children with it.
  ui::DestroyWindow(top);
}

// A rectangle between the window's and a field's coordinates, by each
// side's origin kind, on windows at their places on the headless screen.
TEST_F(WindowInvalidation, RectanglesConvertBetweenTheOriginsOfTwoFields) {
  CWindow* window = OpenTwoFields();
  CField* field = window->pFindField(u"EDT_A");
  // Both client origins are taken in screen coordinates, since the place of the window on the
  // screen is not fixed by the test.
  ui::Point client{0, 0}, own{0, 0};
  ui::ClientToScreen(window->hWnd(), &client);
  ui::ClientToScreen(field->hWnd(), &own);
  ASSERT_EQ(own.x - client.x, 10);
  ASSERT_EQ(own.y - client.y, 10);
  const ui::Rect rect{1, 2, 3, 4};
  auto moved = [&rect](int32_t dx, int32_t dy) { return ui::Rect{1 + dx, 2 + dy, 3 + dx, 4 + dy}; };
  // The rectangle is read in the coordinates of a by aKind and rewritten in those of b by bKind.
  // Kinds 3 and -1 behave as screen coordinates in these rows: coming from 3 takes the window's
  // client origin away, and going to -1 adds the field's.
  const struct {
    CField *a, *b;
    int32_t aKind, bKind;
    ui::Rect expected;
  } cases[] = {
      {field, window, kOwnClientOrigin, kOwnClientOrigin, moved(10, 10)},
      {window, field, kOwnClientOrigin, kOwnClientOrigin, moved(-10, -10)},
      {field, window, kPositionInParent, kOwnClientOrigin, moved(10, 10)},
      {field, window, kParentClientOrigin, kOwnClientOrigin, moved(0, 0)},
      {field, field, kOwnClientOrigin, kParentClientOrigin, moved(10, 10)},
      {field, field, 3, kParentClientOrigin, moved(-client.x, -client.y)},
      {field, window, kOwnClientOrigin, -1, moved(own.x, own.y)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The conversion works in place, so each row needs its own copy.
    ui::Rect converted = rect;
    ConvertFieldRect(&converted, c.a, c.aKind, c.b, c.bKind);
    EXPECT_EQ(converted, c.expected);
  }
  // A field recorded 6 pixels left of where its window stands: its own
  // origin moves by that distance too; the record stays.
  field->nX -= 6;
  ui::Rect converted = rect;
  ConvertFieldRect(&converted, window, kOwnClientOrigin, field, kOwnClientOrigin);
  // The table gave -10 for this direction. The 6 pixels between record and window add to it
  // horizontally, making -16, while y stays at -10.
  EXPECT_EQ(converted, moved(-16, -10));
  EXPECT_EQ(field->nX, 4);
  // Puts the record back in line with the place of the field's window.
  field->nX += 6;
}

}  // namespace
