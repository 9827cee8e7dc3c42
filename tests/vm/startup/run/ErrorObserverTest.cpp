// The machine's error observer: in a run without a user interface an error
// that no handler took is written out as its box would have shown it; a
// handled error, or a run with a user interface, writes nothing there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/MessageBox.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

struct SBoxes {
  std::vector<std::u16string> texts;
  static int32_t Show(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t flags) {
    static_cast<SBoxes*>(context)->texts.emplace_back(text);
    return platform::DefaultMessageBoxAnswer(flags);
  }
};

TEST(ErrorObserver, AnUnhandledErrorOfARunWithoutInterfaceIsWrittenOut) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  SBoxes boxes;
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({SBoxes::Show, &boxes});
  const bool bSavedNoInterface = InterpreterHooks().bNoUserInterface;
  ASSERT_NE(InterpreterHooks().NotifyFatalError, nullptr) << "the machine installs its observer";
  CXError error;
  error.SetError(VmModuleInfo(), 1052, u"");
  error.AddText(u"Appel impossible");
  struct SCase {
    bool bNoInterface;
    bool bHandled;
    size_t nWritten;
  } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  for (const SCase& c : cases) {
    boxes.texts.clear();
    InterpreterHooks().bNoUserInterface = c.bNoInterface;
    InterpreterHooks().NotifyFatalError(&error, c.bHandled);
    ASSERT_EQ(boxes.texts.size(), c.nWritten) << c.bNoInterface << c.bHandled;
    if (c.nWritten) EXPECT_NE(boxes.texts[0].find(u"Appel impossible"), std::u16string::npos);
  }
  InterpreterHooks().bNoUserInterface = bSavedNoInterface;
  platform::InstallMessageBoxHook(previous);
  CVM::Publish(nullptr);
}

}  // namespace
