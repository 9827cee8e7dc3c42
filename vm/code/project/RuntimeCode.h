#pragma once
// Installing code compiled while the application runs: under a name
// (replacing earlier run-time code of that name) or under the identifiers
// of an existing code entry. Only entries flagged as compiled at run time
// are replaced or removed.
#include <cstdint>
#include <memory>
#include <string>

class CCodeEntry;
class CCodeInstance;
class CCodeModule;
class CProject;
class CXError;
class ICodeInstanceHost;
struct CCodeSource;

// Flag of code entries made from code compiled at run time.
inline constexpr uint32_t kEntryCompiledAtRunTime = 0x10000;

// Kind record passed with a compilation; kind 1 becomes kind 2.
struct SCompileKind {
  uint32_t kind = 0;
  uint32_t value = 0;
};

// The output of one compilation.
class ICompiledCode {
 public:
  // A module made from the code; null with the error filled when it cannot be.
  virtual CCodeModule* pMakeModule(const SCompileKind& kind, CXError& error) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~ICompiledCode() = default;
};

// Answers of nLoadCompiler and nCompileNamed.
enum : int32_t {
  kCompilerAvailable = 1,     // loaded now or before
  kCompilerNotRetried = 2,    // an earlier attempt failed or one is under way
  kCompiled = 0,
  kCompileError = 1,          // the message holds the compiler's text
  kCompilerUnavailable = 2,
};

// The compiler's request of a recompilation, handed over as one 64-byte
// unit.
struct SCompilerRequest {
  uint32_t size = 64;
  const char16_t* elementName = nullptr;
  uint32_t options = 0;
  uint32_t callerWord = 0;
  ICompiledCode** compiled = nullptr;  // receives the compiled code, or null when nothing came out
  uint32_t objectLow = 0;
  uint32_t objectHigh = 0;
  uint32_t codeId = 0;
  const CCodeSource* mainSource = nullptr;
  uint32_t zeros[7] = {};
};
static_assert(sizeof(SCompilerRequest) == 64, "the compiler takes its request as 64 bytes");

// The run-time compiler component (component 26, main object "MainKS"),
// reached through the virtual machine.
class IRuntimeCompiler {
 public:
  // Makes the compiler available: kCompilerAvailable, kCompilerNotRetried,
  // or any other answer when the load fails.
  virtual int32_t nLoadCompiler() noexcept = 0;
  // Compiles the text under the name in the class context (none: the
  // project's): kCompiled (code may be null: nothing came out),
  // kCompileError, kCompilerUnavailable.
  virtual int32_t nCompileNamed(const std::u16string& name, const std::u16string& text, const SCompileKind& kind,
                                const void* classContext, ICompiledCode** code, std::u16string& message) noexcept = 0;
  // The code source of the project the next compilations belong to.
  virtual void SetMainCodeSource(const CCodeSource& source) noexcept = 0;
  // Compiles the source text of a recompilation; false when refused (see
  // LastMessage).
  virtual bool bCompile(SCompilerRequest& request, const std::u16string& source) noexcept = 0;
  virtual std::u16string LastMessage() noexcept = 0;

 protected:
  ~IRuntimeCompiler() = default;
};

// The compiler that answers while no run-time compiler can be loaded: it is
// not available, and says so in the error given to it.
class CAbsentCompiler final : public IRuntimeCompiler {
 public:
  int32_t nLoadCompiler() noexcept override { return 0; }
  int32_t nCompileNamed(const std::u16string&, const std::u16string&, const SCompileKind&, const void*,
                        ICompiledCode**, std::u16string& message) noexcept override {
    message = u"ERR";
    return kCompilerUnavailable;
  }
  void SetMainCodeSource(const CCodeSource&) noexcept override {}
  bool bCompile(SCompilerRequest&, const std::u16string&) noexcept override { return false; }
  std::u16string LastMessage() noexcept override { return u"ERR"; }
};
// The project's compiler: the one installed in its environment, else the
// absent one.
IRuntimeCompiler& ProjectCompiler(CProject& project) noexcept;
// The run-time compiler the running application's project is given,
// installed at library start by the layer that links with the component;
// null until then.
void SetRunTimeCompiler(IRuntimeCompiler* compiler) noexcept;
IRuntimeCompiler* pRunTimeCompiler() noexcept;
// Error 5768 naming the compiler component that could not be loaded.
void ReportCompilerMissing(CProject& project, CXError& error) noexcept;
// Makes sure the project's run-time compiler is loaded: kCompilerAvailable,
// kCompilerNotRetried (being loaded, or not asked again), or 0 with error
// 5768 when it cannot be.
int32_t bEnsureRuntimeCompiler(CProject& project, CXError& error) noexcept;

// What a named compilation gives back to a place for a procedure: the code
// instance bound to the entry, and its name.
struct SCompiledProcedure {
  SCompiledProcedure() = default;
  SCompiledProcedure(const SCompiledProcedure&) = delete;
  SCompiledProcedure& operator=(const SCompiledProcedure&) = delete;
  ~SCompiledProcedure();
  std::u16string name;
  CCodeInstance* instance = nullptr;  // owned
};

// What nRecompileCode is given.
struct SRecompileRequest {
  std::u16string source;
  std::u16string name;
  uint32_t objectLow = 0;
  uint32_t objectHigh = 0;
  uint32_t codeId = 0;
  uint32_t options = 0;
  uint32_t callerWord = 0;  // passed on to the compiler
  std::u16string message;  // out: the compiler's message or "ERR"
};

// Installs compiled code under a dotted name (owner context before the last
// dot). With code: the run-time entry of that name takes a module made from
// it, or a new entry is made; the old module stays until the new one is
// made, and null is answered (with the error) when it cannot be made.
// Without code: the run-time entry is removed from the store and destroyed
// (*removed tells it; the answer is null). An entry not compiled at run
// time is never touched: null.
CCodeEntry* pInstallCompiledCode(CProject& project, const std::u16string& dottedName, ICompiledCode* code,
                                 SCompileKind kind, CXError& error, bool* removed = nullptr) noexcept;
// Compiles the text under the name in the class context and installs it;
// with a place for a procedure, a code instance of the entry run by the
// host becomes the procedure. 0 done, 1 compile error (message), 2 failed
// or nothing done.
int32_t nCompileNamedCode(CProject& project, IRuntimeCompiler& compiler, const std::u16string& name,
                          const std::u16string& text, SCompileKind kind, const void* classContext,
                          std::u16string& message, std::unique_ptr<SCompiledProcedure>* procedure,
                          ICodeInstanceHost* host, CXError& error) noexcept;
// Recompiles the code of an entry's identifiers: the compiler is given the
// project's main code source, then its request. 0 when an entry was found
// or made (one delivered with the application is left as it is; a run-time
// one without output is removed), 1 compile error (the compiler's last
// message), 2 otherwise.
int32_t nRecompileCode(CProject& project, IRuntimeCompiler& compiler, SRecompileRequest& request,
                       CXError& error) noexcept;

// Compiles a text (without one, the virtual machine's message 7013) in the
// running code's context and runs it once; currentKind 1 or 2 compiles it
// as a procedure. A compile error gives error 1001 with 768 and the
// compiler's message; false. True when the run answered 0 or 1.
bool bEvaluateText(CProject& project, IRuntimeCompiler& compiler, uint32_t currentKind, const std::u16string& text,
                   CXError& error) noexcept;
