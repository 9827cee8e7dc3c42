/*
 * Answers name lookups from the table descriptions the caller provides and from the select lists
 * of the command's FROM sub-queries. An unqualified name enters through FindColumn, which tries
 * the select list before FindColumnInSources; a qualified one enters through CheckQualifiedColumn,
 * which uses CheckTable to tell an unknown table from an unknown column. Separately, bOpenTable
 * makes one table current, and nGetColumnCount and GetColumnName read that shared state until it
 * is cleared or another name is opened.
 */
#include "sql/tree/names/SqlDescNameResolver.h"

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

const SqlTableColumn* SqlTableDescription::pFindColumn(const std::u16string& name) const noexcept {
  for (const SqlTableColumn& column : Columns)
    if (bSameSqlName(column.Name, name)) return &column;
  return nullptr;
}

// A null command or one of another kind gives null, since the cast fails. When two sub-queries
// share an alias, the first in FromSubqueries wins. No reference is added for the caller, so
// whoever keeps the pointer must take one, as bOpenTable does.
CSqlQueryCommand* pFindDerivedTable(const std::u16string& name, CSqlCommand* command) noexcept {
  auto* query = dynamic_cast<CSqlQueryCommand*>(command);
  if (!query) return nullptr;
  for (CSqlQueryCommand* subquery : query->FromSubqueries)
    if (bSameSqlName(subquery->SubqueryAlias, name)) return subquery;
  return nullptr;
}

bool bIsDerivedColumn(const std::u16string& table, const std::u16string& column, CSqlCommand* command) noexcept {
  const CSqlQueryCommand* derived = pFindDerivedTable(table, command);
  if (!derived) return false;
  for (const SqlSelectItem& item : derived->SelectItems)
    if (bSameSqlName(item.OutputName(), column)) return true;
  return false;
}

// The two flags make 0x03. Bit 0x02 also lies within kResolverGroupingModes (0x06), so masking
// this resolver's flags with that gives 0x02.
CSqlDescNameResolver::CSqlDescNameResolver(CSqlStatus* status, ISqlTableDescriptions& tables) noexcept
    : ISqlNameResolver(status, kResolverStarted | kResolverDescriptions, kCheckingDescriptions), m_tables(tables) {}

// DUAL is reached only when no description has the table's name: a described table that lacks the
// column answers false at once, even if it is itself called DUAL.
bool CSqlDescNameResolver::bColumnExists(const std::u16string& table, const std::u16string& column) {
  if (const SqlTableDescription* description = m_tables.pFindTable(table))
    return description->pFindColumn(column) != nullptr;
  return bSameSqlName(table, kDualTable) && bSameSqlName(column, kDualColumn);
}

int32_t CSqlDescNameResolver::CheckTable(const std::u16string& name, CSqlCommand* command,
                                         const SqlNamePosition& position) {
  if (m_tables.pFindTable(name) || pFindDerivedTable(name, command) || bSameSqlName(name, kDualTable))
    return kCheckPassed;
  // The empty column name marks the table itself as missing; CheckQualifiedColumn fills in both
  // names when only the column is.
  if (pStatus) pStatus->SetMissingNames(name, u"");
  return nReport(kMsgUnknownTable, position, name);
}

// Leaves text unchanged when there is no view, and never answers kViewFailed.
int32_t CSqlDescNameResolver::nGetViewText(const std::u16string& name, std::u16string& text) {
  const std::u16string* found = m_tables.pFindViewText(name);
  if (!found) return kNoView;
  text = *found;
  return kViewFound;
}

