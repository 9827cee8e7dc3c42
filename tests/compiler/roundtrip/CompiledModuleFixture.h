#pragma once
// The machine's road to the compiler, as an application takes it: the
// machine library (kp200vm.so) with a component manager whose list names
// the run-time compiler (kp200cpl.so), the compiler link that hands it
// source texts, and the module reader that loads what it compiled. A
// loaded module's code runs in a fresh execution context, as hand-assembled
// code does, so the two can be compared.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "tools/fixturekit/Assembler.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/values/ValueExports.h"

// What one run of code leaves: whether it ran to its end (an error stops
// it) and the value left as its result.
struct RunOutcome {
  bool ran = false;
  uint16_t type = 0;
  std::u16string text;  // the value as text, when it has one
};

class CompiledModuleFixture : public ::testing::Test {
 protected:
  static constexpr uint16_t kCompilerNumber = 26;
  static constexpr uint8_t kListed = 1;

  void SetUp() override {
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    const auto block = DllListBlock({{kListed, "kp200cpl.dll", kCompilerNumber, kCompilerNumber}});
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &m_error);
    ASSERT_NE(m_manager, nullptr);
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), Utf8ToUtf16(KP_TEST_MODULE_DIR), u"");
    m_link = std::make_unique<CCompilerLink>(m_manager, m_vm->pDictionary());
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_elements = std::make_unique<CComponentElementTable>(*m_source, m_vm->pDictionary(), 0);
  }
  void TearDown() override {
    m_elements.reset();
    m_source.reset();
    m_link.reset();
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
  }

  // The module the compiler makes of the expression (mode 3, or 1 when
  // flagged), read back by the machine's module reader; null when nothing
  // compiled.
  CCodeModule* pCompile(const std::u16string& source, bool flagged = false) {
    m_error.Reset();
    return m_link->pCompileToModule(source, flagged, nullptr, 0, &m_error);
  }
  // The module of a procedure of that name whose body is the source, as
  // the machine's compiler link compiles it, read back by the module
  // reader; null, with the compiler's message, when nothing compiled.
  CCodeModule* pCompileBody(const char16_t* name, const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(name, source, nullptr, message, &block, false, &m_error);
    if (!block) return nullptr;
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    return module;
  }
  // The code of such a procedure; empty, the compiler's message reported
  // as a failure, when nothing compiled.
  std::vector<uint8_t> BodyCode(const char16_t* name, const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(name, source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }
  // The compiler's message about the last text that did not compile.
  std::u16string LastMessage() { return m_link->LastMessage(); }

  // Runs the module's code to its end.
  RunOutcome Run(CCodeModule& module) {
    SCodeBlock block;
    FillBlockFromModule(block, module);
    return RunBlock(block);
  }
  // Runs hand-assembled code of version 600 to its end.
  RunOutcome RunAssembled(const std::string& text) {
    SAssembledCode assembled;
    std::string problem;
    EXPECT_TRUE(bAssemble(text, 600, &assembled, &problem)) << problem;
    assembled.Relocate();
    std::unique_ptr<uint8_t[]> accepted = pAcceptCode(assembled.bytes.data(), assembled.nCodeSize);
    SCodeBlock block;
    block.pCode = accepted.get();
    block.nSize = assembled.nCodeSize;
    block.texts = {{assembled.bytes.data() + assembled.nCodeSize,
                    uint32_t(assembled.bytes.size() - assembled.nCodeSize)}};
    block.nCodeVersion = 600;
    return RunBlock(block);
  }

  // The machine the fixture loaded.
  CVM& Machine() noexcept { return *m_vm; }
  // The element table the machine's functions are called through.
  CComponentElementTable* pElements() noexcept { return m_elements.get(); }

  CXError m_error;
  std::unique_ptr<CCompilerLink> m_link;

 private:
  RunOutcome RunBlock(const SCodeBlock& block) {
    RunOutcome outcome;
    CExecContext context;
    EXPECT_TRUE(context.bReserveStack());
    // The machine's functions are called through its element table, as in
    // a running project.
    context.m_pElementTable = m_elements.get();
    auto code = std::make_unique<CRunningCode>(&block, 0);
    CStackEntry result{};
    result.SetEmpty();
    outcome.ran = context.bRunInstance(code.get(), nullptr, &result, false);
    outcome.type = result.nCode();
    char16_t* text = nullptr;
    if (nConversion(result.m_abValue, result.nCode(), &text, kTypeOwnWideText) < kResultFirstFailure && text)
      outcome.text = text;
    FinConversion(&text, kTypeOwnWideText);
    result.Clear(&context);
    context.m_pElementTable = nullptr;
    return outcome;
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_elements;
};
