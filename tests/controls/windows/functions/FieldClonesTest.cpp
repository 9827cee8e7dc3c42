// Copies of a field made at run time as the machine calls the function,
// on a window opened from its description on the headless display.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;
namespace ui = platform::ui;

constexpr uint32_t kClone = 196, kCloneAtX = 1, kCloneAt = 2;

class FieldClones : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    window = Loaded(BasicWindow(7125));
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    source = window->pFindField(u"BTN_OK");
    ASSERT_NE(source, nullptr);
    source->MoveTo(30, 40);
  }
  void TearDown() override {
    pTheApplication()->SetCurrentWindow(nullptr);
    WindowOpening::TearDown();
  }
  std::u16string Clone(uint32_t syntax, const std::vector<Argument>& arguments) {
    caller.Call(RowOf(FieldChangeFunctionRows(), kClone), syntax, arguments);
    return caller.Result().text;
  }

  CWindow* window = nullptr;
  CField* source = nullptr;
  Caller caller;
};

TEST_F(FieldClones, ACopyTakesItsNameAPlaceOfItsOwnOrTheSourcesAndTheSourcesSize) {
  EXPECT_EQ(Clone(kCloneAt, {u"BTN_OK", u"BTN_Copy", 5, 6}), u"BTN_Copy");
  EXPECT_EQ(caller.nErrorCode(), 0u);
  CField* copy = window->pFindField(u"BTN_Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->nGetControlType(), source->nGetControlType());
  EXPECT_EQ(copy->nX, 5);
  EXPECT_EQ(copy->nY, 6);
  EXPECT_EQ(copy->nWidth, source->nWidth);
  EXPECT_EQ(copy->nHeight, source->nHeight);
  EXPECT_NE(copy->hWnd(), 0u) << "shown in the open window";
  EXPECT_EQ(window->pFindField(u"BTN_OK"), source) << "the source keeps its name";

  // x given and y -1: the source's whole place.
  EXPECT_EQ(Clone(kCloneAt, {u"BTN_OK", u"WIN_Main.BTN_Third", 5, -1}), u"BTN_Third");
  CField* third = window->pFindField(u"BTN_Third");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->nX, 30);
  EXPECT_EQ(third->nY, 40);
}

// Code running on another thread copies a field: the copy's window is
// made on the thread of the window it joins, which serves its messages.
TEST_F(FieldClones, ACopyMadeFromAnotherThreadHasItsWindowOnTheWindowsThread) {
  std::atomic<bool> done{false};
  std::u16string name;
  std::thread other([&] {
    name = Clone(kCloneAt, {u"BTN_OK", u"BTN_Copy", 5, 6});
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  other.join();
  ASSERT_EQ(name, u"BTN_Copy");
  CField* copy = window->pFindField(u"BTN_Copy");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->hWnd(), 0u);
  EXPECT_EQ(ui::WindowThread(copy->hWnd()), ui::WindowThread(window->hWnd()));
  EXPECT_EQ(ui::ParentOf(copy->hWnd()), window->hWnd());
}

TEST_F(FieldClones, WhatCannotBeCopiedRaisesItsErrorAndMakesNothing) {
  const uint32_t before = window->nCount();
  const struct {
    std::u16string source, name;
    uint32_t error;
  } cases[] = {
      {u"BTN_Missing", u"BTN_Copy", 10462},
      {u"BTN_OK", u"", 10125},
      {u"BTN_OK", u"EDT_Name", 10122},
      {u"BTN_OK", u"WIN_Nowhere.BTN_Copy", 10469},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clone(kCloneAtX, {c.source, c.name, 3}), u"");
    EXPECT_EQ(caller.nErrorCode(), c.error) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(window->nCount(), before);
}

}  // namespace
