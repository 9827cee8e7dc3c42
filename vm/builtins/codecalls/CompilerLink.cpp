/*
 * Creates the compiler object on first need, hands source texts to its compile service and turns
 * the compiled blocks into code that no longer needs the compiler. A compilation first passes
 * nEnsureCompiler, then takes the use lock shared and reads m_compile again, because an unload may
 * have come in between. Blocks belong to the service, so they are copied or loaded as a module and
 * then given back to it. Unload takes the use lock exclusively and resets the state, after which
 * the next compilation prepares the compiler anew.
 */
#include "vm/builtins/codecalls/CompilerLink.h"

#include <utility>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "vm/builtins/tables/MachineElements.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/components/ManagerComponentLoader.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The compiler's main object in its component.
constexpr uint32_t kCompilerClass = 15;
constexpr uint32_t kCompilerComponent = 26;
constexpr uintptr_t kCompilerInterfaceVersion = 0xD0007;
constexpr uintptr_t kCompilerObjectCount = 1;
constexpr char16_t kCompilerObjectName[] = u"MainKS";
// Its preparation and the version its interface kind must answer.
constexpr uint32_t kPrepareMode = 6;
constexpr char16_t kProductName[] = u"Kelvara Mobile";
constexpr uint32_t kCompilerKind = 15;
constexpr uint32_t kCompileInterfaceKind = 5;
// Kinds of the compile requests.
constexpr uint32_t kRequestProcedure = 0;
constexpr uint32_t kRequestModuleFlagged = 1;
constexpr uint32_t kRequestModule = 3;
constexpr char16_t kUnavailableMessage[] = u"ERR";

// Compiled code handed to a project: a copy of the compiled bytes, taken
// when the compilation ends, so the code outlives the compiler's unload.
class CBlockCode final : public ICompiledCode {
 public:
  explicit CBlockCode(std::vector<uint8_t> bytes) noexcept : m_bytes(std::move(bytes)) {}
  // The module must not point into m_bytes: bCompileAndRun releases this object as soon as it has
  // the module and runs the module afterwards.
  CCodeModule* pMakeModule(const SCompileKind&, CXError& error) noexcept override {
    return pLoadCodeModule(0, 0, 0, m_bytes.data(), uint32_t(m_bytes.size()), SStringMode{}, &error, nullptr);
  }
  // There is no reference count, so one Release ends the object and whoever receives the code must
  // call it exactly once. The private destructor rules out an instance on the stack.
  void Release() noexcept override { delete this; }

 private:
  ~CBlockCode() = default;
  std::vector<uint8_t> m_bytes;
};

}  // namespace

CCompilerLink::~CCompilerLink() { Unload(); }

// Must not be called by a thread that is inside a compile call, since it would wait for its own
// shared hold. A second call finds m_compiler null and gives nothing back twice, so the destructor
// can follow an unload notice.
void CCompilerLink::Unload() noexcept {
  std::unique_lock<std::shared_mutex> use(m_useLock);
  std::lock_guard<std::recursive_mutex> hold(m_prepareLock);
  // The compiler's end of the project: its compilations end, then its
  // compile service, before it is given back.
  if (m_compiler) {
    m_compiler->EndCompilation();
    if (ICompileService* compile = m_compile.load()) compile->Destroy();
    m_compiler->Release();
  }
  m_compiler = nullptr;
  m_compile = nullptr;
  // This also clears the mark of a failed preparation, so the compiler can be tried again after an
  // unload.
  m_preparing = false;
}

IComponentManager* CCompilerLink::pManager() const noexcept {
  return m_manager ? m_manager : CComponentManager::pCurrent();
}

// A failure leaves m_preparing set: without a manager the first call answers kCompilerFailed (0)
// and later ones kCompilerPreparing (2), until Unload resets the flag. A compiler object made
// before a later step failed stays in m_compiler, and Unload releases it.
int32_t CCompilerLink::nEnsureCompiler(CXError* error) noexcept {
  // Another thread that asks meanwhile waits for the preparation; the
  // preparing thread asking again is answered that it is under way.
  std::lock_guard<std::recursive_mutex> hold(m_prepareLock);
  // Tested before m_compile, which is already set while the components are still being registered;
  // a nested call at that point must not be told that the compiler is ready.
  if (m_preparing) return kCompilerPreparing;
  if (m_compile.load()) return kCompilerReady;
  // Set until the preparation succeeds: a failed one is not tried again.
  m_preparing = true;
  IComponentManager* manager = pManager();
  if (!manager) return kCompilerFailed;
  m_compiler = static_cast<ICompilerInterface*>(manager->pclCreateObject(
      kCompilerClass, kCompilerComponent, kCompilerInterfaceVersion, kCompilerObjectCount,
      reinterpret_cast<uintptr_t>(kCompilerObjectName), error));
  if (!m_compiler) return kCompilerFailed;
  if (!m_compiler->bPrepareMode(manager, nullptr, kPrepareMode, kProductName)) return kCompilerFailed;
  if (m_compiler->nInterfaceKind() != kCompilerKind) return kCompilerFailed;
  m_compile = static_cast<ICompileService*>(m_compiler->pGetInterface(kCompileInterfaceKind));
  if (!m_compile.load()) return kCompilerFailed;
  RegisterAllComponents(*manager);
  m_preparing = false;
  return kCompilerReady;
}

