/*
 * Builds up the lists of a query command and takes them down again. The adding methods append an
 * entry and take a reference on its node, join or command, and ReleaseLists, shared by Clear and
 * the destructor, gives those references back. List entries hold raw pointers, so erasing one
 * releases nothing by itself. Two kinds of pointer are borrowed and must not be released: the
 * sub-query in a table source and the parameters past nOwnParameters. FROM sub-queries bind their
 * parameters before the command does, and sub-query nodes run in the order they were added.
 */
#include "sql/tree/commands/SqlQueryCommand.h"

#include <cstdio>

#include <algorithm>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

CSqlQueryNode* pKept(CSqlQueryNode* node) noexcept {
  if (node) node->AddRef();
  return node;
}

void ReleaseNode(CSqlQueryNode* node) noexcept {
  if (node) node->Release();
}

}  // namespace

// An item with neither alias nor column, such as an unaliased expression, has an empty name.
std::u16string SqlSelectItem::OutputName() const {
  if (!Alias.empty() || !Column) return Alias;
  return Column->Name() == u"*" ? Column->Name() : NameCharsOnly(Column->Name());
}

CSqlQueryCommand::~CSqlQueryCommand() { ReleaseLists(); }

void CSqlQueryCommand::ReleaseLists() noexcept {
  for (auto& item : SelectItems) ReleaseNode(item.pNode);
  for (auto& item : GroupBy) ReleaseNode(item.pNode);
  for (auto& item : OrderBy) ReleaseNode(item.pNode);
  for (CSqlCommand* member : UnionMembers) member->Release();
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->Release();
  FromSubqueries.clear();
  std::vector<CSqlSubQueryNode*> nodes;
  // The list is emptied before its nodes are released, so anything that reaches SubqueryNodes
  // during a release finds no node that is already gone.
  nodes.swap(SubqueryNodes);
  for (CSqlSubQueryNode* node : nodes) node->Release();
  ReleaseParameters();
  // These sources point to the sub-queries released above and would be left dangling. Sources that
  // are tables stay in the list.
  std::erase_if(Sources, [](const SqlTableSource& source) { return source.pSubquery != nullptr; });
  ReleaseJoins();
  SelectItems.clear();
  GroupBy.clear();
  OrderBy.clear();
  UnionMembers.clear();
  SetHaving(nullptr);
  SetRowLimit({});
}

void CSqlQueryCommand::ReleaseParameters() noexcept {
  // Only the leading ones are held; the borrowed ones belong to sub-queries.
  for (size_t i = 0; i < nOwnParameters && i < Parameters.size(); ++i) Parameters[i]->Release();
  Parameters.clear();
  nOwnParameters = 0;
}

void CSqlQueryCommand::ReleaseJoins() noexcept {
  for (CSqlJoin* join : JoinTrees) join->Release();
  // The check pass may release the joins long before ReleaseLists does; the emptied list makes the
  // second call harmless.
  JoinTrees.clear();
}

void CSqlQueryCommand::SetRowLimit(const SqlRowLimit& limit) noexcept {
  // The new nodes are held before the old ones are released, so setting a limit that reuses a
  // current node does not destroy it.
  CSqlQueryNode* count = pKept(limit.pCount);
  CSqlQueryNode* offset = pKept(limit.pOffset);
  ReleaseNode(m_limit.pCount);
  ReleaseNode(m_limit.pOffset);
  m_limit = limit;
  m_limit.pCount = count;
  m_limit.pOffset = offset;
}

int32_t CSqlQueryCommand::AddSelectColumn(std::unique_ptr<CSqlColumnName> column, const std::u16string& alias,
                                          const SqlLocation& span) {
  SqlSelectItem& item = SelectItems.emplace_back();
  item.Column = std::move(column);
  item.Alias = alias;
  item.Span = span;
  return 0;
}

int32_t CSqlQueryCommand::AddSelectExpression(CSqlQueryNode* node, const std::u16string& alias,
                                              const SqlLocation& span) {
  SelectItems.push_back({kSelectExpression, nullptr, nullptr, alias, span});
  // The entry went in with a null node, and the reference is taken only now: if the append throws,
  // no reference is left over. AppendSelectItem, AddGroupBy and AddOrderBy do the same.
  SelectItems.back().pNode = pKept(node);
  return 0;
}

void CSqlQueryCommand::AppendSelectItem(CSqlQueryNode* aggregate, const std::u16string& alias,
                                        const SqlLocation& span) {
  SelectItems.push_back({kSelectAggregate, nullptr, nullptr, alias, span});
  SelectItems.back().pNode = pKept(aggregate);
}

// Only the effective name counts: with FROM T A, the name A gives 0 and T gives -1. Here -2 means
// several matches, whereas in nFindFromSource it means none.
int32_t CSqlQueryCommand::nFindSource(const std::u16string& name) const noexcept {
  int32_t found = -1;
  for (size_t i = 0; i < Sources.size(); ++i) {
    if (!bSameSqlName(Sources[i].EffectiveName(), name)) continue;
    if (found >= 0) return -2;
    found = static_cast<int32_t>(i);
  }
  return found;
}

