// What an execution context hands on to the machine once the library start
// installed the machine's host: the option bits of the machine's interface,
// the components' library objects and the libraries found by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/component/RegionalInputMasks.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/procedures/ResolveScopes.h"
#include "vm/startup/library/MachineContextHost.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/requests/ElementRequests.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/RunningProjectObject.h"

namespace {

class MachineContextHost : public ::testing::Test {
 protected:
  void SetUp() override {
    CVM::Publish(&vm);
    InstallMachineContextHost();
  }
  void TearDown() override {
    RemoveMachineContextHost();
    SetVmOptionBits(0);
    CVM::Publish(nullptr);
  }
  CVM vm{nullptr};
  CExecContext context;
};

TEST_F(MachineContextHost, TheOptionQueryAnswersTheMachinesOptionBits) {
  for (uint32_t bits : {0u, 1u, 0x80000001u}) {
    SetVmOptionBits(bits);
    EXPECT_EQ(context.nVMOperation12(), bits);
  }
}

TEST_F(MachineContextHost, UserFlagCodesTheContextDoesNotKeepAreTheMachinesNumberedQuery) {
  vm.nRunModes[0] = 20;
  EXPECT_EQ(context.nUserFlags(3, 0), 20u) << "query 3: the run mode";
  EXPECT_EQ(context.nUserFlags(2, 0), 1u) << "query 2: the described run mode";
  EXPECT_EQ(context.nUserFlags(6, 0), 1u);
  EXPECT_TRUE(vm.bAnalysisOption) << "query 6 sets the analysis option";
  EXPECT_EQ(context.nUserFlags(99, 0), 0u);
}

TEST_F(MachineContextHost, PlacesTheMachineDoesNotOfferAnswerZero) {
  SetVmOptionBits(7);
  EXPECT_EQ(context.nVMOperation14(1, 2), 0u);
  EXPECT_EQ(context.nVMOperation22(1, 2), 0u);
}

// Places 8 and 9 hand their words to the machine's element request: with no
// project running, the element is not found and the machine's error tells.
TEST_F(MachineContextHost, ElementRequestsReachTheMachinesRequest) {
  SetVmOptionBits(7);
  const uintptr_t name = reinterpret_cast<uintptr_t>(u"FEN_Main");
  const uintptr_t machineError = reinterpret_cast<uintptr_t>(&vm.Error());
  EXPECT_EQ(context.nVMRequest(name, 0, 0, 2, 0), machineError) << "place 9 is not the option query";
  EXPECT_EQ(vm.Error().nCode, uint32_t(kErrExecutionPartNotFound));
  vm.Error().Reset();
  EXPECT_EQ(context.nVMRequestEx(0, name, 0, 2, 5, 0), machineError);
  EXPECT_EQ(vm.Error().nCode, uint32_t(kErrExecutionPartNotFound));
}

TEST_F(MachineContextHost, AComponentObjectComesFromTheMachineWithItsError) {
  EXPECT_EQ(context.pComponentObject(7), nullptr) << "no component manager in this machine";
  EXPECT_EQ(vm.Error().nCode, uint32_t(kErrComponentNotAvailable));
}

TEST_F(MachineContextHost, NoProjectDescriptionObjectBeforeTheProjectIsRead) {
  EXPECT_EQ(context.pFindProjectItem(0, 0), nullptr) << "no project";
  vm.Run().project = std::make_unique<CRunProject>();
  EXPECT_EQ(context.pFindProjectItem(0, 0), nullptr) << "a project whose description is not read";
}

// A context that runs for no project, with none in force, finds no
// library, whether the run has its objects or not.
TEST_F(MachineContextHost, AContextWithoutAProjectFindsNoLibrary) {
  EXPECT_EQ(pFindLibraryByName(&context, u"Lib"), nullptr) << "no project";
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoLibraryOfName));
  context.m_clError.Reset();
  vm.Run().project = std::make_unique<CRunProject>();
  EXPECT_EQ(pFindLibraryByName(&context, u"Lib"), nullptr) << "a running project";
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoLibraryOfName));
}

