#pragma once
// CArray: the language's array: elements of one value type laid out in up
// to ten dimensions (row-major, the last index varies fastest), with its own
// storage and growth policy, a validity stamp and a reference count. An
// array stored inline (kind 0) only describes elements that live in its
// owner's block; every other array owns its storage. Row operations work on
// the slices of the first dimension and take 0-based rows.
#include <atomic>
#include <cstdint>
#include <vector>

#include "vm/variables/arrays/ArrayAccess.h"
#include "vm/variables/arrays/ArrayNativeAccess.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableObject.h"

class CAttributeList;
class CTypedValue;
class CExecContext;
class CXError;
struct CStackEntry;

constexpr uint32_t kArrayMaxDimensions = 10;
// Largest storage an array may ask for: sizes above it cannot be addressed
// by a 32-bit process and products of sizes must not wrap.
constexpr uint64_t kArrayMaxBytes = uint64_t(INT32_MAX);

// Validity stamps.
enum : uint16_t {
  kArrayStampNew = 0xCACA,
  kArrayStampValid = 0x4B4F,
  kArrayStampFreed = 0xACAC,
};

// Flags: automatic growth mode (mask 6) and the attribute-19 flag.
enum : uint32_t {
  kArrayGrowByOne = 2,
  kArrayGrowToIndex = 4,
  kArrayGrowMask = 6,
  kArrayKeepStorage = 8,
};
// The declaration attribute that sets kArrayKeepStorage at dimensioning.
constexpr uint32_t kArrayKeepStorageAttribute = 19;

// Kinds given by creators.
enum : int32_t {
  kArrayInline = 0,
  kArrayInstantiated = 1,
  kArrayWorkingCopy = 2,
  kArrayTypedValues = 3,
  kArrayFixedSize = 4,
};

// One remembered sort criterion.
struct SSortCriterion {
  uint32_t nOffset = 0;    // element index in a row, or byte offset for criteria sorts
  bool bAscending = true;
  CValueType type;         // plain copy: the array's element type outlives the state
};

// Why an array differs from a list: a message number of the virtual
// machine's table and its parameters.
enum : uint32_t {
  kMsgListNullArray = 7049,
  kMsgListDimensionCount = 7050,  // (list count, array count)
  kMsgListDimensionSize = 7051,   // (1-based dimension, list size, array size)
  kMsgListElement = 7052,         // (1-based linear element)
};
struct SListDifference {
  uint32_t nMessage = 0;
  int32_t anParameters[3] = {};
};

// Element kind of the array's IElement.
constexpr int32_t kElementKindArray = 10;

