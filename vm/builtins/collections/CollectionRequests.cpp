/*
 * Answers requests for a collection interface on behalf of arrays, associative arrays, queues,
 * stacks, component objects and class instances. Each nRequest clears *ppInterface, then picks a
 * source for the requested kind: an adapter made here, a bind or query function, or the object's
 * class. The answer code tells a kind that is not offered (kRequestNotServed) from an adapter that
 * could not be allocated (kRequestRefused). Pointers travel as void*, so the caller must cast back
 * to the interface type that belongs to the kind it asked for.
 */
#include "vm/builtins/collections/CollectionRequests.h"

#include <new>

#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/variables/arrays/ArrayInterfaces.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/collections/CollectionQueries.h"

namespace {

// The answer of CArray::nCheckValid for an array whose storage is not built.
constexpr int32_t kArrayNotBuilt = 2;

// Hands the interface over only with a served answer. With another answer it drops the reference a
// bind function may have left in pInterface, and *ppInterface keeps the null its caller stored
// beforehand.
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
  // No references are counted: one request makes one object, and its single Release frees it.
  void Release() noexcept override { delete this; }
  int32_t nCount() noexcept override { return -1; }
};

// Putting into and taking from a queue or a stack: the front of a queue,
// the top of a stack. The second forms are the same operations. The take's
// option word goes to the container (bit 0, the value 1: wait for a value)
// and its count is the longest wait in milliseconds (-1: no limit).
class CSequenceQueueEdit final : public IQueueEdit {
 public:
  explicit CSequenceQueueEdit(CSequenceContainer* pContainer) noexcept : m_pContainer(pContainer) {
    // The adapter holds its own reference, so the container stays alive as long as the adapter
    // does. Release gives it back before the adapter deletes itself.
    m_pContainer->AddRef();
  }
  void Release() noexcept override {
    m_pContainer->Release(nullptr, nullptr);
    delete this;
  }
  uint32_t nPut(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pContainer->nPush(value, pContext, pError);
  }
  uint32_t nTake(CVariable* pTarget, int32_t nOption, int32_t nCount, bool* pbTaken, CExecContext* pContext,
                 CXError* pError) noexcept override {
    // Starts at 0 so that a pop that fails without writing it is reported as nothing taken.
    int32_t got = 0;
    // The signed arguments keep their bits in the casts: a wait of -1 arrives as 0xFFFFFFFF, a
    // wait of 250 as 250.
    const uint32_t status =
        m_pContainer->nPop(pTarget, &got, uint32_t(nOption), uint32_t(nCount), pContext, pError);
    *pbTaken = got != 0;
    return status;
  }
  uint32_t nPutSecond(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override {
    return nPut(value, pContext, pError);
  }
  uint32_t nTakeSecond(CVariable* pTarget, int32_t nOption, int32_t nCount, bool* pbTaken, CExecContext* pContext,
                       CXError* pError) noexcept override {
    return nTake(pTarget, nOption, nCount, pbTaken, pContext, pError);
  }

 private:
  CSequenceContainer* m_pContainer;
};

// The text of a queue, a stack or a list, by its kind.
const char16_t* SequenceText(uint32_t nKind) noexcept {
  // A kind that is neither stack nor list gets the queue's text.
  return nKind == kSequenceStack ? u"Pile" : nKind == kSequenceList ? u"Liste" : u"File";
}

}  // namespace

int32_t CSequenceCollection::nRequest(ECollectionInterface which, uint16_t, void** ppInterface,
                                      CXError*) noexcept {
  *ppInterface = nullptr;
  // Lists use the same container class as queues and stacks, so they have to be turned away by
  // their kind.
  if (which != ECollectionInterface::kQueue || !m_pContainer || m_pContainer->nKind() == kSequenceList)
    return kRequestNotServed;
  // The method is noexcept, so a failed allocation has to become kRequestRefused instead of an
  // exception, which would end the program.
  auto* p = new (std::nothrow) CSequenceQueueEdit(m_pContainer);
  return nServe(p ? kRequestServed : kRequestRefused, p, ppInterface);
}

// A missing container is described as a queue.
std::u16string CSequenceCollection::Description() noexcept {
  return SequenceText(m_pContainer ? m_pContainer->nKind() : kSequenceQueue);
}