int32_t CSqlDescNameResolver::CheckQualifiedColumn(const std::u16string& name, const SqlTableSource& source,
                                                   CSqlCommand* command, const SqlNamePosition& qualifierPosition,
                                                   const SqlNamePosition& namePosition, bool) {
  const bool bHas = source.pSubquery ? bIsDerivedColumn(source.Name, name, command) : bColumnExists(source.Name, name);
  if (bHas) return kCheckPassed;
  // A nonzero answer means the table is unknown and has already been reported, so returning it
  // here avoids a second message about the column. With T unknown, T.x reports T at the
  // qualifier's position; with T known but without x, it reports x at its own position.
  if (const int32_t answer = CheckTable(source.Name, command, qualifierPosition)) return answer;
  if (pStatus) pStatus->SetMissingNames(source.Name, name);
  return nReport(kMsgUnknownColumn, namePosition, name, {source.Name});
}

// The first select item with the wanted output name decides; later items of the same name are not
// looked at. An item that is a column under its own name answers for the source directly if it has
// a qualifier, else the sources are searched in full. For a renamed column or an expression, a
// real source column of that name goes before the alias.
int32_t CSqlDescNameResolver::FindColumn(CSqlColumnName& column, CSqlCommand* command, int32_t mode) {
  auto* query = dynamic_cast<CSqlQueryCommand*>(command);
  if (!query) return kFindMissing;
  for (const SqlSelectItem& item : query->SelectItems) {
    if (!bSameSqlName(item.OutputName(), column.Name())) continue;
    if (item.nKind == kSelectColumn && item.Column) {
      column.SetQualifier(item.Column->Qualifier());
      if (bSameSqlName(item.Column->Name(), item.OutputName())) {
        if (column.bQualified()) return kFindInSource;
        break;
      }
    }
    // For SELECT a AS b FROM T, looking up b comes here: if T has a column b the answer is
    // kFindInSource and the qualifier set above is overwritten, else it is kFindAlias.
    return FindColumnInSources(column, command, false) != kFindInSource ? kFindAlias : kFindInSource;
  }
  return FindColumnInSources(column, command, mode != 0);
}

// Walks the sources in order and leaves the column untouched unless exactly one source is chosen.
int32_t CSqlDescNameResolver::FindColumnInSources(CSqlColumnName& column, CSqlCommand* command,
                                                  bool bJoinColumns) {
  auto* query = dynamic_cast<CSqlQueryCommand*>(command);
  if (!query || query->Sources.empty()) return kFindMissing;
  const SqlTableSource* found = nullptr;
  for (const SqlTableSource& source : query->Sources) {
    // The SELECT of INSERT ... SELECT holds no column of the target; a view target does.
    const bool bDerived = source.pSubquery && (query->nKind != kCommandInsert || source.pSubquery->bFromView);
    const bool bHas = source.pSubquery
                          ? bDerived && bIsDerivedColumn(source.Name, column.Name(), command)
                          : bColumnExists(source.Name, column.Name());
    if (!bHas) continue;
    // The SqlCheckAnswer can be returned as a find answer because warned and stopped have the same
    // values, 1 and 2, in both enumerations.
    if (found) return nReport(kMsgAmbiguousColumn, PositionOf(column.NameLocation()), column.Name());
    found = &source;
    // A join column is taken from the first source that holds it. If T1 and T2 are joined on id,
    // stopping at T1 keeps T2's id from being reported as ambiguous.
    if (bJoinColumns && query->bIsJoinColumn(source.EffectiveName(), column.Name())) break;
  }
  if (!found) return kFindMissing;
  // The two names differ for an aliased source: the source name is the one the command uses, the
  // qualifier is the one that table and sub-query lookups take.
  column.SetSourceName(found->EffectiveName());
  column.SetQualifier(found->Name);
  return kFindInSource;
}

// Opening the current name again succeeds without consulting command, so ClearCurrentTable must
// come first if that name is to be looked up in another command. A described table goes before a
// sub-query, and both before DUAL.
bool CSqlDescNameResolver::bOpenTable(const std::u16string& name, CSqlCommand* command) {
  if (!name.empty() && !m_currentName.empty() && bSameSqlName(name, m_currentName)) return true;
  ClearCurrentTable();
  if ((m_current = m_tables.pFindTable(name))) {
  } else if ((m_currentDerived = pFindDerivedTable(name, command))) {
    // Keeps the sub-query alive while it is current; ClearCurrentTable gives this reference back.
    m_currentDerived->AddRef();
  } else if (bSameSqlName(name, kDualTable)) {
    m_bDual = true;
  } else {
    return false;
  }
  // Set only after a successful open, so that a name that failed is searched again next time.
  m_currentName = name;
  return true;
}

