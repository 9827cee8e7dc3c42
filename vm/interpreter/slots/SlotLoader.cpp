#include "vm/interpreter/slots/SlotLoader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/bytebuffer/LittleEndian.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/native/AutomationVariant.h"
#include "vm/interpreter/stack/CountedSlot.h"
#include "vm/interpreter/slots/SlotLoaderInterfaces.h"
#include "vm/interpreter/slots/SlotLoaderLanguage.h"
#include "vm/interpreter/slots/SlotLoaderObjects.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint8_t kVariantCode = 71;
constexpr uint8_t kItemSetCode = 136;
constexpr uint8_t kArrayDataCode = 112;
constexpr uint8_t kDynamicObjectCode = 57;

// A time text padded with the digit zero to nine characters.
void LoadTimeText(CStackEntry* pSlot, const char16_t* pText) noexcept {
  char16_t aText[10];
  size_t n = 0;
  for (; n < 9; ++n) {
    const char16_t c = LoadValue<char16_t>(pText + n);
    if (!c) break;
    aText[n] = c;
  }
  for (; n < 9; ++n) aText[n] = u'0';
  aText[9] = 0;
  pSlot->SetRaw(25, aText, sizeof aText, 0);
}

void LoadDateText(CStackEntry* pSlot, const char16_t* pText) noexcept {
  char16_t aText[9] = {};
  for (size_t n = 0; n < 8; ++n) {
    const char16_t c = LoadValue<char16_t>(pText + n);
    if (!c) break;
    aText[n] = c;
  }
  pSlot->SetRaw(24, aText, sizeof aText, 0);
}

// Shares the string handle stored at p (read byte-wise).
void LoadSharedString(CStackEntry* pSlot, const uint8_t* p, uint16_t nCode) noexcept {
  static_assert(sizeof(CRefString) == sizeof(void*));
  alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
  std::memcpy(abHandle, p, sizeof abHandle);
  pSlot->SetString(*reinterpret_cast<const CRefString*>(abHandle), nCode);
}

// A new 8-bit string of n bytes (n < 0: up to the first zero).
void LoadAnsiCopy(CStackEntry* pSlot, const void* pText, int32_t n) noexcept {
  CRefString text;
  text.nAssignAnsi(static_cast<const char*>(pText), n);
  pSlot->SetString(text, 19);
}

// A new buffer of the n bytes at p.
void LoadBufferCopy(CStackEntry* pSlot, const uint8_t* p, uint32_t n) noexcept {
  CRefString buffer;
  buffer.nAssignBytes(p, int32_t(n));
  pSlot->SetString(buffer, 28);
}

// A new UTF-16 string of the text at p (any alignment), up to its first
// zero or nMax characters.
void LoadWideCopy(CStackEntry* pSlot, const uint8_t* p, size_t nMax = SIZE_MAX) noexcept {
  std::u16string text;
  for (char16_t c; p && text.size() < nMax && (c = LoadValue<char16_t>(p)) != 0; p += 2) text.push_back(c);
  CRefString copy;
  copy.nAssignWideZ(text.c_str());
  pSlot->SetString(copy, 16);
}

// 8-bit date (8) and time (9) texts, with a zero byte after them.
void LoadAnsiDateTime(CStackEntry* pSlot, const uint8_t* p, uint16_t nCode, size_t nMax) noexcept {
  char aText[10] = {};
  for (size_t n = 0; n < nMax && p[n]; ++n) aText[n] = char(p[n]);
  pSlot->SetRaw(nCode, aText, nMax + 1, 0);
}

// The counted object of a code-30 or code-65 value, one more reference when
// not null.
void LoadCountedValue(CStackEntry* pSlot, const uint8_t* p, uint16_t nCode) noexcept {
  HoldCounted(pSlot, nCode, LoadValue<ICountedObject*>(p));
}

// An item set (136): the counted object, one more reference when not null.
void LoadItemSet(CStackEntry* pSlot, const uint8_t* p) noexcept {
  HoldCounted(pSlot, kItemSetCode, LoadValue<IValueInterface*>(p));
}


