// Life of a code module: construction, references and destruction.
#include "vm/code/codemodules/CodeModule.h"

#include <cstdlib>
#include <new>

#include "vm/types/classes/AttributeList.h"
#include "vm/code/codeinstances/NameCache.h"
#include "vm/code/codemodules/DebuggerLinkViews.h"

CCodeModule::CCodeModule(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId) noexcept
    : m_nObjectId(nObjectIdLow | (uint64_t(nObjectIdHigh) << 32)), m_nCodeId(nCodeId) {}

void CCodeModule::Release() noexcept {
  if (m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
}

CCodeModule::~CCodeModule() {
  // Nested blocks lie inside this block; they never own their bytes.
  for (CCodeModule* pNested : m_nested)
    if (pNested) {
      pNested->m_pDeclaring = nullptr;
      pNested->Release();
    }
  ForgetCodeModule(this);
  FreeVariables();
  delete m_pResolvedNames.load(std::memory_order_acquire);
  if (m_bOwnsBlock) std::free(m_pBlock);
  for (SRetiredTexts& retired : m_retired) std::free(retired.pBlock);
  delete m_pReturnAttributes;
}

CNameCache* CCodeModule::pResolvedNames() noexcept {
  CNameCache* pCache = m_pResolvedNames.load(std::memory_order_acquire);
  if (pCache) return pCache;
  auto* pMade = new (std::nothrow) CNameCache;
  if (!pMade) return nullptr;
  // Two threads may make one at once: the first kept wins.
  if (m_pResolvedNames.compare_exchange_strong(pCache, pMade, std::memory_order_acq_rel)) return pMade;
  delete pMade;
  return pCache;
}
