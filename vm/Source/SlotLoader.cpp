/*
 * Fills a stack slot from a value in raw storage, chosen by the low byte of its type word.
 * Integers narrower than 32 bits become 32-bit integers, strings share their handle, and numerics
 * are copied so that the slot owns its own. Codes without a loader answer false, and the slot is
 * then left as it was.
 */
#include "vm/Source/SlotLoader.h"

#include <cstring>

#include "common/strings/CRefString.h"
#include "vm/Source/StackEntry.h"
#include "vm/numeric/NumericFactory.h"

namespace {

// Copying the bytes lets values be read from storage that is not aligned for their type.
template <class T>
T Read(const void* p) noexcept {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// A time text padded with the digit zero to nine characters.
void LoadTimeText(CStackEntry* pSlot, const char16_t* pText) noexcept {
  char16_t aText[10];
  size_t n = 0;
  for (; n < 9; ++n) {
    const char16_t c = Read<char16_t>(pText + n);
    if (!c) break;
    aText[n] = c;
  }
  // Padding goes on the right: the text 0930 becomes 093000000.
  for (; n < 9; ++n) aText[n] = u'0';
  aText[9] = 0;
  pSlot->SetRaw(25, aText, sizeof aText, 0);
}

void LoadDateText(CStackEntry* pSlot, const char16_t* pText) noexcept {
  // A text shorter than eight characters is followed by zeros, and the ninth character stays the
  // terminator.
  char16_t aText[9] = {};
  for (size_t n = 0; n < 8; ++n) {
    const char16_t c = Read<char16_t>(pText + n);
    if (!c) break;
    aText[n] = c;
  }
  pSlot->SetRaw(24, aText, sizeof aText, 0);
}

// Shares the string handle stored at p (read byte-wise).
void LoadSharedString(CStackEntry* pSlot, const uint8_t* p, uint16_t nCode) noexcept {
  static_assert(sizeof(CRefString) == sizeof(void*));
  alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
  // These bytes are only a view of the stored handle and count no reference; SetString makes the
  // slot's own share from them.
  std::memcpy(abHandle, p, sizeof abHandle);
  pSlot->SetString(*reinterpret_cast<const CRefString*>(abHandle), nCode);
}

bool bLoadPlain(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode) noexcept {
  switch (nCode) {
    case 0: pSlot->SetEmpty(); return true;
    case 1: pSlot->SetBoolean(Read<int32_t>(p) != 0); return true;
    // Codes 2 and 3 widen unsigned and codes 6 and 7 signed: the byte 0xFF gives 255 under code 2
    // but -1 under code 6.
    case 2: pSlot->SetInt32(p[0]); return true;
    case 3: pSlot->SetInt32(Read<uint16_t>(p)); return true;
    case 6: pSlot->SetInt32(int8_t(p[0])); return true;
    case 7: pSlot->SetInt32(Read<int16_t>(p)); return true;
    case 4: case 8: case 11: case 14: case 15: case 135: pSlot->SetRaw(nCode, p, 4, 0); return true;
    case 5: case 9: case 12: case 26: case 27: pSlot->SetRaw(nCode, p, 8, 0); return true;
    case 10: pSlot->SetRaw(10, p, 10, 0); return true;
    // A single character is stored with a terminating zero behind it, here and for the wide form
    // in code 81.
    case 17: { const uint8_t a[2] = {p[0], 0}; pSlot->SetRaw(17, a, 2, 0); return true; }
    case 81: { const char16_t a[2] = {Read<char16_t>(p), 0}; pSlot->SetRaw(81, a, 4, 0); return true; }
    default: return false;
  }
}

}  // namespace

bool bLoadRawValue(CStackEntry* pSlot, const void* pStorage, uint16_t nTypeWord) noexcept {
  const auto* p = static_cast<const uint8_t*>(pStorage);
  const uint8_t nCode = uint8_t(nTypeWord);
  bool bLoaded = true;
  switch (nCode) {
    case 16: case 19: case 20: LoadSharedString(pSlot, p, nCode == 19 ? 19 : 16); break;
    case 24: LoadDateText(pSlot, reinterpret_cast<const char16_t*>(p)); break;
    case 25: LoadTimeText(pSlot, reinterpret_cast<const char16_t*>(p)); break;
    case 13: {
      const auto* pSource = Read<const CNumeric*>(p);
      CNumeric* pCopy = pNumericFactory()->pCreate(pSource);
      if (!pCopy) return false;
      pSlot->SetRaw(13, &pCopy, sizeof pCopy, 1);
      break;
    }
    default: bLoaded = bLoadPlain(pSlot, p, nCode);
  }
  // Bit 0x100 is added last, because the setters above replace the whole type: word 0x108 loads as
  // code 8 and ends as 0x108.
  if (bLoaded && (nTypeWord & 0x100)) pSlot->m_type.SetCode(pSlot->m_type.nCode() | 0x100);
  return bLoaded;
}
