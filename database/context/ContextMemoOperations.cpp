/*
 * Adapts the context's memo calls to the one signature of the operation table: the object and six
 * words, which an adapter reads back as texts, numbers or addresses. InstallMemoOperations writes
 * the adapters into the table under construction, after the table's own list, so they replace what
 * stood at their positions. The contexts then reach them by position. A bool result is passed on
 * as 1 or 0.
 */
#include "database/context/ContextMemoOperations.h"

#include "common/values/CTypedValue.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// (file, item or its number, number low, high)
Words SetMemoNumber(IDatabaseContextFace* self, Words file, Words item, Words low, Words high, Words, Words) {
  return Context(self).SetMemoNumber(Text(file), ItemText(item), RecordNumber(low, high)) ? 1 : 0;
}
// (file, item or "*", text)
Words SendBinaryMemoText(IDatabaseContextFace* self, Words file, Words item, Words text, Words, Words, Words) {
  return Context(self).SendBinaryMemoText(Text(file), Text(item), Text(text)) ? 1 : 0;
}
// (reference, text)
Words SendBinaryMemoTextOfItemRef(IDatabaseContextFace* self, Words reference, Words text, Words, Words, Words,
                                  Words) {
  const auto* given = reinterpret_cast<const SMemoItemReference*>(reference);
  // A null reference answers 0 before the context is reached, so no error is recorded for it.
  return given && Context(self).SendBinaryMemoTextOfItemRef(*given, Text(text)) ? 1 : 0;
}
// (file, item, record low, high, the three values by address, out value)
Words ReadMemoPart(IDatabaseContextFace* self, Words file, Words item, Words low, Words high, Words values,
                   Words out) {
  // A null address stands for three zeros.
  const auto* three = reinterpret_cast<const uint32_t*>(values);
  return Context(self).ReadMemoPart(Text(file), Text(item), RecordNumber(low, high), three ? three[0] : 0,
                                    three ? three[1] : 0, three ? three[2] : 0, reinterpret_cast<CTypedValue*>(out))
             ? 1
             : 0;
}
// (number, out address)
Words GetVariable(IDatabaseContextFace* self, Words number, Words out, Words, Words, Words, Words) {
  return Context(self).pGetVariable(uint32_t(number), reinterpret_cast<void**>(out)) ? 1 : 0;
}
Words VariableChanged(IDatabaseContextFace* self, Words number, Words, Words, Words, Words, Words) {
  // There is no result to report, so 0 here does not mean failure.
  Context(self).VariableChanged(uint32_t(number));
  return 0;
}

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {kOpSetMemoNumber, SetMemoNumber},
    {kOpSendBinaryMemoText, SendBinaryMemoText},
    {kOpGetVariable, GetVariable},
    {kOpVariableChanged, VariableChanged},
    {kOpSendBinaryMemoTextOfItemRef, SendBinaryMemoTextOfItemRef},
    {kOpReadMemoPart, ReadMemoPart},
};

}  // namespace

void InstallMemoOperations(ContextOperation* table) noexcept {
  // The positions index the table unchecked, so they must lie below kContextOperationCount.
  for (const SInstalled& each : kInstalled) table[each.position] = each.operation;
}
