/*
 * Gives tests a headless window with one combo box in it and short ways to create, drive and read
 * that combo. SetUp makes the two objects but not the combo's own window; a test then calls Open
 * with its rows, which creates that window and drains the message queue. Press sends keys, Screen
 * turns window coordinates into screen ones for pointer input, and Value and Text read property 1
 * as a number or as text. The helpers share window_ and combo_, which stay set until TearDown
 * releases them.
 */
#pragma once
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace combotest {

using namespace testkinds;

// A combo box from the factory in a headless window, 120 by 22 pixels.
class ComboTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    MakeWindowAndCombo();
  }
  void MakeWindowAndCombo() {
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
    combo_ = Make<CComboBox>(CComboBox::kControlType);
    ASSERT_NE(combo_, nullptr) << "type 14 is made by the factory from library start";
    combo_->nDescX = 10, combo_->nDescY = 10, combo_->nDescWidth = 120, combo_->nDescHeight = 22;
    window_->AddField(combo_);
  }
  void TearDown() override {
    ReleaseWindowAndCombo();
    KindsTest::TearDown();
  }
  // Each pointer is checked because an assertion in the set-up can stop it before both objects
  // exist. Both are nulled afterwards, so a second call does nothing.
  void ReleaseWindowAndCombo() {
    if (window_) window_->ClearFields();
    if (combo_) combo_->nReleaseReference();
    if (window_) window_->nReleaseReference();
    window_ = nullptr, combo_ = nullptr;
  }
  void Open(bool editable, std::initializer_list<std::u16string> rows) {
    // The mode and the rows go in before the field window is created, so the creation already
    // finds them.
    combo_->bEditable = editable ? 1 : 0;
    for (const std::u16string& row : rows) combo_->pListPart()->nAddRowText(row, 0);
    ASSERT_TRUE(combo_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    platform::ui::RunUntilIdle();
  }
  platform::ui::Point Screen(platform::ui::Hwnd window, int32_t x, int32_t y) {
    platform::ui::Point point{x, y};
    platform::ui::ClientToScreen(window, &point);
    return point;
  }
  void Press(uint32_t key, bool alt = false) {
    if (alt) platform::ui::InjectKey(platform::ui::VK_MENU, true, 0);
    platform::ui::Key(key);
    if (alt) platform::ui::InjectKey(platform::ui::VK_MENU, false, 0);
    platform::ui::RunUntilIdle();
  }
  int32_t Value() {
    CTypedValue value;
    combo_->GetProperty1(&value);
    // No row has the number -99, so a failed conversion that writes nothing cannot pass for a row.
    int32_t number = -99;
    value.nGetInt32(&number);
    return number;
  }
  std::u16string Text() {
    CTypedValue value;
    combo_->GetProperty1(&value);
    const char16_t* text = nullptr;
    return value.nGetTextW(&text) == 0 && text ? text : u"<none>";
  }

  // Declared before scoped, which takes it by reference: members are built in this order and
  // destroyed in reverse, so the clock outlives its scope.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTestWindow* window_ = nullptr;
  CComboBox* combo_ = nullptr;
};

}  // namespace combotest
