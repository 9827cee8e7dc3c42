// The command objects: creation flags, the connection block's answers,
// copying by Assign and through a copy map, duplication of the command with a
// WHERE condition, and parameter binding in that condition.
#include <gtest/gtest.h>

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlCommand;
using sql::CSqlFilteredCommand;
using sql::CSqlQueryNode;

// One reference on a command for the holder's life.
template <typename Command>
struct HeldCommand {
  // A command straight from new gets its reference here and gives it back in the destructor, so a
  // test needs no further cleanup on any way out.
  explicit HeldCommand(Command* held) : command(held) { command->AddRef(); }
  ~HeldCommand() { command->Release(); }
  Command* operator->() const { return command; }
  // Open to the tests, which need the plain pointer for Assign, for lookups in a copy map and for
  // comparing contexts.
  Command* command;
};

TEST(SqlCommand, CreationFlags) {
  // Every row has 0x01. The first flag adds 0x20 and mode 2 adds 0x80, so the last row is 0x01 +
  // 0x20 + 0x80 = 0xA1. The third row sets mode 1 and the second flag together and gives 0x41.
  struct Case {
    bool bFlag;
    int32_t nMode;
    bool bFlag2;
    uint8_t flags;
  } cases[] = {
      {false, 0, false, 0x01},
      {true, 0, false, 0x21},
      {false, 1, true, 0x41},
      {true, 2, false, 0xA1},
  };
  for (const Case& c : cases) {
    HeldCommand<CSqlCommand> command(new CSqlCommand(c.bFlag, {3, 4}, c.nMode, c.bFlag2));
    EXPECT_EQ(command->Flags(), c.flags) << c.nMode;
    EXPECT_EQ(command->bFlag2(), c.bFlag2);
    EXPECT_EQ(command->nMode(), c.nMode);
    EXPECT_EQ(command->nGetKind(), sql::kCommandNone);
    EXPECT_EQ(command->nLevel(), sql::kLevelPlain);
    EXPECT_FALSE(command->bIsPrepared());
  }
}

TEST(SqlCommand, RunsOnOneServerAndDecided) {
  // In these rows a statement runs on the server when it uses at least one server table, no named
  // table and neither of the first two options. The matter is decided against the server by either
  // option, or by a server table and a named table together. A named table alone decides nothing,
  // and no row is both running and decided.
  struct Case {
    int32_t nNoServer, bNotOneServer, bServerTableA, bServerTableB, bNamedTableA, bNamedTableB;
    bool bRuns, bDecided;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, false, false}, {0, 0, 0, 1, 0, 0, true, false},  {1, 0, 0, 1, 0, 0, false, true},
      {0, 1, 0, 1, 0, 0, false, true},  {0, 0, 0, 1, 1, 0, false, true},  {0, 0, 0, 1, 0, 1, false, true},
      {0, 0, 1, 0, 0, 1, false, true},  {0, 0, 0, 0, 0, 1, false, false}, {0, 0, 1, 1, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    sql::CSqlConnectionInfo info;
    info.nNoServer = c.nNoServer, info.bNotOneServer = c.bNotOneServer;
    info.bServerTableA = c.bServerTableA, info.bServerTableB = c.bServerTableB;
    info.bNamedTableA = c.bNamedTableA, info.bNamedTableB = c.bNamedTableB;
    EXPECT_EQ(info.bRunsOnServer(), c.bRuns);
    EXPECT_EQ(info.bConnectionDecided(), c.bDecided);
  }
}

TEST(SqlCommand, PlainCommandWritesNoText) {
  HeldCommand<CSqlCommand> command(new CSqlCommand(false, {}, 2, false));
  // The text has contents beforehand so that the second argument shows its effect: true keeps what
  // is there, false empties it even though the command then writes nothing.
  std::u16string text = u"kept";
  EXPECT_FALSE(command->bWriteSQL(text, true));
  EXPECT_EQ(text, u"kept");
  EXPECT_FALSE(command->bWriteSQL(text, false));
  EXPECT_EQ(text, u"");
}

