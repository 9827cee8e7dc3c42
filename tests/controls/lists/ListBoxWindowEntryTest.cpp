// A list box of a window loaded from its description: the row it takes
// when it is entered, and the repaints its painter makes of its state and
// property changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

constexpr uint32_t kSelectionEvent = 33;

class CSelectionRuns final : public IEventObserver {
 public:
  void OnEvent(uint32_t event) noexcept override { runs += event == kSelectionEvent; }
  int32_t runs = 0;
};

struct ListSpec {
  int32_t multipleSelection = 0, pressHighlight = -1;
};

class ListBoxWindowEntry : public WindowOpening {
 protected:
  void TearDown() override {
    if (list_) list_->pEventObserver = nullptr;
    WindowOpening::TearDown();
  }
  // The window with EDT_Before (a plain field) and the
  // list LSB_Cities (first in tab order), loaded and opened.
  void OpenWith(const ListSpec& spec) {
    fixture::ListBoxPartSpec part;
    part.initialRows = u"Brest\r\nDijon\r\nLyon";
    part.multipleSelection = spec.multipleSelection;
    part.pressHighlight = spec.pressHighlight;
    fixture::FieldRecordSpec record;
    record.kind = CListBox::kControlType;
    record.appearance = fixture::DefaultAppearanceRecord(record.kind);
    record.base.name = u"LSB_Cities";
    record.base.width = 100, record.base.height = 60;
    record.tabIndex = 0;
    record.kindPart = fixture::ListBoxPart(part);
    fixture::WindowSpec window = BasicWindow(7125);
    window.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"EDT_Before")});
    window_ = Loaded(window);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(window_->CreateSystemWindow(false));
    list_ = dynamic_cast<CListBox*>(window_->pFindField(u"LSB_Cities"));
    ASSERT_NE(list_, nullptr);
    list_->pEventObserver = &runs_;
    ASSERT_TRUE(window_->RunInitCode(nullptr));
    window_->RunOpening();
    ui::RunUntilIdle();
  }
  CWindow* window_ = nullptr;
  CListBox* list_ = nullptr;
  CSelectionRuns runs_;
};

// A single selection of described rows opens on its first row (its
// initial value, no selection event); a multiple selection is entered
// without a current row and takes its first row then.
TEST_F(ListBoxWindowEntry, AListEnteredWithoutACurrentRowTakesItsFirstRow) {
  struct Row {
    ListSpec spec;
    int32_t current, selected, selectionRuns;
  } rows[] = {
      {{}, 0, 0, 0},
      {{1, -1}, 0, 0, 1},
      {{0, 1}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    runs_.runs = 0;
    OpenWith(row.spec);
    EXPECT_EQ(window_->pKeyFocusField(), list_);
    EXPECT_EQ(list_->nCaretRow(), row.current) << row.spec.multipleSelection << row.spec.pressHighlight;
    EXPECT_EQ(list_->nSelectedRow(), row.selected);
    EXPECT_EQ(runs_.runs, row.selectionRuns);
    list_->pEventObserver = nullptr;
  }
}

TEST_F(ListBoxWindowEntry, AListKeepsItsChosenRowAndAFocusGivenBackChoosesNone) {
  OpenWith({1, -1});
  CField* before = window_->pFindField(u"EDT_Before");
  ASSERT_TRUE(before->bTakeFocus(CField::kReasonUser, nullptr));
  list_->ClearSelectionMarks();
  list_->AddToSelection(2);
  list_->SetCurrentRow(-1);
  ASSERT_TRUE(list_->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(list_->nCaretRow(), 2) << "its first selected row";
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{2});

  ASSERT_TRUE(before->bTakeFocus(CField::kReasonUser, nullptr));
  list_->ClearSelectionMarks();
  list_->SetCurrentRow(-1);
  runs_.runs = 0;
  ASSERT_TRUE(list_->bTakeFocus(CField::kReasonEnter, nullptr));
  EXPECT_EQ(list_->nCaretRow(), -1);
  EXPECT_EQ(runs_.runs, 0);
}

// The painter shows the list's changes: a property that changes its look
// is repainted whole (flags 1, not the field base's 0), one that does not
// leaves it alone; the states active and read-only are repainted at once,
// a greyed state is left to the next paint (no repaint of the field
// base's, flags 0x100000), the hidden one hides it.
TEST_F(ListBoxWindowEntry, StateAndPropertyChangesAreShownByThePainter) {
  constexpr uint32_t kUntouched = 0x4242, kPainterRepaint = 1;
  OpenWith({});
  CTypedValue colour, text;
  colour.SetInt32(0x0000FF);
  text.SetString(u"Cities");
  list_->nLastInvalidateFlags = kUntouched;
  list_->SetProperty4(&text);
  EXPECT_EQ(list_->nLastInvalidateFlags, kUntouched) << "the tooltip";
  list_->SetProperty20(&colour);
  EXPECT_EQ(list_->nLastInvalidateFlags, kPainterRepaint) << "the text colour";

  struct Row {
    int32_t state;
    bool pending;
  } rows[] = {{CField::kReadOnly, false}, {CField::kGreyed, true}, {CField::kActive, false}};
  for (const Row& row : rows) {
    ui::RunUntilIdle();
    list_->SetState(row.state);
    ui::Rect pending{};
    EXPECT_EQ(ui::UpdateRect(list_->hWnd(), &pending, false), row.pending) << row.state;
    if (row.pending) EXPECT_EQ(list_->nLastInvalidateFlags, kPainterRepaint) << "the state's own repaint";
  }
  list_->SetState(CField::kHidden);
  EXPECT_FALSE(ui::IsWindowVisible(list_->hWnd()));
}

}  // namespace
