#pragma once
// The handlers of the database functions that read with a fixed lock
// option, and of the value searches from the start of the key.
#include <cstdint>

#include "database/language/HandlerCall.h"

namespace database_handlers {

inline constexpr uint32_t kLockOption16 = 0x10, kLockOption8 = 0x08, kFromStartOption = 0x1000;

// A read by number with the lock option.
template <uint32_t Options>
void LockedRead(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpReadRecord, Word(args.file), Low(args.record), High(args.record), Options);
  });
}

// A read along a key with the lock option.
template <bool (CDatabaseContext::*Operation)(const std::u16string&, const std::u16string&, uint32_t),
          uint32_t Options>
void LockedMove(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), Options);
  }));
}

// A search of the value from the start of the key: the options given (or
// the fixed ones) with the start option, under which an empty value reads
// the first record.
template <bool (CDatabaseContext::*Operation)(const std::u16string&, const std::u16string&, const CTypedValue*,
                                              uint32_t),
          uint32_t Options>
void SearchFromStart(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bSearchCall(call, [](CDatabaseContext& context, const SArguments& args, const CTypedValue* value) {
    const uint32_t options = (args.optionsGiven ? args.options : Options) | kFromStartOption;
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), value, options);
  }));
}

}  // namespace database_handlers
