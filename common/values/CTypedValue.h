#pragma once
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"

class CTypedValue;
class CBinaryStream;

// The operations of one kind of storage, in this fixed order. Each answers 0
// or a result code of TypeCodes.h unless said otherwise.
struct STypedValueOps {
  void (*Destroy)(CTypedValue* v);
  int (*nCopyTo)(const CTypedValue* v, CTypedValue* target);
  int (*nGetRawSize)(const CTypedValue* v, uint32_t* pSize);
  int (*nGetRawPtr)(CTypedValue* v, void** ppData);
  int (*nGetRaw)(const CTypedValue* v, void* pOut);
  int (*nGetContentSize)(const CTypedValue* v, uint32_t* pSize);
  int (*nGetContentPtr)(CTypedValue* v, const void** ppContent);
  int (*nCopyContent)(const CTypedValue* v, void* pBuffer);
  int (*nSetContent)(CTypedValue* v, const void* p, uint32_t nBytes);
  int (*nSetRaw)(CTypedValue* v, const void* p);
  int (*nGetTextA)(CTypedValue* v, const char** ppText);
  int (*nGetTextW)(CTypedValue* v, const char16_t** ppText);
  int (*nGetLength)(const CTypedValue* v, uint32_t* pCount);
  int (*bIsNonNegative)(const CTypedValue* v);
  int (*nGetDataSize)(const CTypedValue* v, uint32_t* pSize);
  int (*nCopyData)(const CTypedValue* v, void* pBuffer);
  int (*nIncrement)(CTypedValue* v);
  int (*nDecrement)(CTypedValue* v);
  int (*nSetTextA)(CTypedValue* v, const char* pText, uint32_t nLength);
  int (*nSetTextAZ)(CTypedValue* v, const char* pText);
  int (*nSetTextW)(CTypedValue* v, const char16_t* pText, uint32_t nBytes);
  int (*nSetTextWZ)(CTypedValue* v, const char16_t* pText);
  int (*nSetTextACp)(CTypedValue* v, uint32_t nCodePage, const char* pText, uint32_t nLength);
  int (*nSetTextACpZ)(CTypedValue* v, uint32_t nCodePage, const char* pText);
  int (*nSetTextWCp)(CTypedValue* v, uint32_t nCodePage, const char16_t* pText, uint32_t nBytes);
  int (*nSetTextWCpZ)(CTypedValue* v, uint32_t nCodePage, const char16_t* pText);
  int (*nSetTextEx)(CTypedValue* v, const void* pText, uint32_t nLength, uint32_t nOptions);
};

// The owned texts (18 and 110) have three further operations.
struct SOwnTextOps {
  STypedValueOps base;
  void (*SetOwnText)(CTypedValue* v, const void* pText, uint32_t nLength);
  void (*SetOwnTextZ)(CTypedValue* v, const void* pText);
  void (*FreeOwnText)(CTypedValue* v);
};

constexpr uint32_t kTypedValueDataSize = 20;

// One value of the language's simple types: the operation table of its
// kind, a 16-bit type code and 20 bytes of data in the type's native form.
class CTypedValue {
 public:
  CTypedValue() noexcept;
  CTypedValue(const CTypedValue& source) noexcept;
  CTypedValue& operator=(const CTypedValue& source) noexcept { return Assign(source); }
  ~CTypedValue() { Destroy(); }

  uint16_t nType() const noexcept { return m_nType; }
  uint8_t nLowType() const noexcept { return LowType(m_nType); }
  bool bIsEmpty() const noexcept { return nLowType() == kTypeEmpty; }
  bool bIsNull() const noexcept { return IsNullCode(m_nType); }
  void SetMarkerBits(uint16_t nBits) noexcept { m_nType |= nBits & kTypeMarkerBits; }
  void ClearMarkerBits() noexcept { m_nType &= ~kTypeMarkerBits; }
  uint8_t* pData() noexcept { return m_data; }
  const uint8_t* pData() const noexcept { return m_data; }
  const STypedValueOps* pOps() const noexcept { return m_pOps; }

  void SetType(uint16_t nCode, bool bKeep = false) noexcept;
  CTypedValue& Assign(const CTypedValue& source) noexcept;
  int nConvert(uint16_t nCode, uint32_t nFlags, const uint32_t* pFormat) noexcept;
  void SetBoolean(int32_t b) noexcept;
  void SetInt32(int32_t n) noexcept;
  void SetInt64(int64_t n) noexcept;
  // The unsigned 64-bit number of the two 32-bit words.
  void SetUInt64(uint32_t nLow, uint32_t nHigh) noexcept;
  void SetString(const char16_t* pText) noexcept;
  // An owned copy of the wide text (type 110; null is empty), without the
  // null and conversion marks.
  void SetUnicodeString(const char16_t* pText) noexcept;
  // The same operation under the name the table columns use.
  void AssignUnicode(const char16_t* pText) noexcept { SetUnicodeString(pText); }
  void SetAnsiText(const char* pText) noexcept;
  void AttachRaw(uint16_t nCode, const void* pData) noexcept;
  int nGetRefString(CRefString* pOut) const noexcept;
  int nGetByte(uint8_t* pOut) const noexcept;
  int nGetInt32(int32_t* pOut) const noexcept;
  int nDivide(const CTypedValue& other, CTypedValue* pResult) const noexcept;
  int nSetFromBytes(const void* pBytes, uint32_t nCount, uint16_t nCode) noexcept;

  // The stored forms of TypedValueRecord.h at the stream's cursor. Writing
  // appends the tagged record (false when memory runs out or the stream
  // cannot be decoded); reading moves the cursor past the record and answers
  // 0, or 114 when the stream ends inside it (the value is then empty).
  bool WriteToStream(CBinaryStream& stream) const noexcept;
  int ReadTaggedFromStream(CBinaryStream& stream) noexcept;
  int ReadFromStream(CBinaryStream& stream) noexcept;

