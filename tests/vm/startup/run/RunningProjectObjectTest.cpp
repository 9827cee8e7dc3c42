// The running project as the contexts see it: the main context's link names
// the project object, which gives back the main context and the project's
// current language, and the contexts made from the main one, or from a
// context of no project, run for it too while it is in force.
#include <gtest/gtest.h>

#include <vector>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/code/project/Project.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunningProjectObject.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

class RunningProjectObject : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallCurrentProject();
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    main = pGetCurrentExecContext(nullptr);
    ASSERT_NE(main, nullptr);
  }
  CNoComponents components;
  CRunProject run;
  CExecContext* main = nullptr;
};

TEST_F(RunningProjectObject, TheMainContextsLinkNamesTheProjectThatGivesItBack) {
  ASSERT_NE(main->m_pProjectLink, nullptr);
  EXPECT_FALSE(bProjectLinkUnowned(main->m_pProjectLink)) << "the main context owns its link";
  IProjectObject* project = main->m_pProjectLink->pProject;
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->pMainContext(), main);
  EXPECT_EQ(project->nAnalysisFlags(), 0u) << "the run records no analysis";
  EXPECT_EQ(project->nListenerBits(), 0u) << "nor has it a listener";
}

TEST_F(RunningProjectObject, TheContextsLanguageIsTheProjectsCurrentOne) {
  for (int32_t language : {0, 1, 9}) {
    run.pProject()->Texts().SetLanguage(language);
    EXPECT_EQ(main->nGetLanguage(), uint32_t(language));
  }
}

TEST_F(RunningProjectObject, AChildOfTheMainContextRunsForTheSameProject) {
  CExecContext* child = main->pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->m_pProjectLink, nullptr);
  EXPECT_NE(child->m_pProjectLink, main->m_pProjectLink) << "a link of its own";
  EXPECT_EQ(child->m_pProjectLink->pProject, main->m_pProjectLink->pProject);
  child->Release();
}

TEST_F(RunningProjectObject, AChildOfAContextOfNoProjectRunsForTheProjectInForce) {
  CExecContext apart;
  CExecContext* child = apart.pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->m_pProjectLink, nullptr);
  EXPECT_EQ(child->m_pProjectLink->pProject, main->m_pProjectLink->pProject);
  child->Release();
}

// A debugger link that keeps the code stores it is given and told to forget.
class CStoreRecorder final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void AddCodeStore(CCodeStore* store) noexcept override { added.push_back(store); }
  void ForgetCodeStore(CCodeStore* store) noexcept override { forgotten.push_back(store); }
  std::vector<CCodeStore*> added, forgotten;
};

// The project's code store goes to the run's debugger link (its breakpoints
// are set there) when the project is made, and is taken back when it goes.
TEST(RunProjectDebugger, TheProjectsCodeIsTheDebuggersWhileTheProjectLives) {
  InstallCurrentProject();
  CStoreRecorder link;
  SetRunDebuggerLink(&link);
  CCodeStore* store = nullptr;
  {
    CNoComponents components;
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    store = &run.pProject()->CodeStore();
    EXPECT_EQ(link.added, std::vector<CCodeStore*>{store});
    EXPECT_TRUE(link.forgotten.empty());
  }
  EXPECT_EQ(link.forgotten, std::vector<CCodeStore*>{store});
  SetRunDebuggerLink(nullptr);
}

bool bStartRun(CRunProject& run, IComponentElementSource& components) {
  int stackMark = 0;
  return run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0) &&
         run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u"");
}

TEST(RunningProjectInForce, GoesWithItsRun) {
  InstallCurrentProject();
  CNoComponents components;
  {
    CRunProject run;
    ASSERT_TRUE(bStartRun(run, components));
    ASSERT_NE(InterpreterHooks().pCurrentProject, nullptr);
    EXPECT_EQ(InterpreterHooks().pCurrentProject(), pGetCurrentExecContext(nullptr)->m_pProjectLink->pProject);
  }
  EXPECT_EQ(InterpreterHooks().pCurrentProject(), nullptr) << "no project is in force once the run is gone";
  CExecContext apart;
  CExecContext* child = apart.pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->m_pProjectLink->pProject, nullptr);
  child->Release();
}

// A component keeps the contexts it was given until the component manager
// unloads it, which comes after the run has gone: such a context, made from
// the main context or placed under it, outlives the run and lets go of it
// cleanly, its link naming no project any more.
TEST(RunningProjectEnd, AContextKeptBeyondTheRunOutlivesItSafely) {
  InstallCurrentProject();
  CNoComponents components;
  for (const bool fromMain : {true, false}) {
    SCOPED_TRACE(fromMain ? "made from the main context" : "made from a context of no project");
    CExecContext apart;
    CExecContext* kept = nullptr;
    SProjectLink* waiting = nullptr;
    {
      CRunProject run;
      ASSERT_TRUE(bStartRun(run, components));
      CExecContext* main = pGetCurrentExecContext(nullptr);
      kept = (fromMain ? main : &apart)->pNewChildContext(nullptr, 1);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(kept->m_pParent, main);
      waiting = kept->pNewProjectLinkCopy();
      ASSERT_NE(waiting, nullptr);
    }
    EXPECT_EQ(kept->m_pProjectLink->pProject, nullptr) << "the link let go of the project object";
    EXPECT_EQ(waiting->pProject, nullptr) << "so did a link no context owns yet";
    EXPECT_EQ(kept->nGetLanguage(), 0u);
    FreeProjectLink(waiting);
    kept->Release();  // the last reference on the main context
  }
}

}  // namespace

namespace {

class CRunLink final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
};

// The link of a run started for debugging watches the project in force
// until the project goes.
TEST(RunningProjectWatchTest, TheRunsDebuggerLinkWatchesTheProjectInForce) {
  CRunLink link;
  SetRunDebuggerLink(&link);
  const std::unique_ptr<CProject> none;
  CExecContext context;
  const IProjectObject* pGone = nullptr;
  {
    CRunningProjectObject project(none, context);
    pGone = &project;
    EXPECT_FALSE(link.bWatchesProject(&project));
    project.MakeCurrent();
    EXPECT_TRUE(link.bWatchesProject(&project));
  }
  EXPECT_FALSE(link.bWatchesProject(pGone));
  SetRunDebuggerLink(nullptr);
}

}  // namespace
