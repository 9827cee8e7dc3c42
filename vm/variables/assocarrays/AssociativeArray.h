#pragma once
// CAssociativeArray: the language's keyed table (value type 62). Every
// element has the element type; keys are of one simple key type, unique or
// repeated, optionally compared loosely (case, accents, blanks). Elements
// keep their insertion order until sorted. Entries are fixed-size records in
// one zero-filled allocation, addressed by 0-based index; links are 1-based
// so that zero memory is an empty chain. Buckets hold the 1-based number of
// their chain's first entry.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/assocarrays/AssociativeHash.h"
#include "vm/variables/assocarrays/AssociativeInterfaces.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableObject.h"

class CAssociativeCursor;
class CBinaryStream;
class CExecContext;
class CVariable;
class CXError;
class IDebugDumper;

// Options word: duplicate keys, and the key comparison flags given to the
// text normalisation (1 trims blanks, the others fold case, accents or
// punctuation).
constexpr uint32_t kAssocDuplicateKeys = 0x40000000;
constexpr uint32_t kAssocKeyCompareFlags = 0x117;

// Bucket counts; searches start at index 3 and stop at the last value.
constexpr uint32_t kAssocPrimeCount = 29;
constexpr uint32_t kAssocFirstPrime = 3;
extern const uint32_t kAssocPrimes[kAssocPrimeCount];
// Element types stored as their plain stack bytes (integers, reals, booleans).
constexpr bool bIsPlainScalar(uint16_t nCode) { return (nCode >= 1 && nCode <= 9) || nCode == 11 || nCode == 12; }

// a mod d with the reciprocal of d (nModuloReciprocal), without dividing.
uint64_t nModuloReciprocal(uint32_t nDivisor) noexcept;
uint32_t nFastModulo(uint32_t a, uint64_t nReciprocal, uint32_t d) noexcept;

// The prime position growth moves to; false at the table's last value.
bool bNextBucketPosition(uint32_t nPosition, uint32_t* pNext) noexcept;

constexpr uint32_t kAssocKeySlotSize = 32;
// The largest element the entries hold: the default table of 8 entries stays
// within a 31-bit allocation.
constexpr uint32_t kAssocMaxElementBytes = (uint32_t(INT32_MAX) - 8 * 96) / 8;
// The normalised key's slot keeps the key's hash in its last word, after the typed value.
constexpr uint32_t kAssocKeyHashOffset = kAssocKeySlotSize - sizeof(uint32_t);
static_assert(sizeof(CTypedValue) <= kAssocKeyHashOffset);

// The fixed header of an entry; the element slot follows it.
struct SAssocEntry {
  uint32_t nChainNext;  // 1-based, 0 at the end; free entries: the next free one
  int32_t nChainPrev;   // 1-based; the chain's first holds its last; -1 marks a free entry
  uint32_t nOrderNext;  // insertion order, 1-based, 0 for the last
  uint32_t nOrderPrev;  // 1-based, 0 for the first
  alignas(4) uint8_t abKey[kAssocKeySlotSize];       // normalised key
  alignas(4) uint8_t abGivenKey[kAssocKeySlotSize];  // the key as given

  bool bIsFree() const noexcept { return nChainPrev == -1; }
  CTypedValue* pKey() noexcept { return std::launder(reinterpret_cast<CTypedValue*>(abKey)); }
  CTypedValue* pGivenKey() noexcept { return std::launder(reinterpret_cast<CTypedValue*>(abGivenKey)); }
  uint8_t* pSlot() noexcept { return reinterpret_cast<uint8_t*>(this + 1); }
  // The hash of the normalised key, stored beside it so that growth and
  // chain walks need not read the key's data again.
  uint32_t nKeyHash() const noexcept {
    uint32_t h = 0;
    std::memcpy(&h, abKey + kAssocKeyHashOffset, sizeof h);
    return h;
  }
  void SetKeyHash(uint32_t h) noexcept { std::memcpy(abKey + kAssocKeyHashOffset, &h, sizeof h); }
};
static_assert(sizeof(SAssocEntry) == 80);

// Modes of bStep: the low byte is the direction.
enum : uint32_t {
  kStepStorageOrder = 0,
  kStepForward = 1,
  kStepBackward = 2,
  kStepRestart = 0x100,
};

