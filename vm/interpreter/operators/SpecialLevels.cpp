// Warnings and the other special levels (0x10001-0x10006, 0x20001) that an
// operation leaves in an error object: they are never raised; the project's
// event listener receives them at the current position when it subscribed
// to the level's bit, a level of 0x10005 once per position.
#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/instances/PositionObjects.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

struct SLevelBit {
  int32_t nLevel;
  uint32_t nBit;
};
constexpr SLevelBit kListenerBits[] = {
    {0x10001, kListenWarnings},  {0x10002, kListenWarnings2}, {0x10003, kListenWarnings3},
    {0x10004, kListenWarnings4}, {0x10005, kListenWarnings},  {0x10006, kListenWarnings2},
    {0x20001, kListenSpecial},
};
constexpr int32_t kLevelOncePerPosition = 0x10005;

uint32_t nListenerBit(int32_t nLevel) noexcept {
  for (const SLevelBit& entry : kListenerBits)
    if (entry.nLevel == nLevel) return entry.nBit;
  return 0;
}

bool bSubscribed(const CExecContext* p, uint32_t nBit) noexcept {
  IProjectObject* pProject = pProjectOf(p);
  return pProject && (pProject->nListenerBits() & nBit) == nBit;
}

SCodePosition CurrentPosition(const CExecContext* p) noexcept {
  SCodePosition position;
  if (const CRunningCode* pCode = p->m_pCodeInstance) {
    position.pBlock = pCode->m_pBlock;
    const uint16_t nLine = pCode->nCurrentLine();
    position.nLine = nLine == kNoLine ? -1 : int32_t(nLine);
  }
  return position;
}

// Whether {code, code block, line} is new to the virtual machine's record of
// reported positions (added when bRecord is set).
bool bFirstAtPosition(const SCodePosition& position, uint32_t nCode, bool bRecord) noexcept {
  const auto pfnFirst = InterpreterHooks().bFirstAtPosition;
  return !pfnFirst || pfnFirst(position.pBlock, nCode, position.nLine, bRecord);
}

}  // namespace

bool bIsSpecialLevel(int32_t nLevel) noexcept { return nListenerBit(nLevel) != 0; }

// The report at the position (the running code's when none is given);
// true when the listener received it.
bool CExecContext::bReportSpecialLevel(CXError* pError, void* pPosition) noexcept {
  const uint32_t nBit = nListenerBit(pError->nLevel);
  IProjectObject* pProject = pProjectOf(this);
  if (!nBit || !pProject || (pProject->nListenerBits() & nBit) != nBit) return false;
  const auto* pGiven = static_cast<const CPositionObject*>(pPosition);
  const SCodePosition position = pGiven && pGiven->bInCode() ? pGiven->code : CurrentPosition(this);
  if (pError->nLevel == kLevelOncePerPosition && !bFirstAtPosition(position, uint32_t(pError->nCode), true))
    return false;
  AddErrorPosition(pError, false);
  pProject->ReportToListener(position, *pError);
  return true;
}

void CExecContext::HandleSpecialLevel(CXError* pError) noexcept {
  bReportSpecialLevel(pError, nullptr);
  pError->Reset();
}

// Operations 217 to 220: whether the listener subscribed to the bit (217
// takes no account of its two words).
bool CExecContext::bListens(uint32_t, uint32_t) noexcept { return bSubscribed(this, kListenWarnings); }
uintptr_t CExecContext::nContextServiceOperation218() noexcept { return bSubscribed(this, kListenWarnings2); }
uintptr_t CExecContext::nContextServiceOperation219() noexcept { return bSubscribed(this, kListenWarnings3); }
uintptr_t CExecContext::nContextServiceOperation220() noexcept { return bSubscribed(this, kListenSpecial); }

bool CExecContext::bListensAtPosition(uint32_t nListenerBit, uint32_t nCode) noexcept {
  return bSubscribed(this, nListenerBit) && bFirstAtPosition(CurrentPosition(this), nCode, false);
}

uintptr_t CExecContext::nContextServiceOperation286(uint32_t nCode) noexcept {
  return bListensAtPosition(kListenWarnings, nCode);
}
uintptr_t CExecContext::nContextServiceOperation287(uint32_t nCode) noexcept {
  return bListensAtPosition(kListenWarnings2, nCode);
}
