#pragma once
// The project link record a context owns (the project it runs for, the
// action handed over by its creator, the creation data) and what the
// interpreter asks of the project object behind it.
#include <cstdint>

class CDebuggerLink;
class CExecContext;
struct SActionRequest;

class IProjectObject {
 public:
  // The debugger link, null when the project is not debugged.
  virtual CDebuggerLink* pDebuggerLink() noexcept = 0;
  // The project's description text (error information item 31).
  virtual const char16_t* pszDescription() noexcept = 0;
  virtual uint32_t nLanguageNumber() noexcept = 0;
  // The project's main context (null before it is made).
  virtual CExecContext* pMainContext() noexcept = 0;
  // Flags of the performance analysis; bit 0: runs are recorded.
  virtual uint32_t nAnalysisFlags() noexcept = 0;
  virtual void AnalysisStartRun(CExecContext* pContext, SActionRequest* pRequest, void* pAnalysis) noexcept = 0;
  virtual void AnalysisEndRun(CExecContext* pContext, SActionRequest* pRequest) noexcept = 0;

 protected:
  ~IProjectObject() = default;
};

// What the creator of a link gives the context made with it.
struct SLinkCreationData {
  uint32_t anCompare[2] = {0, 0};  // comparison settings of the new context
  void* pExtra = nullptr;
};

struct SProjectLink {
  char16_t* pszName = nullptr;  // owned heap string
  int32_t nValue = 0;
  int32_t nPendingAction = 0;
  void* pPendingActionData = nullptr;
  void* pProjectElement = nullptr;
  int32_t nElementNumber = 0;
  void* pElementData = nullptr;
  IProjectObject* pProject = nullptr;
  SLinkCreationData creation;
};

// A new link for a project (null when out of memory); it waits in the list
// of links no context owns until a context takes it.
SProjectLink* pNewProjectLink(IProjectObject* pProject) noexcept;
// Frees a link (its name, then the record) and takes it out of the list.
void FreeProjectLink(SProjectLink* pLink) noexcept;
// Whether a link is still in the list of links no context owns.
bool bProjectLinkUnowned(const SProjectLink* pLink) noexcept;
// Takes the link out of that list (a context owns it now).
void TakeProjectLink(SProjectLink* pLink) noexcept;
// The debugger link of a context's project when it is active, else null.
CDebuggerLink* pActiveDebuggerLink(const SProjectLink* pLink) noexcept;
