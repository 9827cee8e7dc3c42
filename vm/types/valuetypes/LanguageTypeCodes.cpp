/*
 * Maps internal type codes to shown and declared ones. nLanguageTypeCode goes through an installed
 * function pointer, published with release and loaded with acquire, while TypeFamily works from
 * its own fixed table and needs no installation.
 */
#include "vm/types/valuetypes/LanguageTypeCodes.h"

#include <atomic>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {
std::atomic<PFN_LanguageTypeCode> gpfnMap{nullptr};
}  // namespace

void SetLanguageTypeCodes(PFN_LanguageTypeCode pfnMap) noexcept { gpfnMap.store(pfnMap, std::memory_order_release); }

int32_t nLanguageTypeCode(uint16_t nCode, const CExecContext* pContext) noexcept {
  const PFN_LanguageTypeCode pfnMap = gpfnMap.load(std::memory_order_acquire);
  // With no mapping, 264 (0x0108) is shown as 8.
  if (!pfnMap) return nCode & 0xfeff;
  // A context without options is mapped in string mode 0.
  const uint32_t* pSettings = pGetOperationOptions(pContext);
  return pfnMap(nCode, pSettings ? pSettings[0] : 0);
}

int32_t TypeFamily(uint16_t nCode, uint32_t nStringMode) noexcept {
  const bool bNarrowMode = nStringMode == 1 || nStringMode == 2;
  switch (nCode & kTypeCompareMask) {
    case kTypeInt32Wide: return kTypeInt32;
    case kTypeAnsiDateText: return kTypeDateText;
    case kTypeAnsiTimeText: return kTypeTimeText;
    case 134: return 20;  // the 8-bit form of text code 20
    case kTypeOwnAnsiText: return kTypeAnsiString;
    case kTypeText1252: case kTypeText1252Wide: case kTypeTextDefault:
    case kTypeTextDefaultWide: case kTypeTextService: case kTypeTextServiceWide:
      return kTypeString;
    // Code 16 gives 19 in modes 1 and 2, but stays 16 in mode 0 or 3.
    case kTypeString: case kTypeOwnWideText: return bNarrowMode ? kTypeAnsiString : kTypeString;
    case kTypeWideChar: return bNarrowMode ? kTypeChar : kTypeWideChar;
    default: return nCode & kTypeCompareMask;
  }
}
