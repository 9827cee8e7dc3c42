/*
 * Turns typed values and expression trees into short strings, so that a test can compare a whole
 * tree with one expected text. Shape walks the tree recursively and leaves columns to ColumnText
 * and literals to ValueText. ConditionShape parses a text first and gives the Shape of the
 * condition found in it.
 */
#pragma once
// Compact texts of expression trees for the parser's tests: operators by
// code ("!" when negated), columns by name, literals by value (characters
// past ASCII as "^"), parameters as ?rank.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/TypeCodes.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/predicates/SqlParamNode.h"

namespace sqltest {

using sql::CSqlQueryNode;

inline std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c > 0x7E ? '^' : static_cast<char>(c);
  return out;
}

inline std::string ValueText(const CTypedValue& given) {
  // The getters below run on this local copy, not on the caller's value.
  CTypedValue value(given);
  if (value.bIsNull()) return "NULL";
  switch (value.nLowType()) {
    case kTypeInt32: {
      int32_t n = 0;
      std::memcpy(&n, value.pData(), sizeof n);
      return std::to_string(n);
    }
    case kTypeString:
    case kTypeOwnWideText: {
      const char16_t* text = nullptr;
      value.nGetTextW(&text);
      return "L'" + Narrow(text ? text : u"") + "'";
    }
    case kTypeAnsiString:
    case kTypeOwnAnsiText: {
      const char* text = nullptr;
      value.nGetTextA(&text);
      std::string shown;
      // The cast matters where char is signed: a byte such as 0xE9 would be negative there and
      // slip past the comparison.
      for (const char* c = text ? text : ""; *c; ++c) shown += static_cast<unsigned char>(*c) > 0x7E ? '^' : *c;
      return "'" + shown + "'";
    }
    default:
      return "type" + std::to_string(value.nLowType());
  }
}

// A column name as written: "qualifier.name[subscript]".
inline std::string ColumnText(const sql::CSqlColumnName& column) {
  std::string text = column.bQualified() ? Narrow(column.Qualifier()) + "." : "";
  text += Narrow(column.Name());
  // A negative subscript means none was written, so 0 still shows as "[0]".
  if (column.nSubscript() >= 0) text += "[" + std::to_string(column.nSubscript()) + "]";
  return text;
}

// Leaves return before the operator text is built, so "!" appears only on operator nodes. A
// negated operator 5 over column a and literal 3 gives "(5! a 3)"; an empty child slot shows as
// "-", which keeps the later children in place.
inline std::string Shape(CSqlQueryNode* node) {
  if (!node) return "-";
  if (auto* column = dynamic_cast<sql::CSqlColumnRefNode*>(node)) return ColumnText(column->Name());
  if (auto* param = dynamic_cast<sql::CSqlParamNode*>(node)) return "?" + std::to_string(param->nPosition());
  if (node->nOperator() == sql::kOpLiteral) return ValueText(*node->GetValue());
  std::string out = "(" + std::to_string(node->nOperator());
  if (node->FlagsB() & sql::kNodeNegated) out += "!";
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = node->NextChildSlot(iterator)) out += " " + Shape(*slot);
  return out + ")";
}

// The tree of a bare condition, "" when the text made none.
inline std::string ConditionShape(const char16_t* text, bool bRewrite = false) {
  sql::SqlStatementOptions options;
  options.bRewritePredicates = bRewrite;
  sql::CSqlStatus status;
  CSqlStatement statement(text, false, &status, options);
  EXPECT_EQ(statement.nParseChecked(), 1) << Narrow(text);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  if (!command) return "";
  // The text is built before Release because the tree is reached through the command.
  const std::string shape = Shape(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere());
  command->Release();
  return shape;
}

}  // namespace sqltest
