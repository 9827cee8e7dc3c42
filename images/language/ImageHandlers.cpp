/*
 * Carries out the image functions when they are called. One group rewrites the call record so that
 * the machine repeats the call on a drawing element; the others leave an empty, zero or false
 * result, or none. Results pass through Return, which places them with the help of the call's
 * execution context.
 */
#include "images/language/ImageHandlers.h"

#include "common/component/ComponentBase.h"
#include "common/component/DrawingInterfaces.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace {

// The code tells the context how to read the untyped pointer, so it must match the value's real
// type. Without a record or context nothing is returned.
void Return(void* call, const void* value, uint32_t code) noexcept {
  auto* record = static_cast<CElementCallRecord*>(call);
  IExecContext* context = record ? record->pContext : nullptr;
  if (context) context->SetStackValue(record->nArgCount, value, code);
}

}  // namespace

template <uint32_t DrawingElement>
void ForwardToDrawingHandler(void* call, CComponentBase* library, void**) {
  auto* record = static_cast<CElementCallRecord*>(call);
  CXError* error = library ? library->pGetError() : nullptr;
  // Both objects are checked before the first write, so a call is either redirected completely or
  // left as it was.
  if (!record || !error) return;
  // The machine looks the element up again and calls it with the same
  // arguments.
  record->nComponent = kDrawingComponentNumber;
  // Function 1, for example, is bound to element 30. The new target has to be in the record before
  // control returns to the machine.
  record->nElement = DrawingElement;
  error->nLevel = kLevelLookUpAgain;
}

// The template's body is visible only here, so each number used in the function table needs its
// own instantiation. A new number without one would fail to link.
template void ForwardToDrawingHandler<28>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<29>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<30>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<31>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<32>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<33>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<34>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<35>(void*, CComponentBase*, void**);
template void ForwardToDrawingHandler<36>(void*, CComponentBase*, void**);

void EmptyValueHandler(void*, CComponentBase*, void**) {}  // the result stays empty

// Functions with two different declared result codes share this handler; both receive a string.
void EmptyTextHandler(void* call, CComponentBase*, void**) {
  const CRefString empty;
  Return(call, &empty, kTypeString);
}

void NothingHandler(void*, CComponentBase*, void**) {}

void ZeroHandler(void* call, CComponentBase*, void**) {
  const int32_t zero = 0;
  Return(call, &zero, kTypeInt32);
}

// The value is a 32-bit zero as in ZeroHandler, and only the type code makes it a boolean.
void FalseHandler(void* call, CComponentBase*, void**) {
  const int32_t no = 0;
  Return(call, &no, kTypeBoolean);
}
