/*
 * Appends a typed value to a byte vector as one record and rebuilds a value from bytes at a moving
 * position. Writing emits a ten-byte prefix, lets AppendData choose the bytes by the value's low
 * type, then fills in the size. Reading looks at the first word to choose between the tagged and
 * the untagged form. The tagged path sets the type before it calls ReadData, which switches on it.
 * Both readers leave the position just past the record or, when the bytes run out, at the end of
 * the data.
 */
#include "common/values/TypedValueRecord.h"

#include <cstring>
#include <string>

#include "common/values/NumericLink.h"
#include "common/values/TypedValueOps.h"

using namespace typedvalue;

namespace {

// Shifting fixes the byte order whatever the host's: 0x8001 with n = 2 goes out as 01 80.
void PutLE(std::vector<uint8_t>* out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

// The caller must have checked that n bytes remain at p.
uint64_t GetLE(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint64_t(p[i]) << (8 * i);
  return v;
}

// The data of a value as it is stored.
void AppendData(const CTypedValue& v, std::vector<uint8_t>* out) {
  auto raw = [&](uint32_t n) { out->insert(out->end(), v.m_data, v.m_data + n); };
  auto bytes = [&](const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out->insert(out->end(), b, b + n);
  };
  switch (v.nLowType()) {
    case kTypeBoolean: case kTypeUInt32: case kTypeInt32: case kTypeReal32: raw(4); break;
    case kTypeUInt8: case kTypeInt8: case kTypeChar: raw(1); break;
    case kTypeUInt16: case kTypeInt16: case kTypeWideChar: raw(2); break;
    case kTypeUInt64: case kTypeInt64: case kTypeReal64: case kTypeDateTime: case kTypeDuration: raw(8); break;
    // Widened with its sign, so -1 is stored as eight FF bytes; ReadData takes back the low four.
    case kTypeInt32Wide: PutLE(out, uint64_t(int64_t(Get<int32_t>(&v))), 8); break;
    case kTypeCurrency: raw(10); break;
    case kTypeNumeric: {
      // Zeroed first, so a byte that nCopyContent leaves alone is stored as 0.
      uint8_t stored[kNumericStoredSize] = {};
      v.nCopyContent(stored);
      bytes(stored, sizeof stored);
      break;
    }
    case kTypeString: case kTypeEnumName: case kTypeCombinationNames:
      // The two extra bytes take in the wide terminator; ReadData drops them again for
      // kTypeString.
      bytes(Str(&v).pszGet(), Str(&v).nByteLength() + 2);
      break;
    case kTypeAnsiString: bytes(Str(&v).pszGetA(), Str(&v).nByteLength() + 1); break;
    // No terminator is stored: the length of a buffer follows from the record size alone.
    case kTypeBuffer: bytes(Str(&v).pszGetA(), Str(&v).nByteLength()); break;
    case kTypeOwnAnsiText: case kTypeOwnWideText: {
      uint32_t n = 0;
      v.nGetContentSize(&n);
      const void* p = nullptr;
      const_cast<CTypedValue&>(v).nGetContentPtr(&p);
      bytes(p, n);
      break;
    }
    case kTypeDateText: case kTypeTimeText: {
      uint32_t n = v.nLowType() == kTypeDateText ? 8 : 9;
      auto* t = reinterpret_cast<const char16_t*>(v.m_data);
      bool bEnded = false;
      // Each UTF-16 digit becomes one byte. From the first zero on, a date is filled with zero
      // bytes and a time with '0', so the time 1230 is stored as 123000000.
      for (uint32_t i = 0; i < n; ++i) {
        bEnded = bEnded || t[i] == 0;
        out->push_back(bEnded ? (n == 9 ? '0' : 0) : uint8_t(t[i]));
      }
      break;
    }
    case kTypeAnsiDateText: raw(8); break;
    case kTypeAnsiTimeText: {
      // Here each zero byte is replaced by itself, and digits after it are kept.
      for (uint32_t i = 0; i < 9; ++i) out->push_back(v.m_data[i] ? v.m_data[i] : '0');
      break;
    }
    default: break;
  }
}

// Sets the data of a value of its type from n stored bytes.
void ReadData(CTypedValue* v, const uint8_t* p, uint32_t n) {
  // A record shorter than the type leaves the remaining bytes of m_data as they were.
  auto fixed = [&](uint32_t size) { std::memcpy(v->m_data, p, n < size ? n : size); };
  auto wideDigits = [&](uint32_t count, bool bPad) {
    auto* t = reinterpret_cast<char16_t*>(v->m_data);
    // A missing or zero byte becomes '0' in a time and 0 in a date.
    for (uint32_t i = 0; i < count; ++i) t[i] = i < n && p[i] ? char16_t(p[i]) : (bPad ? u'0' : 0);
    t[count] = 0;
  };
  switch (v->nLowType()) {
    case kTypeBoolean: case kTypeUInt32: case kTypeInt32: case kTypeReal32: fixed(4); break;
    case kTypeUInt8: case kTypeInt8: case kTypeChar: fixed(1); break;
    case kTypeUInt16: case kTypeInt16: fixed(2); break;
    case kTypeUInt64: case kTypeInt64: case kTypeReal64: case kTypeDateTime: case kTypeDuration: fixed(8); break;
    case kTypeInt32Wide: fixed(4); break;
    case kTypeCurrency: fixed(10); break;
    case kTypeNumeric: v->nSetContent(p, n); break;
    case kTypeString:
      // n includes the terminator and may be odd: 9 bytes give (9 / 2 - 1) * 2 = 6 bytes of text.
      // Below 4 bytes there is no character to assign.
      if (n >= 4) Str(v).nAssignBytes(p, int32_t((n / 2 - 1) * 2));
      break;
    case kTypeOwnAnsiText:
      if (n >= 2) v->nSetContent(p, n - 1);
      break;
    case kTypeAnsiString:
      if (n >= 1) Str(v).nAssignBytes(p, int32_t(n - 1));
      break;
    case kTypeBuffer: Str(v).nAssignBytes(p, int32_t(n)); break;
    case kTypeWideChar:
      // A single byte is ignored, so half a character is never copied.
      if (n > 1) fixed(2);
      break;
    case kTypeOwnWideText:
      if (n > 3) v->nSetContent(p, (n / 2 - 1) * 2);
      break;
    case kTypeDateText: wideDigits(8, false); break;
    case kTypeTimeText: wideDigits(9, true); break;
    case kTypeAnsiDateText:
      fixed(8);
      v->m_data[8] = 0;
      break;
    case kTypeAnsiTimeText:
      for (uint32_t i = 0; i < 9; ++i) v->m_data[i] = i < n && p[i] ? p[i] : '0';
      v->m_data[9] = 0;
      break;
    default: break;
  }
}

}  // namespace

bool bWriteTypedValueRecord(const CTypedValue& value, std::vector<uint8_t>* pOut) noexcept {
  try {
    size_t nStart = pOut->size();
    PutLE(pOut, kTypedValueTag, 2);
    // The size is not known until the data is appended; four zero bytes hold its place.
    PutLE(pOut, 0, 4);
    // The header length counts its own two bytes and the two of the type code.
    PutLE(pOut, 4, 2);
    PutLE(pOut, value.nType(), 2);
    AppendData(value, pOut);
    // Tag and size field are not counted: a kTypeUInt32 value gives 4 + 4 = 8, in a record of 14
    // bytes. Offsets start at nStart because pOut may already hold other data.
    uint32_t nSize = uint32_t(pOut->size() - (nStart + 6));
    for (int i = 0; i < 4; ++i) (*pOut)[nStart + 2 + i] = uint8_t(nSize >> (8 * i));
    return true;
  } catch (...) {
    return false;
  }
}

int nReadTypedValueRecord(CTypedValue* pValue, const uint8_t* pData, size_t nSize, size_t* pPos) noexcept {
  size_t pos = *pPos;
  // Testing pos first keeps the unsigned subtraction from wrapping.
  if (pos > nSize || nSize - pos < 2) {
    pValue->SetType(kTypeEmpty);
    *pPos = nSize;
    return kResultUnreadableData;
  }
  // Both tag bits must be set; other bits of the word are not looked at.
  if ((GetLE(pData + pos, 2) & kTypedValueTag) != kTypedValueTag)
    return nReadUntaggedTypedValue(pValue, pData, nSize, pPos);
  pValue->SetType(kTypeEmpty);
  // Ten bytes are the whole prefix: tag 2, size 4, header length 2, type code 2.
  if (nSize - pos < 10) {
    *pPos = nSize;
    return kResultUnreadableData;
  }
  uint32_t nRecord = uint32_t(GetLE(pData + pos + 2, 4));
  uint32_t nHeader = uint32_t(GetLE(pData + pos + 6, 2));
  uint16_t nCode = uint16_t(GetLE(pData + pos + 8, 2));
  size_t nAfterSize = pos + 6;
  // These bounds keep ReadData inside the data and nRecord - nHeader from wrapping. A header
  // longer than 4 is accepted and its extra bytes are skipped.
  if (nRecord > nSize - nAfterSize || nHeader < 4 || nHeader > nRecord) {
    *pPos = nSize;
    return kResultUnreadableData;
  }
  pValue->SetType(nCode & ~kTypeMarkerBits);
  // The position later moves by nRecord whatever is used here, so a type that ReadData does not
  // know still leaves the next record reachable.
  ReadData(pValue, pData + nAfterSize + nHeader, nRecord - nHeader);
  pValue->SetMarkerBits(nCode);
  *pPos = nAfterSize + nRecord;
  return kResultOk;
}

int nReadUntaggedTypedValue(CTypedValue* pValue, const uint8_t* pData, size_t nSize, size_t* pPos) noexcept {
  size_t pos = *pPos;
  // Emptied first, so the early returns below all leave an empty value.
  pValue->SetType(kTypeEmpty);
  if (pos > nSize || nSize - pos < 2) {
    *pPos = nSize;
    return kResultUnreadableData;
  }
  uint16_t nCode = uint16_t(GetLE(pData + pos, 2));
  pos += 2;
  // An empty value is the type code alone, with no byte count after it.
  if (LowType(nCode) == kTypeEmpty) {
    *pPos = pos;
    return kResultOk;
  }
  if (nSize - pos < 4) {
    *pPos = nSize;
    return kResultUnreadableData;
  }
  uint64_t nCount = GetLE(pData + pos, 4);
  pos += 4;
  // A count beyond the data is cut to what remains: 50 with 10 bytes left becomes 10.
  if (nCount > nSize - pos) nCount = nSize - pos;
  int r = pValue->nSetFromBytes(pData + pos, uint32_t(nCount), nCode);
  *pPos = pos + size_t(nCount);
  return r;
}
