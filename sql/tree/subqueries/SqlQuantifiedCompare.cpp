// The comparison of a tested value with the rows of a sub-query, by
// operator and quantifier. Equality with ANY and inequality with ALL search
// the cursor; the other forms scan its rows from the first one.
#include "common/values/CTypedValue.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/nodes/SqlOperators.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

// The test of one row: whether it could be made, and its answer.
struct RowTest {
  bool bMade;
  bool bTrue;
};

// The current row's value against the tested value (the row first when
// bRowFirst, else the tested value first).
RowTest TestRow(ISqlCursorColumn& column, CalcEntry entry, const CTypedValue& value, bool bRowFirst) {
  CTypedValue row;
  column.ReadValue(row);
  bool answer = false;
  const int32_t code = bRowFirst ? nSqlTest(entry, row, value, &answer) : nSqlTest(entry, value, row, &answer);
  return {code < 100, answer};
}

// The ordered comparison whose truth makes the ALL form false.
int32_t nOppositeOf(int32_t op) noexcept {
  switch (op) {
    case kOpLess: return kOpGreaterOrEqual;
    case kOpLessOrEqual: return kOpGreater;
    case kOpGreater: return kOpLessOrEqual;
    default: return kOpLess;
  }
}

}  // namespace

bool CSqlQuantifiedNode::CompareQuantified(const CTypedValue& value) {
  if (!m_cursor || !m_column) return false;
  return bCompare(value, m_compareOp, bAll());
}

bool CSqlQuantifiedNode::bCompare(const CTypedValue& value, int32_t op, bool bAllRows) {
  const int32_t key = m_column->nKey();
  // Equality row by row: ALL stops false at the first other row, ANY of
  // "<>" stops true there; a comparison that cannot be made ends the scan.
  auto scanEqual = [&](bool bAnswerAtOther, bool bAnswerOtherwise) {
    for (m_cursor->First(key); !m_cursor->bAtEnd(); m_cursor->Next(key)) {
      const RowTest test = TestRow(*m_column, kCalcEqual, value, false);
      if (!test.bMade) return bAnswerOtherwise;
      if (!test.bTrue) return bAnswerAtOther;
    }
    return bAnswerOtherwise;
  };
  switch (op) {
    case kOpEqual: return bAllRows ? scanEqual(false, true) : bSeekEqual(value);
    case kOpNotEqual: return bAllRows ? !bSeekEqual(value) : scanEqual(true, false);
    case kOpLess:
    case kOpLessOrEqual:
    case kOpGreater:
    case kOpGreaterOrEqual:
      if (bAllRows && bAnyOrdered(value, nOppositeOf(op))) return false;
      return bAnyOrdered(value, op);
    case kOpAlmostEqual:
    case kOpLooseEqual: return bMatchScan(value, op, bAllRows);
    default: return false;
  }
}

bool CSqlQuantifiedNode::bSeekEqual(const CTypedValue& value) {
  const int32_t key = m_column->nKey();
  m_cursor->Seek(key, value);
  const bool bFound = m_cursor->bFound();
  m_cursor->EndSeek(key);
  return bFound;
}

bool CSqlQuantifiedNode::bAnyOrdered(const CTypedValue& value, int32_t op) {
  const int32_t key = m_column->nKey();
  if ((op == kOpLessOrEqual || op == kOpGreaterOrEqual) && bSeekEqual(value)) return true;
  // Below: a row greater than the value answers; above: a smaller one,
  // reached with the cursor's second move.
  const bool bAbove = op == kOpGreater || op == kOpGreaterOrEqual;
  const CalcEntry entry = bAbove ? kCalcLess : kCalcGreater;
  for (m_cursor->First(key); !m_cursor->bAtEnd(); bAbove ? m_cursor->NextSecond(key) : m_cursor->Next(key)) {
    const RowTest test = TestRow(*m_column, entry, value, true);
    if (!test.bMade) return false;  // a row that cannot be compared answers nothing
    if (test.bTrue) break;
  }
  return m_cursor->bFound();
}

bool CSqlQuantifiedNode::bMatchScan(const CTypedValue& value, int32_t op, bool bAllRows) {
  const int32_t key = m_column->nKey();
  const CalcEntry entry = op == kOpAlmostEqual ? kCalcAlmostEqual : kCalcLooseEqual;
  bool bLast = false;
  for (m_cursor->First(key); !m_cursor->bAtEnd(); m_cursor->Next(key)) {
    const RowTest test = TestRow(*m_column, entry, value, false);
    if (!test.bMade) return bAllRows && bLast;
    if (test.bTrue != bAllRows) return test.bTrue;
    bLast = test.bTrue;
  }
  return bAllRows && bLast;
}

}  // namespace sql