TEST_F(MachineContextHost, WithoutTheMachineOrTheHostNothingIsAnswered) {
  SetVmOptionBits(3);
  CVM::Publish(nullptr);
  EXPECT_EQ(context.nVMOperation12(), 0u) << "no machine in force";
  EXPECT_EQ(context.pComponentObject(7), nullptr);
  CVM::Publish(&vm);
  RemoveMachineContextHost();
  EXPECT_EQ(context.nVMOperation12(), 0u) << "the host was taken back";
}

// The application's project "Demo" uses the component "Comp", a project of
// its own ("CompProj") which uses "Sub", a library of its own; a context
// runs for either project through its link to that project's object.
class MachineLibraries : public projecttest::ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    InstallVmMessages();
    InstallMachineContextHost();
    WriteApplication(u"\\App\\CompP.kvl");
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProj";
    // Nation 2 writes its dates and times its own way.
    description.regional.resize(2);
    description.regional[1].nation = 2;
    description.regional[1].characterSet = 161;
    description.regional[1].dateFormat = u"MM-JJ-AAAA";
    description.regional[1].timeText = u"HH.MM.SS";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    component.texts[6] = u"9.0";
    component.elements.push_back(
        projecttest::Element(u"CompProj", 4097, fixture::WriteProjectDescription(description)));
    fixture::LibraryListRecord sub;
    sub.name = u"Sub";
    sub.path = u"\\App\\Sub.kvl";
    sub.third = u"9.5";
    component.libraryList = fixture::WriteLibraryList(3, {sub});
    WriteHost("App/CompP.kvl", fixture::WriteContainer(component));
    WriteComponent("App/Sub.kvl");
    CXError error;
    ASSERT_TRUE(project_->bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    ASSERT_NE(project_->pComponentProject(u"Comp", error), nullptr) << error.nCode;
  }
  void TearDown() override {
    RemoveMachineContextHost();
    ReleaseVmMessages();
    SetVmModuleInfo(nullptr);
    ProjectTest::TearDown();
  }
  // A context that runs for the project held there.
  std::unique_ptr<CExecContext> pContextOf(const std::unique_ptr<CProject>& project) {
    objects_.push_back(std::make_unique<CRunningProjectObject>(project, main_));
    auto context = std::make_unique<CExecContext>();
    SProjectLink* link = pNewProjectLink(objects_.back().get());
    TakeProjectLink(link);
    context->m_pProjectLink = link;
    return context;
  }
  CExecContext main_;
  std::unique_ptr<CProject> project_ = std::make_unique<CProject>(environment_, nullptr);
  std::vector<std::unique_ptr<CRunningProjectObject>> objects_;
};

