#pragma once
// Procedures of an application for the call tests and benchmarks: each is assembled from
// text, written as a code module by the fixture kit, listed in a code
// directory and read into a code store that a context calls into.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codestore/CodeStore.h"

namespace sourcetest {

struct SProcedureSpec {
  std::u16string name;
  std::u16string owner;  // the element the procedure belongs to
  std::string text;      // assembly of the code's version
  uint16_t nVersion = 600;
  uint32_t nObjectLow = 0;
  uint32_t nCodeId = 0x00010001;
  uint8_t nMandatory = 0;
  uint8_t nDeclared = 0;
  uint8_t nProcedureFlags = 0;  // the descriptor's flags byte
  // Value types of the locals, parameters first ({8, 0}: a 32-bit integer).
  std::vector<fixture::CodeBytes> locals;
  fixture::CodeBytes returnType;  // empty: none declared
  uint32_t nReturnTypeFormat = 0;  // 2: the type with its list
  std::vector<uint8_t> byReference;  // parameters passed by reference
  // The call table (entries' bytes, zero-filled to the count) and the
  // internal procedures (complete blocks, see ModuleBytes).
  uint32_t nCallTargets = 0;
  fixture::CodeBytes callTargets;
  std::vector<fixture::CodeBytes> internals;
  bool bWithLines = false;  // the module's line table from the text's .line marks
};

// The code module of a procedure; false when its text does not assemble.
inline bool bModuleBytes(const SProcedureSpec& spec, fixture::CodeBytes* pOut) {
  SAssembledCode code;
  std::string error;
  if (!bAssemble(spec.text, spec.nVersion, &code, &error)) return false;
  fixture::CodeModuleSpec module;
  module.version = spec.nVersion;
  module.byteCode.assign(code.bytes.begin(), code.bytes.begin() + code.nCodeSize);
  for (const SAssembledText& text : code.texts)
    (text.bWide ? module.codeTexts : module.ansiCodeTexts).emplace_back(text.nField, text.text);
  if (spec.bWithLines)
    for (const SAssembledLine& line : code.lines) module.lines.push_back({line.nLine, line.nOffset});
  module.objectId = spec.nObjectLow;
  module.codeId = spec.nCodeId;
  module.mandatory = spec.nMandatory;
  module.declared = spec.nDeclared;
  module.flags = spec.nProcedureFlags;
  module.elementName = spec.owner;
  module.fullName = spec.owner + u".PROCEDURE." + spec.name;
  for (size_t i = 0; i < spec.locals.size(); ++i) {
    fixture::CodeVariable variable;
    variable.name = u"v" + std::u16string(1, char16_t(u'0' + i));
    if (i < spec.nDeclared) variable.parameter = uint16_t(i);
    variable.valueType = spec.locals[i];
    for (uint8_t nRef : spec.byReference)
      if (nRef == i) variable.declarationFlags = 1;
    module.locals.push_back(variable);
  }
  if (!spec.returnType.empty()) module.returnType = spec.returnType;
  module.returnTypeFormat = spec.nReturnTypeFormat;
  module.callTargets = int32_t(spec.nCallTargets);
  module.callTargetData = spec.callTargets;
  module.nested = spec.internals;
  *pOut = fixture::WriteCodeModule(module);
  return true;
}

// A procedure whose parameters and locals are 32-bit integers.
inline SProcedureSpec Procedure(const char16_t* name, const char16_t* owner, uint32_t number, std::string text,
                                uint8_t parameters = 0) {
  SProcedureSpec spec;
  spec.name = name;
  spec.owner = owner;
  spec.nObjectLow = number;
  spec.nMandatory = spec.nDeclared = parameters;
  spec.locals.assign(parameters, fixture::CodeBytes{8, 0});
  spec.text = std::move(text);
  return spec;
}

// A procedure of these locals (value types), the first nParameters of
// them its parameters.
inline SProcedureSpec ProcedureOf(const char16_t* name, uint32_t number, std::vector<fixture::CodeBytes> locals,
                                  uint8_t nParameters, std::string text) {
  SProcedureSpec spec;
  spec.name = name;
  spec.nObjectLow = number;
  spec.nMandatory = spec.nDeclared = nParameters;
  spec.locals = std::move(locals);
  spec.text = std::move(text);
  return spec;
}

// Value types of the plain locals.
inline const fixture::CodeBytes kInt32Local = {8, 0};
inline const fixture::CodeBytes kInt64Local = {9, 0};
inline const fixture::CodeBytes kReal64Local = {12, 0};
inline const fixture::CodeBytes kTextLocal = {16, 0};

class CProcedureProject {
 public:
  // Adds a procedure and answers the three numbers a call names it by.
  void Add(const SProcedureSpec& spec) { m_specs.push_back(spec); }

  // Writes the directory and reads it into the store (the source's kind
  // 7 makes it a collection of procedures).
  // False when a text does not assemble or the store refuses the directory.
  bool bBuild(uint32_t nSourceKind = 0) {
    CBinaryStream stream;
    if (!bWriteDirectory(&stream)) return false;
    auto source = std::make_shared<CCodeSource>();
    source->nKind = nSourceKind;
    CXError error;
    return store.bReadDirectory(stream, source, false, &error);
  }

  // The code directory of the procedures added, rewound; false when a text
  // does not assemble.
  bool bWriteDirectory(CBinaryStream* pStream) const {
    fixture::CodeDirectorySpec directory;
    for (const SProcedureSpec& spec : m_specs) {
      fixture::CodeBytes block;
      if (!bModuleBytes(spec, &block)) return false;
      fixture::DirectoryEntry entry;
      entry.objectId = spec.nObjectLow;
      entry.codeId = spec.nCodeId;
      entry.name = spec.name;
      entry.secondName = spec.owner;
      entry.codeOffset = uint32_t(directory.codeData.size());
      entry.codeSize = uint32_t(block.size());
      directory.codeData.insert(directory.codeData.end(), block.begin(), block.end());
      directory.entries.push_back(entry);
    }
    const fixture::Bytes bytes = fixture::WriteCodeDirectory(directory);
    pStream->WriteBytes(bytes.data(), uint32_t(bytes.size()));
    pStream->nRewind();
    return true;
  }

  CCodeEntry* pEntry(uint32_t nObjectLow, uint32_t nCodeId = 0x00010001) {
    return store.pFindEntry(nObjectLow, 0, nCodeId);
  }

  // Attaches the store to a context (each context has its own host);
  // contexts of several threads may attach at once.
  void Attach(CExecContext& context) {
    auto host = std::make_unique<CContextCodeHost>(context);
    context.m_pCodeStore = &store;
    context.m_pCodeHost = host.get();
    std::lock_guard<std::mutex> lock(m_hostsLock);
    m_hosts.push_back(std::move(host));
  }

  CCodeStore store;

 private:
  std::vector<SProcedureSpec> m_specs;
  std::mutex m_hostsLock;
  std::vector<std::unique_ptr<CContextCodeHost>> m_hosts;
};

// The call of procedure (low, 0, code) with n arguments pushed by the
// given text: result slot, arguments, count, call instruction.
inline std::string CallText(const std::string& arguments, uint32_t n, uint32_t nObjectLow,
                            uint32_t nCodeId = 0x00010001, uint32_t nFlags = 2) {
  return "OP_PUSH_EMPTY\n" + arguments + "OP_PUSH_INT32 " + std::to_string(n) + "\nOP_CALL_PROC_UNRESOLVED d:" +
         std::to_string(nObjectLow) + " d:0 d:" + std::to_string(nCodeId) + " d:" + std::to_string(nFlags) + "\n";
}

}  // namespace sourcetest
