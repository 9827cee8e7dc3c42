#include "vm/native/parameters/StructureArguments.h"

#include <algorithm>
#include <cstring>

#include "vm/interpreter/context/ExecContext.h"

namespace {

// Type codes of the parameters read from a buffer.
enum : uint16_t {
  kParamUnsigned8 = 2,
  kParamUnsigned16 = 3,
  kParamUnsigned32 = 4,
  kParamUnsigned64 = 5,
  kParamSigned64 = 9,
  kParamReal8 = 12,
  kParamWideText = 16,
  kParamAnsiText = 19,
};
// The type code the unsigned integers are pushed as.
constexpr uint16_t kSlotUnsigned32 = 4;
// Codes whose cell the slot loaders read as they stand: boolean, the
// signed 8- and 16-bit integers, the 64-bit integers, the reals, code 14
// and the 8- and 16-bit characters.
constexpr uint16_t kLoadedCodes[] = {1, 5, 6, 7, 9, 11, 12, 14, 17, 81};

bool bLoadedAsItStands(uint16_t nCode) noexcept {
  for (uint16_t n : kLoadedCodes)
    if (n == nCode) return true;
  return false;
}

template <class T>
T Cell(const uint8_t* pCell) noexcept {
  T value;
  std::memcpy(&value, pCell, sizeof value);
  return value;
}

bool bPushUnsigned(CExecContext* p, uint32_t nValue) noexcept {
  (p->m_pStackTop++)->SetRaw(kSlotUnsigned32, &nValue, sizeof nValue, 0);
  return p->bCheckStackEnd(&p->m_clError);
}

// Pushes one parameter read from its cell.
bool bPushParameter(CExecContext* p, uint16_t nCode, const uint8_t* pCell) noexcept {
  if (bLoadedAsItStands(nCode)) return p->bPushRaw(pCell, nCode, &p->m_clError);
  switch (nCode) {
    case kParamUnsigned8: return bPushUnsigned(p, pCell[0]);
    case kParamUnsigned16: return bPushUnsigned(p, Cell<uint16_t>(pCell));
    case kParamUnsigned32: return bPushUnsigned(p, Cell<uint32_t>(pCell));
    case kParamWideText: return p->bPushString(Cell<const char16_t*>(pCell), &p->m_clError);
    case kParamAnsiText: return p->bPushAnsiString(Cell<const char*>(pCell), &p->m_clError);
    default: return p->bPushInt32(Cell<int32_t>(pCell), &p->m_clError);
  }
}

}  // namespace

size_t nParameterCellSize(uint16_t nTypeCode) noexcept {
  return nTypeCode == kParamUnsigned64 || nTypeCode == kParamSigned64 || nTypeCode == kParamReal8 ? 8 : 4;
}

int32_t PushStructureMembers(CExecContext* pContext, const SParameterBuffer& buffer) noexcept {
  const uint32_t nDepth = pContext->nStackDepth();
  bool bDone = pContext->bPushEmpty(&pContext->m_clError);
  bool bShort = false;
  size_t nOffset = 0;
  for (uint32_t i = 0; bDone && !bShort && i < buffer.nParameters; ++i) {
    const uint16_t nCode = buffer.pTypeCodes[i];
    const size_t nCell = nParameterCellSize(nCode);
    bShort = nCell > buffer.nDataSize - std::min(nOffset, buffer.nDataSize);
    if (!bShort) bDone = bPushParameter(pContext, nCode, buffer.pData + nOffset);
    nOffset += nCell;
  }
  if (bDone && !bShort && pContext->bPushInt32(int32_t(buffer.nParameters), &pContext->m_clError))
    return int32_t(buffer.nParameters);
  pContext->PopN(pContext->nStackDepth() - nDepth);
  return bShort ? kPushBufferShort : kPushFailed;
}