// A counted object read at p into a slot of a code whose operations are
// registered: one more reference when not null. Refused for other codes.
bool bLoadCounted(CStackEntry* pSlot, const uint8_t* p, uint16_t nCode) noexcept {
  const SStackObjectKind* pKind = pStackObjectKind(nCode);
  if (!pKind || !pKind->AddRef) return false;
  void* pObject = LoadValue<void*>(p);
  pSlot->SetRaw(nCode, &pObject, sizeof pObject, 1);
  pKind->AddRef(pSlot);
  return true;
}

// A dynamic array: the array itself for a 4130 source, the declaration
// (code 34 with the description, value 0) for a 34 source; other sources
// are refused.
bool bLoadArray(CStackEntry* pSlot, const uint8_t* p, const CValueType* pSourceType) noexcept {
  const uint16_t nSource = pSourceType ? pSourceType->nCode() & 0xfeff : 0;
  if (nSource == kVtDynamicArray) return bLoadCounted(pSlot, p, kVtDynamicArray);
  if (nSource != 34) return false;
  pSlot->SetEmpty();
  pSlot->m_type.Assign(*pSourceType);
  pSlot->m_type.SetCode(34);
  pSlot->m_nOwns = 1;
  return true;
}

// The character count of a fixed-length string source (its characters lie
// inline); 0 when the storage holds a handle.
uint32_t nFixedLength(const CValueType* pSourceType, uint16_t nCode) noexcept {
  return pSourceType && (pSourceType->nCode() & 0xfeff) == nCode ? pSourceType->nParameters() : 0;
}

bool bLoadText(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode, const CValueType* pSourceType) noexcept {
  switch (nCode) {
    case 16:
      if (const uint32_t n = nFixedLength(pSourceType, 16)) LoadWideCopy(pSlot, p, n);
      else LoadSharedString(pSlot, p, 16);
      return true;
    case 20: LoadSharedString(pSlot, p, 16); return true;
    case 19:
      if (const uint32_t n = nFixedLength(pSourceType, 19))
        LoadAnsiCopy(pSlot, p, int32_t(strnlen(reinterpret_cast<const char*>(p), n)));
      else LoadSharedString(pSlot, p, 19);
      return true;
    case 148: case 149: LoadSharedString(pSlot, p, nCode); return true;
    case 28:
      if (const uint32_t n = nFixedLength(pSourceType, 28)) LoadBufferCopy(pSlot, p, n);
      else LoadSharedString(pSlot, p, 28);
      return true;
    case 18: LoadAnsiCopy(pSlot, LoadValue<const char*>(p) ? LoadValue<const char*>(p) : "", -1); return true;
    case 23: LoadAnsiCopy(pSlot, p, -1); return true;
    case 21: LoadAnsiCopy(pSlot, p + 1, p[0]); return true;
    case 22:
      if (!pSourceType) return false;
      LoadAnsiCopy(pSlot, p, int32_t(pSourceType->nParameters()));
      return true;
    case 51: {
      // The single byte 0xFF, marked in its header.
      CRefString text;
      text.nAssignAnsi("\xff", 1);
      text.SetFlags(1);
      pSlot->SetString(text, 19);
      return true;
    }
    case 52: LoadAnsiCopy(pSlot, "\0\0", 2); return true;
    case 110: LoadWideCopy(pSlot, LoadValue<const uint8_t*>(p)); return true;
    case 134: {
      alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
      std::memcpy(abHandle, p, sizeof abHandle);
      CRefString wide;
      nWideFromAnsiString(*reinterpret_cast<const CRefString*>(abHandle), 1252, &wide);
      pSlot->SetString(wide, 16);
      return true;
    }
    case 24: LoadDateText(pSlot, reinterpret_cast<const char16_t*>(p)); return true;
    case 25: LoadTimeText(pSlot, reinterpret_cast<const char16_t*>(p)); return true;
    case 128: LoadAnsiDateTime(pSlot, p, 128, 8); return true;
    case 129: LoadAnsiDateTime(pSlot, p, 129, 9); return true;
    default: return false;
  }
}

