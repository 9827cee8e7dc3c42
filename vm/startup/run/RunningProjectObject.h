#pragma once
// The running project as the interpreter sees it through a context's
// project link: its main context, its current language and the run's
// debugger link. The project in force is the one new child contexts run
// for. The run records no performance analysis and has no event
// listener, so neither is ever asked for.
#include <memory>

#include "vm/interpreter/project/ProjectLink.h"

class CProject;

class CRunningProjectObject final : public IProjectObject {
 public:
  // The project is read when asked: it goes before this object does. The
  // main context outlives this object.
  CRunningProjectObject(const std::unique_ptr<CProject>& project, CExecContext& mainContext) noexcept
      : m_project(project), m_mainContext(mainContext) {}
  // A project in force stops being so, and every link that names this
  // object names none from then on: contexts kept beyond the run (by a
  // component, or a language thread) must not reach it.
  ~CRunningProjectObject();

  CDebuggerLink* pDebuggerLink() noexcept override;
  // The main project names no component beside its errors.
  const char16_t* pszDescription() noexcept override { return nullptr; }
  uint32_t nLanguageNumber() noexcept override;
  CExecContext* pMainContext() noexcept override { return &m_mainContext; }
  uint32_t nAnalysisFlags() noexcept override { return 0; }
  void AnalysisStartRun(CExecContext*, SActionRequest*, void*) noexcept override {}
  void AnalysisEndRun(CExecContext*, SActionRequest*) noexcept override {}
  uint32_t nListenerBits() noexcept override { return 0; }
  void ReportToListener(const SCodePosition&, const CXError&) noexcept override {}

  // Makes this project the one in force, watched by the run's debugger link.
  void MakeCurrent() noexcept;
  // The project (null before it is made and after it went).
  CProject* pProject() const noexcept { return m_project.get(); }

 private:
  const std::unique_ptr<CProject>& m_project;
  CExecContext& m_mainContext;
};

// Installs the interpreter's view of the project in force (library start):
// it is read by any thread, and never changes afterwards.
void InstallCurrentProject() noexcept;
