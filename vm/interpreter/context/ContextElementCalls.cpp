// A language element called by a built-in function with one text.
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"

bool CExecContext::bCallElementWithText(const char16_t* pszText, uint32_t* pnOut, uint32_t nFamily,
                                        uint32_t nElement, uint32_t) noexcept {
  const uint32_t nDepth = nStackDepth();
  if (pnOut) *pnOut = 0;
  if (!bPushEmpty(&m_clError)) return false;
  const bool bCalled = bPushString(pszText ? pszText : u"", &m_clError) &&
                       nCallElement(nFamily, nElement, kSyntaxChoose, {1, 0, nullptr}) != 0;
  // The call pops its argument and leaves the result slot.
  const bool bDone = bCalled && nStackDepth() == nDepth + 1;
  if (bDone && pnOut) *pnOut = m_pStackTop[-1].Get<uint32_t>();
  PopN(nStackDepth() - nDepth);
  return bDone;
}
