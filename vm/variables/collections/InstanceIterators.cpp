/*
 * Builds the iterator behind a FOR EACH over a class instance and steps it through the collection
 * of one member. pCreateInstanceIterator settles the member, checks its element type, obtains the
 * collection with a reference and hands both to a helper picked by the member's kind, which may
 * first swap the collection for a view of it. The helper gives the reference to the new iterator
 * or releases it on failure. nFirst then starts the walk, nNext continues it, the current element
 * and index value are read between steps, and Delete releases what the iterator holds and frees
 * it. An enumerator walk keeps only the enumerator.
 */
#include "vm/variables/collections/InstanceIterators.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

// Reads the value through the element object, so it serves the walks that hold one. A walk whose
// pCurrent is null gets false here without pError being touched, which is why the enumerator walk
// overrides it.
bool IInstanceIterator::bReadCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  IVariable* pElement = pCurrent();
  return pElement && pElement->bGetPropriete(pOut, pContext, pError, 0);
}

// Cannot fail. A walk that has no positions and does not override this, such as the enumerable
// one, stores -1 in the index variable.
bool IInstanceIterator::bPositionValue(CStackEntry* pOut, CExecContext*, CXError*) noexcept {
  pOut->SetInt32(nPosition());
  return true;
}

namespace {

// The element object an iterator hands the loop, one reference held.
class CCurrentElement {
 public:
  ~CCurrentElement() { Set(nullptr); }
  // Takes over the caller's reference to p and adds none. The old element is released first, so
  // passing the object already held would need a second reference to it.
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

