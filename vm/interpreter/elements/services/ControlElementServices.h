#pragma once
// The element services of the control library's windows and controls: a
// name in a context's code is a field of the context's window, else an
// open window. Installed when the machine loads.
#include "vm/interpreter/calls/CallsByNameContext.h"

class CControlElementServices final : public IEventElementServices {
 public:
  int nFindElement(CExecContext* pContext, const char16_t* pszName, void** ppElement) noexcept override;
  void ReleaseElement(void* pElement) noexcept override;
  // The element's own code context is the library's: none is known here.
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void* pElement) noexcept override;
  // Event numbers, event code and hooks are the library's: none here.
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }
};

// The services installed at load.
CControlElementServices& ControlElementServices() noexcept;