class CArray final : public CVariableObject, public CElementDefaults {
 public:
  explicit CArray(int32_t nKind) noexcept;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  // IVariable: the array's own slots (the others keep the defaults).
  int32_t nGetKind() noexcept override { return kVariableKindArray; }
  void AddRef() noexcept override;
  int32_t Release() noexcept override { return Release(nullptr); }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kVtFixedArray; }
  // The whole value is copied by the interpreter, never set or read here.
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  // One index (an integer) on a one-dimension array: the element's variable.
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  void* pGetArrayObject() noexcept override { return this; }
  IElement* pGetElement() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  // IElement.
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindArray; }
  IVariable* piGetVariable() noexcept override;
  // 15, 16: the one- or two-dimension access table (one reference) when the
  // array has exactly that many dimensions, else null.
  void* pQuery15() noexcept override;
  void* pQuery16() noexcept override;
  // 39: the native access interface (one reference).
  void* pQuery39() noexcept override;
  void* pQuery51() noexcept override;
  void* pQuery53() noexcept override;

  // A plain variable (one reference) on the element at 1-based indices,
  // growing the array by its mode; null (error set) on failure.
  IVariable* pElementVariable(uint32_t nIndices, const int32_t* pIndices, CExecContext* pContext,
                              CXError* pError) noexcept;
  // The same at indices given as slots, each converted to an integer as
  // any value is; more than the array can have is error 2303.
  IVariable* pElementVariable(uint32_t nIndices, const CStackEntry* pIndices, CExecContext* pContext,
                              CXError* pError) noexcept;
  // Puts a reference to the array into a stack entry of type 4130.
  void StoreInStackEntry(CStackEntry* pEntry) noexcept;

  // Description part.
  const CValueType& ElementType() const noexcept { return m_elementType; }
  // Takes a reference on the type's object; recomputes the element size.
  void SetElementType(const CValueType& type) noexcept;
  uint32_t nElementSize() const noexcept { return m_nElementSize; }
  uint32_t nDimensions() const noexcept { return m_nDimensions; }
  int32_t nSize(uint32_t nDimension) const noexcept { return m_anSizes[nDimension]; }
  const int32_t* pSizes() const noexcept { return m_anSizes; }
  uint32_t nStride(uint32_t nDimension) const noexcept { return m_anStrides[nDimension]; }
  uint64_t nByteSize() const noexcept;
  CAttributeList* pAttributes() const noexcept { return m_pAttributes; }

  // Live part.
  uint16_t nStamp() const noexcept { return m_nStamp; }
  int32_t nKind() const noexcept { return m_nKind; }
  // Arrays of kinds 0 (inline) and 4 (fixed size) keep their size.
  bool bSizeCanChange() const noexcept { return m_nKind != kArrayInline && m_nKind != kArrayFixedSize; }
  void SetKind(int32_t nKind) noexcept { m_nKind = nKind; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  void SetGrowthMode(uint32_t nMode) noexcept { m_nFlags = (m_nFlags & ~kArrayGrowMask) | (nMode & kArrayGrowMask); }
  void SetKeepStorage() noexcept { m_nFlags |= kArrayKeepStorage; }
  uint32_t nCount() const noexcept { return m_nCount; }
  // The product of the dimension sizes (1 without dimensions).
  uint32_t nElementCount() const noexcept {
    uint32_t n = 1;
    for (uint32_t i = 0; i < m_nDimensions; ++i) n *= uint32_t(m_anSizes[i] > 0 ? m_anSizes[i] : 0);
    return n;
  }
  // The capacity under the growth policy: one-element rows appended by a
  // bump pass the recorded capacity, which then follows here.
  uint32_t nCapacity() const noexcept;
  uint8_t* pData() const noexcept { return m_pData; }
  // Rows of the first dimension (-1 without dimensions).
  int32_t nRows() const noexcept { return m_nDimensions ? m_anSizes[0] : -1; }
  uint32_t nRowBytes() const noexcept { return m_nDimensions ? m_anStrides[0] * m_nElementSize : 0; }

  // Drops one reference; at 0 frees the elements (with the given context,
  // else the current or main one) and deletes the array. Answers the rest.
  int32_t Release(CExecContext* pContext) noexcept;

  // Copies element type, dimensions, sizes and flags of the other array.
  void CopyDescription(const CArray& other) noexcept;

  // Capacity for n elements plus extra under the growth policy; 0 when the
  // result would not fit the address space. Counts below kGrowthFastLimit
  // are worked out inline in 32 bits; the rest take the checked form.
  uint32_t nGrowCapacity(uint32_t n, uint32_t nExtra) const noexcept {
    const uint32_t nNeeded = n + nExtra;
    if (m_nGrowthMode == 1 && nNeeded >= n && nNeeded <= kGrowthFastLimit) {
      // The factor 1.1 in integers: floor(n * 11 / 10) is the truncated
      // double product n * 1.1 for every 32-bit n.
      const uint32_t g = nNeeded * kGrowthNumerator / kGrowthDenominator;
      uint32_t nResult = g < n + m_nMinGrowth ? n + m_nMinGrowth : g;
      if (nResult < nNeeded) nResult = nNeeded;
      if (uint64_t(nResult) * (m_nElementSize ? m_nElementSize : 1) <= kArrayMaxBytes) return nResult;
    }
    return nGrowCapacityChecked(n, nExtra);
  }
  bool bInitDimensions(uint32_t nCount, const int32_t* pSizes, int32_t nKind, CAttributeList* pAttributes,
                       CExecContext* pContext, CXError* pError) noexcept;
  // A new dimensioned array of this description (kind 1, count 1), every
  // element freshly initialised; null without dimensions or on failure.
  CArray* pInstantiate(CAttributeList* pAttributes, CExecContext* pContext, CXError* pError) const noexcept;
  // Describes and initialises elements that live in an owner's block.
  bool bInitStorageExact(void* pStorage, CExecContext* pContext, const char16_t* pszName, CXError* pError) noexcept;
  // 3 valid; 5 (error 2302) freed; 2 (error 2301) null or not dimensioned; 0 other stamps.
  static int32_t nCheckValid(const CArray* pArray, CXError* pError) noexcept;

  // Address of one element; indices are offset by nBase (1 for the
  // language, 0 for native access). Grows the array by the flag mode.
  uint8_t* pElementAt(uint32_t nIndices, const int32_t* pIndices, int32_t nBase, CExecContext* pContext,
                      CXError* pError) noexcept;
  // The element at a 0-based linear position, null when out of range.
  uint8_t* pElementAtLinear(uint32_t nIndex) const noexcept;
  // Reads element nIndex (0-based linear) into a stack entry.
  bool bGetElementValue(uint32_t nIndex, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // Converts and stores a stack value into element nIndex.
  bool bSetElementValue(uint32_t nIndex, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;

  bool bRedimension(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext, CXError* pError) noexcept;
  // Opens nRows rows at a 0-based position (-1: the end) and answers the
  // first inserted element. The rows are initialised, or zero-filled for a
  // caller that copy-constructs every inserted element itself.
  uint8_t* pInsertRows(int32_t nPosition, uint32_t nRows, CExecContext* pContext, CXError* pError,
                       bool bCallerFills = false) noexcept;
  // Appends one initialised row; the common case (rows of one element,
  // room left, elements whose empty value is zero) takes no call and one
  // comparison, against a limit that every change of shape or storage keeps
  // up to date (0 for rows of several elements). The row count equals the
  // element count then: both are stored from it, so that one append waits
  // on no earlier append but through the element count.
  uint8_t* pAppendRow(CExecContext* pContext, CXError* pError) noexcept {
    const uint32_t nCount = m_nCount;
    if (nCount < m_nAppendLimit) {
      // Slots past the element count are kept zero-filled.
      m_nCount = nCount + 1;
      m_anSizes[0] = int32_t(nCount + 1);
      return m_pData + size_t(nCount) * m_nElementSize;
    }
    return pAppendRowGrowing(pContext, pError);
  }
  bool bDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept;
  bool bSwapRows(int32_t nA, int32_t nB, CXError* pError) noexcept;
  bool bMoveRow(int32_t nFrom, int32_t nTo, CXError* pError) noexcept;
  bool bDeleteAll(bool bKeepColumns, CExecContext* pContext, CXError* pError) noexcept;
  bool bAppendArray(const CArray& other, int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept;
  bool bCopyRange(const CArray& source, int32_t nStart, int32_t nCount, const char16_t* pszName,
                  CExecContext* pContext, CXError* pError) noexcept;
  bool bAssignFrom(const CArray& source, CExecContext* pContext, CXError* pError) noexcept;
  bool bReverse(CXError* pError) noexcept;
  bool bCheckDescription(const CArray* pExpected, CXError* pError) const noexcept;
  // A copy for a value hand-over: the array itself (one more reference)
  // when it is held once, else a new kind-2 copy; null on failure.
  CArray* pShareOrCopy(CExecContext* pContext, CXError* pError) noexcept;
  // A new kind-2 copy (one reference) of the whole array; null on failure.
  CArray* pCopy(CExecContext* pContext, CXError* pError) noexcept;
  // Hands an array over as a typed value (value semantics, as pShareOrCopy):
  // an element reference (108), or 142 for the element lists of dynamic
  // values (kind 3); a null array stores a null value. False when the copy fails.
  static bool bStoreInTypedValue(CArray* pArray, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The array such a value holds (no reference taken), or null.
  static CArray* pFromTypedValue(const CTypedValue& value) noexcept;

  // List literals (code 83 or a stack list). nListShape gives the depth used
  // and each level's largest count (error 2332 ragged or empty, 2331 too
  // deep), or -1. bAssignList dimensions or enlarges the array to the shape,
  // re-initialises the elements unless bKeep, and stores each leaf at its
  // indices, converted to the element type.
  int32_t nListShape(const CStackEntry& list, bool bStrict, int32_t* pSizes, CExecContext* pContext,
                     CXError* pError) const noexcept;
  bool bAssignList(const CStackEntry& list, bool bKeep, bool bStrict, const char16_t* pszName,
                   CExecContext* pContext, CXError* pError) noexcept;
  // 1 equal, 2 different (the difference described in *pDifference when
  // given), 3 error. A null array differs from every list.
  static int32_t nCompareWithList(CArray* pArray, const CStackEntry& list, SListDifference* pDifference, CExecContext* pContext,
                           CXError* pError) noexcept;

  // Raw element moves; wrappers of inline structures follow the bytes.
  enum EMove { kMoveOverlapping, kMoveCopy };
  void MoveElements(EMove how, uint8_t* pDestination, const uint8_t* pSource, size_t nBytes) noexcept;

  void FreeElements(CExecContext* pContext) noexcept;

  // Sort state (remembered sorts).
  const std::vector<SSortCriterion>& SortCriteria() const noexcept { return m_sortCriteria; }
  uint32_t nSortOptions() const noexcept { return m_nSortOptions; }
  void RememberSort(std::vector<SSortCriterion> criteria, uint32_t nOptions) noexcept;
  void ClearSortState() noexcept;

  // Search state of the array's seeks: the 0-based row of the last find,
  // -1 while none was found. Searches of the types that go on from the last
  // find start from it.
  int32_t* pSearchState() noexcept { return &m_nSearchState; }

 private:
  ~CArray();
  uint32_t nGrowCapacityChecked(uint32_t n, uint32_t nExtra) const noexcept;
  void ComputeStrides() noexcept;
  bool bSetSizes(uint32_t nCount, const int32_t* pSizes, CXError* pError) noexcept;
  bool bGrowToIndex(uint32_t nIndices, const int32_t* pIndices, int32_t nBase, CExecContext* pContext,
                    CXError* pError) noexcept;
  bool bCheckRow(int32_t nRow, CXError* pError) const noexcept;
  // Brings the recorded capacity up to nCapacity() before the count changes
  // otherwise.
  void SyncCapacity() noexcept { m_nCapacity = nCapacity(); }
  // pAppendRow for rows of several elements, and when the row does not fit
  // or needs initialising.
  uint8_t* pAppendRowGrowing(CExecContext* pContext, CXError* pError) noexcept;
  // Raises the capacity to nCapacity elements, the new slots zero-filled;
  // the block itself doubles while small and then grows by about half at a
  // time, to a capacity the policy reaches from there, so that appends of
  // one element bump through the policy's small steps without a call.
  bool bGrowStorage(uint32_t nCapacity, CXError* pError) noexcept;
  // Takes a new block of nCapacity slots, all of them in use or zero.
  void AdoptStorage(uint8_t* pData, uint32_t nCapacity) noexcept {
    m_pData = pData;
    m_nCapacity = m_nSlots = nCapacity;
    RefreshAppendLimit();
  }
  // Called after every change of the element type, stamp, strides, storage
  // or capacity: pAppendRow trusts the limit alone. bSlotsOnPolicy: the
  // slots are themselves a capacity the policy reaches by one-element steps.
  void RefreshAppendLimit(bool bSlotsOnPolicy = false) noexcept;
  // The largest capacity that the policy reaches from the recorded one by
  // one-element steps without passing the block's slots.
  uint32_t nLastStepWithinSlots() const noexcept;
  uint8_t* pAllocate(uint32_t nCapacity, CXError* pError) const noexcept;
  void CarryOver(uint8_t* pTo, const uint32_t* pNewStrides, const int32_t* pNewSizes, uint32_t nDimension,
                 uint8_t* pFrom, CExecContext* pContext, bool* pbOk, CXError* pError) noexcept;
  bool bFillDimensions(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext, CXError* pError) noexcept;

  CValueType m_elementType;
  CAttributeList* m_pAttributes = nullptr;  // borrowed from the declaration
  uint32_t m_nElementSize = 0;
  bool m_bZeroIsEmpty = false;  // zero bytes are the element type's empty value
  uint32_t m_nDimensions = 0;
  int32_t m_anSizes[kArrayMaxDimensions] = {};
  uint16_t m_nStamp = kArrayStampNew;
  uint32_t m_anStrides[kArrayMaxDimensions] = {};
  uint32_t m_nFlags = 0;
  uint8_t* m_pData = nullptr;
  int32_t m_nKind;
  uint32_t m_nCount = 0;
  uint32_t m_nCapacity = 0;
  uint32_t m_nSlots = 0;  // slots of the block (at least the capacity), zero past the count
  // Element count below which one more row is appended by a bump (valid
  // storage of its own, zero bytes as the empty value, a row fits); else 0.
  // Rows of one element bump up to the last policy step within the slots.
  uint32_t m_nAppendLimit = 0;
  uint32_t m_nGrowthMode = 1;
  uint32_t m_nMinGrowth = 10;
  // Proportional growth by the factor 1.1, as the ratio 11 / 10.
  static constexpr uint32_t kGrowthNumerator = 11;
  static constexpr uint32_t kGrowthDenominator = 10;
  static constexpr uint32_t kGrowthFastLimit = UINT32_MAX / kGrowthNumerator;
  std::vector<SSortCriterion> m_sortCriteria;
  uint32_t m_nSortOptions = 0;
  int32_t m_nSearchState = -1;
  CArrayLineAccess m_lineAccess{*this};
  CArrayGridAccess m_gridAccess{*this};
  CArrayNativeAccess m_nativeAccess{*this};
  CElementValueRef m_valueRef{this};  // what typed values holding the array keep
};

// A new array of the kind with one reference; null when no memory is left.
CArray* pNewArray(int32_t nKind, const CValueType& elementType) noexcept;
