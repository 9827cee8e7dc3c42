// What an execution context hands on to the machine once the library start
// installed the machine's host: the option bits of the machine's interface
// and the components' library objects.
#include <gtest/gtest.h>

#include "vm/Source/ExecContext.h"
#include "vm/Source/ResolveScopes.h"
#include "vm/startup/library/MachineContextHost.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/requests/ElementRequests.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"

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

// A library other than the project itself is a component of the running
// project: without one, no library has the name.
TEST_F(MachineContextHost, LibrariesAreComponentsOfTheRunningProject) {
  EXPECT_EQ(pFindLibraryByName(&context, u"Lib"), nullptr) << "no project";
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoLibraryOfName));
  context.m_clError.Reset();
  vm.Run().project = std::make_unique<CRunProject>();
  EXPECT_EQ(pFindLibraryByName(&context, u"Lib"), nullptr) << "a project that uses no component";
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

}  // namespace
