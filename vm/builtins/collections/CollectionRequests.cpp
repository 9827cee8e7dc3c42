#include "vm/builtins/collections/CollectionRequests.h"

#include <new>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayInterfaces.h"

namespace {

// The answer of CArray::nCheckValid for an array whose storage is not built.
constexpr int32_t kArrayNotBuilt = 2;

template <class Interface>
int32_t nServe(int32_t nAnswer, Interface* pInterface, void** ppInterface) {
  if (nAnswer == kRequestServed)
    *ppInterface = pInterface;
  else if (pInterface)
    pInterface->Release();
  return nAnswer;
}

// The read interface of an array whose storage is not built yet: it has no
// dimensions to count.
class CUnbuiltArrayRead final : public ICollectionRead {
 public:
  void Release() noexcept override { delete this; }
  int32_t nCount() noexcept override { return -1; }
};

}  // namespace

int32_t CArrayCollection::nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                                   CXError* pError) noexcept {
  *ppInterface = nullptr;
  switch (which) {
    case ECollectionInterface::kReadAny:
      if (m_pArray && CArray::nCheckValid(m_pArray, nullptr) == kArrayNotBuilt) {
        auto* p = new (std::nothrow) CUnbuiltArrayRead();
        return nServe(p ? kRequestServed : kRequestRefused, p, ppInterface);
      }
      [[fallthrough]];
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
