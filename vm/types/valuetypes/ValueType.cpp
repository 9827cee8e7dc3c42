/*
 * Implements the six-byte type value: ownership of the object behind its parameter bytes, storage
 * sizes, comparison and the stream form. bHoldsObject decides which codes own a counted reference,
 * and Release, Assign and bEqual go by it, so a code whose object is taken with Adopt must be
 * listed there too. bRead takes the code first and hands over to bReadSizedForm or bReadByCode,
 * which get descriptions and named objects from the context. CValueTypeWithList adds an owned
 * block of further value types for code 139 and reads them through the same bRead.
 */
#include "vm/types/valuetypes/ValueType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "vm/types/valuetypes/NarrowTypeCodes.h"
#include "vm/types/valuetypes/StoredValueSizes.h"

namespace {
// Clears bit 0x0100 alone, so 0x0124 and 0x0024 are both taken as code 36.
constexpr uint16_t kFlagMask = 0xfeff;
}  // namespace

// Built byte by byte, so neither the host's byte order nor the odd alignment of the packed class
// matters: bytes 2A 01 00 00 give 298.
uint32_t CValueType::nParameters() const noexcept {
  return uint32_t(m_abParameters[0]) | uint32_t(m_abParameters[1]) << 8 | uint32_t(m_abParameters[2]) << 16 |
         uint32_t(m_abParameters[3]) << 24;
}

void CValueType::SetParameters(uint32_t nValue) noexcept {
  for (int i = 0; i < 4; ++i) m_abParameters[i] = static_cast<uint8_t>(nValue >> (8 * i));
}

void* CValueType::pObject() const noexcept { return reinterpret_cast<void*>(uintptr_t(nParameters())); }

void CValueType::SetPointer(void* p) noexcept { SetParameters(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))); }

// Codes such as 72, 135 and 137 also keep a pointer but are absent here: Release clears theirs
// without dropping a count.
bool CValueType::bHoldsObject(uint16_t nCode) noexcept {
  switch (nCode & kFlagMask) {
    case 34: case 35: case 36: case 37: case 61: case 62: case 111: case 113: case 133:
    case 4130: case 4132: case 4133: case 4207:
      return true;
    default:
      return false;
  }
}

// The code tells whether the parameters are a pointer, so it must still be the one they were
// stored under. Changing it with SetCode first would lose a reference or treat a plain number as
// an object.
void CValueType::Release() noexcept {
  if (bHoldsObject(m_nCode)) {
    if (CKVUnknown* pHeld = pCounted()) pHeld->Release();
  }
  // With the parameters cleared, a second Release finds no object and drops nothing.
  SetParameters(0);
}

void CValueType::Assign(const CValueType& source) noexcept {
  if (this == &source) return;
  // The source may lie inside the object that Release is about to drop, for example as its element
  // type. It is therefore copied, and its object counted, before anything is released.
  CValueType copy = source;
  if (bHoldsObject(copy.m_nCode) && copy.pCounted()) copy.pCounted()->AddRef();
  Release();
  *this = copy;
}

void CValueType::SetDescription(CKVUnknown* pObject) noexcept {
  // Counting before releasing keeps the object alive when it is the one already held and this was
  // its last reference.
  if (pObject) pObject->AddRef();
  Release();
  SetPointer(pObject);
}

// Stores an object just found or created, taking this type's reference.
void CValueType::Adopt(CKVUnknown* pObject) noexcept {
  // Nothing is released here, unlike in SetDescription: bRead has already overwritten the code, so
  // a type must hold no reference when it is read into. Null is stored as null.
  if (pObject) pObject->AddRef();
  SetPointer(pObject);
}

// ---------------------------------------------------------------------------
// Storage sizes.

