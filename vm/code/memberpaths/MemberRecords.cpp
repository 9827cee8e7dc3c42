#include "vm/code/memberpaths/MemberRecords.h"

#include <new>
#include <string>
#include <vector>

#include "common/errors/KVUnknown.h"
#include "common/text/CodePages.h"
#include "common/text/TextCompare.h"
#include "common/text/Utf8.h"
#include "common/values/TypeCodes.h"

namespace {

constexpr uint32_t kNeverUsable = 254;
constexpr uint32_t kFoldMode = 2;

uint8_t nLevel(uint32_t nFlags, uint32_t nFlag) { return (nFlags & nFlag) ? 2 : 8; }

CMemberRecord* pNewRecord(void* pOwner, const CValueType& type, uint32_t nKindTag, uint32_t nAccessKind,
                          uint32_t nBuilder0, uint32_t nBuilder1) {
  auto* pRecord = new (std::nothrow) CMemberRecord;
  if (!pRecord) return nullptr;
  pRecord->pOwner = pOwner;
  pRecord->nKindTag = nKindTag;
  pRecord->type.Assign(type);
  pRecord->nAccessBit = nAccessKindBit(nAccessKind);
  pRecord->anBuilder[0] = nBuilder0;
  pRecord->anBuilder[1] = nBuilder1;
  return pRecord;
}

// Reads at most 8 decimal characters (an optional sign first), as the
// descriptor numbers are written.
int32_t nReadNumber(const std::u16string& text) {
  const std::u16string digits = text.substr(0, 8);
  size_t i = 0;
  bool bNegative = false;
  if (i < digits.size() && (digits[i] == u'-' || digits[i] == u'+')) bNegative = digits[i++] == u'-';
  int32_t n = 0;
  for (; i < digits.size() && digits[i] >= u'0' && digits[i] <= u'9'; ++i) n = n * 10 + (digits[i] - u'0');
  return bNegative ? -n : n;
}

}  // namespace

uint32_t nAccessKindBit(uint32_t nAccessKind) noexcept {
  switch (nAccessKind) {
    case 1: return 0x2;
    case 2: return 0x4;
    case kNeverUsable: return 0;
    default: return 0x1;
  }
}

CMemberRecord::~CMemberRecord() {
  type.Release();
  if (pObject) pObject->Release();
}

CMemberRecord* pNewFieldRecord(void* pOwner, const CValueType& type, uint32_t nFlags, uint32_t nAccessKind,
                               uint32_t nBuilder0, uint32_t nBuilder1) noexcept {
  CMemberRecord* pRecord = pNewRecord(pOwner, type, kMemberRecordField, nAccessKind, nBuilder0, nBuilder1);
  if (!pRecord) return nullptr;
  pRecord->nFlags = nFlags;
  pRecord->nReadLevel = nLevel(nFlags, 0x2);
  pRecord->nWriteLevel = nLevel(nFlags, 0x1);
  const uint8_t nLow = pRecord->nReadLevel < pRecord->nWriteLevel ? pRecord->nReadLevel : pRecord->nWriteLevel;
  pRecord->nAccess = uint8_t(nLow | ((pRecord->nReadLevel | pRecord->nWriteLevel) & 0xC0));
  return pRecord;
}

CMemberRecord* pNewPropertyRecord(void* pOwner, const CValueType& type, uint8_t nAccess, uint32_t nValue,
                                  uint32_t nAccessKind, uint32_t nBuilder0, uint32_t nBuilder1) noexcept {
  CMemberRecord* pRecord = pNewRecord(pOwner, type, kMemberRecordProperty, nAccessKind, nBuilder0, nBuilder1);
  if (!pRecord) return nullptr;
  pRecord->nAccess = nAccess;
  pRecord->anValues[0] = nValue;
  return pRecord;
}

void DestroyMemberRecord(CMemberRecord* pRecord) noexcept { delete pRecord; }

bool bIsMemberUsable(const CMemberRecord& record, uint32_t nAccessKind) noexcept {
  const uint32_t nBit = nAccessKindBit(nAccessKind);
  return nBit != 0 && (record.nAccessBit & nBit) != 0 && (record.anBuilder[0] & 1) == 0;
}

const char* pszMemberNameUtf8(CMemberRecord& record, const char16_t* pszName) noexcept {
  if (record.utf8Name.nByteLength() == 0 && pszName && *pszName) {
    try {
      std::u16string folded(std::char_traits<char16_t>::length(pszName) + 1, u'\0');
      const int32_t n = nMapText(kFoldMode, folded.data(), int32_t(folded.size()), pszName, -1);
      folded.resize(n > 0 ? size_t(n) : 0);
      const std::string utf8 = Utf16ToUtf8(folded);
      if (IsFailure(record.utf8Name.nAssignAnsi(utf8.data(), int32_t(utf8.size())))) record.utf8Name.Release();
    } catch (...) {
      record.utf8Name.Release();
    }
  }
  const char* psz = record.utf8Name.pszGetA();
  return psz ? psz : "";
}

void SplitTypeDescriptor(const std::u16string& text, std::u16string* pHead, int32_t* pnComponent,
                         int32_t* pnIndex) {
  const size_t nFirst = text.find(u':');
  const size_t nSecond = nFirst == std::u16string::npos ? nFirst : text.find(u':', nFirst + 1);
  const size_t nThird = nSecond == std::u16string::npos ? nSecond : text.find(u':', nSecond + 1);
  if (nThird == std::u16string::npos) {
    *pHead = text;
    return;
  }
  *pnComponent = nReadNumber(text.substr(nFirst + 1, nSecond - nFirst - 1));
  *pnIndex = nReadNumber(text.substr(nSecond + 1, nThird - nSecond - 1));
  // The head drops only the final ":name" (descriptors may carry more parts).
  *pHead = text.substr(0, text.rfind(u':'));
}

int32_t nTypeIndexOf(const char* pszText, uint32_t nCodePage) noexcept {
  if (!pszText) return -1;
  try {
    const int32_t n = nMultiByteToWide(nCodePage, pszText, -1, nullptr, 0);
    if (n <= 0) return -1;
    std::u16string wide(size_t(n), u'\0');
    nMultiByteToWide(nCodePage, pszText, -1, wide.data(), n);
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    std::u16string head;
    int32_t nComponent = 0, nIndex = -1;
    SplitTypeDescriptor(wide, &head, &nComponent, &nIndex);
    return nIndex;
  } catch (...) {
    return -1;
  }
}

const char16_t* pszNameForLanguage(const std::u16string (&columns)[3], int32_t nColumn, int32_t nLanguage) noexcept {
  if (nColumn == -1) nColumn = nLanguage == 4 ? 2 : nLanguage == 12 ? 0 : 1;
  if (nColumn < 0 || nColumn > 2) nColumn = 0;
  return columns[nColumn].c_str();
}

int32_t nCompareMessageNumber(uint16_t nNumber, const uint8_t* pRecord) noexcept {
  const auto nRecord = uint16_t(pRecord[2] | (pRecord[3] << 8));
  return int32_t(nNumber) - int32_t(nRecord);
}
