/*
 * Translates internal type codes through an installable, atomically held function, with a plain
 * fallback while none is installed.
 */
#include "vm/conversions/LanguageTypeCodes.h"

#include <atomic>

#include "vm/Source/ExecContext.h"

namespace {
std::atomic<PFN_LanguageTypeCode> gpfnMap{nullptr};
}  // namespace

void SetLanguageTypeCodes(PFN_LanguageTypeCode pfnMap) noexcept { gpfnMap.store(pfnMap, std::memory_order_release); }

int32_t nLanguageTypeCode(uint16_t nCode, const CExecContext* pContext) noexcept {
  // The pointer is loaded once, so the test and the call use the same function even if another is
  // installed meanwhile.
  const PFN_LanguageTypeCode pfnMap = gpfnMap.load(std::memory_order_acquire);
  // For example, 0x0103 becomes 0x0003.
  if (!pfnMap) return nCode & 0xfeff;
  const uint32_t* pSettings = pGetOperationOptions(pContext);
  return pfnMap(nCode, pSettings ? pSettings[0] : 0);
}
