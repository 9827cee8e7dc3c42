#pragma once
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace listboxtest {

using namespace testkinds;

// A list box from the factory in a headless window: 100 pixels high, so
// with rows of 16 pixels it shows six rows and part of a seventh.
class ListBoxTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
    list_ = Make<CListBox>(CListBox::kControlType);
    ASSERT_NE(list_, nullptr) << "type 7 is made by the factory from library start";
    list_->nDescX = 10, list_->nDescY = 10, list_->nDescWidth = 120, list_->nDescHeight = 100;
    window_->AddField(list_);
  }
  void TearDown() override {
    window_->ClearFields();
    list_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  void Open() {
    ASSERT_TRUE(list_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    platform::ui::RunUntilIdle();
  }
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam = 0) {
    return platform::ui::SendMessage(list_->hWnd(), message, wParam, lParam);
  }
  // Opens the list browsing the source, every row counted.
  void OpenBrowsingAllCounted(IListSource* source) {
    list_->fillMode = CListBox::kFillBrowse;
    list_->linkedFile = u"CLIENT";
    list_->browseItem = u"Name";
    list_->SetListSource(source);
    Open();
    list_->LoadRowsUpTo(-1);
  }
  void Rows(std::initializer_list<std::u16string> texts) {
    for (const std::u16string& text : texts) list_->nAddRowText(text);
  }
  std::u16string TextOf(int32_t row) {
    const std::u16string* text = list_->pszGetRowText(row);
    return text ? *text : u"<none>";
  }

  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTestWindow* window_ = nullptr;
  CListBox* list_ = nullptr;
};

// Counts the runs of one event of a field.
class CEventRuns final : public IEventObserver {
 public:
  explicit CEventRuns(uint32_t event) : event_(event) {}
  void OnEvent(uint32_t event) noexcept override { runs += event == event_; }
  int32_t runs = 0;

 private:
  uint32_t event_;
};
inline constexpr uint32_t kSelectionEvent = 33;

inline std::u16string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

}  // namespace listboxtest
