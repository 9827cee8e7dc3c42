// String references of a code block: each string record heads a chain of
// slots, and loading writes the text's address into every slot of its chain.
// Records and chains are checked before anything is written: texts must be
// terminated inside the block, and a slot must lie before the end marker,
// outside the header fields and the texts, and be met only once (which also
// ends loops in a chain).
#include <cstring>
#include <new>

#include "common/text/CodePages.h"
#include "vm/code/codemodules/BlockCursor.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"

using namespace codeblock;

namespace {

struct SStringRecord {
  uint32_t nTextAt;
  uint32_t nLength;  // bytes, terminator included
  uint32_t nChainHead;
  bool bNarrow;      // 8-bit text in code page 1252
  bool bConvert;     // 8-bit text converted to UTF-16 (else used in place)
};

// Bit 28 of a record header from version 512: the text is 8-bit.
constexpr uint32_t kNarrowTextBit = 0x10000000u;

void MarkUsed(std::vector<bool>& used, uint32_t nAt, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) used[nAt + i] = true;
}

}  // namespace

const char16_t* CCodeModule::pszSlotText(uint32_t nAt) const noexcept {
  if (nAt >= m_slotTexts.size() || m_slotTexts[nAt] != kSlotWideText) return nullptr;
  return reinterpret_cast<const char16_t*>(uintptr_t(LoadU32(m_pBlock + nAt)));
}

const char16_t* CCodeModule::pszCodeText(uint32_t nCodeOffset) const noexcept {
  if (!m_pByteCode || nCodeOffset >= m_nCodeLength) return nullptr;
  return pszSlotText(m_nCodeAt + kCodeHeaderBytes + nCodeOffset);
}

CTextRanges CCodeModule::TextRanges() const noexcept {
  CTextRanges ranges{};
  if (m_nStringsEnd) ranges[0] = {m_pBlock + m_nStringsAt, m_nStringsEnd - m_nStringsAt};
  if (m_converted) ranges[1] = {reinterpret_cast<const uint8_t*>(m_converted.get()), m_nConvertedUnits * 2};
  return ranges;
}

bool CCodeModule::bPatchChain(uint32_t nHead, uintptr_t nAddress, uint8_t nText, std::vector<bool>& used) noexcept {
  for (uint32_t nAt = nHead; nAt != 0;) {
    if (nAt > m_nEndAt - m_nSlot) return false;
    for (uint32_t i = 0; i < m_nSlot; ++i)
      if (used[nAt + i]) return false;
    MarkUsed(used, nAt, m_nSlot);
    const uint64_t nNext = m_nSlot == 4 ? LoadU32(m_pBlock + nAt) : LoadU64(m_pBlock + nAt);
    if (nNext > m_nEndAt) return false;
    const uint32_t nLow = uint32_t(nAddress);
    StoreU32(m_pBlock + nAt, nLow);
    if (m_nSlot == 8) StoreU32(m_pBlock + nAt + 4, (nLow & 0x80000000u) ? 0xFFFFFFFFu : 0);
    m_slotTexts[nAt] = nText;
    nAt = uint32_t(nNext);
  }
  return true;
}

bool CCodeModule::bFixStrings() noexcept {
  m_slotTexts.assign(m_nSize, kSlotNoText);
  m_nStringsEnd = 0;
  if (!m_nStringsAt) return true;
  std::vector<bool> used(m_nSize, false);
  // The header fields other than the name slot are never string slots.
  MarkUsed(used, 0, kAtHeaderName);
  MarkUsed(used, kAtHeaderName + m_nSlot, nHeaderLength(m_nVersion) - (kAtHeaderName + m_nSlot));

  const bool bNarrowMode = m_mode.nCharacterMode == 1 || m_mode.nCharacterMode == 2;
  std::vector<SStringRecord> records;
  uint32_t nConvertedUnits = 0;
  CBlockCursor cursor(m_pBlock, m_nEndAt, m_nStringsAt);
  for (;;) {
    SStringRecord record{};
    if (m_nVersion < 512) {
      record.nLength = cursor.U16();
      if (record.nLength == kTableEnd) break;
      record.bNarrow = record.bConvert = m_nVersion < 510;
    } else {
      const uint32_t nHeader = cursor.U32();
      if (nHeader == kStringsEnd512) break;
      record.nLength = nHeader & 0xFFFFFF;
      // Only the 8-bit string modes convert; the others use every text in
      // place, 8-bit ones included (the code reads them as 8-bit).
      record.bNarrow = (nHeader & kNarrowTextBit) != 0;
      record.bConvert = bNarrowMode && record.bNarrow;
    }
    record.nChainHead = cursor.U32();
    record.nTextAt = cursor.nOffset();
    const uint32_t nStored = m_nVersion < 512 ? record.nLength : (record.nLength + 3) & ~3u;
    if (!cursor.bSkip(nStored) || record.nLength == 0) return false;
    const uint8_t* pText = m_pBlock + record.nTextAt;
    if (record.bNarrow) {
      if (pText[record.nLength - 1] != 0) return false;
      if (record.bConvert) nConvertedUnits += record.nLength;
    } else if (record.nLength % 2 || (uintptr_t(pText) % alignof(char16_t)) || pText[record.nLength - 1] ||
               pText[record.nLength - 2]) {
      return false;
    }
    MarkUsed(used, record.nTextAt, record.nLength);
    records.push_back(record);
  }
  if (!cursor.bOk()) return false;
  m_nStringsEnd = cursor.nOffset();

  if (nConvertedUnits) {
    m_converted.reset(new (std::nothrow) char16_t[nConvertedUnits]);
    if (!m_converted) return false;
    m_nConvertedUnits = nConvertedUnits;
  }
  char16_t* pFree = m_converted.get();
  for (const SStringRecord& record : records) {
    const uint8_t* pText = m_pBlock + record.nTextAt;
    uintptr_t nAddress = reinterpret_cast<uintptr_t>(pText);
    if (record.bConvert) {
      for (uint32_t i = 0; i < record.nLength; ++i) pFree[i] = nAnsi1252ToWideChar(pText[i]);
      nAddress = reinterpret_cast<uintptr_t>(pFree);
      pFree += record.nLength;
    }
    const uint8_t nText = record.bNarrow && !record.bConvert ? kSlotNarrowText : kSlotWideText;
    if (!bPatchChain(record.nChainHead, nAddress, nText, used)) return false;
  }
  return true;
}
