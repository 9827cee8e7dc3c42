// Element access of an associative array by normalised key: the element
// variables, reading with the default value for absent keys, adding and
// filling from pairs.
#include <cstring>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The storage property that gives a stored container's element count.
constexpr int32_t kElementCountProperty = 23;

// Element types read through an absent key refuse the default value.
bool bNeedsPresentKey(uint16_t nCode) {
  const uint8_t nLow = LowType(nCode);
  return nLow == 34 || nLow == 62 || nLow == 113;
}

// A list item that is no [key, value] pair: an item that failed to load
// keeps its own error.
bool bRefusePair(bool bOwnError, CXError* pError) {
  if (!bOwnError) SetAssocError(pError, kErrAssocBadPair);
  return false;
}

}  // namespace

bool CAssociativeArray::bInitElement(uint8_t* pSlot, CExecContext* pContext, CXError* pError) noexcept {
  // The whole slot is zeroed first, so plain elements need nothing more and the others start their
  // initialisation from known bytes.
  std::memset(pSlot, 0, m_nSlotSize);
  if (m_bPlainElements) return true;  // zero is their empty value
  return bInitElements(m_elementType, pSlot, 1, nullptr, pContext, pError);
}

// The variable works on the entry's own slot, so a value set through it lands in the array. The
// callers in this class release it or hand it on to their own caller.
CVariable* CAssociativeArray::pVariableFor(uint8_t* pSlot) noexcept {
  return pAllocVariable(m_elementType, pSlot, this, 0);
}

// A new entry whose element holds the element type's empty value (which is
// the default element value); null (error set) on failure, nothing added then.
CVariable* CAssociativeArray::pAddNewElement(const CTypedValue& key, const CTypedValue& givenKey, uint32_t nHash,
                                             CExecContext* pContext, CXError* pError) noexcept {
  // The entry is inserted before its element is initialised, because the slot lives inside the
  // entry. Every later failure must therefore undo the insertion.
  int32_t nIndex = -1;
  uint8_t* pSlot = pInsertHashed(key, givenKey, nHash, &nIndex, pError);
  if (!pSlot) return nullptr;
  const bool bInitialised = bInitElement(pSlot, pContext, pError);
  CVariable* pVariable = bInitialised ? pVariableFor(pSlot) : nullptr;
  if (!pVariable) {
    if (pError && !pError->bIsError()) SetAssocError(pError, kErrAssocNoMemory);
    // Only an initialised element is released. After a failed bInitElement the entry is unlinked
    // without touching the slot's content.
    if (bInitialised) ReleaseElement(pSlot, pContext);
    UnlinkEntry(nIndex, nBucketOf(key));
  }
  return pVariable;
}

CVariable* CAssociativeArray::pGetOrAddElement(const CTypedValue& key, const CTypedValue& givenKey,
                                               CExecContext* pContext, CXError* pError) noexcept {
  // With duplicate keys, a key alone does not tell which entry is meant, so the call is refused
  // and nothing is added.
  if (bAllowsDuplicates()) {
    SetAssocError(pError, kErrAssocNeedsUniqueKeys);
    return nullptr;
  }
  // The hash is computed once and serves both the search and, when the key is absent, the
  // insertion.
  const uint32_t nHash = nHashKey(key);
  const int32_t nIndex = nFindHashedKey(key, nHash, 0, nullptr);
  if (nIndex >= 0) return pVariableFor(pEntry(nIndex)->pSlot());
  // A caller without a context can find elements but not add them, and for it an absent key is an
  // error.
  if (!pContext) {
    SetAssocError(pError, kErrAssocKeyAbsent);
    return nullptr;
  }
  return pAddNewElement(key, givenKey, nHash, pContext, pError);
}

