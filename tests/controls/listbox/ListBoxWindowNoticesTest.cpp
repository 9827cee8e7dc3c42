// The list box hears of its window's focus, enabled state and showing
// through the field's own notifications.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/lists/companions/FieldHandler.h"
#include "platform/ui/Paint.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using listboxtest::ListBoxTest;
namespace ui = platform::ui;

// A list that hosts another field in its place, counts its showings and
// records the focus notifications it hears.
class CHostingList final : public CListBox {
 public:
  // Null until a test sets it, which means that no field is hosted.
  CField* pHostedField() noexcept override { return hosted; }
  void OnWindowShown() noexcept override { ++shown; }
  void OnFocusNotification(uint32_t flags, uint32_t wParam, int32_t lParam) noexcept override {
    // The base runs first, so recording adds to the list's own handling and does not replace it.
    CListBox::OnFocusNotification(flags, wParam, lParam);
    heard.push_back({flags, wParam});
  }
  CField* hosted = nullptr;
  int32_t shown = 0;
  std::vector<std::pair<uint32_t, uint32_t>> heard;
};

class ListBoxWindowNotices : public ListBoxTest {
 protected:
  bool bNeedsRepaint(CField* field) {
    ui::Rect area{};
    return ui::UpdateRect(field->hWnd(), &area, false);
  }
  // The host is linked to list_ only once its window exists and pending messages have run, so what
  // creation sends cannot reach list_ through it. The caller gives the returned list back with
  // nReleaseReference.
  CHostingList* OpenHostingList() {
    auto* host = new CHostingList;
    host->nDescX = 10, host->nDescY = 120, host->nDescWidth = 120, host->nDescHeight = 60;
    window_->AddField(host);
    EXPECT_TRUE(host->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    host->hosted = list_;
    return host;
  }
};

// Even a handler that leaves the focus messages to the base reaches the
// list's redraw of its current row.
TEST_F(ListBoxWindowNotices, TheFocusMessagesRedrawTheCurrentRowThroughTheFieldsNotification) {
  Open();
  Rows({u"un", u"deux", u"trois"});
  list_->SetCurrentRow(1);
  for (uint32_t message : {ui::WM_SETFOCUS, ui::WM_KILLFOCUS}) {
    // Pending work is run and the window then marked as painted, so that a repaint found later in
    // the round comes from the message under test.
    ui::RunUntilIdle();
    ui::ValidateRect(list_->hWnd(), nullptr);
    ASSERT_FALSE(bNeedsRepaint(list_));
    // The qualified name switches off virtual dispatch: CFieldHandler itself is asked for the
    // routine, even where the list's handler overrides the lookup.
    WindowHandler base = list_->pHandler()->CFieldHandler::pRoutineFor(message);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base(list_, 0, 0), 0);
    EXPECT_TRUE(bNeedsRepaint(list_)) << message;
    // Cleared again, or the repaint from the direct call would satisfy the next check by itself.
    ui::ValidateRect(list_->hWnd(), nullptr);
    Send(message, 0);
    EXPECT_TRUE(bNeedsRepaint(list_)) << "the window's own road, message " << message;
  }
}

TEST_F(ListBoxWindowNotices, TheFocusMessagesReachTheFieldsNotificationWithTheirParameters) {
  Open();
  CHostingList* host = OpenHostingList();
  // Creating the host may already have brought notifications, and the comparison below is with
  // exactly two.
  host->heard.clear();
  ui::SendMessage(host->hWnd(), ui::WM_SETFOCUS, 5, 0);
  ui::SendMessage(host->hWnd(), ui::WM_KILLFOCUS, 6, 0);
  const std::vector<std::pair<uint32_t, uint32_t>> expected{{CField::kFocusGained, 5}, {0, 6}};
  EXPECT_EQ(host->heard, expected);
  host->nReleaseReference();
}

TEST_F(ListBoxWindowNotices, EnablingTheHostRepaintsItsHostedFieldWhole) {
  Open();
  CHostingList* host = OpenHostingList();
  ui::ValidateRect(list_->hWnd(), nullptr);
  // Reset so that the 1 expected below can come only from the WM_ENABLE message.
  list_->nLastInvalidateFlags = 0;
  EXPECT_EQ(ui::SendMessage(host->hWnd(), ui::WM_ENABLE, 1, 0), 0);
  EXPECT_EQ(list_->nLastInvalidateFlags, 1u);
  EXPECT_TRUE(bNeedsRepaint(list_));
  host->hosted = nullptr;
  list_->nLastInvalidateFlags = 0;
  EXPECT_EQ(ui::SendMessage(host->hWnd(), ui::WM_ENABLE, 0, 0), 0);
  EXPECT_EQ(list_->nLastInvalidateFlags, 0u) << "without a hosted field nothing is repainted";
  host->nReleaseReference();
}

TEST_F(ListBoxWindowNotices, OnlyAShowingMessageRunsTheShownNotification) {
  Open();
  CHostingList* host = OpenHostingList();
  // Creation may already have counted a showing, so the checks are relative to this value: wParam
  // 0, a hiding, leaves it alone and wParam 1 adds one.
  const int32_t before = host->shown;
  ui::SendMessage(host->hWnd(), ui::WM_SHOWWINDOW, 0, 0);
  EXPECT_EQ(host->shown, before);
  ui::SendMessage(host->hWnd(), ui::WM_SHOWWINDOW, 1, 0);
  EXPECT_EQ(host->shown, before + 1);
  host->nReleaseReference();
}

}  // namespace
