// The code context a window gets below the context of the code that opens
// it: its kind follows the opening (a child or popup window, any other
// window), and the machine's preview and wait windows opened by another
// thread than the user interface's get the kind of their own.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/errors/CXError.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

using namespace windowfixtures;

class WindowCodeContext : public WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    ASSERT_TRUE(machine_.bReserveStack());
  }
  // The kind of the context the window of that name gets, its context made
  // on a worker thread or on this one; -1 when it gets none.
  int32_t KindFor(const std::u16string& name, bool child, bool onWorker) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = name;
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    if (!window || code != 0) return -1;
    bool made = false;
    auto make = [&] {
      CXError error;
      made = window->bCreateCodeContext(static_cast<IExecContext*>(&machine_), child, &error);
    };
    if (onWorker) std::thread(make).join();
    else make();
    auto* context = static_cast<CExecContext*>(window->pCodeContext);
    return made && context ? context->nKind() : -1;
  }

  CExecContext machine_;
};

TEST_F(WindowCodeContext, ItsKindFollowsTheOpeningAndTheThreadOfTheMachinesOwnWindows) {
  struct Case {
    const char16_t* name;
    bool child, onWorker;
    int32_t kind;
  } cases[] = {
      {u"WIN_Main", false, false, 2}, {u"WIN_Main", true, false, 1}, {u"WIN_Main", false, true, 2},
      {u"Patience", false, false, 2}, {u"Patience", true, false, 1}, {u"Patience", false, true, 8},
      {u"APERCU", true, true, 8},     {u"Apercus", false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) +
                 (c.child ? " child" : "") + (c.onWorker ? " on a worker" : ""));
    EXPECT_EQ(KindFor(c.name, c.child, c.onWorker), c.kind);
  }
}

}  // namespace
