#include "database/language/handlers/KeyValueHandlers.h"

#include <vector>

#include "database/language/HandlerCall.h"

namespace database_handlers {

namespace {

// The file and the key come before the component values.
constexpr uint32_t kFixedArguments = 2;

// The values of the arguments after the fixed ones; false when one cannot
// be read (its error in the component's error object).
bool bFurtherValues(const CElementCallRecord* r, CXError* error, std::vector<CTypedValue>* values) {
  IExecContext* context = r ? r->pContext : nullptr;
  if (!context) return false;
  for (uint32_t i = kFixedArguments + 1; i <= r->nArgCount; ++i) {
    values->emplace_back();
    if (!context->bGetArgAsTypedValue(i, r->nArgCount, &values->back(), error)) return false;
  }
  return true;
}

}  // namespace

void BuildKeyValue(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  CTypedValue key;
  key.SetString(u"");
  std::vector<CTypedValue> values;
  if (bFurtherValues(r, call.pError(), &values)) {
    bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
      return context.BuildKeyValueOfValues(&key, TextOf(args.file), TextOf(args.item), values);
    });
  }
  call.ReturnBuffer(key);
}

}  // namespace database_handlers
