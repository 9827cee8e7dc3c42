#pragma once
// Element modules compiled from source through the real compile service,
// read back by the machine's module reader, and run as a call of the
// machine runs a procedure of the project: listed in a code directory,
// read into a code store, called by its entry with integer arguments.
#include <string>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

using Bytes = std::vector<uint8_t>;

class ElementRunFixture : public CompiledModuleFixture {
 protected:
  // The running project's type context makes the descriptions of arrays,
  // as the machine's start installs it.
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    m_previousTypes = pDefaultTypeContext();
    SetDefaultTypeContext(&m_types);
  }
  void TearDown() override {
    SetDefaultTypeContext(m_previousTypes);
    CompiledModuleFixture::TearDown();
  }

  // The element module compiled from the source, as the module reader
  // reads it; null (with the compiler's message) when it did not compile.
  CCodeModule* pCompileElement(const std::u16string& source, std::u16string& message, Bytes* bytes = nullptr,
                               const char16_t* name = u"PROC_Decl") {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(name, source, nullptr, message, &block, false, &m_error);
    if (!block) return nullptr;
    if (bytes) bytes->assign(block->data, block->data + block->length);
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    return module;
  }
  // Procedures of the project beside the one run: name and module.
  std::vector<std::pair<std::u16string, Bytes>> m_otherProcedures;

  static Bytes Code(const CCodeModule& module) {
    return Bytes(module.pByteCode(), module.pByteCode() + module.nCodeLength());
  }

  // Runs the compiled procedure as a call of the machine runs it: listed
  // in a code directory, read into a code store, called by its entry with
  // the arguments (its locals bound from the module's table), on the
  // thread of the record when one is given. False when the call fails.
  bool bRunProcedure(const Bytes& module, uint32_t* error, const std::vector<int32_t>& arguments = {},
                     SThreadRecord* thread = nullptr) {
    constexpr uint32_t kObject = 7, kCode = 0x00010001;
    fixture::CodeDirectorySpec directory;
    fixture::DirectoryEntry entry;
    entry.objectId = kObject;
    entry.codeId = kCode;
    entry.name = u"PROC_Decl";
    entry.codeSize = uint32_t(module.size());
    directory.entries.push_back(entry);
    directory.codeData = module;
    for (const auto& [name, code] : m_otherProcedures) {
      entry.objectId = kObject + directory.entries.size();
      entry.name = name;
      entry.codeOffset = uint32_t(directory.codeData.size());
      entry.codeSize = uint32_t(code.size());
      directory.entries.push_back(entry);
      directory.codeData.insert(directory.codeData.end(), code.begin(), code.end());
    }
    const fixture::Bytes bytes = fixture::WriteCodeDirectory(directory);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.nRewind();
    CCodeStore store;
    CXError readError;
    EXPECT_TRUE(store.bReadDirectory(stream, std::make_shared<CCodeSource>(), false, &readError));
    CCodeEntry* procedure = store.pFindEntry(kObject, 0, kCode);
    EXPECT_NE(procedure, nullptr);
    if (!procedure) return false;
    CExecContext context;
    EXPECT_TRUE(context.bReserveStack());
    CContextCodeHost host(context);
    context.m_pThread = thread;
    if (thread) thread->m_pCurrentContext = &context;
    context.m_pCodeStore = &store;
    context.m_pCodeHost = &host;
    // The machine's functions are called through its element table.
    context.m_pElementTable = pElements();
    EXPECT_TRUE(context.bPushEmpty(nullptr));
    for (const int32_t argument : arguments) EXPECT_TRUE(context.bPushInt32(argument, nullptr));
    EXPECT_TRUE(context.bPushInt32(int32_t(arguments.size()), nullptr));
    const int32_t status = context.CallProcedure(nullptr, procedure, uint32_t(arguments.size()), false, 0);
    const bool ran = status == kCallDone && context.m_nState == kStateRunning;
    *error = context.m_clError.nCode * 1000 + uint32_t(context.m_nState) * 10 + uint32_t(status);
    context.m_clError.Reset();
    if (thread) thread->m_pCurrentContext = nullptr;
    context.m_pElementTable = nullptr;
    return ran;
  }

 private:
  CClassTable m_classes;
  CProjectTypeContext m_types{m_classes};
  IValueTypeContext* m_previousTypes = nullptr;
};
