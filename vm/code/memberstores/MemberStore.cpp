/*
 * Writes a typed value into a fixed-size member of an outside structure. nStoreValueInMember
 * checks the source and picks a store function by the destination's kind; plain numbers,
 * date-times and durations go straight to nConvertBetweenTypes. The text stores first bring the
 * source into one common form through bNarrowText or bWideText, then cut it to the member's room
 * and fill the rest with zeros. No state is kept between calls, and exceptions stop at the entry
 * function, which turns them into a result code.
 */
#include "vm/code/memberstores/MemberStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/datetime/DateTime.h"
#include "common/numbertext/NumberConversion.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/Conversion.h"

namespace {

// Reals closer to zero than this count as false: 0.0000005 is false, 0.00001 and -1 are true.
constexpr double kRealTrueThreshold = 0.000001;
constexpr uint32_t kDateCharacters = 8;
constexpr uint32_t kTimeCharacters = 4;
// Eight date characters and a closing zero; the time member likewise has four and a zero.
constexpr uint32_t kDateMemberSize = 9;
constexpr uint32_t kTimeMemberSize = 5;
constexpr uint32_t kCountBytes = 2;
// 34 bytes are 17 UTF-16 characters, the fixed length a date-time takes in a counted buffer.
constexpr uint32_t kDateTimeTextBytes = 34;

// Copies the bytes instead of casting the pointer, because a value's storage need not be aligned
// for T.
template <typename T>
T Load(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Relies on the integer codes lying without a gap between kTypeUInt8 and kTypeInt64; the alias
// lies apart and is tested by itself.
bool bIsIntegerType(uint16_t n) { return (n >= kTypeUInt8 && n <= kTypeInt64) || n == kTypeInt32Alias; }
bool bIsNumberType(uint16_t n) { return n >= kTypeCurrency && n <= kTypeNumeric; }
bool bIsNarrowText(uint16_t n) {
  return n == kTypeChar || n == kTypeOwnAnsiText || n == kTypeAnsiString || n == kTypeBuffer ||
         n == kTypeAnsiDateText || n == kTypeAnsiTimeText;
}
bool bIsWideText(uint16_t n) {
  return n == kTypeString || n == kTypeOwnWideText || n == kTypeDateText || n == kTypeTimeText ||
         n == kTypeSharedData || n == kTypeWideChar;
}

// Integers as decimal text; unsigned types read unsigned.
std::string IntegerText(const void* p, uint16_t n) {
  switch (n) {
    case kTypeUInt8: return std::to_string(Load<uint8_t>(p));
    case kTypeUInt16: return std::to_string(Load<uint16_t>(p));
    case kTypeUInt32: return std::to_string(Load<uint32_t>(p));
    case kTypeUInt64: return std::to_string(Load<uint64_t>(p));
    case kTypeInt8: return std::to_string(Load<int8_t>(p));
    case kTypeInt16: return std::to_string(Load<int16_t>(p));
    case kTypeInt64: return std::to_string(Load<int64_t>(p));
    // Also serves the 32-bit alias and booleans, which bIsTrue passes in; both are read as four
    // signed bytes. The type matters for the sign: a byte 0xFF is "255" as kTypeUInt8 and "-1" as
    // kTypeInt8.
    default: return std::to_string(Load<int32_t>(p));
  }
}

// Numbers (10 to 13) as their 8-bit text.
std::string NumberText(const void* p, uint16_t n) {
  char text[kNarrowTextSize] = {};
  if (n == kTypeCurrency) ToNarrowText(text, Load<SDecimal>(p));
  if (n == kTypeReal32) ToNarrowText(text, Load<float>(p));
  if (n == kTypeReal64) ToNarrowText(text, Load<double>(p));
  if (n == kTypeNumeric) {
    // A kTypeNumeric slot holds a pointer to the decimal, not the number itself; a null pointer
    // reads as "0".
    const CDecimal* pDecimal = Load<const CDecimal*>(p);
    if (pDecimal) ToNarrowText(text, *pDecimal);
    else text[0] = '0';
  }
  return text;
}

// A text source converted through the value system into 8-bit (19) or
// UTF-16 (16) text; false when it does not convert.
bool bConvertedText(const void* p, uint16_t n, uint16_t nTarget, const uint32_t* pCodePage, std::string* pNarrow,
                    std::u16string* pWide) {
  uint8_t converted[20] = {};
  // Results from 100 up are errors, and then there is nothing to release. Below 100 the buffer
  // holds a string object that has to be given back.
  if (nConvertBetweenTypes(p, n, converted, nTarget, kConvBufferAsAnsi, pCodePage) >= 100) return false;
  const CRefString& text = *reinterpret_cast<const CRefString*>(converted);
  if (nTarget == kTypeAnsiString) {
    pNarrow->assign(text.pText() ? text.pText() : "", text.nByteLength());
  } else {
    const char16_t* pText = text.pText() ? text.pszGet() : u"";
    pWide->assign(pText, text.nWideLength());
  }
  // The text has been copied by now; releasing earlier would leave pText pointing into freed
  // storage.
  ReleaseConverted(converted, nTarget);
  return true;
}

// The source as 8-bit text for the 8-bit members: numbers as their text,
// booleans as 1 or 0, texts converted to the code page.
bool bNarrowText(const void* p, uint16_t n, const uint32_t* pCodePage, std::string* pOut) {
  if (n == kTypeBoolean) {
    *pOut = Load<int32_t>(p) ? "1" : "0";
    return true;
  }
  if (bIsIntegerType(n)) {
    *pOut = IntegerText(p, n);
    return true;
  }
  if (bIsNumberType(n)) {
    *pOut = NumberText(p, n);
    return true;
  }
  // A buffer's bytes are taken as they are, zero bytes included, without a code page conversion.
  if (n == kTypeBuffer) {
    const CRefString& buffer = *static_cast<const CRefString*>(p);
    pOut->assign(buffer.pText() ? buffer.pText() : "", buffer.nByteLength());
    return true;
  }
  std::u16string unused;
  return bConvertedText(p, n, kTypeAnsiString, pCodePage, pOut, &unused);
}

bool bWideText(const void* p, uint16_t n, const uint32_t* pCodePage, std::u16string* pOut) {
  if (n == kTypeBoolean || bIsIntegerType(n) || bIsNumberType(n)) {
    std::string narrow;
    // The answer can be ignored, as bNarrowText succeeds for these types. Their text is plain
    // ASCII, so widening it character by character is exact.
    bNarrowText(p, n, pCodePage, &narrow);
    pOut->assign(narrow.begin(), narrow.end());
    return true;
  }
  std::string unused;
  return bConvertedText(p, n, kTypeString, pCodePage, &unused, pOut);
}

// The truth of a value, with a result code beside it: false alone can mean zero, an empty buffer
// or a refused type, and *pResult tells these apart.
bool bIsTrue(const void* p, uint16_t n, int* pResult) {
  *pResult = kMemberStored;
  switch (n) {
    case kTypeReal32: return std::abs(Load<float>(p)) >= kRealTrueThreshold;
    case kTypeReal64: return std::abs(Load<double>(p)) >= kRealTrueThreshold;
    case kTypeNumeric: {
      const CDecimal* pDecimal = Load<const CDecimal*>(p);
      return pDecimal && !pDecimal->bIsZero();
    }
    case kTypeCurrency: {
      const SDecimal value = Load<SDecimal>(p);
      // A currency is false only when all its 16-bit words are zero; no threshold applies.
      return std::any_of(std::begin(value.w), std::end(value.w), [](uint16_t w) { return w != 0; });
    }
    // The raw byte decides, so the character '0' (byte 48) is true, whereas strings are parsed as
    // numbers further down.
    case kTypeUInt8: case kTypeInt8: case kTypeChar: return Load<uint8_t>(p) != 0;
    case kTypeBuffer: {
      const CRefString& buffer = *static_cast<const CRefString*>(p);
      if (buffer.nByteLength() == 0) {
        *pResult = kMemberEmptyBoolean;
        return false;
      }
      // Only the first byte of a buffer counts: 00 01 is false, 01 00 is true.
      return buffer.pBytes()[0] != 0;
    }
    case kTypeString: case kTypeOwnAnsiText: case kTypeAnsiString: case kTypeOwnWideText: {
      std::string text;
      bNarrowText(p, n, nullptr, &text);
      return nParseInt64Ansi(text.c_str()) != 0;
    }
    default:
      if (n == kTypeBoolean || bIsIntegerType(n)) {
        const std::string text = IntegerText(p, n);
        return text != "0";
      }
      *pResult = kMemberTypeRefused;
      return false;
  }
}

int nStoreBoolean(const void* p, uint16_t n, uint8_t* pOut) {
  int nResult = kMemberStored;
  const bool bTrue = bIsTrue(p, n, &nResult);
  // An error leaves the destination byte untouched.
  if (nResult >= 100) return nResult;
  pOut[0] = bTrue ? 1 : 0;
  return kMemberStored;
}

// Kind 13: the source as a decimal number, stored with the declared
// precision and scale; one that does not fit is answered as out of range.
int nStoreDecimal(const void* p, uint16_t n, const SMemberDestination& to) {
  uint8_t converted[20] = {};
  const int nConverted = nConvertBetweenTypes(p, n, converted, kTypeNumeric, 0, to.pCodePage);
  if (nConverted >= 100) return nConverted;
  CDecimal* pDecimal = Load<CDecimal*>(converted);
  int nResult = nConverted;
  if (pDecimal) {
    // For this kind nSize packs two numbers: 0x0A02 means precision 10 and scale 2, not a length
    // in bytes.
    const int nFlags = pDecimal->nStoreAs(to.pBytes, int32_t((to.nSize >> 8) & 0xff), int32_t(to.nSize & 0xff));
    if (nFlags & kDecimalOverflow) nResult = kResultOutOfRange;
  }
  // The conversion made a decimal that belongs to this function, so it is released after an
  // overflow as well.
  ReleaseConverted(converted, kTypeNumeric);
  return nResult;
}

int nStoreCharacter(const void* p, uint16_t n, const SMemberDestination& to) {
  // Date and time texts take this path too: just their first character is stored, without a
  // conversion.
  if (n == kTypeChar || n == kTypeAnsiDateText || n == kTypeAnsiTimeText) {
    to.pBytes[0] = Load<uint8_t>(p);
    return kMemberStored;
  }
  if (n == kTypeBuffer) {
    const CRefString& buffer = *static_cast<const CRefString*>(p);
    to.pBytes[0] = buffer.nByteLength() ? buffer.pBytes()[0] : 0;
    return kMemberStored;
  }
  if (n != kTypeBoolean && !bIsIntegerType(n) && !bIsNumberType(n) && !bIsNarrowText(n) && !bIsWideText(n))
    return kMemberTypeRefused;
  std::string text;
  if (!bNarrowText(p, n, to.pCodePage, &text)) return kMemberTypeRefused;
  // An empty text stores a zero byte. A longer one gives its first byte, and the rest is dropped
  // without a warning.
  to.pBytes[0] = text.empty() ? 0 : uint8_t(text[0]);
  return kMemberStored;
}

// Whether an 8-bit text reads as a date YYYYMMDD.
bool bIsDateText(const char* p) {
  // The scan stops at the first non-digit, a closing zero included, so a shorter text is never
  // read past its end. It also ensures that number() below sees digits only.
  for (uint32_t i = 0; i < kDateCharacters; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  const auto number = [p](int32_t nFrom, int32_t nCount) {
    int32_t n = 0;
    for (int32_t i = nFrom; i < nFrom + nCount; ++i) n = n * 10 + (p[i] - '0');
    return n;
  };
  // The parts are passed as day, month, year: "20240229" gives 29, 2 and 2024.
  return bIsValidDate(number(6, 2), number(4, 2), number(0, 4));
}

bool bIsTimeText(const char* p) {
  // The text must end in a zero; nStoreNarrowText guarantees this by keeping the last byte of the
  // member free.
  std::u16string wide(p, p + std::strlen(p));
  return bIsValidTimeText(wide.c_str()) != 0;
}

bool bStoresAsText(uint16_t n) {
  return n == kTypeBoolean || bIsIntegerType(n) || bIsNumberType(n) || bIsNarrowText(n) || bIsWideText(n) ||
         n == kTypeDateTime || n == kTypeDuration;
}

int nStoreNarrowText(const void* p, uint16_t n, const SMemberDestination& to) {
  // Value arrays pass the entry check of nStoreValueInMember, so they are turned away here.
  if (!bStoresAsText(n)) return kMemberTypeRefused;
  std::string text;
  if (!bNarrowText(p, n, to.pCodePage, &text)) return kMemberTypeRefused;
  // Without this exit nSize - 1 would wrap around to a huge room.
  if (to.nSize == 0) return kMemberStored;
  // One byte is kept for the closing zero: a member of 10 bytes takes 9 characters, and a text of
  // 12 is cut.
  const size_t nRoom = to.nSize - 1;
  const bool bCut = text.size() > nRoom;
  std::memset(to.pBytes, 0, to.nSize);
  std::memcpy(to.pBytes, text.data(), std::min(text.size(), nRoom));
  // The checks look at the text as stored, after any cut. A member answered as an invalid date or
  // time has therefore already been overwritten.
  if (to.bCheck) {
    const char* pStored = reinterpret_cast<const char*>(to.pBytes);
    if ((to.nFlags & kMemberHoldsDate) && !bIsDateText(pStored)) return kMemberInvalidDate;
    if ((to.nFlags & kMemberHoldsTime) && !bIsTimeText(pStored)) return kMemberInvalidTime;
  }
  // A cut is no warning for a time member, where surplus characters are simply dropped.
  return bCut && !(to.nFlags & kMemberHoldsTime) ? kMemberTextCut : kMemberStored;
}

// The bytes a source contributes to a counted buffer.
bool bSourceBytes(const void* p, uint16_t n, const uint32_t* pCodePage, std::string* pOut) {
  // These types contribute their bytes in memory order, not their decimal text: a kTypeInt32 gives
  // 4 bytes whatever its value. kTypeNumeric has no case here and ends up refused, since its slot
  // is only a pointer.
  switch (n) {
    case kTypeBoolean: case kTypeUInt32: case kTypeInt32: case kTypeInt32Alias: case kTypeReal32:
      pOut->assign(static_cast<const char*>(p), 4);
      return true;
    case kTypeUInt8: case kTypeInt8: case kTypeChar: pOut->assign(static_cast<const char*>(p), 1); return true;
    case kTypeUInt16: case kTypeInt16: pOut->assign(static_cast<const char*>(p), 2); return true;
    case kTypeUInt64: case kTypeInt64: case kTypeReal64: pOut->assign(static_cast<const char*>(p), 8); return true;
    case kTypeCurrency: pOut->assign(static_cast<const char*>(p), sizeof(SDecimal)); return true;
    default: break;
  }
  if (bIsNarrowText(n)) return bNarrowText(p, n, pCodePage, pOut);
  if (bIsWideText(n) || n == kTypeDateTime || n == kTypeDuration) {
    std::u16string wide;
    if (!bWideText(p, n, pCodePage, &wide)) return false;
    pOut->assign(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t));
    // Brings a date-time to its fixed length, cutting a longer text and padding a shorter one with
    // zeros.
    if (n == kTypeDateTime) pOut->resize(kDateTimeTextBytes, '\0');
    return true;
  }
  return false;
}

int nStoreCountedBuffer(const void* p, uint16_t n, const SMemberDestination& to) {
  std::string bytes;
  if (!bSourceBytes(p, n, to.pCodePage, &bytes)) return kMemberTypeRefused;
  if (to.nSize < kCountBytes) return kMemberStored;
  // The two count bytes take part of the size: a member of 10 bytes holds at most 8 bytes of data,
  // and 12 source bytes are cut to 8 without a warning.
  const uint32_t nCount = uint32_t(std::min<size_t>(bytes.size(), to.nSize - kCountBytes));
  std::memset(to.pBytes, 0, to.nSize);
  // The count is written low byte first, so 300 becomes 2C 01. It is the number of bytes stored,
  // not the source's length.
  to.pBytes[0] = uint8_t(nCount);
  to.pBytes[1] = uint8_t(nCount >> 8);
  std::memcpy(to.pBytes + kCountBytes, bytes.data(), nCount);
  return kMemberStored;
}

int nStoreWideText(const void* p, uint16_t n, const SMemberDestination& to) {
  if (!bStoresAsText(n)) return kMemberTypeRefused;
  std::u16string text;
  int nResult = kMemberStored;
  if (n == kTypeBuffer) {
    // A buffer's bytes taken two by two.
    const CRefString& buffer = *static_cast<const CRefString*>(p);
    const uint32_t nBytes = buffer.nByteLength();
    // An odd last byte is dropped: 5 bytes give 2 characters.
    text.resize(nBytes / 2);
    if (nBytes >= 2) std::memcpy(text.data(), buffer.pBytes(), text.size() * sizeof(char16_t));
    nResult = nBytes % 2 == 0 ? kMemberEvenBuffer : kMemberStored;
  } else if (!bWideText(p, n, to.pCodePage, &text)) {
    // A failed conversion is treated as an empty text, so the member is still zeroed.
    text.clear();
  }
  // The room is counted in characters less the closing zero: 10 bytes give 4. A size of 0 or 1
  // gives no room, as the subtraction would wrap.
  const uint32_t nRoom = to.nSize / 2 == 0 ? 0 : to.nSize / 2 - 1;
  std::memset(to.pBytes, 0, to.nSize);
  const size_t nStored = std::min<size_t>(text.size(), nRoom);
  std::memcpy(to.pBytes, text.data(), nStored * sizeof(char16_t));
  // Nothing stored, be it from an empty source, a failed conversion or a lack of room, is answered
  // as a cut text, except for time members.
  if (nStored == 0 && !(to.nFlags & kMemberHoldsTime)) return kMemberTextCut;
  return nResult;
}

// Date (128) and time (129) characters from a day number, a time, a
// date-time or the first characters of a text.
int nStoreDateOrTime(const void* p, uint16_t n, const SMemberDestination& to, bool bDate) {
  char text[16] = {};
  const uint32_t nCharacters = bDate ? kDateCharacters : kTimeCharacters;
  // Only kTypeInt32 is read as a day number or a time; the other integer types are refused below.
  if (n == kTypeInt32) {
    const int r = bDate ? nDateToText8(text, Load<int32_t>(p)) : nTimeToText(text, Load<int32_t>(p));
    if (r != kMemberStored) return r;
  } else if (n == kTypeDateTime || bIsNarrowText(n) || bIsWideText(n)) {
    std::string narrow;
    if (!bNarrowText(p, n, to.pCodePage, &narrow)) return kMemberTypeRefused;
    // A date-time's text begins with its date, then its time.
    const size_t nFrom = n == kTypeDateTime && !bDate ? kDateCharacters : 0;
    // copy() throws when it starts behind the end of the text, hence the length test. For
    // "202402291345" a time starts at character 8 and gives "1345".
    if (narrow.size() > nFrom) narrow.copy(text, nCharacters, nFrom);
  } else {
    return kMemberTypeRefused;
  }
  // The size comes from the kind, and to.nSize is not consulted, so the destination must offer 9
  // bytes for a date or 5 for a time.
  const uint32_t nSize = bDate ? kDateMemberSize : kTimeMemberSize;
  std::memset(to.pBytes, 0, nSize);
  // Missing time characters become '0', so "13" is stored as "1300"; missing date characters stay
  // zero bytes.
  for (uint32_t i = 0; i < nCharacters; ++i) to.pBytes[i] = text[i] ? uint8_t(text[i]) : (bDate ? 0 : '0');
  return kMemberStored;
}

}  // namespace

int nStoreValueInMember(const void* pSource, uint16_t nSourceType, const SMemberDestination& to) noexcept {
  const uint16_t n = nSourceType;
  if (!pSource || !to.pBytes) return kMemberTypeRefused;
  // Value arrays are let through for the sake of the conversions in the default branch; the text
  // stores refuse them on their own.
  if (!bStoresAsText(n) && n != kTypeValueArray) return kMemberTypeRefused;
  try {
    switch (to.nKind) {
      case kTypeBoolean: return nStoreBoolean(pSource, n, to.pBytes);
      case kTypeNumeric: return nStoreDecimal(pSource, n, to);
      case kTypeChar: return nStoreCharacter(pSource, n, to);
      case kTypeOwnAnsiText: return nStoreNarrowText(pSource, n, to);
      case kTypeBuffer: return nStoreCountedBuffer(pSource, n, to);
      case kTypeOwnWideText: return nStoreWideText(pSource, n, to);
      case kTypeAnsiDateText: return nStoreDateOrTime(pSource, n, to, true);
      case kTypeAnsiTimeText: return nStoreDateOrTime(pSource, n, to, false);
      default:
        // These kinds have a fixed width, so the conversion writes directly into the member and
        // nSize plays no part.
        if ((to.nKind >= kTypeUInt8 && to.nKind <= kTypeReal64) || to.nKind == kTypeDateTime ||
            to.nKind == kTypeDuration)
          return nConvertBetweenTypes(pSource, n, to.pBytes, to.nKind, 0, to.pCodePage);
        return kMemberTypeRefused;
    }
  } catch (...) {
    return kResultNoMemory;
  }
}