std::u16string ArrayValueDescription(const CValueType* pType) noexcept {
  // Bit 8 is cleared before the comparisons, so 0x0113 and 0x0013 are treated alike. Without a
  // type the dynamic array's code is used, which ends the function at the first test and keeps the
  // later uses of pType from meeting null.
  const uint16_t nKind = pType ? uint16_t(pType->nCode() & 0xfeff) : uint16_t(kVtDynamicArray);
  if (nKind == kVtDynamicArray || nKind == kVtFixedArray)
    return u"Tableau";
  // A sequence type without a description cannot tell its kind and falls to the general type text
  // below.
  if (nKind == kSequenceValueCode && pType->pDescription())
    return SequenceText(pType->pDescription()->nKind());
  // Building the text may throw, and nothing may leave a noexcept function; the caller then gets
  // an empty text.
  try {
    return TypeDisplayText(*pType);
  } catch (...) {
    return std::u16string();
  }
}

int32_t CArrayCollection::nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                                   CXError* pError) noexcept {
  *ppInterface = nullptr;
  switch (which) {
    case ECollectionInterface::kReadAny:
      // Only kReadAny accepts an array whose storage is not built, and its reader then gives a
      // count of -1. In the other cases, a null array included, the request goes on as kRead.
      if (m_pArray && CArray::nCheckValid(m_pArray, nullptr) == kArrayNotBuilt) {
        auto* p = new (std::nothrow) CUnbuiltArrayRead();
        return nServe(p ? kRequestServed : kRequestRefused, p, ppInterface);
      }
      [[fallthrough]];
    case ECollectionInterface::kRead: {
      ICollectionRead* p = nullptr;
      const int32_t answer = nBindCollectionInfo(m_pArray, &p, pError);
      // A served answer that came without an interface is turned into not served, so that the
      // caller does not call through null.
      return nServe(answer == kRequestServed && !p ? kRequestNotServed : answer, p, ppInterface);
    }
    case ECollectionInterface::kEdit: {
      ICollectionEdit* p = nullptr;
      const int32_t answer = nBindArrayFunctions(m_pArray, &p, pError);
      return nServe(answer, p, ppInterface);
    }
    case ECollectionInterface::kMerge: {
      // The merge is the one array request that depends on nValueCode, the type of the value to be
      // merged.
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

int32_t CAssociativeCollection::nRequest(ECollectionInterface which, uint16_t, void** ppInterface,
                                         CXError*) noexcept {
  *ppInterface = nullptr;
  if (!m_pArray) return kRequestNotServed;
  switch (which) {
    // Both read kinds get the same interface. The cast to the interface type comes before the
    // conversion to void*, because a pointer taken back from void* is not adjusted for base
    // classes.
    case ECollectionInterface::kReadAny:
    case ECollectionInterface::kRead:
      *ppInterface = static_cast<ICollectionRead*>(m_pArray->pGetCollectionInfo());
      return kRequestServed;
    case ECollectionInterface::kEdit:
      *ppInterface = static_cast<ICollectionEdit*>(m_pArray->pGetArrayFunctions());
      return kRequestServed;
    default: return kRequestNotServed;
  }
}

std::u16string CAssociativeCollection::Description() noexcept { return u"Tableau associatif"; }

int32_t CComponentObjectCollection::nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                                             CXError* pError) noexcept {
  *ppInterface = nullptr;
  // The class writes into *ppInterface itself. Since the slot was cleared above, a null found
  // after the call means that the class stored nothing.
  const int32_t answer = m_calls.nCollectionRequest(m_pInstance, which, nValueCode, ppInterface, pError);
  // A class that serves without an interface serves nothing.
  return answer == kRequestServed && !*ppInterface ? kRequestNotServed : answer;
}

// The query functions yield a pointer and no answer code, so the answer is derived from the
// pointer at the end. A query that yields null and a kind without a case, such as kMerge or
// kQueue, both end as kRequestNotServed.
int32_t CInstanceCollection::nRequest(ECollectionInterface which, uint16_t, void** ppInterface,
                                      CXError* pError) noexcept {
  *ppInterface = nullptr;
  switch (which) {
    case ECollectionInterface::kReadAny:
    case ECollectionInterface::kRead:
      *ppInterface = pQueryCollectionInfo(m_pInstance, m_pMember, m_pContext, pError);
      break;
    case ECollectionInterface::kEdit:
      *ppInterface = pQueryArrayFunctions(m_pInstance, m_pMember, m_pContext, pError);
      break;
    case ECollectionInterface::kList: {
      // The editor comes back through a typed out parameter, for which the void* slot cannot be
      // passed directly.
      IListEdit* pEditor = nullptr;
      pQueryArrayEditor(m_pInstance, &pEditor, m_pMember, m_pContext, pError);
      *ppInterface = pEditor;
      break;
    }
    case ECollectionInterface::kTable:
      *ppInterface = pQueryGridEditor(m_pInstance, m_pMember, m_pContext, pError);
      break;
    default: break;
  }
  return *ppInterface ? kRequestServed : kRequestNotServed;
}
