/*
 * Lets a loop walk an instance's collection. pCreateInstanceIterator picks or checks a member,
 * fetches its collection and wraps it in an iterator for the member's kind: by position, by row
 * and column, by the collection's own first and next calls, or through an enumerator. The loop
 * starts with nFirst, goes on with nNext, reads value and position after each kIterElement, and
 * ends with Delete, which gives back the source and frees the iterator. Iterators over element
 * objects hold one such object at a time; the enumerator kind hands out values instead.
 */
#include "vm/collections/InstanceIterators.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "vm/Source/StackEntry.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/collections/CollectionErrors.h"
#include "vm/collections/CollectionMember.h"
#include "vm/collections/CollectionProtocol.h"
#include "vm/collections/ListAdapter.h"

// Default for iterators that hold an element object: the value is read from it. Without a current
// element the answer is false and pOut is left alone.
bool IInstanceIterator::bReadCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  IVariable* pElement = pCurrent();
  return pElement && pElement->bGetPropriete(pOut, pContext, pError, 0);
}

// Default index value is the numeric position; iterators that can supply a key override this.
bool IInstanceIterator::bPositionValue(CStackEntry* pOut, CExecContext*, CXError*) noexcept {
  pOut->SetInt32(nPosition());
  return true;
}

namespace {

// The element object an iterator hands the loop, one reference held.
class CCurrentElement {
 public:
  ~CCurrentElement() { Set(nullptr); }
  // Takes over the caller's reference without adding one, and drops the reference held before.
  // Null just clears.
  void Set(IVariable* p) noexcept {
    if (m_p) m_p->Release();
    m_p = p;
  }
  IVariable* p() const noexcept { return m_p; }

