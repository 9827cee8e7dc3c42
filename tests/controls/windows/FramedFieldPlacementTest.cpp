// A field stands where its description places it, framed or not: its outer
// corner at the described place, its window inside its frame, and its x and
// y read back through the language as given.
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class FramedFieldPlacement : public WindowOpening {
 protected:
  // A window holding one field at (10, 20), 60x30, with a frame of the inset.
  CField* OpenedField(int32_t inset) {
    fixture::WindowSpec spec = BasicWindow(7125);
    fixture::FieldRecordSpec field;
    field.kind = testkinds::kPlainKind;
    field.appearance = testkinds::AppearancePart(0, inset);
    field.base.name = u"EDT_Placed";
    field.base.x = 10, field.base.y = 20, field.base.width = 60, field.base.height = 30;
    spec.fieldList = ListOf({fixture::FieldRecord(field)});
    CWindow* window = Loaded(spec);
    if (!Open(window, false)) return nullptr;
    ui::RunUntilIdle();
    return window->pFindField(u"EDT_Placed");
  }
  static ui::Rect WindowInParent(CField* field) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    ui::MapPoints(0, ui::ParentOf(field->hWnd()), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  }
  static int32_t Read(CField* field, bool y) {
    CTypedValue out;
    y ? field->GetProperty9(&out) : field->GetProperty8(&out);
    int32_t value = -1;
    out.nGetInt32(&value);
    return value;
  }
  static void Write(CField* field, bool y, int32_t value) {
    CTypedValue in;
    in.SetInt32(value);
    y ? field->SetProperty9(&in) : field->SetProperty8(&in);
  }
};

TEST_F(FramedFieldPlacement, TheFrameSurroundsTheWindowAtTheGivenPlace) {
  for (int32_t inset : {0, 3}) {
    SCOPED_TRACE(inset);
    CField* field = OpenedField(inset);
    ASSERT_NE(field, nullptr);
    const ui::Rect window = WindowInParent(field);
    EXPECT_EQ(window.left, 10 + inset);
    EXPECT_EQ(window.top, 20 + inset);
    EXPECT_EQ(window.right, 70 - inset);
    EXPECT_EQ(window.bottom, 50 - inset);
    const ui::Rect outer = field->CurrentRect();
    EXPECT_EQ(outer.left, 10);
    EXPECT_EQ(outer.top, 20);
    EXPECT_EQ(outer.right, 70);
    EXPECT_EQ(outer.bottom, 50);
    EXPECT_EQ(Read(field, false), 10);
    EXPECT_EQ(Read(field, true), 20);

    // A move through the language keeps the same relation.
    Write(field, false, 40);
    Write(field, true, 5);
    ui::RunUntilIdle();
    EXPECT_EQ(Read(field, false), 40);
    EXPECT_EQ(Read(field, true), 5);
    EXPECT_EQ(WindowInParent(field).left, 40 + inset);
    EXPECT_EQ(WindowInParent(field).top, 5 + inset);
    EXPECT_EQ(field->nBaseX, 40) << "the anchoring reference follows the move";
    EXPECT_EQ(field->nBaseY, 5);
  }
}

}  // namespace