namespace {

// Indexed by the digit count, which code 13 keeps in its second parameter byte. Index 0 answers
// 18, and counts past 38 are kept out by nNumericSize.
constexpr uint8_t kNumericBytes[39] = {18, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8, 9,
                                       9, 9, 10, 10, 11, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 16};

uint32_t nNumericSize(uint8_t nDigits) { return nDigits <= 38 ? kNumericBytes[nDigits] : 0; }

// A text of n characters and its terminator, in units of nUnit bytes; a
// size past the 32-bit range answers the largest, which no block can hold.
uint32_t nTextSize(uint32_t n, uint32_t nUnit) noexcept {
  // Computed in 64 bits because the sum can wrap: n = 0x7fffffff with two-byte units needs
  // 0x100000000 bytes and is answered as UINT32_MAX.
  const uint64_t nBytes = (uint64_t(n) + 1) * nUnit;
  return nBytes > UINT32_MAX ? UINT32_MAX : uint32_t(nBytes);
}

// Per-model constants; models 2, 4 and 5 are not laid out.
constexpr uint32_t kClassSize[8] = {12, 12, 0, 20, 0, 0, 12, 20};
constexpr uint32_t kPointerSize[8] = {4, 4, 0, 8, 0, 0, 4, 8};
// Code 16 with length 10 takes (10 + 1) * 2 = 22 bytes in model 0 and 44 in model 6.
constexpr uint32_t kCharSize[8] = {2, 2, 0, 2, 0, 0, 4, 4};

// Column of models 0, 1, 3, 6, 7 in the per-code rows; -1 for the others.
int nModelColumn(uint32_t nModel) {
  constexpr int kColumns[8] = {0, 1, -1, 2, -1, -1, 3, 4};
  return nModel < 8 ? kColumns[nModel] : -1;
}

uint32_t nModelTableSize(uint16_t nCode, uint32_t nModel) {
  // The column also guards kPointerSize below: an index past its eight entries gives -1 and leaves
  // at once.
  int nColumn = nModelColumn(nModel);
  if (nColumn < 0) return 0;
  // The five values stand for models 0, 1, 3, 6 and 7 in that order; code 31 in model 3 uses
  // column 2 and gives 36.
  auto pick = [nColumn](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    const uint32_t row[5] = {a, b, c, d, e};
    return row[nColumn];
  };
  switch (nCode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 17: case 26: case 27: case 128: case 129:
      return value_sizes::nStoredSizeOf(nCode);
    case 14: case 16: case 19: case 20: case 28: case 32: case 53: case 54: case 55: case 61: case 65: case 70:
    case 72: case 111: case 134: case 135: case 136: case 137: case 138:
      return kPointerSize[nModel];
    case 24: return pick(18, 18, 18, 36, 36);
    case 25: return pick(20, 20, 20, 40, 40);
    case 81: return pick(2, 2, 2, 4, 4);
    case 31: case 50: return pick(32, 32, 36, 52, 56);
    default: return 0;
  }
}

}  // namespace

// The null mark (0x0100) never changes how a value is stored.
uint32_t CValueType::nStorageSize() const noexcept {
  const uint32_t n = nParameters();
  const uint16_t nCode = m_nCode & kFlagMask;
  switch (nCode) {
    case 13: return nNumericSize(nDigits());
    // A length of 0 means that no fixed length was declared, and the value takes the table's 4
    // bytes. Length 10 takes (10 + 1) * 2 = 22.
    case 16: return n > 0 ? nTextSize(n, 2) : value_sizes::nStoredSizeOf(16);
    case 19: return n > 0 ? nTextSize(n, 1) : value_sizes::nStoredSizeOf(19);
    case 21: return nTextSize(n, 1);
    case 22: case 23: return n;
    case 28: return n > 0 ? n : value_sizes::nStoredSizeOf(28);
    case 34: case 35: case 36: return pDescription() ? pDescription()->nStorageSize() : 0;
    case 37: case 4133: case 16421: return 12;
    case 62: case 112: case 113: case 4130: case 4132: return 4;
    case 107: case 4203: return 0;
    // The low byte picks the table entry, so 4207 (0x106f) is sized as 111 and takes 4 bytes.
    default: return value_sizes::nStoredSizeOf(LowType(nCode));
  }
}

uint32_t CValueType::nStorageSizeForModel(uint32_t nModel, bool bWide) const noexcept {
  if (nModel >= 8) return 0;
  const uint32_t n = nParameters();
  // bWide counts in model 0 alone, where codes 17, 19, 128 and 129 then take the size of their
  // wide counterparts: code 19 with length 10 needs 22 bytes instead of 11.
  const bool bWideModel0 = nModel == 0 && bWide;
  const uint16_t nCode = m_nCode & kFlagMask;
  switch (nCode) {
    case 13: return nNumericSize(nDigits());
    case 16: if (n > 0) return nTextSize(n, kCharSize[nModel]); break;
    case 17: if (bWideModel0) return 2; break;
    case 19: if (n > 0) return nTextSize(n, bWideModel0 ? kCharSize[0] : 1); break;
    case 21: return nTextSize(n, 1);
    case 22: case 23: return n;
    case 28: if (n > 0) return n; break;
    case 34: case 35: case 36: return pDescription() ? pDescription()->nStorageSizeForModel(nModel, bWide) : 0;
    case 37: case 4133: case 16421: return kClassSize[nModel];
    case 62: case 113: case 4130: case 4132: return kPointerSize[nModel];
    case 128: if (bWideModel0) return 18; break;
    case 129: if (bWideModel0) return 20; break;
    default: break;
  }
  // Reached by codes without a case above and by those whose length or width condition did not
  // apply, such as code 16 with length 0, which is sized as a pointer.
  return nModelTableSize(nCode, nModel);
}

