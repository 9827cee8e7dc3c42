#pragma once
// A project object for the context tests: it answers with the debugger
// link, main context and analysis flags it is given; no description.
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace sourcetest {

class CTestProject final : public IProjectObject {
 public:
  explicit CTestProject(CDebuggerLink* pDebugger = nullptr) : pDebugger(pDebugger) {}
  CDebuggerLink* pDebuggerLink() noexcept override { return pDebugger; }
  const char16_t* pszDescription() noexcept override { return u""; }
  uint32_t nLanguageNumber() noexcept override { return 1; }
  CExecContext* pMainContext() noexcept override { return pMain; }
  uint32_t nAnalysisFlags() noexcept override { return nAnalysis; }
  void AnalysisStartRun(CExecContext*, SActionRequest*, void*) noexcept override {}
  void AnalysisEndRun(CExecContext*, SActionRequest*) noexcept override {}
  uint32_t nListenerBits() noexcept override { return nListening; }
  void ReportToListener(const SCodePosition& position, const CXError& error) noexcept override {
    reports.push_back({error.nCode, error.nLevel, position.nLine});
  }
  // What the listener received: error number, level and line.
  struct SReport {
    int32_t nCode;
    int32_t nLevel;
    int32_t nLine;
    bool operator==(const SReport&) const = default;
  };
  CDebuggerLink* pDebugger = nullptr;
  CExecContext* pMain = nullptr;
  uint32_t nListening = 0;
  uint32_t nAnalysis = 0;
  std::vector<SReport> reports;
};

}  // namespace sourcetest
