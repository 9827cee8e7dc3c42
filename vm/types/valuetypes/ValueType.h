#pragma once
// CValueType: the type of every variable, parameter, stack slot and result
// of compiled code: a 16-bit type code and four parameter bytes (a length, a
// count or an object, by code). Six bytes, packed; its stream forms are part
// of the compiled-code format.
#include <cstdint>
#include <string>

#include "common/errors/KVUnknown.h"

class CBinaryStream;
class CValueType;
class IValueTypeContext;

// Value types keep object pointers in their four parameter bytes.
static_assert(sizeof(void*) <= 4, "object pointers must fit the four parameter bytes");

// Bits of the options word of reading and writing.
enum : uint32_t {
  kVtResolveNames = 0x1,          // names of 72, 4168, 137, 4233 resolved through the context
  kVtNoAutomationName = 0x2,      // names of 72, 4168 absent when not resolving
  kVtDescriptionsFromStream = 0x4,  // 35, 36, 4132 created by the context from the stream; 47 accepted
  kVtCodeModule = 0x8,            // set by the code-module reader, passed on to descriptions
  kVtObjectsWhole = 0x10,         // 135, 136 written and read whole through the context
  kVtStringModeWide = 0x80,       // 19 becomes 16 when the context's string mode is 1 or 3
  kVtNarrowToWide = 0x100,        // 17->81, 19->16, 128->24, 129->25, 134->20
  kVtWideToNarrow = 0x200,        // 20->134, 24->128, 25->129
  kVtOpenSizes = 0x400,           // set for a code module's 4130 only: a dimension may be of any size (-1)
};

// Type codes that only value types use (the others are in common/values/TypeCodes.h).
enum : uint16_t {
  kVtFixedArray = 34,
  kVtObjectDescription = 35,
  kVtStructure = 36,
  kVtClassInstance = 37,
  kVtNoObject = 50,               // stream marker: an object type without its object
  kVtDynamicObject = 61,
  kVtArray = 62,
  kVtAutomation = 72,
  kVtSizedForm = 87,              // stream marker of the sized form
  kVtFixedBuffer = 77,            // stream codes of fixed 28, 19 and 16
  kVtFixedAnsiString = 78,
  kVtFixedWideString = 79,
  kVtNamedType = 111,
  kVtMemberObject = 113,
  kVtHiddenReference = 133,
  kVtEnumeration = 135,
  kVtCombination = 136,
  kVtNamedObject = 137,
  kVtTypeList = 139,
  kVtDynamicArray = 4130,
  kVtDynamicStructure = 4132,
  kVtClassReference = 4133,
  kVtAutomationVariant = 4168,
  kVtNamedTypeVariant = 4207,
  kVtNamedObjectVariant = 4233,
  kVtCallerClass = 4388,          // stream code: the class being read
  kVtAnyClass = 16421,
};

// Codes of objects of other parts of the machine that variables hold by
// pointer (see vm/variables/model/HeldObjects.h) and of automation values.
enum : uint16_t {
  kCodeNativeObject = 32,
  kCodePropertyObjectFirst = 53,
  kCodePropertyObjectLast = 55,
  kCodeCollection = 58,
  kCodeCollectionPosition = 64,
  kCodeDataSourceObject = 70,
  kCodeAutomationValue = 71,      // an automation VARIANT given by pointer
  kCodeCollectionElement = 82,
  kCodeNativeObjectRef = 4128,
};

// A description object that a value type of codes 34-37, 61, 62, 113, 4130,
// 4132 or 4133 holds one counted reference to (structure, array, class and
// member-object descriptions). The accessors past bEqual answer what the
// comparisons need; descriptions that have no such field keep the defaults.
class IValueTypeDescription : public CKVUnknown {
 public:
  virtual uint32_t nStorageSize() noexcept = 0;
  virtual uint32_t nStorageSizeForModel(uint32_t nModel, bool bWide) noexcept = 0;
  virtual bool Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept = 0;
  virtual bool bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept = 0;
  virtual bool bNeedsSizedForm(uint16_t nCode) noexcept = 0;
  virtual bool WriteSized(uint16_t nCode, CBinaryStream& stream, uint32_t nOptions,
                          IValueTypeContext* pContext) noexcept = 0;
  virtual bool bReadSized(uint16_t nCode, CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
                          uint32_t nLength) noexcept = 0;
  // Used for code 113 after the kind words matched.
  virtual bool bEqual(IValueTypeDescription* pOther) noexcept = 0;

