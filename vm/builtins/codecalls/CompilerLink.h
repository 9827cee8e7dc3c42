#pragma once
// The machine's link with the run-time compiler component (component 26):
// the compiler's main object is asked for once through the component
// manager and prepared; source texts are then handed to its compile
// interface and the compiled block taken back. The operations of the
// compiler's objects are called by their positions.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "vm/code/project/RuntimeCode.h"
#include "vm/startup/components/ComponentManager.h"

class CCodeModule;
class CXError;
class IComponentManager;

// The compiled bytes, owned by the compiler until it is given back.
struct SCompiledBlock {
  uint8_t* data;
  uint32_t size;
};

// The compiler's main object, by operation position.
class ICompilerObject {
 public:
  virtual uint32_t nInterfaceVersion() noexcept = 0;                      // 0
  virtual uint32_t nBaseVersion() noexcept = 0;                           // 1
  virtual uint32_t nComponentNumber() noexcept = 0;                       // 2
  virtual void Reserved3() noexcept = 0;                                  // 3
  virtual void Reserved4() noexcept = 0;                                  // 4
  virtual void Reserved5() noexcept = 0;                                  // 5
  virtual int32_t Release() noexcept = 0;                                 // 6
  virtual int32_t AddRef() noexcept = 0;                                  // 7
  virtual void* pGetInterface(uint32_t kind) noexcept = 0;                // 8
  virtual uint32_t nCodeVersion() noexcept = 0;                           // 9
  virtual int32_t bAttachEnvironment(void* environment) noexcept = 0;     // 10
  virtual int32_t bSetLanguageLevel(uintptr_t, uintptr_t) noexcept = 0;   // 11
  virtual void Reserved12() noexcept = 0;                                 // 12
  virtual int32_t bIsReservedWord(const char16_t* name) noexcept = 0;     // 13
  virtual int32_t bPrepare(void* objectService, void* project) noexcept = 0;  // 14
  virtual int32_t bPrepareMode(void* objectService, void* project, uint32_t mode,
                               const char16_t* productName) noexcept = 0;  // 15
  virtual void EndCompilation() noexcept = 0;                             // 16
  virtual int32_t nReserved17() noexcept = 0;                             // 17
  virtual void Reserved18() noexcept = 0;                                 // 18
  virtual int32_t nReserved19() noexcept = 0;                             // 19
  virtual void* GetTables(uintptr_t* record) noexcept = 0;                // 20
  virtual int32_t nFindWord(const char16_t* text, int32_t* token) noexcept = 0;  // 21
  virtual intptr_t CollectProjectNames(void* project) noexcept = 0;       // 22
  virtual int32_t bClassifyLine(const void* line) noexcept = 0;           // 23
  virtual void* EnableIdeographicKeywords() noexcept = 0;                 // 24
  virtual uint32_t nInterfaceKind() noexcept = 0;                         // 25

 protected:
  ~ICompilerObject() = default;
};

// One compilation as the compile interface takes it (sixteen words).
struct SCompileRequest {
  uint32_t size = 64;
  const char16_t* name = nullptr;
  const char16_t* secondName = nullptr;
  const char16_t* code = nullptr;
  uint32_t kind = 0;
  uint32_t reserved5 = 0;
  SCompiledBlock* compiled = nullptr;  // set by the compiler on success
  uint32_t reserved7 = 0;
  uint32_t reserved8[3] = {};
  uint32_t flags = 0;
  void* owner = nullptr;
  uint32_t reserved13[3] = {};
};
static_assert(sizeof(void*) != 4 || sizeof(SCompileRequest) == 64);

// The compile interface of the compiler object (its interface 5).
class ICompileInterface {
 public:
  virtual void Destroy() noexcept = 0;                                    // 0
  virtual void SetContextObject(void* object) noexcept = 0;               // 1
  virtual void FreeCompiledCode(SCompiledBlock* block) noexcept = 0;      // 2
  virtual int32_t Compile(SCompileRequest* request, uintptr_t immediate) noexcept = 0;  // 3
  virtual const char16_t* GetErrorText() noexcept = 0;                    // 4
  virtual int32_t DescribeVariable(void* query) noexcept = 0;             // 5
  virtual void FreeMemory(void* block) noexcept = 0;                      // 6
  virtual void AttachHost(void* host) noexcept = 0;                       // 7

 protected:
  ~ICompileInterface() = default;
};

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
  explicit CCompilerLink(IComponentManager* manager = nullptr) noexcept : m_manager(manager) {}
  ~CCompilerLink();
  CCompilerLink(const CCompilerLink&) = delete;
  CCompilerLink& operator=(const CCompilerLink&) = delete;

  // kCompilerReady, kCompilerPreparing (also after a failed preparation:
  // the compiler is not asked again) or kCompilerFailed.
  int32_t nEnsureCompiler(CXError* error) noexcept;
  // kCompiled with the block (given back by ReleaseBlock), kCompileError
  // with the compiler's message, kCompilerUnavailable with "ERR".
  int32_t nCompileCode(const std::u16string& name, const std::u16string& source, void* owner,
                       std::u16string& message, SCompiledBlock** block, bool immediate, CXError* error) noexcept;
  // A code module loaded from the source compiled as a module; null when
  // the source is empty, nothing compiled or the module cannot be loaded.
  CCodeModule* pCompileToModule(const std::u16string& source, bool kindFlag, void* owner, uint32_t option,
                                CXError* error) noexcept;
  void ReleaseBlock(SCompiledBlock* block) noexcept;

  // The project's compiler interface.
  int32_t nLoadCompiler() noexcept override;
  int32_t nCompileNamed(const std::u16string& name, const std::u16string& text, const SCompileKind& kind,
                        const void* classContext, ICompiledCode** code, std::u16string& message) noexcept override;
  void SetMainCodeSource(const CCodeSource&) noexcept override {}
  bool bCompile(SCompilerRequest& request, const std::u16string& source) noexcept override;
  std::u16string LastMessage() noexcept override;
  // Gives the compiler back once the calls into it that run have ended;
  // the next use asks for it again.
  void Unload() noexcept;
  void ComponentsUnloading() noexcept override { Unload(); }

 private:
  IComponentManager* pManager() const noexcept;
  // Under the use lock (shared).
  void FreeBlock(ICompileInterface* compile, SCompiledBlock* block) noexcept;

  IComponentManager* m_manager;
  // Guards the preparation and the three members after it, set once per
  // load of the component.
  std::recursive_mutex m_prepareLock;
  bool m_preparing = false;
  ICompilerObject* m_compiler = nullptr;
  std::atomic<ICompileInterface*> m_compile{nullptr};
  // Held shared by every call into the compile interface and exclusively
  // by the unload, taken before the preparation lock: the compiler is not
  // given back while a call runs.
  std::shared_mutex m_useLock;
};

// The link the running application's projects compile through.
CCompilerLink& RunTimeCompilerLink() noexcept;
