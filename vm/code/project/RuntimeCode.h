#pragma once
// Installing code compiled while the application runs: under a name
// (replacing earlier run-time code of that name) or under the identifiers
// of an existing code entry. Only entries flagged as compiled at run time
// are replaced or removed.
#include <cstdint>
#include <string>

class CCodeEntry;
class CCodeModule;
class CProject;
class CXError;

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

// The run-time compiler component (component 26, main object "MainKS"),
// reached through the virtual machine.
class IRuntimeCompiler {
 public:
  // Makes the compiler available: kCompilerAvailable, kCompilerNotRetried,
  // or any other answer when the load fails.
  virtual int32_t nLoadCompiler() noexcept = 0;
  // Compiles the text under the name: kCompiled (code may be null: nothing
  // came out), kCompileError, kCompilerUnavailable.
  virtual int32_t nCompileNamed(const std::u16string& name, const std::u16string& text, const SCompileKind& kind,
                                ICompiledCode** code, std::u16string& message) noexcept = 0;

 protected:
  ~IRuntimeCompiler() = default;
};

// What nRecompileCode is given.
struct SRecompileRequest {
  std::u16string source;
  std::u16string name;
  uint32_t objectLow = 0;
  uint32_t objectHigh = 0;
  uint32_t codeId = 0;
  std::u16string message;  // out: the compiler's message or "ERR"
};

// Installs compiled code under a dotted name (owner context before the last
// dot). With code: the run-time entry of that name takes a module made from
// it, or a new entry is made; the old module stays until the new one is
// made, and null is answered (with the error) when it cannot be made.
// Without code: the run-time entry is removed; non-null when done. An entry
// not compiled at run time is never touched: null.
CCodeEntry* pInstallCompiledCode(CProject& project, const std::u16string& dottedName, ICompiledCode* code,
                                 SCompileKind kind, CXError& error) noexcept;
// 0 done, 1 compile error (message), 2 failed or nothing done.
int32_t nCompileNamedCode(CProject& project, IRuntimeCompiler& compiler, const std::u16string& name,
                          const std::u16string& text, SCompileKind kind, std::u16string& message,
                          CXError& error) noexcept;
int32_t nRecompileCode(CProject& project, IRuntimeCompiler& compiler, SRecompileRequest& request,
                       CXError& error) noexcept;

// Compiles a text (without one, the virtual machine's message 7013) in the
// running code's context and runs it once; currentKind 1 or 2 compiles it
// as a procedure. A compile error gives error 1001 with 768 and the
// compiler's message; false. True when the run answered 0 or 1.
bool bEvaluateText(CProject& project, IRuntimeCompiler& compiler, uint32_t currentKind, const std::u16string& text,
                   CXError& error) noexcept;