  // Name of a structure or class (36, 4132); null or empty when absent.
  virtual const char16_t* pszName() noexcept { return nullptr; }
  // Element type and count of an array or structure description (34, 4130).
  virtual const CValueType* pElementType() noexcept { return nullptr; }
  virtual uint32_t nElementCount() noexcept { return 0; }
  // Kind word of a member-object description (113).
  virtual uint32_t nKind() noexcept { return 0; }
};

// The object behind codes 111 and 4207: a named type with a name for
// writing and two names (0 and 1) for name tests.
class INamedType : public CKVUnknown {
 public:
  virtual const char16_t* pszName(uint32_t nIndex) noexcept = 0;
};

// Through the context, reading and writing resolve names and create
// descriptions. Descriptions and objects it answers are borrowed: the value
// type takes its own reference. Null means none.
class IValueTypeContext {
 public:
  virtual IValueTypeDescription* pCreateStructureDescription(bool bVariant) noexcept = 0;
  virtual IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept = 0;
  virtual IValueTypeDescription* pCreateObjectDescription(CBinaryStream& stream, uint32_t nOptions) noexcept = 0;
  virtual CKVUnknown* pFindNamedObject(const char16_t* pszName) noexcept = 0;
  // Decides a code that value types do not know (name null when none).
  virtual bool bAcceptUnknownCode(uint16_t nCode, const char16_t* pszName) noexcept = 0;
  virtual IValueTypeDescription* pReadSizedObjectDescription(uint16_t nCode, CBinaryStream& stream,
                                                             uint32_t nOptions, uint32_t nLength) noexcept = 0;
  virtual IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t nCode, CBinaryStream& stream,
                                                                    uint32_t nOptions) noexcept = 0;
  virtual IValueTypeDescription* pCreateArrayDescription() noexcept = 0;
  // A value type of that name (its code is checked by the reader).
  virtual const CValueType* pFindValueType(const char16_t* pszName) noexcept = 0;
  virtual const char16_t* pszClassName(IValueTypeDescription* pClass) noexcept = 0;
  virtual int32_t nStringMode() noexcept = 0;
  virtual uint32_t nObjectId(void* pObject) noexcept = 0;
  virtual void* pObjectFromId(uint32_t nId) noexcept = 0;
  virtual bool WriteObject(void* pObject, CBinaryStream& stream) noexcept = 0;
  virtual void* pReadObject(CBinaryStream& stream) noexcept = 0;
  virtual const char16_t* pszObjectName(void* pObject) noexcept = 0;
  // The code-module reader's reader of code-113 descriptions, reached
  // through the context that the reader supplies.
  virtual IValueTypeDescription* pReadCode113Description(CBinaryStream& stream, uint32_t nOptions) noexcept = 0;

 protected:
  ~IValueTypeContext() = default;
};

#pragma pack(push, 1)
class CValueType {
 public:
  CValueType() noexcept = default;
  CValueType(uint16_t nCode, uint32_t nParameters) noexcept : m_nCode(nCode) { SetParameters(nParameters); }
  // Plain copies take no reference: holders copy with Assign.
  CValueType(const CValueType&) = default;
  CValueType& operator=(const CValueType&) = default;

  uint16_t nCode() const noexcept { return m_nCode; }
  void SetCode(uint16_t nCode) noexcept { m_nCode = nCode; }
  // The parameter bytes as a little-endian number.
  uint32_t nParameters() const noexcept;
  void SetParameters(uint32_t nValue) noexcept;
  uint8_t nDigits() const noexcept { return m_abParameters[1]; }  // code 13
  void* pObject() const noexcept;
  IValueTypeDescription* pDescription() const noexcept { return static_cast<IValueTypeDescription*>(pCounted()); }
  INamedType* pNamedType() const noexcept { return static_cast<INamedType*>(pCounted()); }

