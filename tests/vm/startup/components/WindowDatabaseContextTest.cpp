// The code of a window that works on a database context of its own: its
// execution context reaches that context through the window it is attached
// to, holds one use of it while the window stays attached, and gives the
// use back when the window is detached.
#include <gtest/gtest.h>

#include "common/component/LanguageCompanion.h"
#include "tests/support/CountedContextFace.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/startup/components/ProjectDatabaseContext.h"

namespace {

// A window's companion that answers the context given to it.
struct WindowWithContext final : ILanguageCompanion {
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return ++references; }
  uint32_t nReleaseReference() noexcept override { return --references; }
  ILanguageObject* pObject() noexcept override { return nullptr; }
  void* pDatabaseContext() noexcept override { return context; }
  void* context = nullptr;
  uint32_t references = 1;
};

class WindowDatabaseContext : public ::testing::Test {
 protected:
  void SetUp() override { InstallProjectDatabaseContext(); }
  void TearDown() override { SetDatabaseContextProvider(nullptr); }
};

TEST_F(WindowDatabaseContext, TheWindowsOwnContextServesItsCodeUntilTheWindowIsDetached) {
  CountedContextFace own;
  WindowWithContext window;
  window.context = &own;
  CExecContext code;
  ASSERT_EQ(code.nAttachWindow(&window, 0, nullptr), 1);
  EXPECT_EQ(code.GetDatabaseContext(nullptr), &own);
  EXPECT_EQ(pEnsureDatabaseContext(&code, nullptr)->pEngineContext(), &own);
  EXPECT_EQ(own.uses, 1) << "one use, however often the code asks";
  ASSERT_EQ(code.nAttachWindow(nullptr, 0, nullptr), 1);
  EXPECT_EQ(own.uses, 0) << "the use is given back with the window";
  EXPECT_EQ(code.m_pDatabaseContext, nullptr);
  EXPECT_EQ(code.m_pWindowDatabase, nullptr);
}

TEST_F(WindowDatabaseContext, AContextNeverDetachedIsGivenBackWithTheExecutionContext) {
  CountedContextFace own;
  WindowWithContext window;
  window.context = &own;
  {
    CExecContext code;
    code.nAttachWindow(&window, 0, nullptr);
    EXPECT_EQ(code.GetDatabaseContext(nullptr), &own);
  }
  EXPECT_EQ(own.uses, 0);
  EXPECT_EQ(window.references, 1u);
}

TEST_F(WindowDatabaseContext, AWindowWithoutAContextOfItsOwnLeavesItsCodeOnTheProjects) {
  WindowWithContext window;
  CExecContext code;
  code.nAttachWindow(&window, 0, nullptr);
  // Without a machine the project's context cannot be made.
  EXPECT_EQ(code.GetDatabaseContext(nullptr), nullptr);
  code.nAttachWindow(nullptr, 0, nullptr);
}

}  // namespace
