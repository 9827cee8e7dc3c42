#pragma once
// The compile service that the virtual machine takes from the compiler
// object (object query 5): it receives one request per compilation, runs
// the compilation driver, hands the compiled code back and gives the first
// error's text. Only one compilation runs at a time in the library; a
// request made while another is under way (another thread, or a compile
// inside a compile) is refused.
#include <cstdint>

#include "common/component/CompilerInterfaces.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/declarations/ProjectGlobals.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/service/TargetConfig.h"

class CCompiler;
class CCompileEnvironment;

// Compile modes of a request.
enum CompileMode : uint32_t {
  kCompileDynamic = 0,
  kCompileWatch = 1,
  kCompileExternal = 2,
  kCompileWatchFlagged = 3,
};

// Request flags.
inline constexpr uint32_t kRequestFlagged = 1;

// The host's registry of variables that compiled code may describe.
struct VariableDescription {
  uint8_t dimensions;
  uint16_t elementSize;
  const uint32_t* typeRecord;  // first word: the type word
};
struct VariableEntry {
  uint32_t flags;
  const VariableDescription* first;
  const VariableDescription* second;  // may be null
};
class IVariableRegistry {
 public:
  virtual const VariableEntry* pFindByName(const char16_t* name, uintptr_t second) noexcept = 0;

 protected:
  ~IVariableRegistry() = default;
};

class CCompileService final : public ICompileService {
 public:
  // The compile kind and flags come from the product code of the begin call.
  CCompileService(CCompiler& compiler, uint32_t productCode) noexcept;
  // A new preparation of the compiler gives the service its product code.
  void Configure(uint32_t productCode) noexcept;
  CCompileService(const CCompileService&) = delete;
  CCompileService& operator=(const CCompileService&) = delete;

  void Destroy() noexcept override {}
  void SetContextObject(void* object) noexcept override { m_config.contextObject = object; }
  void FreeCompiledCode(CompiledCodeBuffer* code) noexcept override;
  int32_t Compile(CompileRequest* request, uintptr_t ignored) noexcept override;
  const char16_t* GetErrorText() noexcept override;
  int32_t DescribeVariable(VariableQuery* query) noexcept override;
  void FreeMemory(void* block) noexcept override;
  void AttachHost(void* host) noexcept override { m_config.hostContext = host; }

  CCompiler& Compiler() noexcept { return m_compiler; }
  CTargetConfig& Config() noexcept { return m_config; }
  ICompileMessageSink* pMessageSink() noexcept { return &m_sink; }
  // The classes of the project compiled through this service: a class
  // element's compilation keeps its class, the compilations after it find it.
  CProjectClasses& ProjectClasses() noexcept { return m_classes; }
  // The globals the project's elements declared: each compilation keeps
  // its element's, the compilations after it see them.
  CProjectGlobals& ProjectGlobals() noexcept { return m_globals; }

 private:
  // Hands the parse's messages to the compiler's message list.
  class CMessageSink final : public ICompileMessageSink {
   public:
    explicit CMessageSink(CCompileService& service) noexcept : m_service(service) {}
    int32_t nKind() noexcept override { return 1; }
    int32_t nTakeMessage(ICompileMessage* message) noexcept override;

   private:
    CCompileService& m_service;
  };

  CCompiler& m_compiler;
  CMessageSink m_sink{*this};
  CTargetConfig m_config;
  CProjectClasses m_classes;
  CProjectGlobals m_globals;
  // Unique among the library's services, from 1.
  const uint64_t m_number;
};

// The driver of one compilation (copy, parse, generation, copy-out,
// teardown); true when code was produced. The compilation of a class's own
// element (its name is the class's) produces the class's description in
// place of the module, and the service keeps the class.
bool CompileSource(CCompileService& service, CompileRequest& request) noexcept;

// The external type code of a registry type word, by the query's table.
uint16_t nExternalTypeCode(uint32_t typeWord, bool ansiTable) noexcept;
