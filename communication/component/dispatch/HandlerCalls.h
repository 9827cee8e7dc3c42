#pragma once
// What a handler of the component's language functions does around its
// operation: read its arguments from the argument block by their codes,
// reach the component object, and hand the result to the machine (the
// function form through the execution context's stack, the method form
// through the call's access record). Handlers keep no state between calls.
#include <cstdint>
#include <cstring>

#include "common/component/ComponentBase.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "communication/component/object/ComComponent.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/members/AccessRecord.h"

namespace com {

// An argument word: an integer, a boolean (codes 1, 8 and their modifiers).
inline int32_t nIntArgument(void** arguments, uint32_t i, int32_t fallback = 0) noexcept {
  int32_t value = fallback;
  if (arguments && arguments[i]) std::memcpy(&value, arguments[i], sizeof value);
  return value;
}

// A text given as a wide zero-terminated string (codes 7a, 7f, 83 and the
// procedure names of code 43); an empty text when none is given.
inline const char16_t* pszTextArgument(void** arguments, uint32_t i) noexcept {
  const char16_t* text = nullptr;
  if (arguments && arguments[i]) std::memcpy(&text, arguments[i], sizeof text);
  return text ? text : u"";
}

// A value given by address (code 1f).
inline const CTypedValue* pValueArgument(void** arguments, uint32_t i) noexcept {
  return arguments ? static_cast<const CTypedValue*>(arguments[i]) : nullptr;
}

// The component object a function-form handler is called with; null when
// the machine gave another library's.
inline CComComponent* pComponentOf(CComponentBase* component) noexcept {
  return component && component->ComponentNumber() == 10 ? static_cast<CComComponent*>(component) : nullptr;
}

// Results of the function form: the value of the result code goes into the
// call's result place on the stack. Texts are counted wide texts.
inline void Deliver(CElementCallRecord* call, const void* value, uint32_t code) noexcept {
  IExecContext* context = call ? call->pContext : nullptr;
  if (context) context->SetStackValue(call->nArgCount, value, code);
}
inline void DeliverInt(CElementCallRecord* call, int32_t value) noexcept { Deliver(call, &value, kTypeInt32); }
inline void DeliverBoolean(CElementCallRecord* call, bool value) noexcept {
  const int32_t word = value ? 1 : 0;
  Deliver(call, &word, kTypeBoolean);
}
inline void DeliverText(CElementCallRecord* call, const CRefString& text) noexcept {
  Deliver(call, &text, kTypeString);
}

// Results of the method form; false when the machine refused the value.
inline bool bDeliverMethod(SAccessRecord* access, const void* value, uint32_t code) noexcept {
  IExecContext* context = access ? access->pContext : nullptr;
  return context && context->SetCallResult(access, value, code);
}

}  // namespace com