  // The operations of the current kind.
  void Destroy() noexcept { m_pOps->Destroy(this); }
  int nCopyTo(CTypedValue* pTarget) const noexcept { return m_pOps->nCopyTo(this, pTarget); }
  int nGetRawSize(uint32_t* p) const noexcept { return m_pOps->nGetRawSize(this, p); }
  int nGetRawPtr(void** p) noexcept { return m_pOps->nGetRawPtr(this, p); }
  int nGetRaw(void* p) const noexcept { return m_pOps->nGetRaw(this, p); }
  int nGetContentSize(uint32_t* p) const noexcept { return m_pOps->nGetContentSize(this, p); }
  int nGetContentPtr(const void** p) noexcept { return m_pOps->nGetContentPtr(this, p); }
  int nCopyContent(void* p) const noexcept { return m_pOps->nCopyContent(this, p); }
  int nSetContent(const void* p, uint32_t n) noexcept { return m_pOps->nSetContent(this, p, n); }
  int nSetRaw(const void* p) noexcept { return m_pOps->nSetRaw(this, p); }
  int nGetTextA(const char** p) noexcept { return m_pOps->nGetTextA(this, p); }
  int nGetTextW(const char16_t** p) noexcept { return m_pOps->nGetTextW(this, p); }
  int nGetLength(uint32_t* p) const noexcept { return m_pOps->nGetLength(this, p); }
  int bIsNonNegative() const noexcept { return m_pOps->bIsNonNegative(this); }
  int nGetDataSize(uint32_t* p) const noexcept { return m_pOps->nGetDataSize(this, p); }
  int nCopyData(void* p) const noexcept { return m_pOps->nCopyData(this, p); }
  int nIncrement() noexcept { return m_pOps->nIncrement(this); }
  int nDecrement() noexcept { return m_pOps->nDecrement(this); }
  int nSetTextA(const char* t, uint32_t n) noexcept { return m_pOps->nSetTextA(this, t, n); }
  int nSetTextAZ(const char* t) noexcept { return m_pOps->nSetTextAZ(this, t); }
  int nSetTextW(const char16_t* t, uint32_t nBytes) noexcept { return m_pOps->nSetTextW(this, t, nBytes); }
  int nSetTextWZ(const char16_t* t) noexcept { return m_pOps->nSetTextWZ(this, t); }
  int nSetTextACp(uint32_t cp, const char* t, uint32_t n) noexcept { return m_pOps->nSetTextACp(this, cp, t, n); }
  int nSetTextACpZ(uint32_t cp, const char* t) noexcept { return m_pOps->nSetTextACpZ(this, cp, t); }
  int nSetTextWCp(uint32_t cp, const char16_t* t, uint32_t nBytes) noexcept {
    return m_pOps->nSetTextWCp(this, cp, t, nBytes);
  }
  int nSetTextWCpZ(uint32_t cp, const char16_t* t) noexcept { return m_pOps->nSetTextWCpZ(this, cp, t); }
  int nSetTextEx(const void* t, uint32_t n, uint32_t nOptions) noexcept {
    return m_pOps->nSetTextEx(this, t, n, nOptions);
  }

  // Storage fields, public because the operation tables work on them.
  const STypedValueOps* m_pOps;
  uint16_t m_nType;
  alignas(4) uint8_t m_data[kTypedValueDataSize];
};
static_assert(sizeof(CTypedValue::m_data) == 20);
static_assert(sizeof(void*) != 4 || sizeof(CTypedValue) == 28);

// The data of type 83: a block of typed values and their count, owned.
struct CValueArray {
  CTypedValue* pElements;
  uint32_t nCount;
};
static_assert(sizeof(void*) != 4 || sizeof(CValueArray) == 8);

// Data of type 29: a memory block that the value does not own.
struct SMemoryRef {
  const void* pData;
  uint32_t nBytes;
};

// Counted objects of types 30, 50 and 65 keep their reference count in their
// second word; their operation table starts with the deleting destructor and
// the release.
class ICountedObject {
 public:
  virtual void DeleteThis() noexcept = 0;
  virtual int32_t Release() noexcept;
  void AddRef() noexcept;

  std::atomic<int32_t> m_nRefs{1};

 protected:
  ~ICountedObject() = default;
};

// Interfaces held by types 108, 111, 135, 136, 141-143: the first operation
// adds a reference, the second releases one.
class IValueInterface {
 public:
  virtual int32_t AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;

 protected:
  ~IValueInterface() = default;
};

// The object of type 65: a counted font description.
class CFontDesc final : public ICountedObject {
 public:
  CFontDesc() noexcept;
  void DeleteThis() noexcept override;
  // Copies every field but the record size.
  void CopyFrom(const CFontDesc& source) noexcept;

  char16_t szFace[32];
  int32_t nOne1 = 1;
  int32_t nSize = 12;
  int32_t nZero1 = 0;
  int32_t nMinus3 = -3;
  int32_t nRecordSize = 108;
  int32_t nOne2 = 1;
  int32_t nZero2[3] = {0, 0, 0};
};
static_assert(sizeof(void*) != 4 || sizeof(CFontDesc) == 108);

// The value's own wide text or the shared empty text of every kind.
extern const char16_t kEmptyWide[1];
extern const char kEmptyAnsi[2];

// nFromByteValues: a byte buffer with one byte per element (115 when an
// element is not a byte; nothing is assigned then).
int nRefStringFromByteValues(CRefString* pOut, const CTypedValue* pValues, uint32_t nCount) noexcept;
