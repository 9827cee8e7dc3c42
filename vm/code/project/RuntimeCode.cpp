#include "vm/code/project/RuntimeCode.h"

#include "common/errors/ModuleMessages.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"

namespace {

constexpr uint32_t kErrCompiledCodeUnusable = 1054;
constexpr uint32_t kErrEvaluation = 1001;
constexpr uint32_t kEvaluationDetail = 768;
constexpr uint32_t kDefaultEvaluationMessage = 7013;

void Normalise(SCompileKind& kind) {
  if (kind.kind == 1) kind.kind = 2;
}

// Gives the entry a module made from the code; the old module is kept when
// the new one cannot be made.
bool bGiveModule(CCodeEntry& entry, ICompiledCode& code, const SCompileKind& kind, CXError& error) {
  CCodeModule* module = code.pMakeModule(kind, error);
  if (!module) {
    if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrCompiledCodeUnusable, entry.name.c_str());
    return false;
  }
  entry.SetModule(module);
  entry.nFlags |= kEntryCompiledAtRunTime;
  entry.nFlags &= ~uint32_t{kEntrySwitchedOff};
  return true;
}

// The store keeps its entries; a removed run-time entry loses its module and
// is switched off so that no module is made for it again.
void RemoveEntry(CCodeEntry& entry) {
  entry.SetModule(nullptr);
  entry.nFlags = (entry.nFlags & ~uint32_t{kEntryCompiledAtRunTime}) | kEntrySwitchedOff;
}

// Loads the compiler on first use; the message is "ERR" when it cannot be.
bool bCompilerReady(IRuntimeCompiler& compiler, std::u16string& message) {
  if (compiler.nLoadCompiler() == kCompilerAvailable) return true;
  message = u"ERR";
  return false;
}

// kCompiled, kCompileError or kCompilerUnavailable; a refused compilation
// releases what the compiler gave.
int32_t nCompile(IRuntimeCompiler& compiler, const std::u16string& name, const std::u16string& text,
                 const SCompileKind& kind, ICompiledCode*& code, std::u16string& message) {
  if (!bCompilerReady(compiler, message)) return kCompilerUnavailable;
  const int32_t answer = compiler.nCompileNamed(name, text, kind, &code, message);
  if (answer == kCompiled) return kCompiled;
  if (code) code->Release();
  code = nullptr;
  if (answer == kCompilerUnavailable) message = u"ERR";
  return answer == kCompilerUnavailable ? kCompilerUnavailable : kCompileError;
}

bool bIsRunTimeEntry(const CCodeEntry& entry) {
  return (entry.nFlags & kEntryCompiledAtRunTime) && !(entry.nFlags & kEntrySwitchedOff);
}

}  // namespace

CCodeEntry* pInstallCompiledCode(CProject& project, const std::u16string& dottedName, ICompiledCode* code,
                                 SCompileKind kind, CXError& error) noexcept {
  Normalise(kind);
  const size_t dot = dottedName.rfind(u'.');
  const std::u16string owner = dot == std::u16string::npos ? u"" : dottedName.substr(0, dot);
  const std::u16string name = dot == std::u16string::npos ? dottedName : dottedName.substr(dot + 1);
  CCodeStore& store = project.CodeStore();
  CCodeEntry* entry = store.pFindByName(name, owner);
  if (entry && (entry->nFlags & kEntrySwitchedOff)) entry = nullptr;
  if (entry && !(entry->nFlags & kEntryCompiledAtRunTime)) return nullptr;
  if (!code) {
    if (!entry) return nullptr;
    RemoveEntry(*entry);
    return entry;
  }
  if (!entry) {
    const uint64_t id = project.nNextRuntimeIdentifier();
    entry = store.pNewEntry(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), 0, name, owner,
                            project.MainCodeSource());
    if (!entry) return nullptr;
  }
  return bGiveModule(*entry, *code, kind, error) ? entry : nullptr;
}

int32_t nCompileNamedCode(CProject& project, IRuntimeCompiler& compiler, const std::u16string& name,
                          const std::u16string& text, SCompileKind kind, std::u16string& message,
                          CXError& error) noexcept {
  ICompiledCode* code = nullptr;
  if (const int32_t compiled = nCompile(compiler, name, text, kind, code, message); compiled != kCompiled)
    return compiled;
  CCodeEntry* entry = pInstallCompiledCode(project, name, code, kind, error);
  if (code) code->Release();
  return entry ? 0 : 2;
}

int32_t nRecompileCode(CProject& project, IRuntimeCompiler& compiler, SRecompileRequest& request,
                       CXError& error) noexcept {
  ICompiledCode* code = nullptr;
  SCompileKind kind;
  if (const int32_t compiled = nCompile(compiler, request.name, request.source, kind, code, request.message);
      compiled != kCompiled)
    return compiled;
  CCodeStore& store = project.CodeStore();
  CCodeEntry* entry = store.pFindEntry(request.objectLow, request.objectHigh, request.codeId);
  int32_t answer = 2;
  if (entry && !bIsRunTimeEntry(*entry) && !(entry->nFlags & kEntrySwitchedOff)) {
    answer = 2;  // code delivered with the application is left as it is: nothing done
  } else if (!code) {
    if (entry && bIsRunTimeEntry(*entry)) {
      RemoveEntry(*entry);
      answer = 0;
    }
  } else {
    if (!entry)
      entry = store.pNewEntry(request.objectLow, request.objectHigh, request.codeId, request.name, u"",
                              project.MainCodeSource());
    if (entry && bGiveModule(*entry, *code, kind, error)) answer = 0;
  }
  if (code) code->Release();
  return answer;
}

bool bEvaluateText(CProject& project, IRuntimeCompiler& compiler, uint32_t currentKind, const std::u16string& text,
                   CXError& error) noexcept {
  std::u16string source = text;
  if (source.empty()) bGetModuleMessage(VmModuleInfo(), kDefaultEvaluationMessage, source);
  const SCompileKind kind{currentKind == 1 || currentKind == 2 ? 2u : 0u, 0};
  ICompiledCode* code = nullptr;
  std::u16string message;
  if (nCompile(compiler, u"", source, kind, code, message) != kCompiled) {
    error.SetError(VmModuleInfo(), kErrEvaluation, kEvaluationDetail);
    error.AppendMessage(message.c_str());
    return false;
  }
  bool done = false;
  if (code) {
    if (CCodeModule* module = code->pMakeModule(kind, error)) {
      IProjectRuntime* runtime = project.Environment().runtime;
      const int32_t answer = runtime ? runtime->nCallProcedure(project, *module, error) : 2;
      done = answer == 0 || answer == 1;
      module->Release();
    }
    code->Release();
  }
  return done;
}
