// The builders of sub-query expressions: the sub-query is the command the
// grammar has just finished, still on top of the commands under
// construction; the builder takes it off, so that the command below it is
// the one the node stands in.
#include "sql/library/SqlTextHelpers.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

using sql::CSqlQueryNode;

CSqlQueryNode* CSqlStatement::pQuantified(int32_t code, CSqlQueryNode* operand, bool bAll, int32_t bFromIn,
                                          const SqlLocation& endSpan) {
  sql::CSqlCommand* subQuery = pPopCommand();
  if (!subQuery) return nullptr;
  CSqlQueryNode* node = nullptr;
  if (operand) {
    try {
      node = pKeptNew(new sql::CSqlQuantifiedNode(operand, code, bAll, bFromIn != 0, subQuery, pCurrentCommand()),
                      m_closedDepth + kCommandDepth);
    } catch (...) {
      subQuery->Release();
      throw;
    }
    node->SetEndLocation(endSpan);
    ReleasePending(operand);
  }
  subQuery->Release();  // the node holds its own reference
  return node;
}

CSqlQueryNode* CSqlStatement::pAnySubQueryNode(int32_t code, CSqlQueryNode* operand, int32_t bFromIn,
                                               const SqlLocation& endSpan) {
  return pQuantified(code, operand, false, bFromIn, endSpan);
}

CSqlQueryNode* CSqlStatement::pAllSubQueryNode(int32_t code, CSqlQueryNode* operand, int32_t bFromIn,
                                               const SqlLocation& endSpan) {
  return pQuantified(code, operand, true, bFromIn, endSpan);
}

CSqlQueryNode* CSqlStatement::pScalarSubQueryNode(const SqlLocation& span) {
  sql::CSqlCommand* subQuery = pPopCommand();
  if (!subQuery) return nullptr;
  CSqlQueryNode* node = nullptr;
  try {
    if (subQuery->SourceText().empty()) {
      sql::SqlLocatedText source;
      subQuery->SetSourceText(sql::InitLocatedText(source, m_text, span.first_column, span.last_column).text);
    }
    node = pKeptNew(new sql::CSqlScalarSubQueryNode(subQuery, pCurrentCommand(), span), m_closedDepth + kCommandDepth);
  } catch (...) {
    subQuery->Release();
    throw;
  }
  subQuery->Release();
  return pLocated(node, span, span);
}

CSqlQueryNode* CSqlStatement::pExistsNode() {
  sql::CSqlCommand* subQuery = pPopCommand();
  if (!subQuery) return nullptr;
  CSqlQueryNode* node = nullptr;
  try {
    node = pKeptNew(new sql::CSqlExistsNode(subQuery, pCurrentCommand()), m_closedDepth + kCommandDepth);
  } catch (...) {
    subQuery->Release();
    throw;
  }
  subQuery->Release();
  return node;
}