CLanguageDictionary* CCompilerLink::pDictionary() const noexcept {
  CVM* vm = CVM::pGet();
  return m_dictionary ? m_dictionary : vm ? vm->pDictionary() : nullptr;
}

// Without a dictionary nothing is registered, and the preparation still succeeds.
void CCompilerLink::RegisterAllComponents(IComponentManager& manager) const noexcept {
  if (CLanguageDictionary* dictionary = pDictionary()) RegisterEveryComponent(manager, *dictionary);
}

// Also null when the machine's own elements cannot be entered; the request then goes out without a
// dictionary.
void* CCompilerLink::pElementDictionary() const noexcept {
  CLanguageDictionary* dictionary = pDictionary();
  if (!dictionary || !bRegisterMachineElements(*dictionary)) return nullptr;
  return dictionary->pElementsInterface();
}

namespace {

// The names and type codes of the globals of the project code that the
// calling thread's execution context runs with; none without a context.
std::vector<SRunningGlobal> RunningProjectGlobals() {
  std::vector<SRunningGlobal> globals;
  CExecContext* context = pGetCurrentExecContext(nullptr);
  const CGlobalsOwner* owner = context ? context->m_pDefaultInstance : nullptr;
  if (!owner) return globals;
  // Empty slots are skipped, so a position in the list is not a frame index: with three slots and
  // the second empty, the third becomes entry 1.
  for (uint32_t i = 0; i < owner->frame.nCount(); ++i)
    if (CVariable* variable = owner->frame.pAt(i))
      globals.push_back({variable->pszGetName(), variable->pGetValueTypeRecord()->nCode()});
  return globals;
}

}  // namespace

// The request borrows the text of the source and the array of globals, so both must stay alive and
// unchanged until Compile returns.
CompileRequest CCompilerLink::NewRequest(const std::u16string& source,
                                         const std::vector<SRunningGlobal>& globals) const noexcept {
  CompileRequest request{};
  request.size = sizeof request;
  request.source = source.c_str();
  request.elementDictionary = pElementDictionary();
  request.runningGlobals = globals.empty() ? nullptr : globals.data();
  request.runningGlobalCount = uint32_t(globals.size());
  return request;
}

namespace {

// Copies the text while the caller holds the use lock, as the service it comes from may be
// destroyed once the lock is let go.
std::u16string CompilerMessage(ICompileService& compile) {
  const char16_t* text = compile.GetErrorText();
  return text ? text : u"";
}

}  // namespace

int32_t CCompilerLink::nCompileCode(const std::u16string& name, const std::u16string& source, void* owner,
                                    std::u16string& message, CompiledCodeBuffer** block, bool immediate,
                                    CXError* error, uint32_t requestFlags) noexcept {
  if (block) *block = nullptr;
  try {
    // Left unlocked until nEnsureCompiler has returned and dropped the preparation lock. Unload
    // takes the use lock first and the preparation lock second; waiting here for the use lock with
    // the preparation lock held could block both threads for good.
    std::shared_lock<std::shared_mutex> use(m_useLock, std::defer_lock);
    ICompileService* compile = nullptr;
    if (nEnsureCompiler(error) == kCompilerReady) {
      use.lock();
      compile = m_compile.load();  // null: unloaded since
    }
    if (!compile) {
      message = kUnavailableMessage;
      return kCompilerUnavailable;
    }
    const std::vector<SRunningGlobal> globals = RunningProjectGlobals();
    CompileRequest request = NewRequest(source, globals);
    request.elementName = name.c_str();
    request.displayName = name.c_str();
    request.mode = kRequestProcedure;
    request.generatorFlags = immediate ? kCompileImmediateFlag : 0;
    request.contextOverride = owner;
    request.requestFlags = requestFlags;
    CompiledCodeBuffer* compiled = nullptr;
    // The result is read only after a successful Compile. Success without a result counts as a
    // compile error below.
    if (compile->Compile(&request, immediate ? 1 : 0)) compiled = request.result;
    if (compiled) {
      // A caller that passes no block only checks the source. FreeBlock is used because this
      // thread already holds the use lock, which ReleaseBlock would take a second time.
      if (block) *block = compiled;
      else FreeBlock(compile, compiled);
      message.clear();
      return kCompiled;
    }
    message = CompilerMessage(*compile);
    return kCompileError;
  } catch (...) {
    message = kUnavailableMessage;
    return kCompilerUnavailable;
  }
}

