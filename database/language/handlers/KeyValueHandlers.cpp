/*
 * Gathers the component values from the call and has the engine build the key's bytes from them;
 * the empty string set beforehand is the answer when the values can't be gathered.
 */
#include "database/language/handlers/KeyValueHandlers.h"

#include <vector>

#include "database/language/HandlerCall.h"

namespace database_handlers {

void BuildKeyValue(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  CTypedValue key;
  key.SetString(u"");
  std::vector<CTypedValue> values;
  if (call.bFurtherValues(&values)) {
    bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
      return context.BuildKeyValueOfValues(&key, TextOf(args.file), TextOf(args.item), values);
    });
  }
  call.ReturnBuffer(key);
}

}  // namespace database_handlers
