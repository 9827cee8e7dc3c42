/*
 * Gives the list tests a real list box to drive and the helpers to read it back. The fixture opens
 * a top-level window and adds a factory-made list to it, but the list gets its own window only
 * when a test calls Open, so a test can set properties before that. Send goes to the list's window
 * handle and so needs Open first. LinePixels repaints the list and reads its lines from a
 * screenshot, and Count tallies one colour in that result.
 */
#pragma once
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/lists/listbox/ListBox.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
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
  // The window lets go of its fields before the two references taken in SetUp are given back, the
  // list's first and then the window's.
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

// The screen's pixels of the list's lines from top up to bottom (client
// coordinates), 100 across, 0xRRGGBB each, the list repainted first.
inline std::vector<uint32_t> LinePixels(CListBox* list, int32_t top, int32_t bottom) {
  namespace ui = platform::ui;
  ui::RedrawWindow(list->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's screenshot.
  const std::string path = "/tmp/kp-list-lines-" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(platform::display::WriteScreenshot(path));
  const auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  std::vector<uint32_t> pixels;
  ui::Point corner{0, 0};
  ui::ClientToScreen(list->hWnd(), &corner);
  // Without a readable screenshot the loop does not run and the result is empty. Otherwise pixels
  // go line by line, so the point (x, y) is at index (y - top) * 100 + x.
  for (int32_t y = top; shot && y < bottom; ++y)
    for (int32_t x = 0; x < 100; ++x) pixels.push_back(shot->Read(corner.x + x, corner.y + y));
  return pixels;
}

inline int32_t Count(const std::vector<uint32_t>& pixels, uint32_t pixel) {
  return int32_t(std::count(pixels.begin(), pixels.end(), pixel));
}

// The text is read from a copy, because the value is const and nGetTextW is called on an object
// that may change. A failed read or a null text gives an empty string.
inline std::u16string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

}  // namespace listboxtest
