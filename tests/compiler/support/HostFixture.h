#pragma once
// Plays the application side of the compiler's protocol: loads the
// stand-in machine (kpcplhost) from the test module folder, starts it with
// a language code and a machine version, and asks its component manager
// for compiler objects as the machine does. Every test unloads the
// components again, so each one starts with a fresh library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/component/SlotCall.h"
#include "platform/Modules.h"

class HostFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kManagerRequest = 13;

  void SetUp() override {
    platform::SetFrameworkFolder(KP_FRAMEWORK_DIR);
    host = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/kpcplhost.so");
    ASSERT_NE(host, nullptr);
    Start(12, 20);
  }
  void TearDown() override {
    Export<void (*)(bool)>("HostUnloadAll")(true);
    platform::FreeModule(host);
    platform::SetFrameworkFolder({});
  }

  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(platform::GetModuleExport(host, name));
  }

  void Start(uintptr_t language, uintptr_t version) {
    Export<void (*)(platform::ModuleHandle, uintptr_t, uintptr_t)>("HostStart")(host, language, version);
  }

  // The manager's object request for a class of component 26, as the
  // machine sends it.
  void* Request(uint32_t classId) {
    void* manager = Export<void* (*)()>("HostManager")();
    return CallSlot<void*>(manager, kManagerRequest, classId, uint32_t(26), uint32_t(0xD0007), uint32_t(1),
                           u"MainKS", uint32_t(0), static_cast<void*>(nullptr));
  }
  // Calls go through the interface, so they run the library's code.
  ICompilerInterface* Compiler(uint32_t kind) { return static_cast<ICompilerInterface*>(Request(kind)); }
  // The reference count, read from the object's fields.
  static int32_t Count(ICompilerInterface* compiler) { return static_cast<CCompiler*>(compiler)->nRefCount(); }
  static LanguageColumn Column(ICompilerInterface* compiler) { return static_cast<CCompiler*>(compiler)->Column(); }

  std::vector<uint32_t> Log() {
    uint32_t entries[64];
    uint32_t n = Export<uint32_t (*)(uint32_t*, uint32_t)>("HostLog")(entries, 64);
    return {entries, entries + n};
  }

  platform::ModuleHandle host = nullptr;
};
