#include "database/context/ContextQueryOperations.h"

#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

constexpr uint16_t kExecuteSQLQuery = 526, kExecuteQueryByName = 621, kExecuteQueryWithParameters = 619;

// A connection name that may be absent (null).
struct SConnectionName {
  explicit SConnectionName(Words word) : given(word != 0), text(Text(word)) {}
  const std::u16string* pGet() const noexcept { return given ? &text : nullptr; }
  bool given;
  std::u16string text;
};

// (query, connection, options, text as a typed value).
Words ExecuteSQLQuery(IDatabaseContextFace* self, Words query, Words connection, Words options, Words text, Words,
                      Words) {
  const SConnectionName name(connection);
  const CTypedValue none;
  const CTypedValue& given = text ? *reinterpret_cast<const CTypedValue*>(text) : none;
  return Context(self).ExecuteSQLQuery(Text(query), name.pGet(), uint32_t(options), given) ? 1 : 0;
}
// No frame of its own: the wide text as a query text, through position 526.
Words ExecuteSQLText(IDatabaseContextFace* self, Words query, Words connection, Words options, Words text, Words,
                     Words) {
  CTypedValue value;
  value.SetUnicodeString(reinterpret_cast<const char16_t*>(text));
  return self->pOperations[kExecuteSQLQuery](self, query, connection, options, Words(&value), 0, 0);
}
// (query, connection, options, wide text); the text waits for the query
// engine.
Words ExecuteQueryText(IDatabaseContextFace* self, Words query, Words connection, Words options, Words, Words,
                       Words) {
  const SConnectionName name(connection);
  return Context(self).ExecuteQueryText(Text(query), name.pGet(), uint32_t(options)) ? 1 : 0;
}
// (query, connection, options).
constexpr ContextOperation ExecuteQueryByNameText = ExecuteQueryText;
// (execution descriptor, query, connection, options, reuse flag, count);
// the parameter values that follow wait for the query engine.
Words ExecuteQueryByName(IDatabaseContextFace* self, Words, Words query, Words connection, Words options,
                         Words reused, Words) {
  const SConnectionName name(connection);
  return Context(self).ExecuteQueryByName(Text(query), name.pGet(), uint32_t(options), reused != 0) ? 1 : 0;
}
// The same without the descriptor, through position 621.
Words ExecuteQueryForward(IDatabaseContextFace* self, Words query, Words connection, Words options, Words reused,
                          Words count, Words) {
  return self->pOperations[kExecuteQueryByName](self, 0, query, connection, options, reused, count);
}
// (query, description, connection, options, reuse flag, count).
Words ExecuteQueryDescription(IDatabaseContextFace* self, Words query, Words, Words connection, Words options,
                              Words, Words) {
  const SConnectionName name(connection);
  return Context(self).ExecuteQueryDescription(Text(query), name.pGet(), uint32_t(options)) ? 1 : 0;
}
// (execution descriptor, query, description, connection, options, reuse
// flag).
Words ExecuteQueryByNameWithParameters(IDatabaseContextFace* self, Words, Words query, Words, Words connection,
                                       Words options, Words) {
  const SConnectionName name(connection);
  return Context(self).ExecuteQueryByNameWithParameters(Text(query), name.pGet(), uint32_t(options)) ? 1 : 0;
}
// The same without the descriptor, through position 619.
Words ExecuteQueryForward2(IDatabaseContextFace* self, Words query, Words description, Words connection,
                           Words options, Words reused, Words) {
  return self->pOperations[kExecuteQueryWithParameters](self, 0, query, description, connection, options, reused);
}

// (query, reuse flag).
Words ExecuteQueryByNameSql(IDatabaseContextFace* self, Words query, Words reused, Words, Words, Words, Words) {
  return Context(self).ExecuteQueryThroughSql(Text(query), reused != 0) ? 1 : 0;
}

const CTypedValue* Value(Words word) noexcept { return reinterpret_cast<const CTypedValue*>(word); }

// (query, parameter name, value).
Words SetQueryParameter(IDatabaseContextFace* self, Words query, Words parameter, Words value, Words, Words, Words) {
  if (!value) return 0;
  return Context(self).SetQueryParameter(Text(query), Text(parameter), *Value(value)) ? 1 : 0;
}
// (query, parameter name, out value).
Words GetQueryParameter(IDatabaseContextFace* self, Words query, Words parameter, Words out, Words, Words, Words) {
  return Context(self).GetQueryParameter(Text(query), Text(parameter), reinterpret_cast<CTypedValue*>(out)) ? 1 : 0;
}
// (out heap text, query): an empty text on failure, freed with position 10.
Words GetQueryParameterList(IDatabaseContextFace* self, Words out, Words query, Words, Words, Words, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  if (!text) return 0;
  std::u16string list;
  const bool done = Context(self).GetQueryParameterList(&list, Text(query));
  HStrAssign(text, list.c_str());
  return done ? 1 : 0;
}
// (text as a typed value).
Words nRunQueryManagerText(IDatabaseContextFace* self, Words text, Words, Words, Words, Words, Words) {
  const CTypedValue none;
  return Words(uint32_t(Context(self).nRunQueryManagerText(text ? *Value(text) : none)));
}

}  // namespace

void InstallQueryOperations(ContextOperation* table) noexcept {
  table[28] = ExecuteQueryText;
  table[74] = ExecuteSQLText;
  table[243] = GetQueryParameterList;
  table[248] = ExecuteQueryForward;
  table[263] = ExecuteQueryByNameSql;
  table[295] = ExecuteQueryForward2;
  table[389] = SetQueryParameter;
  table[390] = GetQueryParameter;
  table[479] = ExecuteQueryDescription;
  table[kExecuteSQLQuery] = ExecuteSQLQuery;
  table[563] = ExecuteQueryByNameText;
  table[591] = nRunQueryManagerText;
  table[kExecuteQueryWithParameters] = ExecuteQueryByNameWithParameters;
  table[kExecuteQueryByName] = ExecuteQueryByName;
}