CVariable* CAssociativeArray::pGetElement(const CTypedValue& key, int32_t nOccurrence, CXError* pError) noexcept {
  if (!bAllowsDuplicates() && nOccurrence != 0) {
    // With unique keys only occurrence 0 exists. Occurrence 2 is reported with the inserts 1 and
    // 3, as the user counts from 1.
    SetAssocError(pError, kErrAssocNoOccurrences, 1, nOccurrence + 1);
    return nullptr;
  }
  int32_t nMatches = 0;
  // A negative occurrence skips the search and leaves nMatches at 0, so an array with duplicates
  // then reports the key as absent.
  const int32_t nIndex = nOccurrence < 0 ? -1 : nFindKey(key, nOccurrence, &nMatches);
  if (nIndex >= 0) return pVariableFor(pEntry(nIndex)->pSlot());
  if (!bAllowsDuplicates()) SetAssocError(pError, kErrAssocKeyAbsent);
  else if (nMatches == 0) SetAssocError(pError, kErrAssocDuplicateAbsent);
  else SetAssocError(pError, kErrAssocOccurrenceBeyond, nMatches, nOccurrence + 1);
  return nullptr;
}

// Returns true without touching *ppOut when a unique key is already present and bRefuseIfPresent
// is false. A caller that needs the variable must start with a null pointer and test it
// afterwards, as bAddPair does.
bool CAssociativeArray::bAddElement(CVariable** ppOut, const CTypedValue& key, const CTypedValue& givenKey,
                                    bool bRefuseIfPresent, CExecContext* pContext, CXError* pError) noexcept {
  const uint32_t nHash = nHashKey(key);
  if (!bAllowsDuplicates() && nFindHashedKey(key, nHash, 0, nullptr) >= 0) {
    if (!bRefuseIfPresent) return true;
    SetAssocError(pError, kErrAssocKeyPresent);
    return false;
  }
  CVariable* pVariable = pAddNewElement(key, givenKey, nHash, pContext, pError);
  if (!pVariable) return false;
  if (ppOut) {
    // A variable the caller still held in *ppOut is released before being replaced, so *ppOut must
    // be null or a valid variable on entry.
    if (*ppOut) (*ppOut)->Release();
    *ppOut = pVariable;
  } else {
    // Nobody wants the variable, so only this temporary is released; the new entry stays in the
    // array.
    pVariable->Release();
  }
  return true;
}

// Gives the variable a write goes to. With duplicate keys each call adds another entry, even for a
// key already there. With unique keys the existing entry is reused and its given key is replaced,
// so the latest spelling of the key is the one kept.
CVariable* CAssociativeArray::pSetElement(const CTypedValue& key, const CTypedValue& givenKey,
                                          CExecContext* pContext, CXError* pError) noexcept {
  if (bAllowsDuplicates()) {
    CVariable* pVariable = nullptr;
    return bAddElement(&pVariable, key, givenKey, false, pContext, pError) ? pVariable : nullptr;
  }
  const uint32_t nHash = nHashKey(key);
  const int32_t nIndex = nFindHashedKey(key, nHash, 0, nullptr);
  if (nIndex < 0) return pAddNewElement(key, givenKey, nHash, pContext, pError);
  *pEntry(nIndex)->pGivenKey() = givenKey;
  return pVariableFor(pEntry(nIndex)->pSlot());
}

bool CAssociativeArray::bGetValueAt(CStackEntry* pOut, const CTypedValue& key, int32_t nOccurrence,
                                    CExecContext* pContext, CXError* pError) noexcept {
  CVariable* pVariable = pGetElement(key, nOccurrence, pError);
  if (!pVariable) return false;
  const bool bDone = pVariable->bGetPropriete(pOut, pContext, pError, 0);
  pVariable->Release();
  return bDone;
}

// Reads by unique key without creating anything. A present key gives its stored value, and an
// absent one gives the default value or an error, depending on the element type.
bool CAssociativeArray::bGetValueInGeneral(CStackEntry* pOut, const CTypedValue& key, CExecContext* pContext,
                                           CXError* pError) noexcept {
  if (bAllowsDuplicates()) {
    SetAssocError(pError, kErrAssocNeedsUniqueKeys);
    return false;
  }
  const int32_t nIndex = nFindKey(key, 0, nullptr);
  if (nIndex >= 0) {
    if (!m_bPlainElements)
      return bReadFromStorage(pOut, pEntry(nIndex)->pSlot(), m_elementType, this, pContext, pError);
    // Plain elements are handed over directly as m_nElementSize bytes from the slot under the
    // element type's code, without going through the storage services.
    pOut->SetRaw(m_elementType.nCode(), pEntry(nIndex)->pSlot(), m_nElementSize, 0);
    return true;
  }
  if (bNeedsPresentKey(m_elementType.nCode())) {
    SetAssocError(pError, kErrAssocKeyAbsent);
    return false;
  }
  // A default value that cannot be put on the stack entry reads as empty, and the read still
  // succeeds.
  if (!pOut->bFromTypedValue(m_defaultValue)) pOut->SetEmpty();
  return true;
}