// ---------------------------------------------------------------------------
// Comparisons.

namespace {

bool bSameWideText(const char16_t* a, const char16_t* b) {
  a = pszOrEmpty(a);
  b = pszOrEmpty(b);
  while (*a && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a, so equal units here can only be two
  // terminators. "ab" against "abc" compares the terminator with "c" and fails.
  return *a == *b;
}

}  // namespace

bool bSameDescriptionName(IValueTypeDescription* a, IValueTypeDescription* b) noexcept {
  // Two absent descriptions are not the same here, whereas bSameArrayDescription takes two nulls
  // as equal.
  if (a == b) return a != nullptr;
  if (!a || !b) return false;
  return bSameWideText(a->pszName(), b->pszName());
}

bool bSameArrayDescription(IValueTypeDescription* a, IValueTypeDescription* b) noexcept {
  if (a == b) return true;
  return a && b && a->bEqual(b);
}

bool CValueType::bEqual(const CValueType& other) const noexcept {
  // The whole code is compared, null mark included: 8 and 264 differ here, although bCompatible
  // ignores the mark.
  if (m_nCode != other.m_nCode) return false;
  if (!bHoldsObject(m_nCode)) return nParameters() == other.nParameters();
  IValueTypeDescription* a = pDescription();
  IValueTypeDescription* b = other.pDescription();
  switch (m_nCode) {
    case 34: case 4130: {
      if (a == b) return true;
      // The element counts must agree before the element types are compared, and an element type
      // that is itself an array recurses through bEqual.
      if (!a || !b || a->nElementCount() != b->nElementCount()) return false;
      const CValueType* pA = a->pElementType();
      const CValueType* pB = b->pElementType();
      return pA == pB || (pA && pB && pA->bEqual(*pB));
    }
    case 36: case 4132:
      return bSameDescriptionName(a, b);
    case 62:
      return bSameArrayDescription(a, b);
    case 113:
      // The kind words are matched first because the description's bEqual expects two descriptions
      // of one kind.
      if (a == b) return true;
      return a && b && a->nKind() == b->nKind() && a->bEqual(b);
    default:
      // The remaining object codes, such as 37 and 111, are equal only when they hold the very
      // same object.
      return nParameters() == other.nParameters();
  }
}

bool CValueType::bCompatible(const CValueType& given) const noexcept {
  const uint16_t e = m_nCode & kFlagMask;
  const uint16_t g = given.m_nCode & kFlagMask;
  const bool bSameParameters = nParameters() == given.nParameters();
  switch (e) {
    case 36: case 4132:
      return g == e && bSameDescriptionName(pDescription(), given.pDescription());
    case 37:
      // 4133 has the low byte 37, so an expected 37 accepts a given 4133 of the same class. The
      // reverse does not hold: an expected 4133 refuses a given 37.
      return (LowType(given.m_nCode) == 37 && bSameParameters) || g == kVtAnyClass;
    case 62:
      return g == 62 && bSameArrayDescription(pDescription(), given.pDescription());
    case 111: case 4207:
      // Codes 111 and 4207 share the low byte 111 and stand for each other when they hold the same
      // named type.
      return LowType(given.m_nCode) == 111 && bSameParameters;
    case 4133:
      return (g == 4133 && bSameParameters) || g == kVtAnyClass;
    case kVtAnyClass:
      // Any class reference fits whatever class it holds, so the parameters are not compared; a
      // given 37 is refused.
      return g == 4133 || g == kVtAnyClass;
    default:
      return g == e && bSameParameters;
  }
}

// ---------------------------------------------------------------------------
// Writing.

bool CValueType::bWriteWithDescription(CBinaryStream& stream, uint32_t nOptions,
                                       IValueTypeContext* pContext) const noexcept {
  IValueTypeDescription* pDesc = pDescription();
  // The stream form has no encoding for these codes without a description:
  // they are written as the no-object marker, as 4132 is.
  if (!pDesc) return stream.WriteInt16(kVtNoObject);
  // The description chooses its own form. The plain one is the code and then its data; the sized
  // one puts marker 87 and a block around both, which bReadSizedForm takes apart.
  if (!pDesc->bNeedsSizedForm(m_nCode))
    return stream.WriteInt16(m_nCode) && pDesc->Write(stream, nOptions, pContext);
  if (!stream.WriteInt16(kVtSizedForm)) return false;
  const uint32_t nBlock = stream.nBeginSizedBlock();
  if (!stream.WriteInt16(m_nCode) || !pDesc->WriteSized(m_nCode, stream, nOptions, pContext)) return false;
  stream.nEndSizedBlock(nBlock);
  return true;
}

bool CValueType::Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) const noexcept {
  const uint32_t n = nParameters();
  switch (m_nCode) {
    case 13: case 21: case 22: case 23:
      return stream.WriteInt16(m_nCode) && stream.WriteInt32(n);
    case 16: case 19: case 28:
      // Without a fixed length the bare code is enough. Code 16 with length 10 is written as 79
      // and then 10, which bReadByCode turns back into 16 with length 10.
      if (n == 0) return stream.WriteInt16(m_nCode);
      return stream.WriteInt16(m_nCode == 16 ? kVtFixedWideString : m_nCode == 19 ? kVtFixedAnsiString
                                                                                  : kVtFixedBuffer) &&
             stream.WriteInt32(n);
    case 35:
      if (!pDescription()) return stream.WriteInt16(kVtNoObject);
      return stream.WriteInt16(35) && pDescription()->Write(stream, nOptions, pContext);
    case 37: case 4133: {
      // The context is needed even when no class is held, since this is tested before the name; a
      // class without a name is written as an empty string record.
      if (!pContext) return false;
      const char16_t* pszName = pDescription() ? pContext->pszClassName(pDescription()) : nullptr;
      return stream.WriteInt16(m_nCode) && stream.WriteStringRecord(pszOrEmpty(pszName));
    }
    case 61: {
      if (!stream.WriteInt16(61)) return false;
      const uint32_t nBlock = stream.nBeginSizedBlock();
      // The reader skips this block by its length and does not look at the word inside.
      if (!stream.WriteInt32(1)) return false;
      stream.nEndSizedBlock(nBlock);
      return true;
    }
    case 72: case 137: case 4168: case 4233: {
      if (!pContext) return false;
      const char16_t* pszName = pObject() ? pContext->pszObjectName(pObject()) : nullptr;
      return stream.WriteInt16(m_nCode) && stream.WriteStringRecord(pszOrEmpty(pszName));
    }
    case 111: case 4207:
      if (!pNamedType()) return stream.WriteInt16(kVtNoObject);
      return stream.WriteInt16(m_nCode) && stream.WriteStringRecord(pszOrEmpty(pNamedType()->pszName(0)));
    case 133:
      // Code 133 leaves nothing in the stream, not even its code, and still counts as success.
      return true;
    case 135: case 136:
      if (!stream.WriteInt16(m_nCode)) return false;
      // Reading must use the same kVtObjectsWhole setting, because nothing in the stream tells a
      // whole object from an id. In the id form 0xFFFFFFFF stands for no object.
      if (nOptions & kVtObjectsWhole) return pContext && pContext->WriteObject(pObject(), stream);
      if (!pObject()) return stream.WriteInt32(0xFFFFFFFFu);
      return pContext && stream.WriteInt32(pContext->nObjectId(pObject()));
    case 34: case 36: case 62: case 113: case 4130: case 4132:
      return bWriteWithDescription(stream, nOptions, pContext);
    default:
      return stream.WriteInt16(m_nCode);
  }
}

