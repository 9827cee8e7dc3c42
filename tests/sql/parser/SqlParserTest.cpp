// The parser over the scanner: the grammar's size, texts accepted and
// refused with their messages, stack exhaustion, and the grouping that the
// operator precedence gives, read from the trace of reductions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sql/parser/SqlStatement.h"

namespace {

int SymbolOf(const char* name) {
  const SqlGrammarShape shape = sql::GrammarShape();
  for (int symbol = 0; symbol < shape.tokens + shape.nonterminals; ++symbol)
    if (std::strcmp(sql::GrammarSymbolName(symbol), name) == 0) return symbol;
  return -1;
}

TEST(SqlParser, GrammarShape) {
  const SqlGrammarShape shape = sql::GrammarShape();
  EXPECT_EQ(shape.tokens, 338) << "the end, error, undefined and 335 named tokens";
  EXPECT_EQ(shape.nonterminals, 198) << "the start symbol's own, then Point_Entree to ksfonction_keyword";
  EXPECT_EQ(shape.rules, 913) << "912 rules and the start rule";
  EXPECT_EQ(shape.states, 1883) << "the automaton, the state that accepts after the end of input included";
  EXPECT_EQ(shape.defaultOnlyStates, 789);
  EXPECT_STREQ(sql::GrammarSymbolName(shape.tokens + 1), "Point_Entree");
  struct Row {
    int symbol;
    const char* name;
  } symbols[] = {{3, "SQL_PARAM"}, {184, "SQL_BLANK"}, {318, "Reserve"}, {319, "'+'"}, {322, "'/'"},
                 {323, "R_BRA"}, {331, "SQL_PREC_TOKEN"}, {332, "';'"}, {337, "':'"}};
  for (const Row& row : symbols) EXPECT_STREQ(sql::GrammarSymbolName(row.symbol), row.name) << row.symbol;
}

// The generator's report lists every conflict it met: those the precedence
// settles and those it resolved by shifting.
TEST(SqlParser, ConflictsOfTheGrammar) {
  std::FILE* file = std::fopen(KP_SQL_GRAMMAR_REPORT, "r");
  ASSERT_NE(file, nullptr);
  int settled = 0, shifted = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    if (std::strstr(line, "Conflict between rule")) ++settled;
    if (std::strncmp(line, "State ", 6) == 0) {
      const char* conflicts = std::strstr(line, "conflicts: ");
      if (conflicts) shifted += std::atoi(conflicts + 11);
      EXPECT_EQ(std::strstr(line, "reduce/reduce"), nullptr) << line;
    }
  }
  std::fclose(file);
  EXPECT_EQ(settled, 71);
  EXPECT_EQ(shifted, 106);
  EXPECT_EQ(settled + shifted, 177);
}

