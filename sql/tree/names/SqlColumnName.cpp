/*
 * Ties a column reference to a FROM source and to an entry of its command's column list, then
 * answers for its type and writes it back as SQL. bResolve looks up the source of a qualified name
 * itself and leaves an unqualified name to the resolver's FindColumn; either path normally ends in
 * Bind, but may return earlier, unbound, when the connection runs on the server. Bind stores the
 * entry's index, and the getters read the description through it, so they answer 0 before binding.
 * Resolution may change the qualifier, while the source name still tells two sources of one table
 * apart.
 */
#include "sql/tree/names/SqlColumnName.h"

#include <algorithm>
#include <string>

#include "common/text/TextCompare.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlNameResolver.h"

namespace sql {
namespace {

void WriteSubscript(int32_t subscript, std::u16string& out) {
  // Both 0 and the -1 of an unsubscripted name write nothing; 2 writes "[2]".
  if (subscript <= 0) return;
  for (char c : "[" + std::to_string(subscript) + "]") out += static_cast<char16_t>(c);
}

}  // namespace

// The parameters are moved from, so the source name and the written-qualified flag are taken from
// the member m_qualifier, which must stay declared before both.
CSqlColumnName::CSqlColumnName(std::u16string qualifier, std::u16string name, int32_t subscript,
                               const SqlLocation& qualifierLocation, const SqlLocation& nameLocation)
    : m_qualifierLocation(qualifierLocation),
      m_nameLocation(nameLocation),
      m_qualifier(std::move(qualifier)),
      m_name(std::move(name)),
      m_sourceName(m_qualifier),
      m_subscript(subscript),
      m_bWrittenQualified(!m_qualifier.empty()) {}

bool CSqlColumnName::bResolve(ISqlNameResolver& resolver, CSqlCommand* command, int32_t mode) {
  auto* query = dynamic_cast<CSqlQueryCommand*>(command);
  if (!query) return true;  // a command without FROM sources has nothing to bind
  // The test is on the present qualifier, not the written one: a name that was given a qualifier
  // by resolution takes the qualified path when it is resolved again.
  return bQualified() ? bResolveQualified(resolver, query) : bResolveUnqualified(resolver, query, mode);
}

bool CSqlColumnName::bFindQualifiedSource(ISqlNameResolver& resolver, CSqlQueryCommand*& searched,
                                          int32_t& source) {
  // The source name goes first because an earlier resolution may have replaced m_qualifier.
  // Failing that, the direct parent is tried by source and then by table; searched moves to the
  // parent only when the source is found there, so that source always indexes searched->Sources.
  source = searched->nFindSource(m_sourceName.empty() ? m_qualifier : m_sourceName);
  if (source < 0 && searched->pParent) {
    CSqlQueryCommand* outer = searched->pParent;
    source = outer->nFindSource(m_qualifier);
    if (source < 0) source = outer->nFindSourceByTable(m_qualifier);
    if (source >= 0) searched = outer;
  }
  if (source >= 0) return true;
  resolver.nRecord(kMsgUnknownQualifier, PositionOf(m_qualifierLocation), m_qualifier);
  return false;
}

bool CSqlColumnName::bResolveQualified(ISqlNameResolver& resolver, CSqlQueryCommand* command) {
  // Returns before any lookup, so the name gets no column index here and its getters keep
  // answering 0.
  if (command->Connection().bRunsOnServer() && !(resolver.nResolverFlags & kResolverBindListOnly)) {
    resolver.ClearResults();
    return true;
  }
  CSqlQueryCommand* searched = command;
  int32_t index = -1;
  if (!bFindQualifiedSource(resolver, searched, index)) return false;
  const SqlTableSource& source = searched->Sources[index];
  // m_sourceName is left as written: for o.Id with o standing for Orders, the qualifier can become
  // Orders while the source name stays o.
  m_qualifier = source.Name;
  const int32_t answer = resolver.CheckQualifiedColumn(m_name, source, searched, PositionOf(m_qualifierLocation),
                                                       PositionOf(m_nameLocation), m_bAliasBound);
  if (answer == kCheckStopped) return false;
  // Neither stopped nor passed: checking goes on, but the column is left unbound.
  if (answer != kCheckPassed) return true;
  bool bPassed = false;
  if (!bSubscriptValid(resolver, command, bPassed)) return bPassed;
  Bind(resolver, command, true);
  return true;
}

bool CSqlColumnName::bResolveUnqualified(ISqlNameResolver& resolver, CSqlQueryCommand* command, int32_t mode) {
  CSqlQueryCommand* searched = command;
  int32_t code = resolver.FindColumn(*this, command, mode);
  if (code == kFindUnusable) {
    resolver.nRecord(kMsgAggregateOutsideHaving, PositionOf(m_nameLocation), m_name);
    return false;
  }
  // A correlated sub-query may name a column of the enclosing command, so one level up is tried;
  // an alias or unbound answer from the command itself is final.
  if (code != kFindInSource && code != kFindUnbound && code != kFindAlias && command->pParent) {
    searched = command->pParent;
    code = resolver.FindColumn(*this, searched, mode);
  }
  if (m_sourceName.empty()) {
    // Done before the server return below, so the source name is filled in there too. m_qualifier
    // was empty on entry; a value in it now comes from FindColumn.
    const std::u16string* source = searched->pszSourceOfSelectColumn(m_name);
    m_sourceName = source && !source->empty() ? *source : m_qualifier;
  }
  if (command->Connection().bRunsOnServer() && (mode == 0 || !(resolver.nResolverFlags & kResolverBindListOnly))) {
    resolver.ClearResults();
    return true;
  }
  if (mode != 0 && code == kFindAlias) {
    resolver.nRecord(kMsgAliasInSelectList, PositionOf(m_nameLocation), m_name);
    return false;
  }
  bool bPassed = false;
  switch (code) {
    case kFindInSource:
      if (searched->nFindSource(m_sourceName) < 0) {
        if (!resolver.nRecord(kMsgSourceNotInFrom, PositionOf(m_nameLocation), m_name)) return false;
        // The first message was passed, so the subscript is still checked for a message of its
        // own, but nothing is bound without a source.
        return bSubscriptValid(resolver, command, bPassed) || bPassed;
      }
      if (!bSubscriptValid(resolver, command, bPassed)) return bPassed;
      Bind(resolver, command, true);
      return true;
    case kFindStopped:
      return false;
    case kFindMissing:
      // The names go into the status block before the message is recorded.
      if (resolver.pStatus) resolver.pStatus->SetMissingNames(m_qualifier, m_name);
      return resolver.nRecord(kMsgUnknownColumn, PositionOf(m_nameLocation), m_name) != 0;
    case kFindAlias:
      m_bAliasBound = true;
      // An alias has no column description of its own; the node holding this name takes the type
      // from the select item.
      Bind(resolver, command, false);
      return true;
    case kFindUnbound:
      Bind(resolver, command, false);
      return true;
    default:  // kFindWarned
      return true;
  }
}

bool CSqlColumnName::bSubscriptValid(ISqlNameResolver& resolver, CSqlCommand* command, bool& bPassed) {
  if (resolver.bCheckSubscript(m_qualifier, m_name, m_subscript, command)) return true;
  // bPassed is written only on failure: true means the message was recorded and checking may go
  // on. Callers start it at false.
  bPassed = resolver.nRecord(kMsgInvalidSubscript, PositionOf(m_nameLocation), GetDottedName()) != 0;
  return false;
}

void CSqlColumnName::Bind(ISqlNameResolver& resolver, CSqlQueryCommand* command, bool bDescribe) {
  // Must come first: it sets the m_columnIndex used below. The entry goes into command's own list
  // even if the source was found in the enclosing command.
  nBindColumn(command);
  if (!bDescribe) return;
  SqlColumnDescription description;
  // Without a description the entry keeps what it had and the resolver's results stay untouched.
  if (!resolver.DescribeColumn(m_qualifier, m_name, command, description)) return;
  command->Columns[m_columnIndex].Description = description;
  resolver.nResults[0] = description.nItemType;
  resolver.nResults[1] = resolver.nResults[2] = 0;
}

bool CSqlColumnName::bResolveTable(ISqlNameResolver& resolver, CSqlCommand* command) {
  CSqlQueryCommand* searched = dynamic_cast<CSqlQueryCommand*>(command);
  if (!searched) return true;
  int32_t index = -1;
  if (!bFindQualifiedSource(resolver, searched, index)) return false;
  m_qualifier = searched->Sources[index].Name;
  // Any answer but a stop counts as success, and no column entry is made, as T.* names no single
  // column.
  return resolver.CheckTable(m_qualifier, searched, PositionOf(m_qualifierLocation)) != kCheckStopped;
}

int32_t CSqlColumnName::nBindColumn(CSqlCommand* command) {
  auto* query = dynamic_cast<CSqlQueryCommand*>(command);
  if (!query) return m_columnIndex;
  m_columnIndex = query->nAddColumn(query->nFindSource(m_sourceName), m_sourceName, m_name, m_subscript);
  return m_columnIndex;
}

namespace {

const SqlColumnDescription* pBoundDescription(CSqlCommand* command, int32_t index) noexcept {
  const auto* query = dynamic_cast<const CSqlQueryCommand*>(command);
  // The index is kept without its command, so callers must pass the command the name was bound to;
  // another one's list would give an unrelated entry.
  if (!query || index < 0 || static_cast<size_t>(index) >= query->Columns.size()) return nullptr;
  return &query->Columns[index].Description;
}

}  // namespace

int32_t CSqlColumnName::nGetItemType(CSqlCommand* command) const noexcept {
  const SqlColumnDescription* description = pBoundDescription(command, m_columnIndex);
  return description ? description->nItemType : 0;
}

int32_t CSqlColumnName::nGetDisplaySize(CSqlCommand* command) const noexcept {
  const SqlColumnDescription* description = pBoundDescription(command, m_columnIndex);
  return description ? description->nSize : 0;
}

void CSqlColumnName::GetPrecision(CSqlCommand* command, int32_t& precision, int32_t& scale) const noexcept {
  const SqlColumnDescription* description = pBoundDescription(command, m_columnIndex);
  precision = description ? description->nPrecision : 0;
  scale = description ? description->nScale : 0;
}

int32_t CSqlColumnName::nGetCollation(CSqlCommand* command) const noexcept {
  const SqlColumnDescription* description = pBoundDescription(command, m_columnIndex);
  return description ? description->nCollation : 0;
}

void CSqlColumnName::WriteSql(std::u16string& out) const {
  // A qualifier gained in resolution is not written: a bare Price stays "Price ", not
  // "Orders.Price ".
  if (m_bWrittenQualified && !m_qualifier.empty()) {
    WriteQualifiedName(out);
  } else {
    WriteIdentifier(m_name, out);
    WriteSubscript(m_subscript, out);
  }
  out += m_bOuterMark ? u" (+) " : u" ";
}

void CSqlColumnName::WriteQualifiedName(std::u16string& out) const {
  if (!m_qualifier.empty()) {
    // The source name wins when the two differ; in a self-join the shared qualifier would not say
    // which source is meant.
    const bool bBySource = !m_sourceName.empty() && m_sourceName != m_qualifier;
    WriteIdentifier(bBySource ? m_sourceName : m_qualifier, out);
    out += u".";
  }
  if (m_name.empty()) return;
  WriteIdentifier(m_name, out);
  WriteSubscript(m_subscript, out);
}

std::u16string CSqlColumnName::GetDottedName() const { return m_qualifier + u"." + m_name; }

bool bSameColumn(const CSqlColumnName& a, const CSqlColumnName& b) noexcept {
  if (!bSameSqlName(a.Name(), b.Name()) || a.nSubscript() != b.nSubscript()) return false;
  // Once bound, two sources of one table (a self-join) share the qualifier
  // but not the source name.
  if (!a.SourceName().empty() && !b.SourceName().empty()) return bSameSqlName(a.SourceName(), b.SourceName());
  // Reached when at least one source name is empty; two unresolved bare names match here, both
  // qualifiers being empty.
  return a.Qualifier() == b.Qualifier();
}

bool bSameSqlName(const std::u16string& a, const std::u16string& b) noexcept {
  constexpr uint32_t kIgnoreCaseAndAccents = 3;
  return nCompareText(a.c_str(), b.c_str(), kIgnoreCaseAndAccents) == 0;
}

void AddNameOnce(std::vector<std::u16string>& names, const std::u16string& name) {
  auto same = [&name](const std::u16string& known) { return bSameSqlName(known, name); };
  // The first spelling stays: after "Orders", adding "ORDERS" changes nothing.
  if (std::none_of(names.begin(), names.end(), same)) names.push_back(name);
}

}  // namespace sql
