/*
 * Makes error objects stamped with a component number and keeps a single one waiting for whoever
 * can report it. The makers share one allocation that answers null without memory, which the
 * functions here check before filling an error. A failure with no caller goes into one slot shared
 * by the whole process; the first stays there, later ones are dropped, until a taker empties the
 * slot.
 */
#include "controls/objectmodel/errors/ControlsError.h"

#include <cstdarg>
#include <new>

#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/component/ControlsModule.h"

namespace {

CXError* gPendingError = nullptr;

CXError* pNewError(int32_t component, CXError* source) noexcept {
  return new (std::nothrow) CXError(component, source, false);
}

}  // namespace

CXError* pNewControlsError() noexcept { return pNewError(kControlsComponent, nullptr); }
CXError* pCopyControlsError(CXError* source) noexcept { return pNewError(kControlsComponent, source); }
CXError* CXErrorForVM(CXError* source) noexcept { return pNewError(0, source); }

CXError* pNewModuleError(const ModuleInfo* module, uint32_t code, ...) noexcept {
  CXError* error = pNewError(int32_t(module->componentNumber), nullptr);
  if (!error) return nullptr;
  va_list arguments;
  va_start(arguments, code);
  error->SetErrorV(module, code, arguments);
  va_end(arguments);
  return error;
}

void RaiseControlsError(CXError* error, uint32_t code, ...) noexcept {
  if (!error) return;
  va_list arguments;
  va_start(arguments, code);
  error->SetErrorV(ControlsModuleInfo(), code, arguments);
  va_end(arguments);
}

bool bHasPendingError() noexcept { return gPendingError != nullptr; }

void SetPendingError(uint32_t code, ...) noexcept {
  if (gPendingError) return;
  CXError* error = pNewControlsError();
  // Without memory the slot stays empty, so this failure is lost and a later one can still be
  // stored.
  if (!error) return;
  va_list arguments;
  va_start(arguments, code);
  error->SetErrorV(ControlsModuleInfo(), code, arguments);
  va_end(arguments);
  gPendingError = error;
}

void SetPendingErrorCopy(CXError* source) noexcept {
  if (gPendingError || !source) return;
  gPendingError = pCopyControlsError(source);
}

CXError* pTakePendingError() noexcept {
  CXError* error = gPendingError;
  gPendingError = nullptr;
  return error;
}

bool bTakePendingErrorInto(CXError* error) noexcept {
  // The slot is emptied even when the error given already holds something. That error receives a
  // copy, so the reference taken here must be released.
  CXError* pending = pTakePendingError();
  if (!pending) return false;
  if (error && !error->bIsError()) error->CopyFrom(*pending);
  pending->Release();
  return true;
}
