#include "database/language/handlers/ContextModeHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

// A connection (or the local engine's name) and up to two texts; without a
// connection the context transaction.
void StartTransaction(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpTransactionStart, Word(args.connection), Word(TextAt(args, 0)), Word(TextAt(args, 1)));
  });
}

void EndTransaction(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a,
             [](CCall& call, const SArguments& args) { return call.nRun(kOpTransactionEnd, Word(args.connection)); });
}

// A single text or connection is the first name; after a text the
// connection is the second. A connection with a number cancels what its
// server keeps for the context.
void CancelTransaction(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) -> uintptr_t {
    if (!args.integers.empty()) {
      return bEngineCall(call, [](CDatabaseContext& context, const SArguments& given) {
        return context.CancelServerTransaction(TextOf(given.connection), given.integers.front());
      });
    }
    const bool textFirst = !args.texts.empty();
    const char16_t* first = textFirst ? TextAt(args, 0) : args.connection;
    const char16_t* second = textFirst ? args.connection : nullptr;
    return call.nRun(kOpTransactionCancel, Word(first), Word(second));
  });
}

void BeginReadLocking(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments&) { return call.nRun(kOpEnableAutoLock); });
}

// Every file is closed, the switch set or not.
void EndReadLocking(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments&) { return call.nRun(kOpDisableAutoLock); });
}

// The remote access of the context, or with a file of that file; the
// previous value (1 when the call fails before reading it).
void SetRemoteAccess(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = 1;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const bool remote = !args.integers.empty() && args.integers.front() != 0;
    if (args.file) return context.SetFileRemoteAccess(&previous, args.file, remote);
    uint32_t enabled = 1;
    const bool done = context.SetRemoteCallsEnabled(&enabled, remote);
    previous = int32_t(enabled);
    return done;
  });
  call.ReturnInt(previous);
}

// The previous state of the write switch (0 or 1).
void SwapWriteSwitch(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t previous = 0;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.SwapWriteSwitch(&previous, args.integers.empty() ? 0 : uint32_t(args.integers.front()));
  });
  call.ReturnInt(int32_t(previous));
}

}  // namespace database_handlers
