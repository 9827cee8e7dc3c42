#pragma once
// What the project layer runs through while a project runs on the run road:
// its code events and initialisation code run in the main execution context
// of the machine, and the value the initialisation code gives back is kept
// as the program's end value.
#include <cstdint>
#include <optional>

#include "vm/code/project/ProjectRuntime.h"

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
  void EndStatic(CProject& project, const std::u16string& className) noexcept override;
  int32_t nWriteCodeInstancesImage(CProject&, CBinaryStream&, CXError&) noexcept override { return 0; }
  int32_t nWriteClassTableImage(CProject&, CBinaryStream&, CXError&) noexcept override { return 0; }
  void VisitStaticMembers(CProject&, const std::u16string&, IStaticDataVisitor&) noexcept override {}
  bool bInitialiseClass(CProject&, const std::u16string&, CXError&) noexcept override { return true; }
  void ResetStaticPart(CProject&, const std::u16string&) noexcept override {}
  bool bCreateStaticPart(CProject&, const std::u16string&, CXError&) noexcept override { return true; }
  bool bClassInUse(CProject&, const std::u16string&) noexcept override { return false; }
  bool bReportsLoadConflicts() noexcept override { return false; }
  void Notice(const CXError&) noexcept override {}

 private:
  // Runs the project's main code of that code identifier, when it has one;
  // the result, when wanted, is read as a 32-bit integer.
  bool bRunMainCode(CProject& project, uint32_t code, std::optional<int32_t>* result, CXError& error) noexcept;
  bool bCall(CCodeEntry& entry, std::optional<int32_t>* result, CXError& error) noexcept;

  CExecContext& m_context;
  std::optional<int32_t> m_initResult;
};