  // Whether the code (all 16 bits but the null mark 0x0100) holds one
  // counted reference to its object.
  static bool bHoldsObject(uint16_t nCode) noexcept;
  // Drops the held reference and clears the parameters (the code stays).
  void Release() noexcept;
  // Releases this one, copies code and parameters, takes a reference.
  void Assign(const CValueType& source) noexcept;
  // Drops the held reference, stores the description (or named type) and
  // takes one on it; the code is not changed.
  void SetDescription(CKVUnknown* pObject) noexcept;

  bool Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) const noexcept;
  // pClass: what stream code 4388 stands for. Nonzero on success.
  bool bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
             IValueTypeDescription* pClass) noexcept;
  bool bReadByCode(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
                   IValueTypeDescription* pClass) noexcept;
  bool bReadSizedForm(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept;

  uint32_t nStorageSize() const noexcept;
  // Models 0-7 (0 is the device's); 0 outside.
  uint32_t nStorageSizeForModel(uint32_t nModel, bool bWide) const noexcept;
  bool bEqual(const CValueType& other) const noexcept;
  // Whether a value of type given may stand where this type is expected.
  bool bCompatible(const CValueType& given) const noexcept;

 private:
  CKVUnknown* pCounted() const noexcept { return static_cast<CKVUnknown*>(pObject()); }
  void SetPointer(void* p) noexcept;
  void Adopt(CKVUnknown* pObject) noexcept;
  bool bWriteWithDescription(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) const noexcept;
  bool bReadNamedObject(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept;

  uint16_t m_nCode = 0;
  uint8_t m_abParameters[4] = {0, 0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(CValueType) == 6 && alignof(CValueType) == 1);

// Readers the descriptions share with the value types: a little-endian
// 32-bit word, and a name in a string record (8-bit text in code page
// 1252); false when none stands at the cursor.
bool bReadStreamWord(CBinaryStream& stream, uint32_t* pOut) noexcept;
bool bReadStreamName(CBinaryStream& stream, std::u16string* pOut) noexcept;

// Descriptions of 36/4132 are the same when they are one object, or both
// exist with equal names (exact, absent = empty).
bool bSameDescriptionName(IValueTypeDescription* a, IValueTypeDescription* b) noexcept;
// Array descriptions (62): one object, or both present and equal.
bool bSameArrayDescription(IValueTypeDescription* a, IValueTypeDescription* b) noexcept;

// A value type with the list that code 139 hangs beside it: a block of a
// 32-bit count followed by that many value types.
#pragma pack(push, 1)
class CValueTypeWithList {
 public:
  CValueTypeWithList() noexcept = default;
  CValueTypeWithList(const CValueTypeWithList&) = delete;
  CValueTypeWithList& operator=(const CValueTypeWithList&) = delete;
  ~CValueTypeWithList() { Release(); }

  CValueType& Type() noexcept { return m_type; }
  const CValueType& Type() const noexcept { return m_type; }
  uint32_t nListCount() const noexcept;
  CValueType* pListEntry(uint32_t nIndex) noexcept;

  // n >= 2: keeps a big enough list of code 139 (only the count changes),
  // else a fresh cleared one; n < 2: frees the list and clears the type.
  // False when no memory is left (the type is cleared then).
  bool SetListSize(uint32_t n) noexcept;
  // Sized block, unused word, value type and, for 139, a count and the
  // list. The cursor always ends at the block's end; false when any part failed.
  bool bReadWithList(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept;
  // Releases the list's and the type's references and frees the list.
  void Release() noexcept;

 private:
  void FreeList() noexcept;

  CValueType m_type;
  uint8_t* m_pList = nullptr;  // u32 count, then the entries
};
#pragma pack(pop)

// On a record whose value type follows a 32-bit word: whether the type is
// a named type (111) one of whose two names equals the name (ignoring case
// and accents).
bool bHasTypeName(const uint8_t* pRecord, const char16_t* pszName) noexcept;
