#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/component/ComponentGlue.h"
#include "common/component/ValueOperationBinding.h"
#include "platform/Modules.h"
#include "tests/component/support/TestProbe.h"


// Plays the virtual machine's side: loads a test virtual machine and the test
// component by logical name from the test module folder and binds their
// exports by name.
class ComponentFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetFrameworkFolder(KP_TEST_MODULE_DIR); }
  void TearDown() override {
    // The component goes first: unloading it may still call the machine.
    if (component) platform::FreeModule(component);
    if (vm) platform::FreeModule(vm);
    platform::SetFrameworkFolder({});
  }

  template <class F>
  F Export(platform::ModuleHandle module, const char* name) {
    return reinterpret_cast<F>(platform::GetModuleExport(module, name));
  }

  void Load(const char16_t* vmName = u"kptestvm.dll") {
    vm = platform::LoadModule(vmName);
    component = platform::LoadModule(u"KP200TST.DLL");
    ASSERT_NE(vm, nullptr);
    ASSERT_NE(component, nullptr);
    execution = Export<ExecutionFn>(component, "Execution");
    command = Export<CommandeComposanteFn>(component, "CommandeComposante");
    info = Export<InfoComposanteFn>(component, "InfoComposante");
    declare = Export<DeclareProxyFn>(component, "DeclareProxy");
    query = Export<QueryProxyFn>(component, "pQueryProxy");
    initConv = Export<InitValueBindingFn>(component, "bInitKSConvFromVM");
    initCalc = Export<InitValueBindingFn>(component, "bInitKSCalcFromVM");
    probe = Export<TestProbe* (*)()>(component, "TestComponentProbe")();
    services = Export<const BoundServices* (*)()>(component, "TestComponentServices")();
    attachCount = Export<int32_t (*)()>(component, "TestComponentAttachCount");
    hasLink = Export<bool (*)()>(component, "TestComponentHasLink");
    ASSERT_TRUE(execution && command && info && declare && query && initConv && initCalc);
    Export<void (*)()>(vm, "TestVmReset")();
  }

  uintptr_t Attach(uint32_t size = 20, bool withModule = true) {
    block = {size, withModule ? vm : nullptr, 3, 7, withModule ? &ownManager : nullptr};
    return execution(kExecAttach, reinterpret_cast<uintptr_t>(&block), 0);
  }

  std::vector<uint32_t> VmLog() {
    uint32_t entries[64];
    uint32_t n = Export<uint32_t (*)(uint32_t*, uint32_t)>(vm, "TestVmLog")(entries, 64);
    return {entries, entries + n};
  }

  platform::ModuleHandle vm = nullptr, component = nullptr;
  ExecutionFn execution = nullptr;
  CommandeComposanteFn command = nullptr;
  InfoComposanteFn info = nullptr;
  DeclareProxyFn declare = nullptr;
  QueryProxyFn query = nullptr;
  InitValueBindingFn initConv = nullptr, initCalc = nullptr;
  TestProbe* probe = nullptr;
  const BoundServices* services = nullptr;
  int32_t (*attachCount)() = nullptr;
  bool (*hasLink)() = nullptr;
  AttachBlock block{};
  int ownManager = 0;
};