  // A descending walk starts at the last position, so the count is needed first. With an empty
  // collection that asks for position -1, which nFetch answers with kIterOver rather than an
  // error.
  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    if (m_bAscending) return nFetch(0, pContext, pError);
    CCallBlock block(pContext);
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    return nFetch(nCount - 1, pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    // True before nFirst has delivered an element and after the walk has ended; without it an
    // ascending nNext would turn -1 into 0 and start the walk again.
    if (m_nPosition < 0) return kIterOver;
    return nFetch(m_bAscending ? m_nPosition + 1 : m_nPosition - 1, pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  // Built on m_nLast, not m_nPosition, so the counter survives the end of the walk: after three
  // elements ascending it still gives 3, and after a descending walk it gives 1. Before the first
  // element it is 0.
  int32_t nPosition() noexcept override { return m_nLast + 1; }
  void Delete() noexcept override {
    // The element is released before the collection it came from. Left to the member's destructor,
    // it would go only after m_pSource had been released.
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 protected:
  // Virtual because Delete runs "delete this" in this template while the object is a derived
  // iterator; protected so that outside code has to go through Delete.
  virtual ~CPositionWalk() = default;
  Source* m_pSource;
  int32_t m_nLast = -1;

 private:
  int32_t nFetch(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
    // The count is asked again on each fetch, so a collection that grows or shrinks inside the
    // loop body changes where the walk stops.
    CCallBlock block(pContext);
    const int32_t nCount = m_pSource->nCount(&block, pError);
    if (nCount < 0) return kIterFailed;
    // Covers both ends. With 3 elements, ascending runs 0, 1, 2 and stops on 3; descending runs 2,
    // 1, 0 and stops on -1. The element is dropped, while m_nLast keeps the last delivered
    // position.
    if (nPosition < 0 || nPosition >= nCount) {
      m_nPosition = -1;
      m_current.Set(nullptr);
      return kIterOver;
    }
    IVariable* pObject = pElementToInstance(m_pSource->pElementAt(nPosition, &block, pError));
    // A failure leaves the previous element and both positions as they were, because they are
    // updated only once the new object is in hand.
    if (!pObject) return kIterFailed;
    m_current.Set(pObject);
    m_nPosition = m_nLast = nPosition;
    return kIterElement;
  }

  bool m_bAscending;
  CCurrentElement m_current;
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
    if (m_bIndexNumeric) return IInstanceIterator::bPositionValue(pOut, pContext, pError);
    CTypedValue key;
    CCallBlock block(pContext);
    // Uses m_nLast, so the key of the last delivered element can still be asked for after the walk
    // has ended. The key is fetched at this moment, not when the element was, so a loop body that
    // reorders the collection may see another key.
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
    // Both dimensions are read once here and kept for the whole walk, unlike the position walk,
    // which asks for the count at each step.
    m_nRows = m_pSource->nRowCount(&block, pError);
    m_nColumns = m_pSource->nColumnCount(&block, pError);
    m_nDelivered = 0;
    if (m_nRows < 0 || m_nColumns < 0) return kIterFailed;
    // An empty dimension leaves m_nRow at its initial -1, so a later nNext also answers kIterOver.
    if (m_nRows == 0 || m_nColumns == 0) return kIterOver;
    m_nRow = m_bAscending ? 0 : m_nRows - 1;
    m_nColumn = m_bAscending ? 0 : m_nColumns - 1;
    return nFetch(pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    // After the end m_nRow stays at -1 or m_nRows, so repeated calls stop here and do not move the
    // indexes further.
    if (m_nRow < 0 || m_nRow >= m_nRows) return kIterOver;
    // Columns run fastest. In a grid of 2 rows and 3 columns, ascending goes from (0,2) to column
    // 3, which wraps to (1,0); descending goes from (1,0) to column -1, which wraps to (0,2).
    // Stepping past (1,2) or (0,0) puts the row out of range and ends the walk.
    if (m_bAscending && ++m_nColumn == m_nColumns) m_nColumn = 0, ++m_nRow;
    if (!m_bAscending && --m_nColumn < 0) m_nColumn = m_nColumns - 1, --m_nRow;
    if (m_nRow < 0 || m_nRow >= m_nRows) {
      m_current.Set(nullptr);
      return kIterOver;
    }
    return nFetch(pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  int32_t nPosition() noexcept override { return m_nDelivered; }
  void Delete() noexcept override {
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  ~CGridWalk() = default;
  // Fetches the element at the row and column already set by the caller. On failure the count of
  // delivered elements and the held object are unchanged, but the indexes have moved, so another
  // nNext would go on to the following cell.
  int32_t nFetch(CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    IVariable* pObject = pElementToInstance(m_pSource->pElementAt(m_nRow, m_nColumn, &block, pError));
    if (!pObject) return kIterFailed;
    m_current.Set(pObject);
    ++m_nDelivered;
    return kIterElement;
  }

  Source* m_pSource;
  bool m_bAscending;
  CCurrentElement m_current;
  int32_t m_nDelivered = 0;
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
    return nStep(&IEnumerableSource::nFirst, &IEnumerableSource::nLast, pContext, pError);
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    return nStep(&IEnumerableSource::nNext, &IEnumerableSource::nPrevious, pContext, pError);
  }
  IVariable* pCurrent() noexcept override { return m_current.p(); }
  int32_t nPosition() noexcept override { return -1; }
  void Delete() noexcept override {
    m_current.Set(nullptr);
    m_pSource->Release();
    delete this;
  }

 private:
  using Step = int32_t (IEnumerableSource::*)(IElement**, CCallBlock*, CXError*) noexcept;

  ~CEnumerableIterator() = default;
  // One step of the walk: the ascending call, or the descending one.
  int32_t nStep(Step ascending, Step descending, CExecContext* pContext, CXError* pError) noexcept {
    CCallBlock block(pContext);
    IElement* pElement = nullptr;
    const int32_t r = (m_pSource->*(m_bAscending ? ascending : descending))(&pElement, &block, pError);
    return nTake(r, pElement);
  }
  // Turns the collection's answer into an iterator answer and settles the element's reference. Any
  // code other than kIterElement or kIterOver becomes kIterFailed, so callers meet just the three
  // documented values.
  int32_t nTake(int32_t nAnswer, IElement* pElement) noexcept {
    if (nAnswer != kIterElement) {
      // The collection may have filled the out pointer even though it did not answer with an
      // element; that reference has to be given back here, since pElementToInstance is not
      // reached.
      if (pElement) pElement->Release();
      m_current.Set(nullptr);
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
  // Takes over the enumerator's reference, which Delete releases. No direction is passed in, so
  // the ascending option has no effect on these walks.
  explicit CEnumeratorIterator(IMemberValueEnumerator* pEnumerator) noexcept : m_pEnumerator(pEnumerator) {}

  int32_t nFirst(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return nAnswer(m_pEnumerator->nFirst(&block, pError));
  }
  int32_t nNext(CExecContext* pContext, CXError* pError) noexcept override {
    CCallBlock block(pContext);
    return nAnswer(m_pEnumerator->nNext(&block, pError));
  }
  IVariable* pCurrent() noexcept override { return nullptr; }
  int32_t nPosition() noexcept override { return -1; }
  void Delete() noexcept override {
    m_pEnumerator->Release();
    delete this;
  }
  // Asks the enumerator directly, because there is no element object to read from; the value is
  // therefore fetched anew at each call. The key in bPositionValue is obtained the same way,
  // whether or not the index variable is numeric.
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
  // Passes 0 and 1 through and folds any other code into kIterFailed.
  static int32_t nAnswer(int32_t n) noexcept { return n == kIterElement || n == kIterOver ? n : kIterFailed; }

  IMemberValueEnumerator* m_pEnumerator;
};

// The gate for both the automatic choice of a member and a member given by the caller. A kind
// added here also needs its own case in pCreateInstanceIterator, whose default branch casts the
// collection to IListSource.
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
  // An unchecked downcast: the caller must have established from the member's or view's kind that
  // the collection really has this interface.
  auto* pSource = static_cast<Source*>(pCollection);
  auto* p = new (std::nothrow) Iterator(pSource, extra...);
  if (!p) pSource->Release();
  return p;
}

IInstanceIterator* pEnumeratorIteratorOver(ICollectionSource* pCollection, CExecContext* pContext,
                                           CXError* pError) noexcept {
  CCallBlock block(pContext);
  IMemberValueEnumerator* pEnumerator = static_cast<IAccessorSource*>(pCollection)->pEnumerator(&block, pError);
  // The collection is given back as soon as the enumerator has been asked for, on success and
  // failure alike, so no later path here has to release it.
  pCollection->Release();
  if (!pEnumerator) return nullptr;
  auto* p = new (std::nothrow) CEnumeratorIterator(pEnumerator);
  if (!p) pEnumerator->Release();
  return p;
}

// A loop without a typed variable accepts any member. Otherwise the loop variable's type is asked
// whether it accepts the member's element type, not the reverse.
bool bFits(const CCollectionMember& member, const SForEachRequest& request) noexcept {
  return !request.pLoopType || request.pLoopType->bCompatible(member.m_elementType);
}

bool bListKind(int32_t nKind) noexcept { return nBaseCollectionKind(nKind) == kCollectionList; }
bool bKeyedListKind(int32_t nKind) noexcept { return nBaseCollectionKind(nKind) == kCollectionKeyedList; }

// A one-position walk over the view the loop's argument asks for (version
// 7 and later): a list view replaces the collection (its reference is
// given back); a view of another kind leaves it. Null when the view or its
// collection cannot be had.
IInstanceIterator* pListWalk(IListSource* pSource, const SForEachRequest& request, CExecContext* pContext,
                             CXError* pError) noexcept {
  CCallBlock block(pContext);
  // The version test comes first so that an older collection is never asked nCanDeriveView. When
  // any of the three conditions fails, the collection itself is walked and the argument is ignored
  // without an error.
  if (request.pDerivedView && pSource->nVersion() > 6 && pSource->nCanDeriveView(&block, pError)) {
    IDerivedView* pView = pSource->pDeriveView(request.pDerivedView, &block, pError);
    // Three outcomes: no view or a view of another kind keeps pSource, a list view gives its own
    // list, and a list view that cannot supply its list gives null.
    IListSource* pWalked = pView && bListKind(pView->nViewKind()) ? pView->pListView(&block, pError) : pSource;
    // A null list also differs from pSource and so counts as replaced; the old collection is then
    // released before the null return below.
    const bool bReplaced = pView && pWalked != pSource;
    if (pView) pView->Release();
    if (!pView || bReplaced) pSource->Release();
    if (!pView || !pWalked) return nullptr;
    pSource = pWalked;
  }
  return pIteratorOver<CListIterator, IListSource>(pSource, (request.nOptions & 1) != 0);
}

// The same for a one-key member (version 4 and later): a list view is
// walked by position at once, a keyed view replaces the collection, a view
// of another kind leaves it.
IInstanceIterator* pKeyedListWalk(IKeyedListSource* pSource, const SForEachRequest& request,
                                  CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  const bool bAscending = (request.nOptions & 1) != 0;
  if (request.pDerivedView && pSource->nVersion() > 3 && pSource->nCanDeriveView(&block, pError)) {
    IDerivedView* pView = pSource->pDeriveView(request.pDerivedView, &block, pError);
    const int32_t nKind = pView ? pView->nViewKind() : 0;
    const bool bList = bListKind(nKind), bKeyed = bKeyedListKind(nKind);
    // At most one of the two views is fetched, and it is fetched before pView is released.
    IListSource* pList = bList ? pView->pListView(&block, pError) : nullptr;
    IKeyedListSource* pKeyed = bKeyed ? pView->pKeyedView(&block, pError) : nullptr;
    if (pView) pView->Release();
    // pSource is given up when the view could not be made or was meant to replace it, even if
    // fetching the replacement then failed. Only a view of another kind leaves it to be walked
    // below.
    if (!pView || bList || bKeyed) pSource->Release();
    // The list iterator knows no keys, so here the index variable receives the position even when
    // it is not numeric.
    if (pList) return pIteratorOver<CListIterator, IListSource>(pList, bAscending);
    if (!pView || bList || (bKeyed && !pKeyed)) return nullptr;
    if (pKeyed) pSource = pKeyed;
  }
  return pIteratorOver<CKeyedListIterator, IKeyedListSource>(pSource, bAscending, request.bIndexNumeric);
}

// An enumerable walk honouring the loop's requested features when the
// collection (version 2 and later) supports them all: they are cleared and
// the view's collection may replace the walked one. Unsupported features
// stay requested (the interpreter then refuses the loop).
IInstanceIterator* pEnumerableWalk(IEnumerableSource* pSource, SForEachRequest& request, CExecContext* pContext,
                                   CXError* pError) noexcept {
  CCallBlock block(pContext);
  const uint32_t nWanted = request.nRequestedFeatures;
  // All or nothing: with features 3 wanted and 1 supported, 3 & 1 gives 1, which is not 3, so no
  // view is made and the request stays at 3.
  if (nWanted && pSource->nVersion() > 1 && (pSource->nSupportedFeatures(&block, pError) & nWanted) == nWanted) {
    IDerivedView* pView = pSource->pFeatureView(nWanted, &block, pError);
    if (!pView) {
      pSource->Release();
      return nullptr;
    }
    // Writes through to the caller's request, which is how the caller learns that the features
    // were honoured. On the null view path above they stay set.
    request.nRequestedFeatures = 0;
    const int32_t nKind = nBaseCollectionKind(pView->nViewKind());
    if (pView->nViewLevel() > 2 && nKind == kCollectionEnumerable) {
      IEnumerableSource* pWalked = pView->pEnumerableView(&block, pError);
      // Released whether or not the view supplied a collection; a null pWalked then ends in the
      // null return after the view too has been released.
      pSource->Release();
      pSource = pWalked;
    }
    pView->Release();
    if (!pSource) return nullptr;
  }
  return pIteratorOver<CEnumerableIterator, IEnumerableSource>(pSource, (request.nOptions & 1) != 0);
}

// The first fitting member in table order wins, so the order of m_members decides between several
// candidates. Null when the class has no collection members or none fits.
const CCollectionMember* pChooseMember(CInstance* pInstance, const SForEachRequest& request) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return nullptr;
  for (const CCollectionMember* p : pTable->m_members)
    if (bWalkable(p->nKind()) && bFits(*p, request)) return p;
  return nullptr;
}

}  // namespace

IInstanceIterator* pCreateInstanceIterator(CInstance* pInstance, SForEachRequest* pRequest,
                                           const CCollectionMember* pMember, CExecContext* pContext,
                                           CXError* pError) noexcept {
  // Stands in for a missing request: ascending, no loop type, no features and no view. Features
  // cleared in it are simply lost.
  SForEachRequest none;
  SForEachRequest& request = pRequest ? *pRequest : none;
  if (!pMember) pMember = pChooseMember(pInstance, request);
  // A given member of a kind that cannot be walked ends in the same errors as finding none; the
  // loop type only decides which of the two messages is set.
  if (!pMember || !bWalkable(pMember->nKind())) {
    if (request.pLoopType)
      SetVmError(pError, kErrLoopNoTypedMember, TypeDisplayText(*request.pLoopType).c_str(), pszClassNameOf(pInstance));
    else
      SetVmError(pError, kErrLoopNoMember, pszClassNameOf(pInstance));
    return nullptr;
  }
  // Matters only for a member given by the caller, since pChooseMember has already applied this
  // test to its own choice.
  if (!bFits(*pMember, request)) {
    SetVmError(pError, kErrLoopTypeMismatch, (u"(" + TypeDisplayText(pMember->m_elementType) + u")").c_str());
    return nullptr;
  }
  // From here on a reference is held, and each branch of the switch passes it to a helper that
  // must consume it, on failure too. Nothing after the switch releases it.
  ICollectionSource* pCollection = pMember->pCollection(pInstance, pContext, pError);
  if (!pCollection) return nullptr;
  const bool bAscending = (request.nOptions & 1) != 0;
  switch (pMember->nKind()) {
    case kCollectionEnumerable:
      return pEnumerableWalk(static_cast<IEnumerableSource*>(pCollection), request, pContext, pError);
    case kCollectionKeyedList:
      return pKeyedListWalk(static_cast<IKeyedListSource*>(pCollection), request, pContext, pError);
    case kCollectionGrid: return pIteratorOver<CGridIterator, IGridSource>(pCollection, bAscending);
    case kCollectionKeyedGrid: return pIteratorOver<CKeyedGridIterator, IKeyedGridSource>(pCollection, bAscending);
    case kCollectionAccessor:
    case kCollectionMap: return pEnumeratorIteratorOver(pCollection, pContext, pError);
    // Only list members arrive here, because bWalkable has already turned away the kinds without a
    // case of their own.
    default: return pListWalk(static_cast<IListSource*>(pCollection), request, pContext, pError);
  }
}