// With duplicate keys this is the number of entries of the key. With unique keys it is the size of
// the one element: 1 for a simple value, 5 for a nested array of 5 elements, and 0 for a present
// key whose container is empty.
int32_t CAssociativeArray::nCountAt(const CTypedValue& key) noexcept {
  if (bAllowsDuplicates()) {
    int32_t nMatches = 0;
    // No entry is wanted here, only the match count, so occurrence -1 is passed and the returned
    // index is ignored.
    nFindKey(key, -1, &nMatches);
    return nMatches;
  }
  const int32_t nIndex = nFindKey(key, 0, nullptr);
  if (nIndex < 0) return 0;
  return nElementCountOf(pEntry(nIndex)->pSlot());
}

// How many elements one element holds: nested associative arrays, arrays
// and queues, stacks or lists count theirs, any other element is one.
int32_t CAssociativeArray::nElementCountOf(const uint8_t* pSlot) const noexcept {
  // Bit 8 of the code is masked out so that types differing only in that bit take the same case.
  switch (m_elementType.nCode() & 0xfeff) {
    case kVtArray: {
      // A slot may hold no container yet. Null counts as 0 here and in the dynamic array case.
      const CAssociativeArray* pNested = pStoredAssociativeArray(pSlot);
      return pNested ? int32_t(pNested->nCount()) : 0;
    }
    case kVtDynamicArray: {
      const auto* pArray = LoadStorage<const CArray*>(pSlot);
      return pArray ? int32_t(pArray->nCount()) : 0;
    }
    case kVtFixedArray: {
      // The size of a fixed array comes from its type description and not from the slot, so it is
      // the same for every element.
      IValueTypeDescription* pDescription = m_elementType.pDescription();
      return pDescription ? int32_t(pDescription->nElementCount()) : 0;
    }
    case kVtMemberObject: {
      // The queue, stack or list answers through its storage services.
      const SStorageKind* pKind = pStorageKind(kVtMemberObject);
      CStackEntry count;
      count.SetEmpty();
      // A missing service, a failed query or an answer that is not a 32-bit integer all count as
      // 0. No error object is passed, so none of these is reported.
      if (!pKind || !pKind->nGetProperty ||
          pKind->nGetProperty(pSlot, m_elementType, kElementCountProperty, &count, nullptr, nullptr) !=
              kStoragePropertyDone)
        return 0;
      return count.nKind() == kTypeInt32 ? count.Get<int32_t>() : 0;
    }
    default:
      return 1;
  }
}

// Stores a value directly into the slot, without allocating an element variable. With duplicate
// keys the search is skipped and a new entry is added each time.
bool CAssociativeArray::bSetPair(const CTypedValue& key, const CTypedValue& givenKey, const CStackEntry& value,
                                 CExecContext* pContext, CXError* pError) noexcept {
  const uint32_t nHash = nHashKey(key);
  int32_t nIndex = bAllowsDuplicates() ? -1 : nFindHashedKey(key, nHash, 0, nullptr);
  uint8_t* pSlot = nullptr;
  if (nIndex >= 0) {
    *pEntry(nIndex)->pGivenKey() = givenKey;
    pSlot = pEntry(nIndex)->pSlot();
  } else {
    pSlot = pInsertHashed(key, givenKey, nHash, &nIndex, pError);
    if (!pSlot) return false;
    if (!bInitElement(pSlot, pContext, pError)) {
      // Takes the entry just inserted out again, so a failed initialisation does not leave a key
      // without a usable element.
      UnlinkEntry(nIndex, nBucketOf(key));
      return false;
    }
  }
  // When the codes are equal and the elements are plain, no conversion is needed and the bytes are
  // copied. Any other value goes through bAssignToStorage, which is given the element type.
  if (m_bPlainElements && value.nCode() == m_elementType.nCode()) {
    std::memcpy(pSlot, value.pValue(), m_nElementSize);
    return true;
  }
  return bAssignToStorage(value, pSlot, m_elementType, this, pContext, pError);
}