TEST(SqlCommand, AssignKeepsTheNoServerOptionCopyClearsIt) {
  HeldCommand<CSqlCommand> source(new CSqlCommand(false, {5, 6}, 1, false));
  source->nKind = sql::kCommandDrop;
  source->nExecParam = 77;
  source->SetNoServer(true);
  source->SetSourceText(u"DROP TABLE t");
  source->Connection().pszName = u"db";
  source->Connection().bServerTableB = 1;
  source->TableNames.push_back(u"t");

  HeldCommand<CSqlCommand> assigned(new CSqlCommand(false, {1, 1}, 0, false));
  // The target starts with another context and mode than the source, so whatever is taken over and
  // whatever is left out can be told apart.
  assigned->Assign(*source.command);
  EXPECT_EQ(assigned->nGetKind(), sql::kCommandDrop);
  EXPECT_EQ(assigned->nExecParam, 77u);
  EXPECT_TRUE(assigned->Flags() & sql::kCommandNoServer);
  EXPECT_EQ(assigned->Connection().nNoServer, 0) << "the block's copy of the option is not copied";
  EXPECT_EQ(assigned->SourceText(), u"DROP TABLE t");
  EXPECT_EQ(assigned->Connection().pszName, u"db");
  EXPECT_EQ(assigned->Connection().bServerTableB, 1);
  // The list of table names is left out of the assignment, although the source has one entry.
  EXPECT_TRUE(assigned->pGetTableNames().empty());
  EXPECT_EQ(assigned->Context().a, 1u) << "the context is not assigned";

  sql::CSqlCopyMap map;
  CSqlCommand* copy = source->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  HeldCommand<CSqlCommand> held(copy);
  EXPECT_EQ(map.pFind(source.command), copy);
  // Here the two ways of copying differ. Assign took over the option but not the context, while
  // the duplicate drops the option and has the context {5, 6} of its source.
  EXPECT_FALSE(copy->Flags() & sql::kCommandNoServer);
  EXPECT_EQ(copy->Context().a, 5u);
  EXPECT_EQ(copy->nMode(), 1) << "the copy keeps its execution mode";
  EXPECT_EQ(copy->SourceText(), u"DROP TABLE t");

  // A second copy through the same map leaves the first registered.
  HeldCommand<CSqlCommand> again(source->pDuplicate(map));
  // The map answers with the first copy even though a newer one exists, so nodes that look up the
  // command through this map keep finding the same one.
  EXPECT_EQ(map.pFind(source.command), copy);

  // Assigning a command without source text empties the target's.
  HeldCommand<CSqlCommand> empty(new CSqlCommand(false, {}, 2, false));
  assigned->Assign(*empty.command);
  EXPECT_EQ(assigned->SourceText(), u"");
}

class SqlFilteredCommandTest : public sqltest::MachineBound {};

TEST_F(SqlFilteredCommandTest, DuplicateCopiesTheCondition) {
  HeldCommand<CSqlFilteredCommand> source(new CSqlFilteredCommand(true, {}, 2, false, true));
  source->nKind = sql::kCommandSelect;
  CSqlQueryNode* condition = new CSqlQueryNode(sql::kOpEqual, sqltest::Int(1), sqltest::Int(2));
  // The command takes the only reference on the condition, so the raw pointer stays usable just as
  // long as the source keeps this condition.
  source->SetWhere(condition);
  EXPECT_EQ(condition->nReferences(), 1);

  sql::CSqlCopyMap map;
  auto* copy = dynamic_cast<CSqlFilteredCommand*>(source->pDuplicate(map));
  ASSERT_NE(copy, nullptr);
  HeldCommand<CSqlFilteredCommand> held(copy);
  EXPECT_EQ(copy->nGetKind(), sql::kCommandSelect);
  EXPECT_EQ(copy->nLevel(), sql::kLevelFiltered);
  EXPECT_TRUE(copy->bRewritePredicates());
  ASSERT_NE(copy->pWhere(), nullptr);
  EXPECT_NE(copy->pWhere(), condition);
  // The copy is a different node, so equality has to come from the contents of the two trees.
  EXPECT_TRUE(copy->pWhere()->IsSame(*condition));
  EXPECT_EQ(copy->pWhere()->nReferences(), 1);
  EXPECT_EQ(copy->pWhere()->pContext(), copy) << "the copy's condition belongs to the copy";
  EXPECT_EQ(copy->pWhere()->pLeft()->pContext(), copy) << "down to the operands";
  // Duplicating must not move the original tree to the new command. Its operands still name the
  // source as their context.
  EXPECT_EQ(condition->pRight()->pContext(), source.command);

  // Clearing the copy releases the copy's own condition. The original still has its one reference,
  // which shows that the two commands share no nodes.
  copy->Clear(true);
  EXPECT_EQ(copy->pWhere(), nullptr);
  EXPECT_EQ(condition->nReferences(), 1);
}

TEST_F(SqlFilteredCommandTest, BindingDropsThePredicateOfAnAbsentParameter) {
  HeldCommand<CSqlFilteredCommand> command(new CSqlFilteredCommand(false, {}, 2, false, false));
  // The status may be null here because a command without a condition has no parameter that could
  // need a message.
  EXPECT_TRUE(command->bBindParameters(sql::CSqlParameterSet(), nullptr)) << "nothing to bind";
  auto* param = new sql::CSqlParamNode(1, u"{p}", sql::kParamPlain, SqlLocation{0, 0, 0, 0, 2, nullptr});
  // Kept as a raw pointer so that the result can be compared by identity after the AND around it
  // has gone.
  CSqlQueryNode* kept = new CSqlQueryNode(sql::kOpEqual, new sqltest::RowValue(1), sqltest::Int(2));
  command->SetWhere(new CSqlQueryNode(sql::kOpAnd, new CSqlQueryNode(sql::kOpEqual, new sqltest::RowValue(1), param),
                                      kept));
  sql::CSqlStatus status;
  EXPECT_TRUE(command->bBindParameters(sql::CSqlParameterSet(), &status));
  // The surviving operand itself becomes the condition. It is neither copied nor left under an AND
  // with a single operand.
  EXPECT_EQ(command->pWhere(), kept);
  // A missing parameter is an ordinary case for binding and leaves no message behind.
  EXPECT_FALSE(status.bHasMessage());
}

}  // namespace
