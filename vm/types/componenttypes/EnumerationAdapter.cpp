#include "vm/types/componenttypes/EnumerationAdapter.h"

int32_t CIndexedEnumerator::nGet(IElementHolder** ppHolder) noexcept {
  if (!pElements || nIndex < 0 || nIndex >= pElements->nCount()) {
    nIndex = -1;
    return kEnumEnd;
  }
  *ppHolder = pElements->pElementAt(nIndex);
  return *ppHolder ? kEnumElement : kEnumFailed;
}

int32_t CIndexedEnumerator::nFirst(IElementHolder** ppHolder, void*, CXError*) noexcept {
  nIndex = 0;
  return nGet(ppHolder);
}

int32_t CIndexedEnumerator::nNext(IElementHolder** ppHolder, void*, CXError*) noexcept {
  if (nIndex == -1) return kEnumEnd;
  ++nIndex;
  return nGet(ppHolder);
}

// The adapter's parts live in the adapter: releasing one frees its inner object.
void CIndexedEnumerator::Release() noexcept {
  if (pElements) pElements->Release();
  pElements = nullptr;
  nIndex = -1;
}

int32_t CForwardingEnumerator::nFirst(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept {
  return pInner ? pInner->nFirst(ppHolder, pVisitor, pError) : kEnumEnd;
}

int32_t CForwardingEnumerator::nNext(IElementHolder** ppHolder, void* pVisitor, CXError* pError) noexcept {
  return pInner ? pInner->nNext(ppHolder, pVisitor, pError) : kEnumEnd;
}

void CForwardingEnumerator::Release() noexcept {
  if (pInner) pInner->Release();
  pInner = nullptr;
}

void InitEnumerationAdapter(CEnumerationAdapter* pAdapter, IComponentCollection* pCollection) noexcept {
  CEnumerationAdapter& a = *pAdapter;
  a.pActive = nullptr;
  if (!pCollection) return;
  if ((a.pNative = pCollection->pNativeEnumerator())) {
    a.pActive = a.pNative;
  } else if ((a.first.pInner = pCollection->pEnumeratorObject())) {
    a.pActive = &a.first;
  } else if ((a.second.pInner = pCollection->pSecondEnumeratorObject())) {
    a.pActive = &a.second;
  } else if ((a.indexed.pElements = pCollection->pIndexed())) {
    a.pActive = &a.indexed;
  } else if ((a.counted.pElements = pCollection->pCounted())) {
    a.pActive = &a.counted;
  }
}

void DestroyEnumerationAdapter(CEnumerationAdapter* pAdapter) noexcept {
  if (pAdapter->pNative) pAdapter->pNative->Release();
  pAdapter->pNative = nullptr;
  pAdapter->first.Release();
  pAdapter->second.Release();
  pAdapter->indexed.Release();
  pAdapter->counted.Release();
  pAdapter->pActive = nullptr;
}
