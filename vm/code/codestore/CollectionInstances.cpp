#include "vm/code/codestore/CollectionInstances.h"

#include <mutex>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/code/codestore/CodeLocks.h"

namespace {

// Runs the collection's code of that identifier (the entry whose owner text
// is the collection's name); true when the collection has none.
bool bRunCollectionCode(const CCollectionInstance& instance, uint32_t nCodeId, CCodeStore& store,
                        ICodeInstanceHost& host) noexcept {
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    CCodeEntry* pEntry = store.pEntryAt(i);
    if (pEntry->nCodeId != nCodeId || !bSameFoldedName(pEntry->OwnerText().c_str(), instance.record->name.c_str()))
      continue;
    CCodeInstance* pRun = nullptr;
    const int nResult = store.nGetInstance(pEntry, &pRun, &host, host.pError());
    if (nResult == kModuleNoCode) return true;
    if (nResult != kModuleReady) return false;
    const bool bDone = pRun->bBindArguments(0, 0, false, nullptr) &&
                       host.bRunInstance(*pRun, instance.anWords[0], instance.anWords[1]);
    // The calls the code queued wait in the context, as a procedure's do.
    if (CExecContext* pContext = host.pContext()) pContext->TakeDeferredCalls(*pRun);
    pRun->Delete();
    return bDone;
  }
  return true;
}

}  // namespace

CCollectionInstance* CCollectionInstances::pAdd(std::shared_ptr<const SCollectionRecord> record,
                                                 uint32_t nCurrentWord) noexcept {
  for (const auto& instance : m_instances)
    if (instance->record == record) return instance.get();
  auto* pInstance = new (std::nothrow) CCollectionInstance();
  if (!pInstance) return nullptr;
  std::unique_ptr<CCollectionInstance> instance(pInstance);
  try {
    instance->name = record->name;
    instance->record = std::move(record);
    instance->anWords[1] = nCurrentWord;
    m_instances.push_back(std::move(instance));
  } catch (...) {
    return nullptr;
  }
  return pInstance;
}

bool CCollectionInstances::bAdd(std::shared_ptr<const SCollectionRecord> record, CCodeStore& store,
                                ICodeInstanceHost& host) noexcept {
  for (const auto& instance : m_instances)
    if (instance->record == record) return true;
  uint32_t nCurrent = 0;
  uint32_t nUnused = 0;
  host.CurrentWords(&nCurrent, &nUnused);
  CCollectionInstance* pInstance = pAdd(std::move(record), nCurrent);
  return pInstance && bRunCollectionCode(*pInstance, kCodeCollectionInit, store, host);
}

bool CCollectionInstances::bEnd(const void* pLibrary, CCodeStore& store, ICodeInstanceHost& host) noexcept {
  for (auto it = m_instances.rbegin(); it != m_instances.rend(); ++it) {
    if (!bOfLibrary(**it, pLibrary) || (*it)->bEnded) continue;
    (*it)->bEnded = true;
    if (!bRunCollectionCode(**it, kCodeCollectionEnd, store, host)) return false;
    (*it)->nState = 0;
  }
  return true;
}

void CCollectionInstances::Destroy(const void* pLibrary) noexcept {
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  for (size_t i = m_instances.size(); i-- > 0;) {
    if (!bOfLibrary(*m_instances[i], pLibrary)) continue;
    m_instances[i]->frame.Release(nullptr);
    m_instances.erase(m_instances.begin() + i);
  }
}

uint32_t CCollectionInstances::nWriteImage(CBinaryStream& stream, CXError* pError) const noexcept {
  const uint32_t nOuter = stream.nBeginSizedBlock();
  stream.WriteInt32(uint32_t(m_instances.size()));
  uint32_t nResult = 0;
  for (const auto& instance : m_instances) {
    const uint32_t nBlock = stream.nBeginSizedBlock();
    stream.WriteStringRecord(instance->name);
    stream.WriteInt64(uint64_t(int64_t(intptr_t(instance.get()))));
    const uint32_t nOwn = stream.nBeginSizedBlock();
    nResult = instance->frame.nWriteImage(stream, instance->pTypeContext, pError);
    stream.nEndSizedBlock(nOwn);
    stream.nEndSizedBlock(nBlock);
    if (nResult) break;
  }
  stream.nEndSizedBlock(nOuter);
  return nResult;
}

CCollectionInstance* CCollectionInstances::pFind(const std::u16string& name) const noexcept {
  CFoldedName folded(name.c_str(), int32_t(name.size()));
  for (const auto& instance : m_instances)
    if (instance->record->foldedName == folded.psz()) return instance.get();
  return nullptr;
}
