/*
 * Answers the date and the time of a key's statistics through one template, whose parameter
 * selects the engine method to ask.
 */
#include "database/language/handlers/StatisticsTimeHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

namespace {

template <bool (CDatabaseContext::*Text)(std::u16string*, const std::u16string&, const std::u16string*)>
void StatisticsText(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const std::u16string key = TextOf(args.item);
    // Null tells the engine that no key was named, which an empty name would not; the local string
    // keeps the pointer valid during the call.
    return (context.*Text)(&text, TextOf(args.file), args.item ? &key : nullptr);
  });
  call.ReturnText(text);
}

}  // namespace

void StatisticsDate(CElementCallRecord* r, CComponentBase* c, void** a) {
  StatisticsText<&CDatabaseContext::GetStatisticsDate>(r, c, a);
}
void StatisticsTime(CElementCallRecord* r, CComponentBase* c, void** a) {
  StatisticsText<&CDatabaseContext::GetStatisticsTime>(r, c, a);
}

}  // namespace database_handlers
