// Running a sub-query expression: its cursor is built when the owner runs
// its sub-queries ahead, and opened when the node is first evaluated (and
// again for each row when the sub-query is repeated).
#include <cstdio>

#include "sql/library/SqlInternalError.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

// Joined to the flags only for an EXISTS form, so the engine can tell that build from the others.
constexpr uint32_t kRunExistsFlag = 0x10000;
constexpr uint8_t kCursorOptions = 0x0F;

// The node's address makes the name, so two live nodes never share one. It is plain ASCII, so
// widening it char by char is enough.
std::u16string SubqueryName(const void* node) {
  char generated[64];
  std::snprintf(generated, sizeof generated, "SOUSREQUETE_%p", node);
  return std::u16string(generated, generated + std::char_traits<char>::length(generated));
}

}  // namespace

// Clearing kRan makes the next Open run the new cursor, even if the node was opened before. The
// new cursor is built before the old one is released, and a null result leaves the node without a
// cursor.
void CSqlSubQueryNode::Run(void* request, uint32_t flags, ::ISqlLibraryEngine& engine) {
  auto* owner = dynamic_cast<CSqlQueryCommand*>(m_owner);
  if (owner && owner->Connection().bNamedConnectionOnly()) return;
  auto* subquery = dynamic_cast<CSqlQueryCommand*>(m_subStatement);
  if (!subquery) return;
  subquery->QueryName = SubqueryName(this);
  subquery->pParent = owner;
  m_subFlags &= static_cast<uint8_t>(~kRan);
  if (m_useMode == kSubQueryExists) flags |= kRunExistsFlag;
  ISqlCursor* cursor =
      engine.pBuildSubqueryCursor(subquery->QueryName, u"", flags, request, m_subStatement, kCursorOptions);
  if (m_cursor) m_cursor->Release();
  m_cursor = cursor;
  if (m_cursor) Prepare();
}

bool CSqlSubQueryNode::bRepeated() const noexcept {
  const auto* subquery = dynamic_cast<const CSqlQueryCommand*>(m_subStatement);
  return subquery && subquery->bRepeated;
}

const SqlSelectItem* CSqlSubQueryNode::pFirstItem() const noexcept {
  const auto* subquery = dynamic_cast<const CSqlQueryCommand*>(m_subStatement);
  return subquery && !subquery->SelectItems.empty() ? &subquery->SelectItems.front() : nullptr;
}

std::u16string CSqlSubQueryNode::FirstItemName() const {
  const SqlSelectItem* item = pFirstItem();
  return item ? item->OutputName() : std::u16string();
}

// A repeated sub-query runs at each call, but its first opening waits for the owner's rows, which
// it depends on. Any other runs once: if the cursor cannot run yet, only kOpened (0x01) is set and
// the next call tries again; after a run the flags hold 0x03 and later calls return at once.
void CSqlSubQueryNode::Open() {
  const bool bRepeats = bRepeated();
  if (bRepeats && !(m_subFlags & kOpened) && !m_ownerSource) return;
  if (!bRepeats && (m_subFlags & kOpened) && (m_subFlags & kRan)) return;
  if (m_cursor && m_cursor->bCanRun() && !(m_subStatement->Flags() & (kCommandNoServer | kCommandExplained))) {
    m_cursor->Run();
    m_subFlags |= kRan;
  }
  m_subFlags |= kOpened;
}

// Fetch sets kRan through the base Open, so a sub-query that is not repeated is read once and
// m_fetched answers from then on.
void CSqlScalarSubQueryNode::Open() {
  if (bRepeated() || !(m_subFlags & kRan)) Fetch();
}

void CSqlScalarSubQueryNode::Fetch() {
  const std::u16string name = FirstItemName();
  if (name.empty()) return;
  // The base Open is named explicitly: a virtual call would come back to Fetch without end.
  CSqlSubQueryNode::Open();
  ISqlCursorColumn* column = m_cursor ? m_cursor->pColumn(name) : nullptr;
  if (!column) return;
  m_cursor->First(column->nKey());
  if (m_cursor->bAtEnd()) {
    // No row gives a null that still carries the column's value type.
    m_fetched.SetType(static_cast<uint16_t>(column->nValueType()));
    m_fetched.SetMarkerBits(kTypeNullBit);
    return;
  }
  // The value is read before Next moves the cursor. With the single row 7, Next reaches the end
  // and 7 stands; with rows 7 and 8 it does not, and the error is thrown.
  column->ReadValue(m_fetched);
  m_cursor->Next(column->nKey());
  if (!m_cursor->bAtEnd()) throw SqlInternalError{4, kErrSubqueryRows, kMsgSubqueryRows};
}

void CSqlScalarSubQueryNode::Evaluate(CTypedValue& out, int32_t) {
  if (m_cursor) Open();
  out = m_fetched;
}

bool CSqlExistsNode::Test() {
  CSqlSubQueryNode::Open();
  if (!m_cursor) return false;
  m_cursor->First(0);
  // With one row bAtEnd is false, so EXISTS gives true and NOT EXISTS false; with no row both
  // answers turn round. Without a cursor both forms have already answered false.
  return m_cursor->bAtEnd() == bIsNot();
}

void CSqlExistsNode::Evaluate(CTypedValue& out, int32_t) { out.SetBoolean(Test()); }

// Run calls this as soon as the cursor is built, so a comparison opens its rows ahead, while the
// value and EXISTS forms wait for evaluation. The column belongs to the cursor and is looked up
// again for each new one. The base Open is named because the override below calls Prepare.
void CSqlSubQueryCompareNode::Prepare() {
  const std::u16string name = FirstItemName();
  if (name.empty() || !m_cursor) return;
  m_column = m_cursor->pColumn(name);
  CSqlSubQueryNode::Open();
}

void CSqlSubQueryCompareNode::Open() {
  if (bRepeated() || !(m_subFlags & kRan)) Prepare();
}

}  // namespace sql
