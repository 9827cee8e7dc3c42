// Calls of language elements whose slots the caller hands over: the
// element runs with the arguments on the stack, then the arguments and the
// further slots named are popped; and the database engine's analysis
// opening with one or two texts.
#include "common/component/DatabaseManager.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

// The database engine's element that opens an analysis named by texts.
constexpr uint32_t kElementOpenAnalysis = 66;

}  // namespace

int CExecContext::nCallElement(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                               const SElementCallSlots& slots) noexcept {
  int32_t nToPop = int32_t(slots.nArgs);
  const int nDone = CallElement(nComponent, nElement, nSyntax, &nToPop, 0, slots.pError);
  PopN(uint32_t(nToPop) + slots.nFurther);
  return nDone;
}

bool CExecContext::bAskDatabase(const char16_t* pszText, const char16_t* pszSecond) noexcept {
  const uint32_t nDepth = nStackDepth();
  const uint32_t nArgs = pszSecond ? 2 : 1;
  bool bYes = false;
  if (bPushEmpty(&m_clError) && bPushString(pszText, &m_clError) &&
      (!pszSecond || bPushString(pszSecond, &m_clError)) &&
      nCallElement(kDatabaseComponent, kElementOpenAnalysis, kSyntaxChoose, {nArgs, 0, nullptr})) {
    const CStackEntry& answer = m_pStackTop[-1];
    bYes = answer.nKind() != 0 && answer.Get<int32_t>() != 0;
  }
  PopN(nStackDepth() - nDepth);
  return bYes;
}
