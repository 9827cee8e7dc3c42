#pragma once
// Element-by-element copies between two collections of composite values:
// appending a copy of every source element to the destination, or writing
// the source's elements over the destination's, pair by pair. Results: 1
// done, 2 not applicable (the caller falls back to another copy), 3 failed
// (the error object holds why).
#include <cstdint>

class CExecContext;
class CXError;
class IVariable;

enum : int32_t { kLinkDone = 1, kLinkNotApplicable = 2, kLinkFailed = 3 };

// What a link or copy operation runs with.
struct CLinkContext {
  CExecContext* pContext = nullptr;
  CXError* pError = nullptr;
  class CLinkList* pCurrent = nullptr;  // the list the last lookup found or built
};

// Elements reached by 0-based index (element objects with a reference).
class IIndexedCopyElements {
 public:
  virtual int32_t nCount(CLinkContext& link) noexcept = 0;  // -1 on failure
  virtual IVariable* pElementAt(int32_t nIndex, CLinkContext& link) noexcept = 0;

 protected:
  ~IIndexedCopyElements() = default;
};

// A collection that can also grow by one element.
class ILinkCollection : public IIndexedCopyElements {
 public:
  // 0 when the collection takes copies; kCollectionNotSupported (0x80000003)
  // when it does not implement copies; anything else refuses.
  virtual uint32_t nCopyQuery(CLinkContext&) noexcept { return 0; }
  // A new element at the end (with a reference): 0 on success.
  virtual uint32_t nAppendNew(IVariable** ppOut, CLinkContext& link) noexcept = 0;

 protected:
  ~ILinkCollection() = default;
};

int32_t nCopyCollection(CLinkContext& link, ILinkCollection& destination, IIndexedCopyElements& source) noexcept;
// The first min(count) elements of the destination receive the source's.
int32_t nCopyCollectionPairwise(CLinkContext& link, IIndexedCopyElements& destination, IIndexedCopyElements& source) noexcept;

// The same copies when a collection must first be obtained from an element:
// a null collection gives 2, a refused query (bRefused) 3.
template <class Query, class Copy>
int32_t nCopyQueriedSource(Query query, Copy copy) noexcept {
  bool bRefused = false;
  IIndexedCopyElements* pSource = query(&bRefused);
  if (bRefused) return kLinkFailed;
  return pSource ? copy(*pSource) : kLinkNotApplicable;
}
template <class Query>
int32_t nCopyByElementQuery(CLinkContext& link, ILinkCollection& destination, Query query) noexcept {
  return nCopyQueriedSource(query,
                            [&](IIndexedCopyElements& source) { return nCopyCollection(link, destination, source); });
}
template <class Query>
int32_t nCopyPairwiseByElementQuery(CLinkContext& link, IIndexedCopyElements& destination, Query query) noexcept {
  return nCopyQueriedSource(
      query, [&](IIndexedCopyElements& source) { return nCopyCollectionPairwise(link, destination, source); });
}