// Receives the given key of each element a walk reaches.
class IKeyReceiver {
 public:
  virtual bool bReceiveKey(const CTypedValue& key, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IKeyReceiver() = default;
};

// Element kind of the array's IElement.
constexpr int32_t kElementKindAssociativeArray = 11;

class CAssociativeArray final : public CVariableObject, public CElementDefaults {
 public:
  // A description as compiled code declares it (reference count 0); a
  // usable array comes from pClone followed by bInitialise.
  CAssociativeArray(const CValueType& elementType, uint16_t nKeyType, uint32_t nOptions,
                    uint32_t nCapacityHint) noexcept;
  CAssociativeArray(const CAssociativeArray&) = delete;
  CAssociativeArray& operator=(const CAssociativeArray&) = delete;

  // A new array (count 1) with this description and no storage; nOptions
  // -1 keeps this one's options. Null when memory runs out.
  CAssociativeArray* pClone(int64_t nOptions) const noexcept;
  // Slot size, storage, key type check (error 3209) and default value.
  bool bInitialise(CXError* pError) noexcept;
  // The creation parameters the code may give a new array before
  // bInitialise: its default value, its capacity hint and its key type.
  void SetDefaultValue(const CTypedValue& value) noexcept { m_defaultValue = value; }
  void SetCapacityHint(uint32_t nCapacity) noexcept { m_nCapacityHint = nCapacity; }
  void SetKeyType(uint16_t nKeyType) noexcept { m_nKeyType = nKeyType; }

  // Reference counting of IVariable and IElement; at zero the elements are
  // released and the array destroyed (with the context when given).
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  int32_t ReleaseWithContext(CExecContext* pContext) noexcept;

  // IVariable slots of its own.
  int32_t nGetKind() noexcept override { return kVariableKindSequence; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kVtArray; }
  void* pGetAssocArrayObject() noexcept override { return this; }
  IElement* pGetElement() noexcept override;
  // pRequest is an SAssocLoopRequest; the answer a CAssociativeCursor.
  void* pCreateForEachIterator(const void* pRequest, CExecContext* pContext, CXError* pError) noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  // IElement slots of its own.
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindAssociativeArray; }
  IVariable* piGetVariable() noexcept override;

  // The collection interfaces, each with one more reference on the array.
  ICollectionInfo* pGetCollectionInfo() noexcept;
  IArrayFunctions* pGetArrayFunctions() noexcept;
  IAssociativeEditor* pGetAssociativeEditor() noexcept;

  // Assignment from a stack entry: an associative array (62) is copied, a
  // list (83 or a stack list) is read as [key, value] pairs, anything else
  // is error 1053.
  bool bAssignFrom(const CStackEntry& source, const char16_t* pszName, CExecContext* pContext,
                   CXError* pError) noexcept;
  // Stores the array (shared when it has one reference, else a copy) as an
  // element reference (108) in the value; pFromValue gives it back from
  // such a value (no reference taken).
  bool bStoreInValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
  static CAssociativeArray* pFromValue(const CTypedValue& value) noexcept;
  // Adds a key (for the readers of serialised forms); the new element's flags.
  uint32_t pAddKey(const CTypedValue& key, CExecContext* pContext, CXError* pError) noexcept;
  // Queries about the array's shape (1 dimensions, 2 count, 4 slot size...).
  void GetInfo(uint32_t nQuery, CTypedValue* pOut, CExecContext* pContext) noexcept;