// ---------------------------------------------------------------------------
// Reading.

namespace {

bool bReadU16(CBinaryStream& stream, uint16_t* pOut) {
  uint8_t b[2];
  // On a short read the output is left as it was.
  if (!stream.ReadBytes(b, 2)) return false;
  *pOut = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool bReadU32(CBinaryStream& stream, uint32_t* pOut) {
  uint8_t b[4];
  if (!stream.ReadBytes(b, 4)) return false;
  *pOut = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

// A name in a string record (8-bit text taken in code page 1252); false
// when none stands at the cursor.
bool bReadName(CBinaryStream& stream, std::u16string* pOut) {
  // The first call only measures and the second one reads. The count includes the terminator: a
  // three-letter name gives n = 4 and is cut to 3 below.
  const int32_t n = stream.nReadWide(nullptr, -1, kStringRecordOrAnsi, 1252);
  if (n <= 0) return false;
  pOut->assign(static_cast<size_t>(n), u'\0');
  if (stream.nReadWide(pOut->data(), n, kStringRecordOrAnsi, 1252) != n) return false;
  pOut->resize(static_cast<size_t>(n) - 1);
  return true;
}


uint16_t nWideToNarrow(uint16_t nCode) {
  switch (nCode) {
    case 20: return 134;
    case 24: return 128;
    case 25: return 129;
    default: return nCode;
  }
}

uint16_t nStringCodeForOptions(uint16_t nCode, uint32_t nOptions, IValueTypeContext* pContext) {
  // The string mode is asked for only for code 19 and only with a context; a null context leaves
  // 19 to the option bits below.
  if (nCode == 19 && (nOptions & kVtStringModeWide) && pContext) {
    const int32_t nMode = pContext->nStringMode();
    if (nMode == 1 || nMode == 3) nCode = 16;
  }
  // The order matters when both bits are set: 128 becomes 24 and then 128 again, while 19 becomes
  // 16 and stays so, because nWideToNarrow has no entry for 16.
  if (nOptions & kVtNarrowToWide) nCode = nNarrowToWide(nCode);
  if (nOptions & kVtWideToNarrow) nCode = nWideToNarrow(nCode);
  return nCode;
}

}  // namespace

bool bReadStreamWord(CBinaryStream& stream, uint32_t* pOut) noexcept { return bReadU32(stream, pOut); }

bool bReadStreamName(CBinaryStream& stream, std::u16string* pOut) noexcept {
  // Building the name can throw when memory runs out, and an exception leaving a noexcept function
  // would end the program, so it is answered as false.
  try {
    return bReadName(stream, pOut);
  } catch (...) {
    return false;
  }
}

bool CValueType::bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
                       IValueTypeDescription* pClass) noexcept {
  // Reading a code without parameters leaves the parameter bytes as they are, so the type must
  // come in cleared: a leftover 10 beside a bare code 16 would pass for a fixed length.
  if (!bReadU16(stream, &m_nCode)) return false;
  if (m_nCode == kVtSizedForm) return bReadSizedForm(stream, nOptions, pContext);
  return bReadByCode(stream, nOptions, pContext, pClass);
}

bool CValueType::bReadNamedObject(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  const bool bAutomation = m_nCode == kVtAutomation || m_nCode == kVtAutomationVariant;
  if (!(nOptions & kVtResolveNames)) {
    // Without resolving, the name is only stepped over to keep the cursor right. With
    // kVtNoAutomationName, codes 72 and 4168 have no name in the stream, so there is nothing to
    // skip.
    if (bAutomation && (nOptions & kVtNoAutomationName)) return true;
    return stream.bSkipString(kStringRecordOrAnsi);
  }
  if (m_nCode == kVtAutomationVariant && (nOptions & kVtNoAutomationName)) return true;
  std::u16string name;
  if (!bReadName(stream, &name) || !pContext) return false;
  CKVUnknown* pFound = pContext->pFindNamedObject(name.c_str());
  // The context decides whether an unknown name is acceptable, and is told 72 for both automation
  // codes and 137 for both named-object codes. The pointer is not set in that case.
  if (!pFound) return pContext->bAcceptUnknownCode(bAutomation ? kVtAutomation : kVtNamedObject, name.c_str());
  // Owned elsewhere: the found object gains one count, which the value type never drops.
  pFound->AddRef();
  SetPointer(pFound);
  return true;
}

bool CValueType::bReadByCode(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
                             IValueTypeDescription* pClass) noexcept {
  uint32_t n = 0;
  switch (m_nCode) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 14: case 16: case 18: case 26: case 27: case 28: case 31: case 32: case 50: case 53: case 54: case 55:
    case 65: case 70: case 81: case 110: case 138: case 139: case 4128: case kVtAnyClass:
      return true;
    case 13: case 21: case 22: case 23:
      if (!bReadU32(stream, &n)) return false;
      SetParameters(n);
      return true;
    case 17: case 19: case 20: case 24: case 25: case 128: case 129: case 134:
      m_nCode = nStringCodeForOptions(m_nCode, nOptions, pContext);
      return true;
    case kVtFixedBuffer: case kVtFixedAnsiString: case kVtFixedWideString: {
      if (!bReadU32(stream, &n)) return false;
      // Stream code 78 becomes 19, or 16 where the options widen it; 77 becomes 28 and 79 becomes
      // 16. The length is kept in characters either way.
      if (m_nCode == kVtFixedAnsiString)
        m_nCode = nStringCodeForOptions(19, nOptions & (kVtStringModeWide | kVtNarrowToWide), pContext);
      else
        m_nCode = m_nCode == kVtFixedBuffer ? 28 : 16;
      SetParameters(n);
      return true;
    }
    case 34: case 4130: {
      if (!pContext) return false;
      IValueTypeDescription* pDesc = pContext->pCreateStructureDescription(m_nCode == 4130);
      if (!pDesc) return false;
      // Adopted before its contents are read, so that after a failed read the type still owns the
      // description and its Release frees it.
      Adopt(pDesc);
      // A code module declares a parameter array of any size; a fixed
      // array always has its sizes.
      const bool bOpen = m_nCode == 4130 && (nOptions & kVtCodeModule);
      // The flag is removed explicitly for code 34, so that one set in the incoming options does
      // not reach a fixed array.
      return pDesc->bRead(stream, bOpen ? nOptions | kVtOpenSizes : nOptions & ~kVtOpenSizes, pContext);
    }
    case 35: case 36: case 4132: {
      if (!pContext) return false;
      // With this option the context reads and builds the description in one call, so no bRead
      // follows; otherwise it creates one that then reads its own contents.
      if (nOptions & kVtDescriptionsFromStream) {
        IValueTypeDescription* pDesc = pContext->pCreateObjectDescriptionFromStream(m_nCode, stream, nOptions);
        Adopt(pDesc);
        return pDesc != nullptr;
      }
      IValueTypeDescription* pDesc = pContext->pCreateObjectDescription(stream, nOptions);
      if (!pDesc) return false;
      Adopt(pDesc);
      // A code module declares a parameter array of any size; a fixed
      // array always has its sizes.
      const bool bOpen = m_nCode == 4130 && (nOptions & kVtCodeModule);
      return pDesc->bRead(stream, bOpen ? nOptions | kVtOpenSizes : nOptions & ~kVtOpenSizes, pContext);
    }
    case 37: case 4133: {
      std::u16string name;
      if (!pContext || !bReadName(stream, &name)) return false;
      IValueTypeDescription* pFound = pContext->pFindClass(name.c_str());
      Adopt(pFound);
      // A class name that the context does not find fails the read, unlike an unknown named
      // object, which the context may accept.
      return pFound != nullptr;
    }
    case 47:
      if (nOptions & kVtDescriptionsFromStream) return true;
      break;
    case 61: {
      const uint32_t nStart = stream.nPosition();
      // The length counts its own four bytes, so less than 4 is refused. Comparing with the bytes
      // left from nStart avoids an addition that could wrap; n = 8 skips the length and one more
      // word.
      if (!bReadU32(stream, &n) || n < 4 || n > stream.nSize() - nStart) return false;
      return stream.bSetPosition(nStart + n);
    }
    case 62: {
      if (!pContext) return false;
      IValueTypeDescription* pDesc = pContext->pCreateArrayDescription();
      if (!pDesc) return false;
      Adopt(pDesc);
      // A code module declares a parameter array of any size; a fixed
      // array always has its sizes.
      const bool bOpen = m_nCode == 4130 && (nOptions & kVtCodeModule);
      return pDesc->bRead(stream, bOpen ? nOptions | kVtOpenSizes : nOptions & ~kVtOpenSizes, pContext);
    }
    case 72: case 4168: case 137: case 4233:
      return bReadNamedObject(stream, nOptions, pContext);
    case 111: case 4207: {
      std::u16string name;
      if (!pContext || !bReadName(stream, &name)) return false;
      const CValueType* pFound = pContext->pFindValueType(name.c_str());
      // The type found under the name must itself be code 111, null mark aside. Its named type is
      // shared, with a reference of this type's own, and the code read from the stream stays.
      if (!pFound || (pFound->m_nCode & kFlagMask) != 111) return false;
      Adopt(pFound->pNamedType());
      return pFound->pNamedType() != nullptr;
    }
    case 135: case 136: {
      if (!pContext) return false;
      void* pFound = nullptr;
      if (nOptions & kVtObjectsWhole) {
        pFound = pContext->pReadObject(stream);
      } else {
        if (!bReadU32(stream, &n)) return false;
        if (n == 0xFFFFFFFFu) {
          SetPointer(nullptr);
          return true;
        }
        pFound = pContext->pObjectFromId(n);
      }
      // Stored without counting, because bHoldsObject leaves out 135 and 136; using Adopt here
      // would add a reference that Release never drops.
      SetPointer(pFound);
      return pFound != nullptr;
    }
    // 4388 is 4132 with bit 0x0100 set. The switch works on the unmasked code, so the two are told
    // apart here.
    case kVtCallerClass:
      // Stands for the class being read; outside a class it names nothing.
      if (!pClass) return false;
      m_nCode = kVtDynamicStructure;
      Adopt(pClass);
      return true;
    default:
      break;
  }
  // Codes carrying the null mark, other than 4388, also end up here, since the cases list unmarked
  // codes. Without a context they fail.
  return pContext && pContext->bAcceptUnknownCode(m_nCode, nullptr);
}

