#include "vm/code/project/RuntimeCode.h"

#include "common/errors/ModuleMessages.h"
#include <new>

#include "vm/code/codeinstances/CodeInstance.h"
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
  return true;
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
                 const SCompileKind& kind, const void* classContext, ICompiledCode*& code, std::u16string& message) {
  if (!bCompilerReady(compiler, message)) return kCompilerUnavailable;
  const int32_t answer = compiler.nCompileNamed(name, text, kind, classContext, &code, message);
  if (answer == kCompiled) return kCompiled;
  if (code) code->Release();
  code = nullptr;
  if (answer == kCompilerUnavailable) message = u"ERR";
  return answer == kCompilerUnavailable ? kCompilerUnavailable : kCompileError;
}

IRuntimeCompiler* gRunTimeCompiler = nullptr;

bool bIsRunTimeEntry(const CCodeEntry& entry) { return (entry.nFlags & kEntryCompiledAtRunTime) != 0; }

// The name a procedure made from the entry carries.
std::u16string DisplayName(const CCodeEntry& entry) {
  const std::u16string& owner = entry.OwnerText();
  return owner.empty() ? entry.name : owner + u"." + entry.name;
}

}  // namespace

SCompiledProcedure::~SCompiledProcedure() {
  if (instance) instance->Delete();
}

IRuntimeCompiler& ProjectCompiler(CProject& project) noexcept {
  static CAbsentCompiler absent;
  IRuntimeCompiler* installed = project.Environment().compiler;
  return installed ? *installed : absent;
}

void SetRunTimeCompiler(IRuntimeCompiler* compiler) noexcept { gRunTimeCompiler = compiler; }

IRuntimeCompiler* pRunTimeCompiler() noexcept { return gRunTimeCompiler; }

void ReportCompilerMissing(CProject& project, CXError& error) noexcept {
  error.SetError(VmModuleInfo(), kErrComponentLibraryMissing, u"kp200cpl", project.Name().c_str());
}

int32_t bEnsureRuntimeCompiler(CProject& project, CXError& error) noexcept {
  const int32_t loaded = ProjectCompiler(project).nLoadCompiler();
  if (loaded == kCompilerAvailable || loaded == kCompilerNotRetried) return loaded;
  ReportCompilerMissing(project, error);
  return 0;
}

CCodeEntry* pInstallCompiledCode(CProject& project, const std::u16string& dottedName, ICompiledCode* code,
                                 SCompileKind kind, CXError& error, bool* removed) noexcept {
  Normalise(kind);
  if (removed) *removed = false;
  const size_t dot = dottedName.rfind(u'.');
  const std::u16string owner = dot == std::u16string::npos ? u"" : dottedName.substr(0, dot);
  const std::u16string name = dot == std::u16string::npos ? dottedName : dottedName.substr(dot + 1);
  CCodeStore& store = project.CodeStore();
  CCodeEntry* entry = store.pFindByName(name, owner);
  if (entry && !bIsRunTimeEntry(*entry)) return nullptr;
  if (!code) {
    if (!entry) return nullptr;
    store.RemoveEntry(entry);
    if (removed) *removed = true;
    return nullptr;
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
                          const std::u16string& text, SCompileKind kind, const void* classContext,
                          std::u16string& message, std::unique_ptr<SCompiledProcedure>* procedure,
                          ICodeInstanceHost* host, CXError& error) noexcept {
  ICompiledCode* code = nullptr;
  const int32_t compiled = nCompile(compiler, name, text, kind, classContext, code, message);
  if (compiled == kCompilerUnavailable) ReportCompilerMissing(project, error);
  if (compiled != kCompiled) return compiled;
  bool removed = false;
  CCodeEntry* entry = pInstallCompiledCode(project, name, code, kind, error, &removed);
  if (code) code->Release();
  if (!entry) return removed && !procedure ? 0 : 2;
  if (!procedure) return 0;
  CCodeInstance* instance = nullptr;
  if (!host || project.CodeStore().nGetInstance(entry, &instance, host, &error) != kModuleReady) return 2;
  auto* made = new (std::nothrow) SCompiledProcedure();
  if (!made) {
    instance->Delete();
    return 2;
  }
  made->instance = instance;
  try {
    made->name = (entry->nFlags & kEntryNoOwnerMatch) ? entry->name : DisplayName(*entry);
  } catch (...) {
    delete made;
    return 2;
  }
  procedure->reset(made);
  return 0;
}

int32_t nRecompileCode(CProject& project, IRuntimeCompiler& compiler, SRecompileRequest& request,
                       CXError& error) noexcept {
  if (!bCompilerReady(compiler, request.message)) {
    ReportCompilerMissing(project, error);
    return kCompilerUnavailable;
  }
  compiler.SetMainCodeSource(*project.MainCodeSource());
  ICompiledCode* code = nullptr;
  SCompilerRequest compilerRequest;
  compilerRequest.elementName = request.name.c_str();
  compilerRequest.options = request.options;
  compilerRequest.callerWord = request.callerWord;
  compilerRequest.compiled = &code;
  compilerRequest.objectLow = request.objectLow;
  compilerRequest.objectHigh = request.objectHigh;
  compilerRequest.codeId = request.codeId;
  compilerRequest.mainSource = project.MainCodeSource().get();
  if (!compiler.bCompile(compilerRequest, request.source)) {
    request.message = compiler.LastMessage();
    if (code) code->Release();
    return kCompileError;
  }
  CCodeStore& store = project.CodeStore();
  CCodeEntry* entry = store.pFindEntry(request.objectLow, request.objectHigh, request.codeId);
  int32_t answer = entry ? 0 : 2;
  if (entry && !bIsRunTimeEntry(*entry)) {
    // code delivered with the application is left as it is
  } else if (!code) {
    if (entry) store.RemoveEntry(entry);
  } else {
    if (!entry)
      entry = store.pNewEntry(request.objectLow, request.objectHigh, request.codeId, request.name, u"",
                              project.MainCodeSource());
    answer = entry && bGiveModule(*entry, *code, SCompileKind{}, error) ? 0 : 2;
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
  if (nCompile(compiler, u"", source, kind, nullptr, code, message) != kCompiled) {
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