 private:
  IVariable* m_p = nullptr;
};

// Walks a collection by 0-based position, either way: IListSource (slot 8)
// or IKeyedListSource (by position, slot 9).
template <class Source>
class CPositionWalk : public IInstanceIterator {
 public:
  CPositionWalk(Source* pSource, bool bAscending) noexcept : m_pSource(pSource), m_bAscending(bAscending) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    // Position 0 needs no count up front, because nFetch checks it against the count anyway.
    if (m_bAscending) return nFetch(0, pContext, pError);
    CCallBlock block(pContext);
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    // For an empty collection this asks for position -1, which nFetch answers with kIterOver.
    return nFetch(nCount - 1, pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    // Once the walk is over, or before nFirst has delivered anything, the source is not asked
    // again.
    if (m_nPosition < 0) return kIterOver;
    return nFetch(m_bAscending ? m_nPosition + 1 : m_nPosition - 1, pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  // 1-based and tied to the place in the collection, not to the number of steps: three elements
  // walked downwards give 3, 2, 1. It is taken from m_nLast, so it keeps its value after the walk
  // has ended.
  int32_t nPosition() noexcept override { return m_nLast + 1; }
  void Delete() noexcept override {
    // The element is dropped before the source. Left to the destructor of m_current, it would
    // outlive the source's reference.
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 protected:
  // Virtual because Delete runs in this base class and deletes the derived iterators through it.
  virtual ~CPositionWalk() = default;
  Source* m_pSource;
  // Last position delivered, 0-based. Unlike m_nPosition it is not reset at the end of the walk.
  int32_t m_nLast = -1;

 private:
  int32_t nFetch(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    // The count is read anew at each step, so a collection that grows or shrinks during the loop
    // is walked to its present end. With 3 elements, an upward walk ends at position 3 and a
    // downward one at -1.
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    if (nPosition < 0 || nPosition >= nCount) {
      m_nPosition = -1;
      m_current.Set(nullptr);
      return kIterOver;
    }
    IVariable* pObject = pElementToInstance(m_pSource->pElementAt(nPosition, &block, pError));
    // On failure the position and the previous element stay as they were; both change only when
    // the new object is in hand.
    if (!pObject) return kIterFailed;
    m_current.Set(pObject);
    m_nPosition = m_nLast = nPosition;
    return kIterElement;
  }

  bool m_bAscending;
  CCurrentElement m_current;
  // Position of the current element; -1 before the first one and after the end.
  int32_t m_nPosition = -1;
};

class CListIterator final : public CPositionWalk<IListSource> {
 public:
  using CPositionWalk::CPositionWalk;
};

// A one-key member walked by position; the index variable receives the
// key of the current element unless it is numeric.
class CKeyedListIterator final : public CPositionWalk<IKeyedListSource> {
 public:
  CKeyedListIterator(IKeyedListSource* pSource, bool bAscending, bool bIndexNumeric) noexcept
      : CPositionWalk(pSource, bAscending), m_bIndexNumeric(bIndexNumeric) {}

  bool bPositionValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    // A numeric index variable gets the 1-based position, while the key below is fetched with the
    // 0-based m_nLast.
    if (m_bIndexNumeric) return IInstanceIterator::bPositionValue(pOut, pContext, pError);
    CTypedValue key;
    CCallBlock block(pContext);
    // Both steps have to succeed: the source has to deliver the key, and the stack entry has to
    // accept its type.
    return m_pSource->nKeyAt(m_nLast, &key, &block, pError) == kCollectionDone && pOut->bFromTypedValue(key);
  }

 private:
  bool m_bIndexNumeric;
};

// Walks a two-position (IGridSource) or two-key (IKeyedGridSource, slot 10)
// collection row by row; the position is the number of elements delivered.
template <class Source>
class CGridWalk final : public IInstanceIterator {
 public:
  CGridWalk(Source* pSource, bool bAscending) noexcept : m_pSource(pSource), m_bAscending(bAscending) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    // Rows and columns are counted once here and kept for the whole walk, unlike in CPositionWalk.
    // A negative count means failure; a zero in either means that there is nothing to walk.
    m_nRows = m_pSource->nRowCount(&block, pError);
    m_nColumns = m_pSource->nColumnCount(&block, pError);
    m_nDelivered = 0;
    if (m_nRows < 0 || m_nColumns < 0) return kIterFailed;
    if (m_nRows == 0 || m_nColumns == 0) return kIterOver;
    m_nRow = m_bAscending ? 0 : m_nRows - 1;
    m_nColumn = m_bAscending ? 0 : m_nColumns - 1;
    return nFetch(pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    if (m_nRow < 0 || m_nRow >= m_nRows) return kIterOver;
    // The comma joins both assignments under the if. With 2 rows and 3 columns, the cell after
    // (0,2) has column 3, which wraps to (1,0).
    if (m_bAscending && ++m_nColumn == m_nColumns) m_nColumn = 0, ++m_nRow;
    // Mirror of the upward step: in the same 2 by 3 grid, the cell after (1,0) is (0,2), and the
    // one after (0,0) has row -1, which ends the walk.
    if (!m_bAscending && --m_nColumn < 0) m_nColumn = m_nColumns - 1, --m_nRow;
    // The row is left out of range at the end, so the test at the top of nNext answers later
    // calls.
    if (m_nRow < 0 || m_nRow >= m_nRows) {
      m_current.Set(nullptr);
      return kIterOver;
    }
    return nFetch(pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  // Counts upwards in both directions: 1 for the first element delivered, even when the walk
  // starts at the last cell.
  int32_t nPosition() noexcept override { return m_nDelivered; }
  void Delete() noexcept override {
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  ~CGridWalk() = default;
  int32_t nFetch(CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    IVariable* pObject = pElementToInstance(m_pSource->pElementAt(m_nRow, m_nColumn, &block, pError));
    if (!pObject) return kIterFailed;
    m_current.Set(pObject);
    // Counted only after success, so an element that could not be fetched does not use up a
    // number.
    ++m_nDelivered;
    return kIterElement;
  }

  Source* m_pSource;
  bool m_bAscending;
  CCurrentElement m_current;
  int32_t m_nDelivered = 0;
  // -1 marks a walk not yet started; nNext then answers kIterOver.
  int32_t m_nRow = -1, m_nRows = -1, m_nColumn = -1, m_nColumns = -1;
};

using CGridIterator = CGridWalk<IGridSource>;
using CKeyedGridIterator = CGridWalk<IKeyedGridSource>;

// An enumerable-only member (kind 2): first/next or last/previous of the collection.
class CEnumerableIterator final : public IInstanceIterator {
 public:
  CEnumerableIterator(IEnumerableSource* pSource, bool bAscending) noexcept
      : m_pSource(pSource), m_bAscending(bAscending) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    // Starts as null so that nTake can tell whether the source handed over an element.
    IElement* pElement = nullptr;
    const int32_t r = m_bAscending ? m_pSource->nFirst(&pElement, &block, pError)
                                   : m_pSource->nLast(&pElement, &block, pError);
    return nTake(r, pElement);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    IElement* pElement = nullptr;
    const int32_t r = m_bAscending ? m_pSource->nNext(&pElement, &block, pError)
                                   : m_pSource->nPrevious(&pElement, &block, pError);
    return nTake(r, pElement);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  // There is no position to report, so the inherited bPositionValue stores -1.
  int32_t nPosition() noexcept override { return -1; }
  void Delete() noexcept override {
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  ~CEnumerableIterator() = default;
  int32_t nTake(int32_t nAnswer, IElement* pElement) noexcept {
    if (nAnswer != kIterElement) {
      // An element that arrives with another answer is released here, since nothing else would
      // take it.
      if (pElement) pElement->Release();
      m_current.Set(nullptr);
      // Any answer other than an element or the end is folded into kIterFailed.
      return nAnswer == kIterOver ? kIterOver : kIterFailed;
    }
    IVariable* pObject = pElementToInstance(pElement);
    if (!pObject) return kIterFailed;
    m_current.Set(pObject);
    return kIterElement;
  }

  IEnumerableSource* m_pSource;
  bool m_bAscending;
  CCurrentElement m_current;
};

// An accessor or associative member (kinds 13, 14) walked by its enumerator:
// values, not element objects, in the enumerator's own order.
class CEnumeratorIterator final : public IInstanceIterator {
 public:
  explicit CEnumeratorIterator(IMemberValueEnumerator* pEnumerator) noexcept : m_pEnumerator(pEnumerator) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return nAnswer(m_pEnumerator->nFirst(&block, pError));
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return nAnswer(m_pEnumerator->nNext(&block, pError));
  }
  // No element object exists here, so bReadCurrent and bPositionValue are overridden to ask the
  // enumerator directly.
  IVariable* pCurrent() noexcept override { return nullptr; }
  int32_t nPosition() noexcept override { return -1; }
  void Delete() noexcept override {
    m_pEnumerator->Release();
    delete this;
  }
  bool bReadCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return m_pEnumerator->bCurrentValue(pOut, &block, pError);
  }
  bool bPositionValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return m_pEnumerator->bCurrentKey(pOut, &block, pError);
  }

 private:
  ~CEnumeratorIterator() = default;
  static int32_t nAnswer(int32_t n) noexcept { return n == kIterElement || n == kIterOver ? n : kIterFailed; }

  IMemberValueEnumerator* m_pEnumerator;
};

bool bWalkable(int32_t nKind) noexcept {
  switch (nKind) {
    case kCollectionEnumerable: case kCollectionList: case kCollectionGrid: case kCollectionKeyedList:
    case kCollectionKeyedGrid: case kCollectionAccessor: case kCollectionMap: return true;
    default: return false;
  }
}

// Takes the collection's reference; releases it when no memory is left.
template <class Iterator, class Source, class... Extra>
IInstanceIterator* pIteratorOver(ICollectionSource* pCollection, Extra... extra) noexcept {
  // Unchecked cast: Source has to be the interface that belongs to the member's kind, which the
  // switch in pCreateInstanceIterator ensures.
  auto* pSource = static_cast<Source*>(pCollection);
  auto* p = new (std::nothrow) Iterator(pSource, extra...);
  if (!p) pSource->Release();
  return p;
}

IInstanceIterator* pEnumeratorIteratorOver(ICollectionSource* pCollection, CExecContext* pContext,
                                           CXError* pError) noexcept {
  CCallBlock block(pContext);
  IMemberValueEnumerator* pEnumerator = static_cast<IAccessorSource*>(pCollection)->pEnumerator(&block, pError);
  // The collection's reference is given back whether or not an enumerator was made; from here the
  // enumerator is the one thing held.
  pCollection->Release();
  if (!pEnumerator) return nullptr;
  auto* p = new (std::nothrow) CEnumeratorIterator(pEnumerator);
  if (!p) pEnumerator->Release();
  return p;
}

bool bFits(const CCollectionMember& member, const SForEachRequest& request) noexcept {
  // Without a loop type, every member fits.
  return !request.pLoopType || request.pLoopType->bCompatible(member.m_elementType);
}

const char16_t* pszClassName(CInstance* pInstance) noexcept {
  return pInstance && pInstance->pDescription() ? pInstance->pDescription()->pszName() : u"";
}

// Takes the first member in table order that can be walked and fits the loop type, so the order of
// m_members decides between several candidates.
const CCollectionMember* pChooseMember(CInstance* pInstance, const SForEachRequest& request) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return nullptr;
  for (const CCollectionMember* p : pTable->m_members)
    if (bWalkable(p->nKind()) && bFits(*p, request)) return p;
  return nullptr;
}

}  // namespace

IInstanceIterator* pCreateInstanceIterator(CInstance* pInstance, const SForEachRequest* pRequest,
                                           const CCollectionMember* pMember, CExecContext* pContext,
                                           CXError* pError) noexcept {
  const SForEachRequest request = pRequest ? *pRequest : SForEachRequest{};
  if (!pMember) pMember = pChooseMember(pInstance, request);
  // A given member has not been through pChooseMember, so its kind is tested here as well. The
  // error names the loop type when there is one, otherwise the class.
  if (!pMember || !bWalkable(pMember->nKind())) {
    if (request.pLoopType)
      SetVmErrorWithTypeName(pError, kErrLoopNoTypedMember, nullptr, *request.pLoopType);
    else
      SetVmError(pError, kErrLoopNoMember, pszClassName(pInstance));
    return nullptr;
  }
  // Reached with a mismatch only for a given member, as a chosen one has already passed this test.
  if (!bFits(*pMember, request)) {
    SetVmErrorWithTypeName(pError, kErrLoopTypeMismatch, nullptr, pMember->m_elementType);
    return nullptr;
  }
  ICollectionSource* pCollection = pMember->pCollection(pInstance, pContext, pError);
  if (!pCollection) return nullptr;
  // Bit 0 selects the upward walk: options 1 and 3 ascend, 0 and 2 descend. The enumerator kinds
  // ignore it.
  const bool bAscending = (request.nOptions & 1) != 0;
  switch (pMember->nKind()) {
    case kCollectionEnumerable:
      return pIteratorOver<CEnumerableIterator, IEnumerableSource>(pCollection, bAscending);
    case kCollectionKeyedList:
      return pIteratorOver<CKeyedListIterator, IKeyedListSource>(pCollection, bAscending, request.bIndexNumeric);
    case kCollectionGrid: return pIteratorOver<CGridIterator, IGridSource>(pCollection, bAscending);
    case kCollectionKeyedGrid: return pIteratorOver<CKeyedGridIterator, IKeyedGridSource>(pCollection, bAscending);
    case kCollectionAccessor:
    case kCollectionMap: return pEnumeratorIteratorOver(pCollection, pContext, pError);
    // Only lists are left at this point, because bWalkable has turned away every kind not named in
    // this switch.
    default: return pIteratorOver<CListIterator, IListSource>(pCollection, bAscending);
  }
}