  // Sorts (insertion order only). By value fails with 2317 when the
  // element type cannot be compared.
  bool bSortByValue(bool bAscending, uint32_t nOptions, CExecContext* pContext, CXError* pError) noexcept;
  bool bSortByKey(bool bAscending, uint32_t nOptions, CExecContext* pContext) noexcept;
  // Sort by a criteria text parsed against the element type: a collection
  // answer (0x80000003 when no parse is installed or it answers otherwise).
  uint32_t nSortByCriteria(const char16_t* pszCriteria, uint32_t nOptions, CExecContext* pContext,
                           CXError* pError) noexcept;
  // Sort with the application's comparison procedure (request.pProcedure,
  // named by pszText), for elements that are class instances: not
  // supported for others, as the procedure can only be called with two
  // instances. A failed call leaves the order unchanged.
  uint32_t nSortByProcedure(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;
  // Deletes the current element of the context's innermost loop, or of the
  // cursor (error 3206 when that loop or cursor does not walk this array).
  bool bDeleteCurrent(CExecContext* pContext, CXError* pError) noexcept;
  bool bDeleteCurrent(CAssociativeCursor* pLoop, CExecContext* pContext, CXError* pError) noexcept;

  // The memory report: a container group of slot size x count bytes, with
  // the elements in storage order named "name[n]" (1-based) as its
  // children. The group's handle, or null.
  void* pReportMemory(IDebugDumper& dumper, const char16_t* pszName) noexcept;

  // Description.
  const CValueType& ElementType() const noexcept { return m_elementType; }
  uint16_t nKeyType() const noexcept { return m_nKeyType; }
  const CTypedValue& DefaultValue() const noexcept { return m_defaultValue; }
  bool bAllowsDuplicates() const noexcept { return (m_nOptions & kAssocDuplicateKeys) != 0; }
  // The stored options word (the serializers write it).
  uint32_t nOptions() const noexcept { return m_nOptions; }
  bool bSameDescription(const CAssociativeArray& other) const noexcept;
  // The description's stream form (AssociativeDescription.cpp): a chunk
  // header (version 3), the element type, the key type, the default value,
  // the options and the description list. The further descriptions of the
  // element type travel with it, so the list written is empty; a list read
  // is passed over.
  bool WriteDescription(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) const noexcept;
  // A description (count 0) read from the stream; null when it cannot be read.
  static CAssociativeArray* pReadDescription(CBinaryStream& stream, uint32_t nOptions,
                                             IValueTypeContext* pContext) noexcept;

  // Storage state.
  uint32_t nCount() const noexcept { return m_nCount; }
  uint32_t nCapacity() const noexcept { return m_nCapacity; }
  uint32_t nBucketCount() const noexcept { return m_nBuckets; }
  uint32_t nSlotSize() const noexcept { return m_nSlotSize; }
  int32_t nFirst() const noexcept { return m_nFirst; }
  int32_t nLast() const noexcept { return m_nLast; }
  SAssocEntry* pEntry(int32_t nIndex) const noexcept {
    return reinterpret_cast<SAssocEntry*>(m_pEntries + size_t(nIndex) * nEntrySize());
  }

  // Keys. bNormaliseKey converts in place to the key type and folds texts
  // by the comparison flags; a conversion failure is reported (false).
  bool bNormaliseKey(CTypedValue* pKey, CXError* pError) const noexcept;
  // Loads a key from a stack entry: the normalised key and, when asked, the key as given.
  bool bPrepareKeys(const CStackEntry& source, CTypedValue* pKey, CTypedValue* pGivenKey, CExecContext* pContext,
                    CXError* pError) const noexcept;
  // The same from an entry of the caller's own, which the load may change.
  bool bPrepareKeysFrom(CStackEntry& entry, CTypedValue* pKey, CTypedValue* pGivenKey, CExecContext* pContext,
                        CXError* pError) const noexcept;
  uint32_t nHashKey(const CTypedValue& key) const noexcept;
  // The key's bucket: an integer key's hash scaled to the bucket count,
  // any other hash modulo the bucket count.
  uint32_t nBucketOf(const CTypedValue& key) const noexcept;
  static bool bSameKey(const CTypedValue& a, const CTypedValue& b) noexcept;

  // Entries (normalised keys). pInsertEntry answers the new entry's element
  // slot, not yet initialised, or null (error set) when the table cannot grow.
  uint8_t* pInsertEntry(const CTypedValue& key, const CTypedValue& givenKey, int32_t* pnIndex,
                        CXError* pError) noexcept;
  // The n-th (0-based) entry of the key, or -1 with *pnMatches the number found.
  int32_t nFindKey(const CTypedValue& key, int32_t n, int32_t* pnMatches) const noexcept;
  void UnlinkEntry(int32_t nIndex, uint32_t nBucket) noexcept;
  // Removes the key's entries (the first only for unique keys); answers how many.
  int32_t nRemoveKey(const CTypedValue& key, CExecContext* pContext) noexcept;
  void Clear(CExecContext* pContext) noexcept;
  bool bCopyFrom(const CAssociativeArray& source, const char16_t* pszName, CExecContext* pContext,
                 CXError* pError) noexcept;
  // Fresh storage for a known count (readers of serialised forms use it on
  // an empty array; elements present are released).
  bool ResetToSize(uint32_t n) noexcept;
  // New insertion order: the 0-based indexes of every live entry.
  void Reorder(const std::vector<int32_t>& order) noexcept;
  std::vector<int32_t> LiveEntriesInOrder() const;

  // Element access (normalised keys). Element variables come with one
  // reference for the caller and do not own their slot.
  CVariable* pGetOrAddElement(const CTypedValue& key, const CTypedValue& givenKey, CExecContext* pContext,
                              CXError* pError) noexcept;
  CVariable* pGetElement(const CTypedValue& key, int32_t nOccurrence, CXError* pError) noexcept;
  bool bAddElement(CVariable** ppOut, const CTypedValue& key, const CTypedValue& givenKey, bool bRefuseIfPresent,
                   CExecContext* pContext, CXError* pError) noexcept;
  CVariable* pSetElement(const CTypedValue& key, const CTypedValue& givenKey, CExecContext* pContext,
                         CXError* pError) noexcept;
  CVariable* pGetElementAt(const CTypedValue& key, int32_t nOccurrence, CXError* pError) noexcept {
    return pGetElement(key, nOccurrence, pError);
  }
  bool bGetValueAt(CStackEntry* pOut, const CTypedValue& key, int32_t nOccurrence, CExecContext* pContext,
                   CXError* pError) noexcept;
  // Unique 4-byte integer keys of plain scalar elements take the inline road
  // when the key is present; everything else the general one.
  bool bGetValue(CStackEntry* pOut, const CTypedValue& key, CExecContext* pContext, CXError* pError) noexcept {
    if (key.nType() == m_nInlineKeyType && m_nBuckets) {
      const int32_t nIndex = nFindIntegerKey<4>(key, nHashInteger(key.pData(), 4, key.nType()), 0, nullptr);
      if (nIndex >= 0) {
        StorePlainElement(pOut, pEntry(nIndex)->pSlot());
        return true;
      }
    }
    return bGetValueInGeneral(pOut, key, pContext, pError);
  }
  int32_t nCountAt(const CTypedValue& key) noexcept;
  // Find or add, then assign (unique keys); adds always with duplicates.
  bool bSetPair(const CTypedValue& key, const CTypedValue& givenKey, const CStackEntry& value,
                CExecContext* pContext, CXError* pError) noexcept;
  // Adds a key read from the program, with a value assigned when given.
  bool bAddPair(const CStackEntry* pValue, const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept;
  // A list whose items are each a list of exactly [key, value]: error 2332
  // for any other item.
  bool bFillFromPairs(const CStackEntry& list, bool bAppend, CExecContext* pContext, CXError* pError) noexcept;

  // Walks (see kStep...): *pnPosition is the saved position; a key filter
  // walks only the entries of that normalised key. False on a failure of
  // the key receiver; *pnIndex -1 at the end.
  bool bStep(uint32_t nMode, int32_t* pnPosition, const CTypedValue* pFilter, int32_t* pnIndex, uint8_t** ppSlot,
             IKeyReceiver* pReceiver, CExecContext* pContext, CXError* pError) noexcept;

  // Cursors register so that growth can move their current element.
  void AttachCursor(CAssociativeCursor* pCursor) noexcept;
  void DetachCursor(CAssociativeCursor* pCursor) noexcept;

 private:
  ~CAssociativeArray();

  uint32_t nEntrySize() const noexcept { return sizeof(SAssocEntry) + m_nSlotSize; }
  // The chain walk of a fixed-size integer key of hash h: the type word and
  // the key bytes decide, with nothing else on the road.
  template <uint32_t kBytes>
  int32_t nFindIntegerKey(const CTypedValue& key, uint32_t h, int32_t n, int32_t* pnMatches) const noexcept {
    int32_t nMatches = 0;
    const uint16_t nType = key.nType();
    uint8_t abKey[kBytes];
    std::memcpy(abKey, key.pData(), kBytes);
    const uint32_t nBucket = nScaleToBuckets(h, m_nBuckets);
    for (uint32_t nNumber = m_pBuckets[nBucket]; nNumber;) {
      SAssocEntry* p = pEntry(int32_t(nNumber - 1));
      // The element slot usually lies on the entry's next cache line: its
      // load overlaps the key test instead of following it.
      __builtin_prefetch(p->pSlot());
      const CTypedValue& stored = *p->pKey();
      if (stored.nType() == nType && std::memcmp(stored.pData(), abKey, kBytes) == 0 && nMatches++ == n) {
        if (pnMatches) *pnMatches = nMatches;
        return int32_t(nNumber - 1);
      }
      nNumber = p->nChainNext;
    }
    if (pnMatches) *pnMatches = nMatches;
    return -1;
  }
  // A plain scalar element into a stack entry (as CStackEntry::SetRaw does).
  void StorePlainElement(CStackEntry* pOut, const uint8_t* pSlot) const noexcept {
    std::memset(pOut->m_abValue, 0, sizeof pOut->m_abValue);
    switch (m_nElementSize) {  // fixed sizes: copies without a call
      case 8: std::memcpy(pOut->m_abValue, pSlot, 8); break;
      case 4: std::memcpy(pOut->m_abValue, pSlot, 4); break;
      case 2: std::memcpy(pOut->m_abValue, pSlot, 2); break;
      default: std::memcpy(pOut->m_abValue, pSlot, m_nElementSize < 8 ? m_nElementSize : 8); break;
    }
    pOut->m_type = CValueType();
    pOut->m_type.SetCode(m_elementType.nCode());
    pOut->m_nOwns = 0;
  }
  bool bGetValueInGeneral(CStackEntry* pOut, const CTypedValue& key, CExecContext* pContext,
                          CXError* pError) noexcept;
  // How many elements one element slot holds (nested containers count theirs).
  int32_t nElementCountOf(const uint8_t* pSlot) const noexcept;
  // nFindKey and pInsertEntry for a key whose hash h is known already, so
  // that a search followed by an insertion hashes the key once.
  int32_t nFindHashedKey(const CTypedValue& key, uint32_t h, int32_t n, int32_t* pnMatches) const noexcept;
  uint8_t* pInsertHashed(const CTypedValue& key, const CTypedValue& givenKey, uint32_t h, int32_t* pnIndex,
                         CXError* pError) noexcept;
  // Kept out of line so that the integer walk stays small.
  [[gnu::noinline]] int32_t nFindOtherKey(const CTypedValue& key, uint32_t h, int32_t n,
                                          int32_t* pnMatches) const noexcept;
  uint32_t nBucketOfHash(uint32_t h, uint16_t nKeyType) const noexcept;
  bool bAllocateStorage(uint32_t nCapacity, uint32_t nPrimePosition) noexcept;
  // Installs a bucket array of the prime at that position.
  void SetBuckets(uint32_t* pBuckets, uint32_t nPrimePosition) noexcept;
  void InitStorage() noexcept;
  void ChainFree(uint32_t nFrom, uint32_t nTo) noexcept;
  bool bGrow(CXError* pError) noexcept;
  void Rehash() noexcept;
  void LinkIntoChain(int32_t nIndex) noexcept;
  void DestroyStorage(uint8_t* pEntries, uint32_t nCapacity, bool bReleaseValues, CExecContext* pContext) noexcept;
  bool bInitElement(uint8_t* pSlot, CExecContext* pContext, CXError* pError) noexcept;
  // Releases an element's value and zeroes its slot, so that a loop variable
  // still looking at it reads an empty value.
  void ReleaseElement(uint8_t* pSlot, CExecContext* pContext) noexcept;
  void DropCursors() noexcept;
  CVariable* pVariableFor(uint8_t* pSlot) noexcept;
  CVariable* pAddNewElement(const CTypedValue& key, const CTypedValue& givenKey, uint32_t nHash,
                            CExecContext* pContext, CXError* pError) noexcept;

  CValueType m_elementType;
  uint16_t m_nKeyType;
  CTypedValue m_defaultValue;
  uint32_t m_nOptions;
  uint32_t m_nCapacityHint;

  uint8_t* m_pEntries = nullptr;
  uint32_t m_nCapacity = 0;
  uint32_t m_nCount = 0;
  uint32_t m_nSlotSize = 4;
  uint32_t m_nElementSize = 0;    // storage size of the element type
  bool m_bPlainElements = false;  // elements are plain scalars, copied as bytes
  // The key code that bGetValue looks up inline (unique 4-byte integer keys
  // of plain scalar elements, storage set up); 0xFFFF matches no key.
  uint16_t m_nInlineKeyType = 0xFFFF;
  uint32_t* m_pBuckets = nullptr;
  uint32_t m_nBuckets = 0;
  uint64_t m_nBucketReciprocal = 0;  // for the modulo by the bucket count
  uint32_t m_nPrimePosition = kAssocFirstPrime;
  uint32_t m_nFreeHead = 0;
  int32_t m_nFirst = -1;
  int32_t m_nLast = -1;
  CAssociativeCursor* m_pCursors = nullptr;  // live cursors, linked through the cursor
  CAssocInfo m_info{this};
  CAssocFunctions m_functions{this};
  CAssocEditor m_editor{this};
  CElementValueRef m_valueRef{this};  // what values of type 108 hold
};