// A library is searched from the project the context runs for, its name's
// case ignored: the project's own name and library files, then its
// components; any other name is error 3103 with the name.
TEST_F(MachineLibraries, LibrariesAreSearchedFromTheProjectOfTheLink) {
  const std::unique_ptr<CProject>& component = project_->pFindComponentLink(u"Comp")->ownedProject;
  ASSERT_NE(component, nullptr);
  enum { kNone, kApplication, kComponent };
  const struct {
    const char* pszCase;
    bool bFromComponent;  // the context runs for the component's project
    const char16_t* pszName;
    int nAnswer;
  } cases[] = {
      {"the project's name", false, u"DEMO", kApplication},
      {"the project's library file", false, u"app", kApplication},
      {"a component", false, u"Comp", kComponent},
      {"a component, its case changed", false, u"cOMP", kComponent},
      {"a component of the component", false, u"Sub", kNone},
      {"a name nobody has", false, u"Nowhere", kNone},
      {"a point alone", false, u".", kNone},
      {"the component's own name", true, u"CompProj", kComponent},
      {"the component's own component", true, u"sub", kComponent},
      {"the application from the component", true, u"Demo", kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    std::unique_ptr<CExecContext> context = pContextOf(c.bFromComponent ? component : project_);
    CCodeStore* const answers[] = {nullptr, &project_->CodeStore(), &component->CodeStore()};
    EXPECT_EQ(pFindLibraryByName(context.get(), c.pszName), answers[c.nAnswer]);
    if (c.nAnswer == kNone) {
      EXPECT_EQ(context->m_clError.nCode, int32_t(kErrNoLibraryOfName));
      EXPECT_EQ(std::u16string(context->m_clError.pszMessage ? context->m_clError.pszMessage : u""),
                u"Le composant <" + std::u16string(c.pszName) + u"> est introuvable.");
    } else {
      EXPECT_FALSE(context->m_clError.bIsError());
    }
  }
}

// The regional settings of the run's nation come from the project the
// context runs for: the application gives none, the component two nations.
TEST_F(MachineLibraries, TheRegionalMasksAreThoseOfTheRunsNationInTheLinksProject) {
  CVM vm{nullptr};
  CVM::Publish(&vm);
  const std::unique_ptr<CProject>& component = project_->pFindComponentLink(u"Comp")->ownedProject;
  ASSERT_NE(component, nullptr);
  const struct {
    bool fromComponent;
    uint32_t nation;
    uintptr_t answer;
    uint32_t codePage;
    const char16_t* dateMask;
    const char16_t* timeMask;
  } rows[] = {
      {false, 1, 0, 0, u"", u""},
      {true, 1, 1, 1252, u"JJ/MM/AAAA", u"HH:MM"},
      {true, 2, 1, 1253, u"MM-JJ-AAAA", u"HH.MM.SS"},
      {true, 7, 0, 0, u"", u""},
  };
  for (const auto& row : rows) {
    vm.nNation = row.nation;
    std::unique_ptr<CExecContext> context = pContextOf(row.fromComponent ? component : project_);
    SRegionalInputMasks masks;
    EXPECT_EQ(context->nRegionalInputMasks(&masks), row.answer) << row.nation;
    EXPECT_EQ(masks.codePage, row.codePage) << row.nation;
    EXPECT_EQ(std::u16string(masks.dateMask), row.dateMask) << row.nation;
    EXPECT_EQ(std::u16string(masks.timeMask), row.timeMask) << row.nation;
    if (row.answer) {
      EXPECT_EQ(std::u16string(masks.numberMask), u"+99 999 999 999 999 999,99");
      EXPECT_EQ(std::u16string(masks.currencyMask), u"+99 999 999 999 999 999,99 $");
    }
  }
  CVM::Publish(nullptr);
}

// A link whose project went finds no library.
TEST_F(MachineLibraries, ALinkWithoutItsProjectFindsNoLibrary) {
  std::unique_ptr<CExecContext> context = pContextOf(project_);
  context->m_pProjectLink->pProject = nullptr;
  EXPECT_EQ(pFindLibraryByName(context.get(), u"Comp"), nullptr);
  EXPECT_EQ(context->m_clError.nCode, int32_t(kErrNoLibraryOfName));
}

// A context made without a link, as for a call from a foreign thread, runs
// for the project in force and finds that project's libraries.
TEST_F(MachineLibraries, AContextWithoutALinkSearchesTheProjectInForce) {
  CExecContext context;
  EXPECT_EQ(pFindLibraryByName(&context, u"Comp"), nullptr) << "no project in force";
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoLibraryOfName));
  context.m_clError.Reset();
  InstallCurrentProject();
  CRunningProjectObject inForce(project_, main_);
  inForce.MakeCurrent();
  const std::unique_ptr<CProject>& component = project_->pFindComponentLink(u"Comp")->ownedProject;
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(pFindLibraryByName(&context, u"comp"), &component->CodeStore());
  EXPECT_EQ(pFindLibraryByName(&context, u"Demo"), &project_->CodeStore());
  EXPECT_FALSE(context.m_clError.bIsError());
}

}  // namespace