// Null does not imply that error is set: an empty source or a failed compilation leaves it as it
// was. For a failed compilation the compiler's text is available through LastMessage.
CCodeModule* CCompilerLink::pCompileToModule(const std::u16string& source, bool kindFlag, void* owner,
                                             uint32_t option, CXError* error) noexcept {
  if (nEnsureCompiler(error) != kCompilerReady || source.empty()) return nullptr;
  std::shared_lock<std::shared_mutex> use(m_useLock);
  ICompileService* compile = m_compile.load();
  if (!compile) return nullptr;  // unloaded since
  // The empty list is a temporary that ends with this statement; that is harmless because
  // NewRequest stores a null pointer for an empty list.
  CompileRequest request = NewRequest(source, {});
  request.elementName = u"";
  request.displayName = u"";
  request.mode = kindFlag ? kRequestModuleFlagged : kRequestModule;
  // The owner is only tested for null here. The field that carries the owner in nCompileCode
  // carries the option number instead.
  request.generatorFlags = owner ? kGeneratorWatchedWithSubject : 0;
  request.contextOverride = reinterpret_cast<void*>(uintptr_t(option));
  CompiledCodeBuffer* compiled = compile->Compile(&request, 0) ? request.result : nullptr;
  if (!compiled) return nullptr;
  CCodeModule* module = pLoadCodeModule(0, 0, 0, compiled->data, compiled->length, SStringMode{}, error, nullptr);
  FreeBlock(compile, compiled);
  return module;
}

// For callers that do not hold the use lock. After an unload there is no service and the call does
// nothing.
void CCompilerLink::ReleaseBlock(CompiledCodeBuffer* block) noexcept {
  std::shared_lock<std::shared_mutex> use(m_useLock);
  FreeBlock(m_compile.load(), block);
}

void CCompilerLink::FreeBlock(ICompileService* compile, CompiledCodeBuffer* block) noexcept {
  if (block && compile) compile->FreeCompiledCode(block);
}

// The error details are dropped. A first failed attempt answers 0, and the following ones
// kCompilerNotRetried.
int32_t CCompilerLink::nLoadCompiler() noexcept {
  CXError error;
  const int32_t answer = nEnsureCompiler(&error);
  return answer == kCompilerReady ? kCompilerAvailable : answer == kCompilerPreparing ? kCompilerNotRetried : 0;
}

// The compile kind is ignored, and a class context is passed on as the owner. With a null code the
// source is still compiled, but the result is discarded.
int32_t CCompilerLink::nCompileNamed(const std::u16string& name, const std::u16string& text, const SCompileKind&,
                                     const void* classContext, ICompiledCode** code, std::u16string& message) noexcept {
  if (code) *code = nullptr;
  CompiledCodeBuffer* block = nullptr;
  CXError error;
  const int32_t answer =
      nCompileCode(name, text, const_cast<void*>(classContext), message, &block, false, &error);
  if (answer != kCompiled) return answer;
  CBlockCode* made = nullptr;
  // A failed allocation is caught here so that the block is given back on both paths; made then
  // stays null and the answer becomes kCompilerUnavailable.
  try {
    made = new CBlockCode(std::vector<uint8_t>(block->data, block->data + block->length));
  } catch (...) {
  }
  ReleaseBlock(block);
  if (!made) {
    message = kUnavailableMessage;
    return kCompilerUnavailable;
  }
  if (code) *code = made;
  else made->Release();
  return kCompiled;
}

// On failure the caller's compiled pointer is left untouched and the message is dropped. On
// success the caller owns the code and must release it.
bool CCompilerLink::bCompile(SCompilerRequest& request, const std::u16string& source) noexcept {
  std::u16string message;
  ICompiledCode* code = nullptr;
  const std::u16string name = request.elementName ? request.elementName : u"";
  if (nCompileNamed(name, source, SCompileKind{}, nullptr, &code, message) != kCompiled) return false;
  if (request.compiled) *request.compiled = code;
  else if (code) code->Release();
  return true;
}

// Does not load the compiler: before the first preparation or after an unload the answer is "ERR".
std::u16string CCompilerLink::LastMessage() noexcept {
  std::shared_lock<std::shared_mutex> use(m_useLock);
  try {
    ICompileService* compile = m_compile.load();
    return compile ? CompilerMessage(*compile) : std::u16string(kUnavailableMessage);
  } catch (...) {
    return {};
  }
}

CCompilerLink& RunTimeCompilerLink() noexcept {
  // Built on the first call, so the load-time function below gets a finished link whatever the
  // order in which other static objects are set up.
  static CCompilerLink link;
  return link;
}

namespace {

// The running application's project compiles through this same link.
// It gives its compiler back before the components unload.
__attribute__((constructor)) void InstallRunTimeCompiler() {
  // Runs while the binary is loaded, so it only registers the link; the compiler itself is created
  // at the first nEnsureCompiler.
  SetRunTimeCompiler(&RunTimeCompilerLink());
  CComponentManager::AddUnloadNotice(RunTimeCompilerLink());
}

}  // namespace
