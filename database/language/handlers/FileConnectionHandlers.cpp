#include "database/language/handlers/FileConnectionHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

void SetPhysicalName(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.SetPhysicalName(TextOf(args.file), TextOf(TextAt(args, 0)));
  });
}

void CancelAlias(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.CancelAlias(TextOf(TextAt(args, 0)));
  });
}

// The files named take the connection.
void ChangeConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.ChangeConnection(TextOf(args.file), TextOf(args.connection));
  });
}

void CloseConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.CloseConnection(TextOf(args.connection));
  });
}

// The files of the current analysis: without options one line each,
// joined with CR LF; with options joined with the separators given.
void ListAnalysisFiles(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    if (args.integers.empty()) return context.ListFilesWithOptions(&text, 0, u"\r\n", u"");
    return context.ListFilesWithOptions(&text, uint32_t(args.integers.front()), TextOf(TextAt(args, 0)),
                                        TextOf(TextAt(args, 1)));
  });
  call.ReturnText(text);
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
