#pragma once
// What the project layer asks of the code that runs the project: running a
// code entry, the project's code events, class initialisation, and the
// notices of the running execution context. The interpreter implements it;
// tests give a double.
#include <cstdint>
#include <string>

class CBinaryStream;
class CCodeEntry;
struct CCodeSource;
class CCodeModule;
class CProject;
class CXError;

// What the walk of a project's static data hands out: its code sources and
// the static members of its classes, each with its name.
class IStaticDataVisitor {
 public:
  virtual void CodeSource(const std::u16string& name, const CCodeSource& source) noexcept = 0;
  virtual void StaticMember(const std::u16string& className, const std::u16string& memberName) noexcept = 0;

 protected:
  ~IStaticDataVisitor() = default;
};

class IProjectRuntime {
 public:
  // Runs a code entry of the project; false with the error filled.
  virtual bool bRunCode(CProject& project, CCodeEntry& entry, CXError& error) noexcept = 0;
  // Runs code compiled from a text once at the current stack position; the
  // answer of the call (0 or 1 is success).
  virtual int32_t nCallProcedure(CProject& project, CCodeModule& module, CXError& error) noexcept = 0;
  // Runs the project's code event (0x30002 prepares the start); true when
  // the project has no such code.
  virtual bool bRunProjectEvent(CProject& project, uint32_t event, CXError& error) noexcept = 0;
  // Opens an analysis in the project's execution context (the database
  // engine's analysis opening with the path and, when given, a second
  // text); false with the error filled.
  virtual bool bOpenAnalysisInContext(CProject& project, const std::u16string& path, const std::u16string* second,
                                      CXError& error) noexcept = 0;
  // Runs the initialisation code of the project's code instances.
  virtual bool bRunLibraryInitCode(CProject& project, CXError& error) noexcept = 0;
  // Starts the project's execution context with the start value.
  virtual bool bStartExecutionContext(CProject& project, uint32_t startValue, CXError& error) noexcept = 0;
  // Runs the context's queued items of the phases 0 to lastPhase
  // (CExecContext::bRunPending); a failure copies the context's error.
  virtual bool bRunPending(CProject& project, uint32_t lastPhase, CXError& error) noexcept = 0;
  // Resets the execution context (CExecContext::nReset); the project starts
  // with mode 1 and does not use the answer.
  virtual int32_t nResetContext(CProject& project, uint32_t mode) noexcept = 0;
  // Frees a class's pending static block and ends its static data
  // (CClass::EndStatic). A failing closing code fails: its error is copied
  // into error when one is given, else reported outside execution.
  virtual bool bEndStatic(CProject& project, const std::u16string& className, CXError* error) noexcept = 0;
  // The images of the project's code instances and of its class table in
  // the project's state image: 0, or the error number (error filled).
  virtual int32_t nWriteCodeInstancesImage(CProject& project, CBinaryStream& stream, CXError& error) noexcept = 0;
  virtual int32_t nWriteClassTableImage(CProject& project, CBinaryStream& stream, CXError& error) noexcept = 0;
  // Hands every static member (flag 0x40) of a class to the visitor.
  virtual void VisitStaticMembers(CProject& project, const std::u16string& className,
                                  IStaticDataVisitor& visitor) noexcept = 0;
  // Initialises a class of the project's class table.
  virtual bool bInitialiseClass(CProject& project, const std::u16string& name, CXError& error) noexcept = 0;
  // The static part of a class whose library was attached: reset, then made
  // in the project's execution context.
  virtual void ResetStaticPart(CProject& project, const std::u16string& name) noexcept = 0;
  virtual bool bCreateStaticPart(CProject& project, const std::u16string& name, CXError& error) noexcept = 0;
  // Whether instances of the class are still alive.
  virtual bool bClassInUse(CProject& project, const std::u16string& name) noexcept = 0;
  // Load conflicts (6003, 6005) are handed over as notices when this answers true.
  virtual bool bReportsLoadConflicts() noexcept = 0;
  virtual void Notice(const CXError& notice) noexcept = 0;

 protected:
  ~IProjectRuntime() = default;
};
