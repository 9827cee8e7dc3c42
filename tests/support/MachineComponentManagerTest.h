#pragma once
// A fixture that reaches component libraries as the launcher does: the
// machine's own kp200vm.so is up and its component manager loads each
// library by number from the framework folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

class MachineComponentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0,
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(m_manager, nullptr) << error.nCode;
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  }
  void TearDown() override {
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
};
