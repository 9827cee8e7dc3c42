#pragma once
// Runs assembled code in a fresh execution context: the code block, its
// local variables (each with its own storage) and the result of the run.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tools/fixturekit/Assembler.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/variablemodel/Variable.h"

// The texts an assembled code names: the pool after its code.
inline STextRange TextPool(const SAssembledCode& code) {
  return {code.bytes.data() + code.nCodeSize, uint32_t(code.bytes.size() - code.nCodeSize)};
}

class CInterpreterHarness {
 public:
  CInterpreterHarness() {
    EXPECT_TRUE(context.bReserveStack());
    ResetProgramEnd();
  }
  ~CInterpreterHarness() {
    code.reset();
    for (auto& local : m_locals) {
      if (!local->bBorrowed) local->p->FreeVariableStorage();
      local->p->Release();
    }
  }

  // Adds a local variable of the code (index = order of the calls).
  CVariable* AddLocal(uint16_t nCode) { return AddTypedLocal(CValueType(nCode, 0)); }
  // The same with a type of its own (the variable takes its own reference).
  CVariable* AddTypedLocal(const CValueType& type) {
    auto local = std::make_unique<SLocal>();
    local->p = pAllocVariable(type, local->storage.data(), nullptr, 0);
    CXError error;
    EXPECT_EQ(local->p->bInitVariable(0, nullptr, &error), 1);
    m_locals.push_back(std::move(local));
    return m_locals.back()->p;
  }

  // Adds a local of a code whose storage holds an object the test keeps
  // (an array, an associative array, a queue...): the local never frees it.
  CVariable* AddObjectLocal(uint16_t nCode, void* pObject) {
    auto local = std::make_unique<SLocal>();
    std::memcpy(local->storage.data(), &pObject, sizeof pObject);
    local->p = pAllocVariable(CValueType(nCode, 0), local->storage.data(), nullptr, 0);
    local->bBorrowed = true;
    m_locals.push_back(std::move(local));
    return m_locals.back()->p;
  }

  // Assembles the text for the version and prepares it to run.
  void Load(const std::string& text, uint32_t nVersion) {
    std::string error;
    ASSERT_TRUE(bAssemble(text, nVersion, &assembled, &error)) << error;
    assembled.Relocate();
    accepted = pAcceptCode(assembled.bytes.data(), assembled.nCodeSize);
    block.pCode = accepted.get();
    block.nSize = assembled.nCodeSize;
    block.texts = {TextPool(assembled)};
    block.nCodeVersion = assembled.nCodeVersion;
    block.nKind = assembled.nKind;
    block.elementName = assembled.elementName;
    block.codeName = assembled.codeName;
    for (const SAssembledLine& line : assembled.lines) block.lines.push_back({line.nOffset, line.nLine});
    code = std::make_unique<CRunningCode>(&block, uint32_t(m_locals.size()));
    for (uint32_t i = 0; i < m_locals.size(); ++i) code->SetLocal(i, m_locals[i]->p);
  }

  // Points the running code at operand bytes the test holds, which the
  // block then gives as its code.
  void RunOperands(const uint8_t* pOperands, uint32_t nSize) {
    block.pCode = pOperands;
    block.nSize = nSize;
    code->m_pIp = pOperands;
  }

  // Runs to the end; the result slot is in this->result.
  bool bRun() {
    result.SetEmpty();
    if (!code) return false;
    return context.bRunInstance(code.get(), nullptr, &result, false);
  }
  // Runs through the execution loop itself (depth and stack checks).
  void Execute() {
    context.m_pCodeInstance = code.get();
    code->m_pContext = &context;
    context.Execute(nullptr, nullptr, nullptr);
  }
  int32_t nLocalInt32(uint32_t i) const {
    int32_t n;
    std::memcpy(&n, m_locals[i]->storage.data(), 4);
    return n;
  }
  double dLocalReal(uint32_t i) const {
    double d;
    std::memcpy(&d, m_locals[i]->storage.data(), 8);
    return d;
  }
  const uint8_t* pLocalStorage(uint32_t i) const { return m_locals[i]->storage.data(); }

  CExecContext context;
  SAssembledCode assembled;
  std::unique_ptr<uint8_t[]> accepted;  // the code as it runs
  SCodeBlock block;
  std::unique_ptr<CRunningCode> code;
  CStackEntry result{};

 private:
  struct SLocal {
    alignas(8) std::array<uint8_t, 64> storage{};
    CVariable* p = nullptr;
    bool bBorrowed = false;
  };
  std::vector<std::unique_ptr<SLocal>> m_locals;
};

// The versions that select each table, at their edges.
inline const std::vector<uint32_t>& AllTableVersions() {
  static const std::vector<uint32_t> versions = {102, 103, 509, 510, 600};
  return versions;
}