bool CValueType::bReadSizedForm(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  // Taken after the marker but before the length, because the length counts from its own first
  // byte.
  const uint32_t nStart = stream.nPosition();
  uint32_t nLength = 0;
  // The block holds at least its length and the real code.
  if (!bReadU32(stream, &nLength) || nLength < 6 || !bReadU16(stream, &m_nCode) || !pContext) return false;
  IValueTypeDescription* pDesc = nullptr;
  switch (m_nCode) {
    case 36: case 4132:
      pDesc = pContext->pReadSizedObjectDescription(m_nCode, stream, nOptions, nLength);
      Adopt(pDesc);
      break;
    case 113:
      pDesc = pContext->pReadCode113Description(stream, nOptions);
      Adopt(pDesc);
      break;
    case 4130:
      pDesc = pContext->pCreateStructureDescription(true);
      if (!pDesc) return false;
      Adopt(pDesc);
      // The 6 bytes already read, four of length and two of code, are taken off what the
      // description may use.
      if (!pDesc->bReadSized(m_nCode, stream, nOptions, pContext, nLength - 6)) return false;
      break;
    default:
      return false;
  }
  if (!pDesc) return false;
  // Added in 64 bits, since start plus length can pass the 32-bit range. The cursor then goes to
  // the block's end however much the description consumed, or to the stream's end if the block
  // claims more.
  const uint64_t nEnd = uint64_t(nStart) + nLength;
  stream.bSetPosition(nEnd < stream.nSize() ? static_cast<uint32_t>(nEnd) : stream.nSize());
  return true;
}

