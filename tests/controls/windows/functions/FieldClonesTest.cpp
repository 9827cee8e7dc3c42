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
#include "tests/controls/windows/WindowFixtures.h"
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


// A hidden source gives a hidden copy; a shown one a shown copy.
TEST_F(FieldClones, ACopyIsShownOrHiddenAsItsSourceIs) {
  for (const bool shown : {false, true}) {
    source->ShowField(shown);
    const std::u16string name = shown ? u"BTN_Shown" : u"BTN_Hidden";
    ASSERT_EQ(Clone(kCloneAt, {u"BTN_OK", name, 5, 6}), name);
    CField* copy = window->pFindField(name.c_str());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->hWnd(), 0u);
    EXPECT_EQ(copy->bVisible != 0, shown);
    EXPECT_EQ(ui::IsWindowVisible(copy->hWnd()), shown);
  }
}

// A window whose 600-pixel content is taller than its screen, scrolled
// down to a field at 500.
class ScrolledClones : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.scrollBars = 1;
    spec.statusBar = 0;
    spec.openPosition = 0;
    spec.base.x = 0, spec.base.y = 0, spec.base.width = 200, spec.base.height = 630;
    spec.clientWidth = 194, spec.clientHeight = 600;
    fixture::FieldRecordSpec low;
    low.kind = testkinds::kPlainKind;
    low.appearance = testkinds::AppearancePart(0);
    low.base.name = u"EDT_Low";
    low.base.x = 10, low.base.y = 500, low.base.width = 60, low.base.height = 20;
    spec.fieldList = ListOf({fixture::FieldRecord(low)});
    uint32_t code = 0;
    window = Load(fixture::WindowDescription(spec), &code);
    ASSERT_EQ(code, 0u);
    window->pCodeContext = &context;
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    source = window->pFindField(u"EDT_Low");
    ASSERT_NE(source, nullptr);
    window->ScrollFieldIntoView(source);
    ASSERT_GT(window->nScrollY, 0);
  }
  void TearDown() override {
    pTheApplication()->SetCurrentWindow(nullptr);
    window->pCodeContext = nullptr;
    WindowOpening::TearDown();
  }
  // Where a field's window lies in the window's content.
  ui::Point InContent(const char16_t* name) {
    ui::Rect rect{};
    ui::WindowRect(window->pFindField(name)->hWnd(), &rect);
    ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    return {rect.left + window->nScrollX, rect.top + window->nScrollY};
  }

  CWindow* window = nullptr;
  CField* source = nullptr;
  Caller caller;
};

TEST_F(ScrolledClones, ACopyLandsOnItsSourceOrAtItsPlaceInTheContent) {
  caller.Call(RowOf(FieldChangeFunctionRows(), kClone), kCloneAt, {u"EDT_Low", u"EDT_Over", -1, -1});
  ASSERT_EQ(caller.Result().text, u"EDT_Over");
  EXPECT_EQ(InContent(u"EDT_Over").x, 10);
  EXPECT_EQ(InContent(u"EDT_Over").y, 500) << "on the source as it is shown";
  caller.Call(RowOf(FieldChangeFunctionRows(), kClone), kCloneAt, {u"EDT_Low", u"EDT_Placed", 40, 450});
  ASSERT_EQ(caller.Result().text, u"EDT_Placed");
  EXPECT_EQ(InContent(u"EDT_Placed").x, 40);
  EXPECT_EQ(InContent(u"EDT_Placed").y, 450);

  // Scrolled back to the top, every copy keeps its place in the content.
  const int32_t scrolled = window->nScrollY;
  window->ScrollContent(0, -scrolled);
  window->nScrollY = 0;
  EXPECT_EQ(InContent(u"EDT_Over").y, 500);
  EXPECT_EQ(InContent(u"EDT_Placed").y, 450);
  EXPECT_EQ(window->pFindField(u"EDT_Placed")->nBaseY, 450) << "the layout reference follows";
}

}  // namespace
