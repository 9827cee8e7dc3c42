#pragma once
// The window suites' opening fixture: a started library, the stand-in
// execution context, and the opening request's steps after loading.
#include <gtest/gtest.h>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace windowfixtures {

class WindowOpening : public WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    context.table = kTable.entries;
  }
  void TearDown() override {
    for (CWindow* window : windows) window->pCodeContext = nullptr;
    pTheApplication()->Host().initialisationNotice = nullptr;
    pTheApplication()->Host().noticePending = false;
    WindowSuite::TearDown();
  }
  CWindow* Loaded(const fixture::WindowSpec& spec) {
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    EXPECT_EQ(code, 0u);
    return window;
  }
  // The opening request's steps after loading.
  bool Open(CWindow* window, bool modal) {
    if (!window->CreateSystemWindow(modal) || !window->RunInitCode(nullptr)) return false;
    window->RunOpening();
    return true;
  }
  FakeContext context;
};

}  // namespace windowfixtures
