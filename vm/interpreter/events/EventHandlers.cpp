// Event handlers attached by running code, and their records.
#include "vm/interpreter/events/EventHandlers.h"

#include <new>
#include <utility>

#include "vm/code/codestore/CodeEntry.h"

namespace {
std::atomic<IElementEvents*> gpEvents{nullptr};

const char16_t* pszTextAt(uint32_t nAddress) noexcept {
  return nAddress ? reinterpret_cast<const char16_t*>(uintptr_t(nAddress)) : u"";
}
}  // namespace

void SetElementEvents(IElementEvents* pEvents) noexcept { gpEvents.store(pEvents); }

CEventHandlerRecord::CEventHandlerRecord(CExecContext* pContext, uint32_t nElement, uint32_t nHandler,
                                         uint32_t nEvent, std::u16string procedure) noexcept
    : m_pContext(pContext), m_nElement(nElement), m_nHandler(nHandler), m_nEvent(nEvent),
      m_procedure(std::move(procedure)) {
  // Held until the destructor runs, so a record that outlives the attaching code can still use its
  // context.
  m_pContext->AddRef();
}

CEventHandlerRecord::~CEventHandlerRecord() { m_pContext->Release(); }

CEventHandlerRecord* CEventHandlerRecord::pNew(CExecContext* pContext, uint32_t nElement, uint32_t nHandler,
                                               uint32_t nEvent) noexcept {
  if (!pContext) return nullptr;
  try {
    // The name is copied into a string while the argument is built, inside the try, so a failed
    // copy answers null just as a failed allocation does.
    return new CEventHandlerRecord(pContext, nElement, nHandler, nEvent, pszTextAt(nHandler));
  } catch (...) {
    return nullptr;
  }
}

void CEventHandlerRecord::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

uint32_t CEventHandlerRecord::nFire(const CExecContext::SCallbackArguments& arguments) noexcept {
  CCodeEntry* pProcedure = nullptr;
  // The name is looked up at each firing, not when attaching, so an unknown procedure shows only
  // here, as a raised error and the answer 0.
  if (!m_pContext->bFindProcedure(m_procedure, u"", &pProcedure)) {
    m_pContext->RaiseError(&m_pContext->m_clError);
    return 0;
  }
  return m_pContext->nRunCallback(pProcedure, arguments);
}

uint32_t bAttachEventHandler(CExecContext* p, uint32_t nElement, uint32_t nHandler, uint32_t nEvent) noexcept {
  IElementEvents* pEvents = gpEvents.load();
  if (!pEvents || !p->m_pCurrentElement) return 0;
  void* pSub = pEvents->pSubElement(p->m_pCurrentElement, nElement);
  if (!pSub) return 0;
  void* pSource = pEvents->pEventSource(pSub);
  // The sub-element served only to reach its source; releasing it before the null test returns its
  // reference on both paths.
  pEvents->ReleaseElement(pSub);
  if (!pSource) return 0;
  CEventHandlerRecord* pRecord = CEventHandlerRecord::pNew(p, nElement, nHandler, nEvent);
  const bool bRegistered = pRecord && pEvents->bRegister(pSource, uint16_t(nEvent), pRecord);
  // Gives up the reference from pNew: a registered record lives on through the source's own
  // reference, a refused one is deleted here.
  if (pRecord) pRecord->Release();
  // The source is released even when no record was made or registration was refused; the answer is
  // then replaced by 0.
  const uint32_t nAnswer = pEvents->nReleaseSource(pSource);
  return bRegistered ? nAnswer : 0;
}