// ---------------------------------------------------------------------------
// The list form.

uint32_t CValueTypeWithList::nListCount() const noexcept {
  if (!m_pList) return 0;
  uint32_t n;
  // The count lives in the block itself, so a missing block simply means an empty list.
  std::memcpy(&n, m_pList, 4);
  return n;
}

CValueType* CValueTypeWithList::pListEntry(uint32_t nIndex) noexcept {
  if (nIndex >= nListCount()) return nullptr;
  // Entries are six bytes each after the four-byte count, so entry 2 starts at byte 16. The
  // pointer is good until the list is freed or replaced.
  return reinterpret_cast<CValueType*>(m_pList + 4 + nIndex * sizeof(CValueType));
}

void CValueTypeWithList::FreeList() noexcept {
  // The entries own references of their own and must drop them before the block goes. Afterwards
  // the null pointer makes another call harmless.
  for (uint32_t i = 0; i < nListCount(); ++i) pListEntry(i)->Release();
  std::free(m_pList);
  m_pList = nullptr;
}

void CValueTypeWithList::Release() noexcept {
  // The list goes first, but the type keeps its code: 139 may remain with no list beside it.
  FreeList();
  m_type.Release();
}

bool CValueTypeWithList::SetListSize(uint32_t n) noexcept {
  // Shrinking from 5 to 3 keeps entries 0 to 2 and their references. The block does not remember
  // its old size, so asking for 5 again later builds a fresh list.
  if (n >= 2 && m_type.nCode() == kVtTypeList && nListCount() >= n) {
    // Entries past the new count drop their references before they are forgotten.
    for (uint32_t i = n; i < nListCount(); ++i) pListEntry(i)->Release();
    std::memcpy(m_pList, &n, 4);
    m_type.SetParameters(n);
    return true;
  }
  FreeList();
  m_type.Release();
  // Reset in full, code included, so that the failure returns below leave an empty type and no
  // list.
  m_type = CValueType();
  if (n < 2) return true;
  const size_t nBytes = 4 + size_t(n) * sizeof(CValueType);
  // Where size_t has 32 bits the product can wrap: 715827883 entries of six bytes would come to 2.
  // The size computed above is used only once this test has passed.
  if (n > (SIZE_MAX - 4) / sizeof(CValueType)) return false;
  // Zeroed entries have code 0 and no object, so they can be released or read into right away.
  m_pList = static_cast<uint8_t*>(std::calloc(1, nBytes));
  if (!m_pList) return false;
  std::memcpy(m_pList, &n, 4);
  // The count stands both in the type's parameters and at the head of the block; the shrinking
  // path above updates the two together.
  m_type = CValueType(kVtTypeList, n);
  return true;
}

