#pragma once
// The machine's link with the run-time compiler component (component 26):
// the compiler's main object is asked for once through the component
// manager and prepared; source texts are then handed to its compile
// service and the compiled block taken back.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "common/component/CompilerInterfaces.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/startup/components/ComponentManager.h"

class CCodeModule;
class CLanguageDictionary;
class CXError;
class IComponentManager;

// Answers of nEnsureCompiler.
enum : int32_t {
  kCompilerFailed = 0,
  kCompilerReady = 1,
  kCompilerPreparing = 2,
};
// Flag of code compiled for immediate use.
constexpr uint32_t kCompileImmediateFlag = 0x10;

class CCompilerLink final : public IRuntimeCompiler, public IComponentUnloadNotice {
 public:
  // The manager that makes the compiler's object (null: the current one).
  // The dictionary names resolve through (null: the running machine's).
  explicit CCompilerLink(IComponentManager* manager = nullptr, CLanguageDictionary* dictionary = nullptr) noexcept
      : m_manager(manager), m_dictionary(dictionary) {}
  ~CCompilerLink();
  CCompilerLink(const CCompilerLink&) = delete;
  CCompilerLink& operator=(const CCompilerLink&) = delete;

  // kCompilerReady, kCompilerPreparing (also after a failed preparation:
  // the compiler is not asked again) or kCompilerFailed.
  int32_t nEnsureCompiler(CXError* error) noexcept;
  // kCompiled with the block (given back by ReleaseBlock), kCompileError
  // with the compiler's message, kCompilerUnavailable with "ERR". The
  // request flags go with the request (kRequestProjectCode: the source is
  // the project's own code).
  int32_t nCompileCode(const std::u16string& name, const std::u16string& source, void* owner,
                       std::u16string& message, CompiledCodeBuffer** block, bool immediate, CXError* error,
                       uint32_t requestFlags = 0) noexcept;
  // A code module loaded from the source compiled as a module; null when
  // the source is empty, nothing compiled or the module cannot be loaded.
  CCodeModule* pCompileToModule(const std::u16string& source, bool kindFlag, void* owner, uint32_t option,
                                CXError* error) noexcept;
  void ReleaseBlock(CompiledCodeBuffer* block) noexcept;

  // The project's compiler interface.
  int32_t nLoadCompiler() noexcept override;
  int32_t nCompileNamed(const std::u16string& name, const std::u16string& text, const SCompileKind& kind,
                        const void* classContext, ICompiledCode** code, std::u16string& message) noexcept override;
  void SetMainCodeSource(const CCodeSource&) noexcept override {}
  bool bCompile(SCompilerRequest& request, const std::u16string& source) noexcept override;
  std::u16string LastMessage() noexcept override;
  // Ends the compiler's compilations and gives it back once the calls into
  // it that run have ended; the next use asks for it again.
  void Unload() noexcept;
  void ComponentsUnloading() noexcept override { Unload(); }

 private:
  IComponentManager* pManager() const noexcept;
  CLanguageDictionary* pDictionary() const noexcept;
  // The compiler's set-up: every component the manager can load enters
  // the dictionary with its elements, and the names are sorted.
  void RegisterAllComponents(IComponentManager& manager) const noexcept;
  // The elements interface of the dictionary, the machine's own elements
  // entered in it; null without a dictionary.
  void* pElementDictionary() const noexcept;
  // A request for the source with the running project's globals (kept by
  // the caller meanwhile), every other word zero but the dictionary.
  CompileRequest NewRequest(const std::u16string& source, const std::vector<SRunningGlobal>& globals) const noexcept;
  // Under the use lock (shared).
  void FreeBlock(ICompileService* compile, CompiledCodeBuffer* block) noexcept;

  IComponentManager* m_manager;
  CLanguageDictionary* m_dictionary;
  // Guards the preparation and the three members after it, set once per
  // load of the component.
  std::recursive_mutex m_prepareLock;
  bool m_preparing = false;
  ICompilerInterface* m_compiler = nullptr;
  std::atomic<ICompileService*> m_compile{nullptr};
  // Held shared by every call into the compile interface and exclusively
  // by the unload, taken before the preparation lock: the compiler is not
  // given back while a call runs.
  std::shared_mutex m_useLock;
};

// The link the running application's projects compile through.
CCompilerLink& RunTimeCompilerLink() noexcept;