TEST(SqlParser, TextsAcceptedAndRefused) {
  struct Case {
    const char16_t* text;
    int result;      // of Parse
    int message;     // recorded, -1 for none
    int first, last;  // its columns
  } cases[] = {
      {u"", 0, -1, 0, 0},
      {u"a = 1", 0, -1, 0, 0},                           // a bare condition
      {u"SELECT a FROM t", 0, -1, 0, 0},
      {u"SELECT a FROM t; SELECT b FROM u;", 0, -1, 0, 0},
      {u"SELECT FROM t", 1, 1, 7, 10},                   // at FROM
      {u"SELECT a FROM", 1, 1, 13, 12},                  // at the end of the text
      {u"SELECT a FROM t FOREIGN", 1, 1, 16, 22},        // a token no rule uses
      {u"SELECT LEFT(s) FROM t", 1, 1, 13, 13},          // LEFT takes two arguments
      {u"SELECT c [x] FROM t", 1, 1, 10, 10},            // a subscript holds an integer
      {u"SELECT a AS regexp FROM t", 1, 1, 12, 17},      // REGEXP names no column
      {u"SELECT c[2], t.[c], [my col], count FROM t AS regexp", 0, -1, 0, 0},
      {u"COMMIT WORK", 0, 0, 0, 5},                      // refused, warning level
      {u"ROLLBACK WORK", 0, 0, 0, 7},
      {u"CREATE SCHEMA AUTHORIZATION x", 0, 0, 0, 12},
      {u"CREATE SCHEMA AUTHORIZATION x CREATE TABLE t (a INTEGER) CREATE VIEW v AS SELECT a FROM t GRANT SELECT ON t TO u", 0, 0, 0, 12},
      {u"SELECT a FROM t ORDER BY 2 DESC LIMIT 10 OFFSET 5", 0, -1, 0, 0},
      {u"SELECT TOP 10 PERCENT a FROM t1 LEFT OUTER JOIN t2 ON t1.x = t2.y WHERE a IN (1, -2, {p})", 0, -1, 0, 0},
      {u"SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1", 0, -1, 0, 0},
      {u"SELECT POSITION(a IN b), TRIM(LEADING x FROM s), SUBSTRING(s FROM 2 FOR 3), CAST(x AS VARCHAR(10)) FROM t", 0, -1, 0, 0},
      {u"SELECT CASE x WHEN 1 THEN 'a' ELSE 'b' END, CASE WHEN c = 1 THEN 1 END FROM t", 0, -1, 0, 0},
      {u"SELECT a FROM t WHERE b NOT LIKE 'x%' ESCAPE '!' AND c LIKE %{p}% AND d IS NOT NULL", 0, -1, 0, 0},
      {u"SELECT a FROM t WHERE MATCH(a, b) AGAINST ALL ('x')", 0, -1, 0, 0},
      {u"CREATE TABLE t (a INTEGER UNSIGNED NOT NULL DEFAULT 0, b VARCHAR(20) COLLATE 'x', PRIMARY KEY (a DESC CI))", 0, -1, 0, 0},
      {u"CREATE TABLE t (cast INTEGER, n NUMERIC(10, 2), d DOUBLE PRECISION)", 0, -1, 0, 0},
      {u"DROP TABLE IF EXISTS a, b CASCADE", 0, -1, 0, 0},
      {u"CREATE UNIQUE INDEX ON t (a, b)", 0, -1, 0, 0},
      {u"ALTER TABLE t ADD COLUMN c INTEGER, DROP COLUMN IF EXISTS d, RENAME COLUMN e TO f", 0, -1, 0, 0},
      {u"CREATE VIEW v (x) AS SELECT a FROM t WITH CHECK OPTION", 0, -1, 0, 0},
      {u"REFRESH MATERIALIZED VIEW v WITH NO DATA", 0, -1, 0, 0},
      {u"GRANT SELECT, INSERT ON t1, t2 TO u1, u2", 0, -1, 0, 0},
      {u"GRANT ALL PRIVILEGES TO u", 0, -1, 0, 0},
      {u"INSERT INTO t (a, b) VALUES (1, DEFAULT), (2, 3)", 0, -1, 0, 0},
      {u"INSERT INTO t SELECT * FROM s", 0, -1, 0, 0},
      {u"UPDATE t SET a = 1, b = 2 WHERE c = 3", 0, -1, 0, 0},
      {u"DELETE FROM t WHERE a = 1", 0, -1, 0, 0},
      {u"EXPLAIN SELECT a FROM t", 0, -1, 0, 0},
      {u"SELECT KS.MaProc(1, 2), db:t.proc(3) FROM t", 0, -1, 0, 0},
      {u"SELECT a INTO t2 FROM t", 0, -1, 0, 0},         // the target is accepted, unused
      {u"SELECT a FROM t ALTER", 0, -1, 0, 0},           // ALTER is the table's alias
      {u"SELECT a FROM (SELECT b FROM u ORDER BY b) x", 1, 1, 31, 35},  // no ORDER BY inside
      {u"WHENEVER NOT FOUND GOTO done", 0, 0, 0, 7},
      {u"FETCH c INTO t", 0, 0, 0, 4},
      {u"OPEN c; CLOSE c", 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    int result = -1;
    try {
      result = statement.Parse();
    } catch (const sql::SqlParseStopped&) {
      result = -2;
    }
    const std::string label(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(result, c.result) << label;
    EXPECT_EQ(status.bHasMessage() ? status.First().number : -1, c.message) << label;
    if (c.message >= 0) {
      EXPECT_EQ(status.First().firstColumn, c.first) << label;
      EXPECT_EQ(status.First().lastColumn, c.last) << label;
    }
  }
}

TEST(SqlParser, CheckedParseAndItsMessages) {
  struct Case {
    const char16_t* text;
    int checked;
  } cases[] = {
      {u"SELECT a FROM t", 1},
      {u"", 1},
      {u"COMMIT WORK", 1},  // message 0 alone does not fail the text
      {u"COMMIT WORK; SELECT FROM", 1 - 1},
      {u"SELECT a FROM", 0},
      {u"GRANT SELECT ON t TO u WITH GRANT OPTION", 0},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    EXPECT_EQ(statement.nRunLocked(), c.checked);
  }
  sql::CSqlStatus status;
  CSqlStatement statement(u"GRANT SELECT ON t TO u WITH GRANT OPTION", true, &status);
  EXPECT_EQ(statement.nRunLocked(), 0);
  EXPECT_EQ(status.First().number, 68);
}

// What a parse leaves: its result under the library's lock, the message
// recorded, the command of the last statement, and a bare condition wrapped
// in a command. A warning other than message 0 fails the text although the
// parse completes; a strict block stops at the first warning.
TEST(SqlParser, WhatAParseLeaves) {
  struct Case {
    const char16_t* text;
    bool bStrict;
    int run;      // nRunLocked
    int message;  // recorded, -1 for none
    bool bCommand, bFilter;
  } cases[] = {
      {u"", false, 1, -1, false, false},
      {u"a = 1", false, 1, -1, false, true},
      {u"SELECT a FROM t WHERE SUM(b) + 1 > 2", false, 0, 23, true, false},
      {u"COMMIT WORK; SELECT a FROM t", false, 1, 0, true, false},
      {u"COMMIT WORK; SELECT a FROM t", true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status(c.bStrict);
    CSqlStatement statement(c.text, true, &status);
    const std::string label(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(statement.nRunLocked(), c.run) << label;
    EXPECT_EQ(status.bHasMessage() ? status.First().number : -1, c.message) << label;
    EXPECT_EQ(statement.pCommand() != nullptr, c.bCommand) << label;
    sql::CSqlCommand* filter = statement.pCommandFromExpression();
    EXPECT_EQ(filter != nullptr, c.bFilter) << label;
    if (filter) filter->Release();
  }
}

TEST(SqlParser, StatementsBegunAndEnded) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM (SELECT b FROM u) x; DROP VIEW v; a", true, &status);
  EXPECT_EQ(statement.Parse(), 1) << "a bare condition cannot follow statements";
  CSqlStatement second(u"SELECT a FROM (SELECT b FROM u) x; DROP VIEW v;", true, &status);
  EXPECT_EQ(second.Parse(), 0);
  EXPECT_EQ(second.CommandKinds(), (std::vector<int32_t>{1, 1, 7}));
  EXPECT_FALSE(second.bIsBareCondition());
  CSqlStatement filter(u"a = 1 AND b < 2", true, &status);
  EXPECT_EQ(filter.Parse(), 0);
  EXPECT_TRUE(filter.bIsBareCondition());
}

TEST(SqlParser, TheStacksEndAtTenThousandEntries) {
  struct Case {
    int depth;
    int result;
  } cases[] = {{1000, 0}, {10001, 2}};
  for (const Case& c : cases) {
    std::u16string text(c.depth, u'(');
    text += u"a = 1";
    text += std::u16string(c.depth, u')');
    sql::CSqlStatus status;
    CSqlStatement statement(text, true, &status);
    EXPECT_EQ(statement.Parse(), c.result) << c.depth;
    if (c.result == 2) {
      EXPECT_EQ(status.First().number, 1);
    }
  }
}

// The spans of the reductions to one symbol, in reduction order.
std::vector<std::pair<int, int>> Spans(const std::u16string& text, const char* symbolName) {
  sql::CSqlStatus status;
  CSqlStatement statement(text, true, &status);
  statement.TraceReductions();
  EXPECT_EQ(statement.Parse(), 0);
  const int symbol = SymbolOf(symbolName);
  EXPECT_GE(symbol, 0) << symbolName;
  std::vector<std::pair<int, int>> spans;
  std::set<std::pair<int, int>> seen;
  for (const sql::SqlReduction& r : statement.Reductions())
    if (r.symbol == symbol && seen.insert({r.firstColumn, r.lastColumn}).second)
      spans.push_back({r.firstColumn, r.lastColumn});
  return spans;
}

// A span of more than one operand names the group the parser made.
std::vector<std::pair<int, int>> Groups(const std::u16string& text, const char* symbol) {
  std::vector<std::pair<int, int>> groups;
  for (auto span : Spans(text, symbol))
    if (text.substr(span.first, span.second - span.first + 1).find(u' ') != std::u16string::npos)
      groups.push_back(span);
  return groups;
}

TEST(SqlParser, PrecedenceThroughTheReductionTrace) {
  using Span = std::pair<int, int>;
  struct Case {
    const char16_t* text;
    const char* symbol;
    std::vector<Span> groups;  // in the order the parser closed them
  } cases[] = {
      // 1 + (2 * 3)
      {u"x = 1 + 2 * 3", "expression_scalaire_nolit_noagg_noft", {{8, 12}, {4, 12}}},
      // (- 2) * 3
      {u"x = - 2 * 3", "expression_scalaire_nolit_noagg_noft", {{4, 6}, {4, 10}}},
      // (8 / 4) / 2
      {u"x = 8 / 4 / 2", "expression_scalaire_nolit_noagg_noft", {{4, 8}, {4, 12}}},
      // (a - b) - c
      {u"x = a - b - c", "expression_scalaire_nolit_noagg_noft", {{4, 8}, {4, 12}}},
      // a || (b + c)
      {u"x = a || b + c", "expression_scalaire_nolit_noagg_noft", {{9, 13}, {4, 13}}},
      // (NOT a) OR b
      {u"NOT a = 1 OR b = 2", "condition", {{4, 8}, {0, 8}, {13, 17}, {0, 17}}},
      // a OR (b XOR (c AND d))
      {u"a=1 OR b=2 XOR c=3 AND d=4", "condition",
       {{0, 2}, {7, 9}, {15, 17}, {23, 25}, {15, 25}, {7, 25}, {0, 25}}},
  };
  for (const Case& c : cases) {
    std::vector<Span> got;
    for (Span span : Spans(c.text, c.symbol)) {
      const std::u16string piece = std::u16string(c.text).substr(span.first, span.second - span.first + 1);
      if (piece.find(u' ') != std::u16string::npos || std::string(c.symbol) == "condition") got.push_back(span);
    }
    EXPECT_EQ(got, c.groups) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

TEST(SqlParser, JoinGroupingThroughTheReductionTrace) {
  using Span = std::pair<int, int>;
  struct Case {
    const char16_t* text;
    std::vector<Span> joins;  // spans of the joins closed, in order
  } cases[] = {
      // t1 CROSS JOIN (t2 LEFT JOIN t3 ON c = 1)
      {u"SELECT a FROM t1 CROSS JOIN t2 LEFT JOIN t3 ON c = 1", {{28, 51}, {14, 51}}},
      // (t1 CROSS JOIN t2) CROSS JOIN t3
      {u"SELECT a FROM t1 CROSS JOIN t2 CROSS JOIN t3", {{14, 29}, {14, 43}}},
      // t1 NATURAL JOIN (t2 CROSS JOIN t3)
      {u"SELECT a FROM t1 NATURAL JOIN t2 CROSS JOIN t3", {{30, 45}, {14, 45}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Groups(c.text, "jointure"), c.joins)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

}  // namespace