// Can be called repeatedly: the pointer is nulled after Release, so the reference is given back
// once. The destructor relies on this too.
void CSqlDescNameResolver::ClearCurrentTable() {
  if (m_currentDerived) m_currentDerived->Release();
  m_currentDerived = nullptr;
  m_current = nullptr;
  m_bDual = false;
  m_currentName.clear();
}

int32_t CSqlDescNameResolver::nGetColumnCount() {
  if (m_current) return static_cast<int32_t>(m_current->Columns.size());
  if (m_bDual) return 1;
  if (m_currentDerived) return static_cast<int32_t>(m_currentDerived->SelectItems.size());
  return 0;
}

// The index counts from 0; one out of range, or no current table, gives an empty name.
std::u16string CSqlDescNameResolver::GetColumnName(int32_t index) {
  if (index < 0) return {};
  const auto at = static_cast<size_t>(index);
  if (m_current) return at < m_current->Columns.size() ? m_current->Columns[at].Name : std::u16string();
  if (m_bDual) return at == 0 ? kDualColumn : std::u16string();
  if (!m_currentDerived || at >= m_currentDerived->SelectItems.size()) return {};
  const SqlSelectItem& item = m_currentDerived->SelectItems[at];
  return item.Column ? item.Column->Name() : item.Alias;
}

namespace {

// A derived table's column: the bound column an item stands for, else its
// expression's result.
bool bDescribeDerivedColumn(CSqlQueryCommand& derived, const std::u16string& name, SqlColumnDescription& out) {
  for (const SqlSelectItem& item : derived.SelectItems) {
    if (!bSameSqlName(item.OutputName(), name)) continue;
    // Stays -1 for an expression, which then takes its description from its node below.
    const int32_t index = item.Column ? item.Column->nColumnIndex() : -1;
    if (index >= 0 && static_cast<size_t>(index) < derived.Columns.size()) {
      out = derived.Columns[static_cast<size_t>(index)].Description;
      return true;
    }
    if (!item.pNode) return false;
    out = SqlColumnDescription{};
    out.nItemType = item.pNode->GetItemType();
    out.nSize = item.pNode->GetDisplaySize(false);
    // Must run before the precision and scale are read, as it is what computes them on the node.
    item.pNode->ComputePrecision();
    out.nPrecision = item.pNode->nPrecision();
    out.nScale = item.pNode->nScale();
    return true;
  }
  return false;
}

}  // namespace

// A FROM sub-query hides a described table of the same name: if it lacks the column the answer is
// false, and the descriptions are not asked.
bool CSqlDescNameResolver::DescribeColumn(const std::u16string& qualifier, const std::u16string& name,
                                          CSqlCommand* command, SqlColumnDescription& out) {
  if (CSqlQueryCommand* derived = pFindDerivedTable(qualifier, command))
    return bDescribeDerivedColumn(*derived, name, out);
  const SqlTableDescription* description = m_tables.pFindTable(qualifier);
  const SqlTableColumn* column = description ? description->pFindColumn(name) : nullptr;
  if (!column) return false;
  out = column->Description;
  return true;
}

// Anything without a description counts as an array of one, so bCheckSubscript then accepts
// subscript 1 and refuses 2.
int32_t CSqlDescNameResolver::nGetArraySize(const std::u16string& table, const std::u16string& column,
                                            CSqlCommand*) {
  const SqlTableDescription* description = m_tables.pFindTable(table);
  const SqlTableColumn* found = description ? description->pFindColumn(column) : nullptr;
  return found ? found->Description.nArraySize : 1;
}

}  // namespace sql
