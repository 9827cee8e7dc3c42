#include "database/language/handlers/FileConnectionHandlers.h"

#include <iterator>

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

// The text about a connection: option 0 its connection text, 32, 64 or
// 128 what its provider tells (the text given is not read by the local
// connections).
void ConnectionInfoText(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const uint32_t option = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return context.GetConnectionInfo(&text, TextOf(args.connection), option);
  });
  call.ReturnText(text);
}

namespace {

// A connection's values from the texts and integers of a call: the texts
// from the first one read, before the first integer, are the user, the
// password, the server, the database and the provider; then the access
// mode (2, the default, when none is given), the extended text and the
// options.
SConnectionValues ConnectionValues(const SArguments& args, const char16_t* name, size_t first, size_t leading) {
  SConnectionValues values;
  values.name = name;
  const char16_t** fields[] = {&values.user, &values.password, &values.server, &values.database,
                               &values.provider};
  for (size_t i = 0; i < leading && i < std::size(fields); ++i) *fields[i] = TextAt(args, first + i);
  if (!args.integers.empty()) values.accessMode = uint32_t(args.integers[0]);
  values.extended = TextAt(args, first + leading);
  if (args.integers.size() > 1) values.options = uint32_t(args.integers[1]);
  return values;
}

// The overloads that describe with four texts before the integer come
// before those with five.
constexpr uint32_t kFirstFiveTextSyntax = 5;

}  // namespace

// A connection described already, or described by the values given and
// opened.
// A null user or password (the second and third arguments) is none.
void OpenConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  const size_t leading = r && r->nSyntax >= kFirstFiveTextSyntax ? 5 : 4;
  CCall call(r, c, a);
  const bool nullUser = call.bArgumentNull(2), nullPassword = call.bArgumentNull(3);
  call.ReturnBoolean(bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    if (args.texts.empty()) return context.OpenConnection(TextOf(args.connection));
    SConnectionValues values = ConnectionValues(args, args.connection, 0, leading);
    if (nullUser) values.user = nullptr;
    if (nullPassword) values.password = nullptr;
    return context.DescribeAndOpenConnection(values);
  }));
}

// (name, user, password, server, database, provider [, access mode [,
// extended text [, options]]]).
void DescribeConnection(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.DescribeConnection(ConnectionValues(args, TextAt(args, 0), 1, 5));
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