bool CValueTypeWithList::bReadWithList(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  uint32_t nSize = 0;
  const int64_t nEnd = stream.nReadInt32Checked(&nSize);
  if (nEnd < 0) {
    // No block end is known here, so the cursor is put at the end of the stream.
    stream.bSetPosition(stream.nSize());
    return false;
  }
  const auto nBlockEnd = static_cast<uint32_t>(nEnd);
  // Every later exit goes through this, which places the cursor at the block's end and turns a
  // success into a failure if reading ran past it.
  auto finish = [&](bool bOk) {
    const bool bInside = stream.nPosition() <= nBlockEnd;
    stream.bSetPosition(nBlockEnd);
    return bOk && bInside;
  };
  uint32_t nUnused = 0;
  if (!bReadU32(stream, &nUnused) || !m_type.bRead(stream, nOptions, pContext, nullptr)) return finish(false);
  if ((m_type.nCode() & kFlagMask) != kVtTypeList) return finish(true);
  uint32_t nCount = 0;
  if (!bReadU32(stream, &nCount)) return finish(false);
  // A count that is zero or negative as a signed number means no list and is a success; the type
  // stays 139.
  if (int32_t(nCount) <= 0) return finish(true);
  // A list holds two value types or more, each of two bytes at least; the
  // value type read before may already have run past the block.
  const uint32_t nLeft = stream.nPosition() <= nBlockEnd ? nBlockEnd - stream.nPosition() : 0;
  // With 10 bytes left at most 5 entries can follow, so a wrong count is refused before memory is
  // taken for it.
  if (nCount < 2 || nCount > nLeft / 2) return finish(false);
  if (!SetListSize(nCount)) return finish(false);
  bool bOk = true;
  // Stops at the first entry that fails. Those already read stay in the list, and their references
  // are dropped when it is released.
  for (uint32_t i = 0; i < nCount && bOk; ++i) bOk = pListEntry(i)->bRead(stream, nOptions, pContext, nullptr);
  return finish(bOk);
}

// ---------------------------------------------------------------------------

bool bHasTypeName(const uint8_t* pRecord, const char16_t* pszName) noexcept {
  CValueType type;
  // This plain copy borrows the record's reference, so it must not be released. Copying also
  // avoids any demand on the record's alignment.
  std::memcpy(&type, pRecord + 4, sizeof type);
  // Only 111 passes, with or without the null mark; 4207 is answered false although it holds a
  // named type as well.
  if ((type.nCode() & kFlagMask) != 111 || !type.pNamedType() || !pszName) return false;
  for (uint32_t i = 0; i < 2; ++i) {
    const char16_t* pszOwn = type.pNamedType()->pszName(i);
    if (pszOwn && nCompareText(pszOwn, pszName, 3) == 0) return true;
  }
  return false;
}

// nWideToNarrow undoes only the last three pairs: 81 and 16 have no way back there.
uint16_t nNarrowToWide(uint16_t nCode) noexcept {
  switch (nCode) {
    case 17: return 81;
    case 19: return 16;
    case 128: return 24;
    case 129: return 25;
    case 134: return 20;
    default: return nCode;
  }
}
