#include "database/language/handlers/FileConnectionHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

void SetPhysicalName(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.SetPhysicalName(TextOf(args.file), TextOf(TextAt(args, 0)));
  }));
}

void CancelAlias(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.CancelAlias(TextOf(TextAt(args, 0)));
  }));
}

// The files named take the connection.
void ChangeConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.ChangeConnection(TextOf(args.file), TextOf(args.connection));
  }));
}

void CloseConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.CloseConnection(TextOf(args.connection));
  }));
}

// The text some callers give is not read.
void ServerTransactionState(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments&) {
    return context.bQueryServerTransactionState();
  }));
}

void AlwaysFalse(CElementCallRecord* r, CComponentBase* c, void** a) { CCall(r, c, a).ReturnBoolean(false); }

void AlwaysTrue(CElementCallRecord* r, CComponentBase* c, void** a) { CCall(r, c, a).ReturnBoolean(true); }

}  // namespace database_handlers
