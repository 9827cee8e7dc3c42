#pragma once
// What the project layer runs through while a project runs on the run road:
// its code events, its initialisation code and the set-up and end of its
// classes' statics run in the main execution context of the machine, and
// the value the initialisation code gives back is kept as the program's end
// value.
#include <cstdint>
#include <optional>

#include "vm/code/project/ProjectRuntime.h"

class CClassDescription;
class CExecContext;

// The project's code events: 0x30000 its initialisation code, 0x30002 the
// code that prepares the start.
enum : uint32_t { kProjectInitCode = 0x30000, kProjectPrepareCode = 0x30002 };

class CProjectRunner final : public IProjectRuntime {
 public:
  explicit CProjectRunner(CExecContext& context) noexcept : m_context(context) {}

  // The value the initialisation code returned, when it returned one that
  // converts to a signed 32-bit integer.
  std::optional<int32_t> InitResult() const noexcept { return m_initResult; }

  bool bRunCode(CProject& project, CCodeEntry& entry, CXError& error) noexcept override;
  int32_t nCallProcedure(CProject& project, CCodeModule& module, CXError& error) noexcept override;
  bool bRunProjectEvent(CProject& project, uint32_t event, CXError& error) noexcept override;
  bool bOpenAnalysisInContext(CProject& project, const std::u16string& path, const std::u16string* second,
                              CXError& error) noexcept override;
  bool bRunLibraryInitCode(CProject&, CXError&) noexcept override { return true; }
  bool bStartExecutionContext(CProject& project, uint32_t startValue, CXError& error) noexcept override;
  bool bRunPending(CProject&, uint32_t, CXError&) noexcept override { return true; }
  int32_t nResetContext(CProject&, uint32_t) noexcept override { return 0; }
  // The class's statics end once, when they were set up: its static
  // termination code runs in the context, then what they hold goes (their
  // destructors run). A failure is reported and the statics go all the same;
  // statics whose set-up failed go without the termination code.
  bool bEndStatic(CProject& project, const std::u16string& className, CXError* error) noexcept override;
  int32_t nWriteCodeInstancesImage(CProject&, CBinaryStream&, CXError&) noexcept override { return 0; }
  int32_t nWriteClassTableImage(CProject&, CBinaryStream&, CXError&) noexcept override { return 0; }
  void VisitStaticMembers(CProject&, const std::u16string&, IStaticDataVisitor&) noexcept override {}
  // A class is initialised at the project's start by having its statics
  // set up, once: a class whose library was attached has them already and
  // nothing runs again. Its end code runs only when its statics end.
  bool bInitialiseClass(CProject& project, const std::u16string& name, CXError& error) noexcept override {
    return bCreateStaticPart(project, name, error);
  }
  // Live statics end first (their end code, then their values go), so a
  // class attached again sets them up anew with nothing left behind.
  void ResetStaticPart(CProject& project, const std::u16string& name) noexcept override;
  // The statics set up in the context (their set-up code run once). A
  // failure copies the error and frees what was set up.
  bool bCreateStaticPart(CProject& project, const std::u16string& name, CXError& error) noexcept override;
  // A class is in use while instances of it live: its library stays.
  bool bClassInUse(CProject& project, const std::u16string& name) noexcept override;
  bool bReportsLoadConflicts() noexcept override { return false; }
  void Notice(const CXError&) noexcept override {}

 private:
  // Runs the project's main code of that code identifier, when it has one;
  // the result, when wanted, is read as a 32-bit integer.
  bool bRunMainCode(CProject& project, uint32_t code, std::optional<int32_t>* result, CXError& error) noexcept;
  bool bCall(CCodeEntry& entry, std::optional<int32_t>* result, CXError& error) noexcept;
  bool bEndStatics(CClassDescription& description, CXError* error) noexcept;

  CExecContext& m_context;
  std::optional<int32_t> m_initResult;
};
