/*
 * Gives window tests a controlled clock, a message spy and a list of windows to clean up.
 */
#pragma once
// A test of the window system: a fixed clock, a message spy, and windows
// that are destroyed at the end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"

namespace platform::ui {

inline int32_t ToLParam(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

class UiTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the clock and spy still serve the messages that
  // destruction causes. Windows go in reverse order of making; IsWindow skips those already gone,
  // through the test or with a parent.
  ~UiTest() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    RunUntilIdle();
  }

  Hwnd Make(uint32_t style, Rect rect, Hwnd parent = 0, uint32_t exStyle = 0,
            const char16_t* className = MessageSpy::ClassName(), uint32_t id = 0) {
    Hwnd window = CreateWindow(exStyle, className, u"", style, rect.left, rect.top, rect.Width(), rect.Height(),
                               parent, id, nullptr, nullptr);
    made_.push_back(window);
    return window;
  }

  TestClock clock_{0x01D0000000000000ull, 0};
  // Declared after clock_, so it is destroyed before the clock it refers to.
  ScopedClock scopedClock_{clock_};
  MessageSpy spy_;

 private:
  std::vector<Hwnd> made_;
};

}  // namespace platform::ui