int32_t CSqlQueryCommand::AddTableSource(const std::u16string& name, const std::u16string& alias,
                                         const SqlLocation& span, const SqlLocation& aliasSpan) {
  Sources.push_back({name, alias, span, aliasSpan});
  return static_cast<int32_t>(Sources.size()) - 1;
}

void CSqlQueryCommand::AddGroupBy(CSqlQueryNode* expression, const SqlLocation& span) {
  GroupBy.push_back({nullptr, -1, false, span});
  GroupBy.back().pNode = pKept(expression);
}

void CSqlQueryCommand::SetHaving(CSqlQueryNode* condition) noexcept {
  if (condition == m_having) return;
  // Someone else may still hold the old condition, so its pointer to this command is cleared, but
  // only if it has not been given another context since.
  if (m_having && m_having->pContext() == this) m_having->SetContext(nullptr);
  if (condition) condition->SetContext(this);
  CSqlQueryNode::ReplaceOperand(m_having, condition);
}

void CSqlQueryCommand::AddOrderBy(CSqlQueryNode* expression, int32_t column, bool bDescending,
                                  const SqlLocation& span) {
  OrderBy.push_back({nullptr, column, bDescending, span});
  OrderBy.back().pNode = pKept(expression);
}

void CSqlQueryCommand::AddUnionMember(CSqlCommand* member, bool bAll) {
  UnionMembers.push_back(member);
  member->AddRef();
  bUnionAll = bAll;
}

// Joins arrive from the inside out. For (A JOIN B) JOIN C the inner join is added first and
// becomes a root; when the outer one comes with it as left operand, the inner one leaves and the
// outer is the only root. The new join must already hold its operands, as the roots' reference to
// them is dropped here.
void CSqlQueryCommand::AddRootJoin(CSqlJoin* join) {
  // Room is made first so that the push_back below cannot throw after operands have left the list.
  JoinTrees.reserve(JoinTrees.size() + 1);
  for (CSqlJoin* operand : {join->Left().pJoin, join->Right().pJoin}) {
    const auto found = std::find(JoinTrees.begin(), JoinTrees.end(), operand);
    if (!operand || found == JoinTrees.end()) continue;
    JoinTrees.erase(found);
    operand->Release();
  }
  JoinTrees.push_back(join);
  join->AddRef();
}

int32_t CSqlQueryCommand::nAddFromSubquery(CSqlQueryCommand* subquery, const std::u16string& alias) {
  subquery->SubqueryAlias = alias;
  if (alias.empty()) {
    char generated[64];
    // The address keeps generated names apart, since two live sub-queries cannot share one.
    std::snprintf(generated, sizeof generated, "SOUSREQUETE_FROM_%p", static_cast<void*>(subquery));
    subquery->SubqueryAlias.assign(generated, generated + std::char_traits<char>::length(generated));
  }
  if (subquery->QueryName.empty()) subquery->QueryName = subquery->SubqueryAlias;
  FromSubqueries.push_back(subquery);
  subquery->AddRef();
  // This is a position in FromSubqueries, not in Sources; the source entry is made later by
  // BuildSourceList.
  return static_cast<int32_t>(FromSubqueries.size()) - 1;
}

void CSqlQueryCommand::AddSubqueryNode(CSqlSubQueryNode* node) noexcept {
  try {
    SubqueryNodes.push_back(node);
  } catch (...) {
    return;  // without memory the node is not run ahead
  }
  // The reference is taken only once the list has the node, so the early return above leaves its
  // count unchanged.
  node->AddRef();
}

CSqlCommand* CSqlQueryCommand::RunSubqueries(void* request, uint32_t flags, ::ISqlLibraryEngine& engine) {
  for (CSqlSubQueryNode* node : SubqueryNodes) node->Run(request, flags, engine);
  return this;
}

CSqlCommand* CSqlQueryCommand::Clear(bool bAllLevels) {
  // Releasing the lists may lead back to this command; the flag makes such a nested call return at
  // once instead of releasing entries twice. It is raised after the base Clear, so it covers
  // ReleaseLists only.
  if (Flags() & kCommandClearing) return this;
  CSqlFilteredCommand::Clear(bAllLevels);
  SetFlag(kCommandClearing, true);
  ReleaseLists();
  SetFlag(kCommandClearing, false);
  return this;
}

bool CSqlQueryCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->bBindParameters(parameters, status);
  return CSqlFilteredCommand::bBindParameters(parameters, status);
}

ISqlCommand* CSqlQueryCommand::pGetUnionMember(int32_t index) noexcept {
  if (index < 0 || static_cast<size_t>(index) >= UnionMembers.size()) return nullptr;
  // The member is lent without a new reference; UnionMembers keeps its own.
  return UnionMembers[index];
}

}  // namespace sql
