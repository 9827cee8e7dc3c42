// Position objects of the running code and of places outside compiled code.
#include "vm/interpreter/instances/PositionObjects.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {
const SProjectExtraRecord* pExtraOf(const CExecContext* p) noexcept {
  return static_cast<const SProjectExtraRecord*>(p->m_pProjectExtra);
}
}  // namespace

CPositionObject* pNewCodePositionOf(const CExecContext* p) noexcept {
  const CRunningCode* pCode = p ? p->m_pCodeInstance : nullptr;
  if (!pCode) return nullptr;
  auto* pPosition = new (std::nothrow) CPositionObject(true);
  if (!pPosition) return nullptr;
  pPosition->code.pBlock = pCode->m_pBlock;
  const uint16_t nLine = pCode->nCurrentLine();
  pPosition->code.nLine = nLine == kNoLine ? -1 : int32_t(nLine);
  return pPosition;
}

CPositionObject* pNewTextPositionOf(const CExecContext* p, const char16_t* pszName, int32_t a, int32_t b) noexcept {
  auto* pPosition = new (std::nothrow) CPositionObject(false);
  if (!pPosition) return nullptr;
  try {
    pPosition->name = pszName ? pszName : u"";
  } catch (...) {
    pPosition->Release();
    return nullptr;
  }
  const SProjectExtraRecord* pExtra = p ? pExtraOf(p) : nullptr;
  pPosition->nFirst = pExtra ? pExtra->nFirst : 0;
  pPosition->nSecond = pExtra ? pExtra->nSecond : 0;
  pPosition->nA = a;
  pPosition->nB = b;
  return pPosition;
}

CPositionObject* pNewCurrentPosition(const CExecContext* p) noexcept {
  if (!p) return nullptr;
  if (p->m_pCodeInstance) return pNewCodePositionOf(p);
  const SProjectExtraRecord* pExtra = pExtraOf(p);
  return pExtra ? pNewTextPositionOf(p, pExtra->pszName, -1, -1) : nullptr;
}

void* CExecContext::pNewCodePosition() noexcept { return pNewCodePositionOf(this); }

void* CExecContext::pNewTextPosition(const char16_t* pszName, uintptr_t a, uintptr_t b) noexcept {
  return pNewTextPositionOf(this, pszName, int32_t(a), int32_t(b));
}
