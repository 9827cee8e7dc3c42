#pragma once
// A project object for the context tests: it answers with the debugger
// link and main context it is given; no description, no analysis.
#include "vm/Source/ProjectLink.h"

namespace sourcetest {

class CTestProject final : public IProjectObject {
 public:
  explicit CTestProject(CDebuggerLink* pDebugger = nullptr) : pDebugger(pDebugger) {}
  CDebuggerLink* pDebuggerLink() noexcept override { return pDebugger; }
  const char16_t* pszDescription() noexcept override { return u""; }
  uint32_t nLanguageNumber() noexcept override { return 1; }
  CExecContext* pMainContext() noexcept override { return pMain; }
  uint32_t nAnalysisFlags() noexcept override { return 0; }
  void AnalysisStartRun(CExecContext*, SActionRequest*, void*) noexcept override {}
  void AnalysisEndRun(CExecContext*, SActionRequest*) noexcept override {}
  CDebuggerLink* pDebugger = nullptr;
  CExecContext* pMain = nullptr;
};

}  // namespace sourcetest
