#include "vm/builtins/collections/CollectionRequests.h"

#include "vm/variables/arrays/ArrayInterfaces.h"

namespace {

template <class Interface>
int32_t nServe(int32_t nAnswer, Interface* pInterface, void** ppInterface) {
  if (nAnswer == kRequestServed)
    *ppInterface = pInterface;
  else if (pInterface)
    pInterface->Release();
  return nAnswer;
}

}  // namespace

int32_t CArrayCollection::nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                                   CXError* pError) noexcept {
  *ppInterface = nullptr;
  switch (which) {
    case ECollectionInterface::kRead: {
      ICollectionRead* p = nullptr;
      const int32_t answer = nBindCollectionInfo(m_pArray, &p, pError);
      return nServe(answer == kRequestServed && !p ? kRequestNotServed : answer, p, ppInterface);
    }
    case ECollectionInterface::kEdit: {
      ICollectionEdit* p = nullptr;
      const int32_t answer = nBindArrayFunctions(m_pArray, &p, pError);
      return nServe(answer, p, ppInterface);
    }
    case ECollectionInterface::kMerge: {
      ICollectionMerge* p = nullptr;
      const int32_t answer = nBindBulkInsert(m_pArray, nValueCode, &p, pError);
      return nServe(answer, p, ppInterface);
    }
    case ECollectionInterface::kList: {
      IListEdit* p = nullptr;
      const int32_t answer = nBindArrayEditor(m_pArray, &p, pError);
      return nServe(answer, p, ppInterface);
    }
    case ECollectionInterface::kTable: {
      ITableEdit* p = nullptr;
      const int32_t answer = nBindRowEditor(m_pArray, &p, pError);
      return nServe(answer, p, ppInterface);
    }
    default: return kRequestNotServed;
  }
}

std::u16string CArrayCollection::Description() noexcept { return u"Tableau"; }