bool CAssociativeArray::bPrepareKeys(const CStackEntry& source, CTypedValue* pKey, CTypedValue* pGivenKey,
                                     CExecContext* pContext, CXError* pError) const noexcept {
  CStackEntry entry;
  // Preparation works on a duplicate because it needs a modifiable entry, while the source is
  // const and stays the caller's.
  entry.Duplicate(source);
  const bool bDone = bPrepareKeysFrom(entry, pKey, pGivenKey, pContext, pError);
  entry.Clear(pContext);
  return bDone;
}

bool CAssociativeArray::bPrepareKeysFrom(CStackEntry& entry, CTypedValue* pKey, CTypedValue* pGivenKey,
                                         CExecContext* pContext, CXError* pError) const noexcept {
  // Read before the conversion, which is given the entry itself to work on, so that the error
  // names the type the key came with.
  const uint16_t nSourceCode = entry.nCode();
  if (!entry.bToTypedValue(pKey, 0, pContext, pError)) {
    if (pError && !pError->bIsError()) ReportKeyConversionFailure(pError, nSourceCode, m_nKeyType);
    return false;
  }
  // The copy must be taken before bNormaliseKey changes *pKey in place, otherwise the key as given
  // would be lost. Callers that do not need it pass null.
  if (pGivenKey) *pGivenKey = *pKey;
  return bNormaliseKey(pKey, pError);
}

bool CAssociativeArray::bAddPair(const CStackEntry* pValue, const CStackEntry& key, CExecContext* pContext,
                                 CXError* pError) noexcept {
  CTypedValue normalised, given;
  if (!bPrepareKeys(key, &normalised, &given, pContext, pError)) return false;
  // Without a value, a new key gets the empty element, and a unique key already present keeps the
  // value it has.
  if (!pValue) return bAddElement(nullptr, normalised, given, false, pContext, pError);
  CVariable* pVariable = nullptr;
  if (!bAddElement(&pVariable, normalised, given, false, pContext, pError)) return false;
  // A key already present (unique keys) takes the value too.
  if (!pVariable) pVariable = pGetElement(normalised, 0, pError);
  if (!pVariable) return false;
  // The entry exists by now, so if this assignment fails the key stays in the array and only the
  // result reports the failure.
  const bool bDone = pVariable->bSetPropriete(*pValue, pContext, pError, 0);
  pVariable->Release();
  return bDone;
}

// Expects a list of [key, value] pairs and stops at the first one that fails, keeping the pairs
// already stored. For [[k, 1], [k, 2]] an array with unique keys ends with one entry holding 2,
// and one with duplicates gets two entries.
bool CAssociativeArray::bFillFromPairs(const CStackEntry& list, bool bAppend, CExecContext* pContext,
                                       CXError* pError) noexcept {
  // Without bAppend the old content goes before the list is looked at, so an empty list simply
  // empties the array.
  if (!bAppend) Clear(pContext);
  const uint32_t nItems = nListItemCount(list);
  for (uint32_t i = 0; i < nItems; ++i) {
    const CListItem pair(list, i, pContext, pError);
    if (!pair.bFound() || nListItemCount(*pair) != 2) return bRefusePair(pair.bOwnError(), pError);
    const CListItem key(*pair, 0, pContext, pError), value(*pair, 1, pContext, pError);
    // Both items are loaded before this test, and if either carries an error of its own, that one
    // is kept instead of the general bad pair error.
    if (!key.bFound() || !value.bFound()) return bRefusePair(key.bOwnError() || value.bOwnError(), pError);
    CTypedValue normalised, given;
    if (!bPrepareKeys(*key, &normalised, &given, pContext, pError)) return false;
    CVariable* pVariable = pSetElement(normalised, given, pContext, pError);
    if (!pVariable) return false;
    const bool bDone = pVariable->bSetPropriete(*value, pContext, pError, 0);
    pVariable->Release();
    if (!bDone) return false;
  }
  return true;
}