// A VARIANT in storage: the slot owns a heap copy made by the installed
// automation support (error 2211 when there is none or the copy fails).
bool bLoadVariant(CStackEntry* pSlot, const uint8_t* p, CXError* pError) noexcept {
  if (!p || !bBindAutomation(nullptr, pError)) return false;
  SVariant source;
  std::memcpy(&source, p, sizeof source);
  SVariant* pCopy = pCopyVariant(pInstalledAutomationSupport(), source, pError);
  if (!pCopy) return false;
  pSlot->SetRaw(kVariantCode, &pCopy, sizeof pCopy, 1);
  return true;
}

bool bLoadPlain(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode) noexcept {
  switch (nCode) {
    case 0: pSlot->SetEmpty(); return true;
    case 1: pSlot->SetBoolean(LoadValue<int32_t>(p) != 0); return true;
    case 2: pSlot->SetInt32(p[0]); return true;
    case 3: pSlot->SetInt32(LoadValue<uint16_t>(p)); return true;
    case 6: pSlot->SetInt32(int8_t(p[0])); return true;
    case 7: pSlot->SetInt32(LoadValue<int16_t>(p)); return true;
    case 4: case 8: case 11: case 14: case 15: case 135: pSlot->SetRaw(nCode, p, 4, 0); return true;
    case 64: if (!p) return false; pSlot->SetInt32(LoadValue<int32_t>(p)); return true;
    case 5: case 9: case 12: case 26: case 27: pSlot->SetRaw(nCode, p, 8, 0); return true;
    case 10: pSlot->SetRaw(10, p, 10, 0); return true;
    case 17: { const uint8_t a[2] = {p[0], 0}; pSlot->SetRaw(17, a, 2, 0); return true; }
    case 81: { const char16_t a[2] = {LoadValue<char16_t>(p), 0}; pSlot->SetRaw(81, a, 4, 0); return true; }
    default: return false;
  }
}

}  // namespace

bool bLoadRaw(CStackEntry* pSlot, const void* pStorage, uint16_t nTypeWord,
                   const CValueType* pSourceType, CXError* pError) noexcept {
  const auto* p = static_cast<const uint8_t*>(pStorage);
  const uint8_t nCode = uint8_t(nTypeWord);
  bool bLoaded;
  switch (nCode) {
    case 13: {
      const auto* pSource = LoadValue<const CDecimal*>(p);
      CDecimal* pCopy = pDecimalFactory()->pCreate(pSource);
      if (!pCopy) return false;
      pSlot->SetRaw(13, &pCopy, sizeof pCopy, 1);
      bLoaded = true;
      break;
    }
    case 34: bLoaded = bLoadArray(pSlot, p, pSourceType); break;
    case 36: case 37: case 111: bLoaded = bLoadObjectValue(pSlot, p, nCode, pSourceType, pError); break;
    case 61: case 138: bLoaded = bLoadCounted(pSlot, p, nCode); break;
    case 30: case 65: LoadCountedValue(pSlot, p, nCode); bLoaded = true; break;
    case kItemSetCode: LoadItemSet(pSlot, p); bLoaded = true; break;
    case kVariantCode: bLoaded = bLoadVariant(pSlot, p, pError); break;
    case kDynamicObjectCode:
      bLoaded = p != nullptr;
      if (bLoaded) SetDynamicObject(pSlot, LoadValue<IDynamicObject*>(p));
      break;
    case 31: case 73: bLoaded = bFromTypedValueUnaligned(pSlot, reinterpret_cast<const CTypedValue*>(p), pError); break;
    // The data handle of a dynamic array is the array object.
    case kArrayDataCode: bLoaded = bLoadCounted(pSlot, p, kVtDynamicArray); break;
    // The object itself is at the address: it begins with a typed value.
    case 82: bLoaded = p && pSlot->bFromTypedValue(*reinterpret_cast<const CTypedValue*>(p)); break;
    case 108: case 141: case 142: case 143: bLoaded = bLoadLanguageObject(pSlot, p, nCode, pError); break;
    default:
      bLoaded = bLoadText(pSlot, p, nCode, pSourceType) || bLoadPlain(pSlot, p, nCode) ||
                bLoadInterfaceValue(pSlot, p, nCode);
  }
  if (bLoaded && (nTypeWord & 0x100)) pSlot->m_type.SetCode(pSlot->m_type.nCode() | 0x100);
  return bLoaded;
}
