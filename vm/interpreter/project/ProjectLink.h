#pragma once
// The project link record a context owns (the project it runs for, the
// action handed over by its creator, the creation data) and what the
// interpreter asks of the project object behind it.
#include <cstdint>

#include "vm/interpreter/debugging/DebuggerLink.h"

class CExecContext;
struct CStackEntry;
class CXError;
struct SActionRequest;
struct SCodeBlock;

// A position in compiled code for reports: the code block and the line
// there (-1 when the code has no line, or outside compiled code).
struct SCodePosition {
  const SCodeBlock* pBlock = nullptr;
  int32_t nLine = -1;
};

// Bits of the project's event listener subscriptions.
enum : uint32_t {
  kListenWarnings = 0x80000,
  kListenWarnings2 = 0x100000,
  kListenWarnings4 = 0x200000,
  kListenWarnings3 = 0x400000,
  kListenSpecial = 0x1000010,
};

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
  // The bits the project's event listener subscribed to (0: no listener).
  virtual uint32_t nListenerBits() noexcept = 0;
  // Sends the listener a report of an error of a special level at a position.
  virtual void ReportToListener(const SCodePosition& position, const CXError& error) noexcept = 0;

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

// The project the context runs for (null without a context or a link).
IProjectObject* pProjectOf(const CExecContext* pContext) noexcept;

// A new link for a project (null when out of memory); it waits in the list
// of links no context owns until a context takes it.
SProjectLink* pNewProjectLink(IProjectObject* pProject) noexcept;
// Frees a link (its name, then the record) and takes it out of the list.
void FreeProjectLink(SProjectLink* pLink) noexcept;
// Whether a link is still in the list of links no context owns.
bool bProjectLinkUnowned(const SProjectLink* pLink) noexcept;
// Takes the link out of that list (a context owns it now).
void TakeProjectLink(SProjectLink* pLink) noexcept;
// Clears the project of the links of that list that name the project
// object, which is going.
void ForgetUnownedLinksTo(const IProjectObject* pProject) noexcept;
// The debugger link of a context's project when it is active, else null.
// Asked at every call that may take a light road: inline.
inline CDebuggerLink* pActiveDebuggerLink(const SProjectLink* pLink) noexcept {
  CDebuggerLink* pDebugger = pLink && pLink->pProject ? pLink->pProject->pDebuggerLink() : pRunDebuggerLink();
  return pDebugger && pDebugger->m_bActive ? pDebugger : nullptr;
}
// Tells the active debugger link of the context's project that an element
// call made from the context's running code succeeded.
void NotifyDebuggerElementCall(CExecContext* pContext, uint32_t nComponent, uint32_t nElement,
                               const CStackEntry& result) noexcept;
