#pragma once
// Handlers that running code attaches to an event of a sub-element of its
// element: the element's event source keeps a handler record and fires it
// when the event happens; the record runs the handler procedure in the
// context that attached it, on that context's thread.
#include <atomic>
#include <cstdint>
#include <string>

#include "vm/interpreter/context/ExecContext.h"

class CEventHandlerRecord;

// What attaching asks of the elements (the control library installs it).
class IElementEvents {
 public:
  // The sub-element with that number, with one reference; null: none.
  virtual void* pSubElement(void* pElement, uint32_t nNumber) noexcept = 0;
  // The event source of an element, with one reference; null: none.
  virtual void* pEventSource(void* pElement) noexcept = 0;
  virtual void ReleaseElement(void* pElement) noexcept = 0;
  // Registers the record for the event (the source takes a reference of its
  // own on the record); false when refused.
  virtual bool bRegister(void* pSource, uint16_t nEvent, CEventHandlerRecord* pRecord) noexcept = 0;
  // Releases the source and answers what the release answers.
  virtual uint32_t nReleaseSource(void* pSource) noexcept = 0;

 protected:
  ~IElementEvents() = default;
};
void SetElementEvents(IElementEvents* pEvents) noexcept;

class CEventHandlerRecord {
 public:
  // A record with one reference; it holds one on the context. Null when
  // out of memory.
  static CEventHandlerRecord* pNew(CExecContext* pContext, uint32_t nElement, uint32_t nHandler,
                                   uint32_t nEvent) noexcept;
  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  // Runs the handler procedure with the arguments the pusher pushes and
  // answers the first word of its result (0 when it cannot run; the
  // failure is raised in the context).
  uint32_t nFire(const CExecContext::SCallbackArguments& arguments) noexcept;

  CExecContext* pContext() const noexcept { return m_pContext; }
  uint32_t nElement() const noexcept { return m_nElement; }
  uint32_t nHandler() const noexcept { return m_nHandler; }
  uint32_t nEvent() const noexcept { return m_nEvent; }

 private:
  CEventHandlerRecord(CExecContext* pContext, uint32_t nElement, uint32_t nHandler, uint32_t nEvent,
                      std::u16string procedure) noexcept;
  ~CEventHandlerRecord();

  std::atomic<int32_t> m_nRefs{1};
  CExecContext* m_pContext;
  uint32_t m_nElement;
  uint32_t m_nHandler;  // the address of the procedure's name in the code
  uint32_t m_nEvent;
  std::u16string m_procedure;  // a copy of that name
};

// Attaches the handler (the address of a procedure name of the code) to the
// event of the current element's sub-element with that number; answers what
// releasing the event source answers, 0 when a step fails.
uint32_t bAttachEventHandler(CExecContext* pContext, uint32_t nElement, uint32_t nHandler, uint32_t nEvent) noexcept;
