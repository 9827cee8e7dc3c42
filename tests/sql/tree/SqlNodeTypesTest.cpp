// Result types of the base operators: item types from the operands' item
// and value types through the machine's result-type tables, the untyped
// results of parameters, and the precision of long decimals and of
// numeric columns.
#include <gtest/gtest.h>

#include "common/values/TypeCodes.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;

// A leaf of a given item type, value type, precision and scale.
class TypedLeaf : public CSqlQueryNode {
 public:
  // The item type goes straight into the base's field, while precision and scale wait in m_given
  // until ComputePrecision runs.
  TypedLeaf(int32_t itemType, int32_t valueType, int32_t precision = 0, int32_t scale = 0)
      : CSqlQueryNode(sql::kOpColumn, nullptr, nullptr), m_valueType(valueType), m_given{precision, scale} {
    m_itemType = itemType;
  }
  int32_t GetValueType() override { return m_valueType; }
  // The tests call this on the parent node only, so the given figures reach the result only when
  // the parent has its operands compute theirs first.
  void ComputePrecision() override {
    m_precision = m_given[0];
    m_scale = m_given[1];
  }

 private:
  int32_t m_valueType;
  int32_t m_given[2];
};

// Returns a new node without taking a reference; the node or holder it is passed to does that.
CSqlQueryNode* Param() { return new sql::CSqlParamNode(1, u"{p}", sql::kParamPlain, {}); }

// The expected types come from the machine's tables, so these tests depend on the bindings made by
// the base fixture.
class SqlNodeTypes : public sqltest::MachineBound {};

// The operands are created with the table, and the loop puts each row's pair into one node. The
// operator matters as much as the operands: a parameter plus 1 gives item type 2, while the same
// parameter times 1 gives 17.
TEST_F(SqlNodeTypes, ItemTypesOfOperators) {
  struct Case {
    int32_t op;
    CSqlQueryNode* left;
    CSqlQueryNode* right;
    int32_t itemType;
  } cases[] = {
      {sql::kOpAdd, new TypedLeaf(10, 24), Int(1), 2},       // a date plus a number is a text
      {sql::kOpAdd, new TypedLeaf(14, 24), Int(1), 2},
      {sql::kOpAdd, Int(1), new TypedLeaf(30, 29), 30},
      {sql::kOpAdd, new TypedLeaf(29, 19), new TypedLeaf(40, 19), 40},
      {sql::kOpAdd, Param(), Int(1), 2},                       // untyped
      {sql::kOpMultiply, Param(), Int(1), 17},
      {sql::kOpNvl, new TypedLeaf(0, 0), new TypedLeaf(24, 24), 25},
      {sql::kOpIfNull, new TypedLeaf(38, 38), Int(1), 5},
      {sql::kOpUnaryMinus, new TypedLeaf(17, 12), nullptr, 17},
      {sql::kOpEqual, Int(1), Int(2), 37},
      {sql::kOpXor, Int(1), Int(2), 37},
      {sql::kOpNot, Int(1), nullptr, 37},
      {sql::kOpCount, Int(1), nullptr, 0},
  };
  for (const Case& c : cases) {
    Held node(new CSqlQueryNode(c.op, c.left, c.right));
    EXPECT_EQ(node->GetItemType(), c.itemType) << c.op;
  }
  // A missing operand is not an untyped one: an operator without operands has item type 0 and
  // still does not count as untyped.
  Held bare(new CSqlQueryNode(sql::kOpAdd, nullptr, nullptr));
  EXPECT_EQ(bare->GetItemType(), 0);
  EXPECT_FALSE(bare->IsUntyped());
}

TEST_F(SqlNodeTypes, ValueTypesAndUntypedResults) {
  Held sum(new CSqlQueryNode(sql::kOpAdd, Int(1), Int(2)));
  EXPECT_EQ(sum->GetValueType(), kTypeInt64) << "the machine widens the sum";
  EXPECT_FALSE(sum->IsUntyped());
  // The parameter makes the operand untyped, but that must stop at the comparison; NVL below
  // passes it on.
  Held compared(new CSqlQueryNode(sql::kOpLess, Param(), Int(2)));
  EXPECT_EQ(compared->GetValueType(), kTypeBoolean);
  EXPECT_FALSE(compared->IsUntyped()) << "a comparison is a truth value whatever its operands";
  Held nvl(new CSqlQueryNode(sql::kOpNvl, Param(), Int(2)));
  EXPECT_TRUE(nvl->IsUntyped());
  // The parameter lies two levels down, below the minus, so being untyped has to climb through
  // both operators.
  Held product(new CSqlQueryNode(sql::kOpMultiply, Int(2), new CSqlQueryNode(sql::kOpUnaryMinus, Param(), nullptr)));
  EXPECT_TRUE(product->IsUntyped());
  // A count needs no operand to know its value type, although the item type expected of a count
  // above is 0.
  Held count(new CSqlQueryNode(sql::kOpCount, nullptr, nullptr));
  EXPECT_EQ(count->GetValueType(), kTypeInt32);
}

// The size follows the operator's own item type and not its operands': the comparison has type 37
// and size 1, the date plus a number has type 2 and size 50, and NVL over two operands of type 0
// has size 0.
TEST_F(SqlNodeTypes, DisplaySizeIsTheStorageSizeOfTheItemType) {
  Held compared(new CSqlQueryNode(sql::kOpEqual, Int(1), Int(2)));
  EXPECT_EQ(compared->GetDisplaySize(false), 1);
  Held text(new CSqlQueryNode(sql::kOpAdd, new TypedLeaf(10, 24), Int(1)));
  EXPECT_EQ(text->GetDisplaySize(true), 50);
  Held untypedLeaf(new CSqlQueryNode(sql::kOpNvl, new TypedLeaf(0, 0), new TypedLeaf(0, 0)));
  EXPECT_EQ(untypedLeaf->GetDisplaySize(true), 0);
}

TEST_F(SqlNodeTypes, Precision) {
  // The leaf is given neither precision nor scale, so the 23 and 6 can only come from the item
  // type of the result.
  Held real(new CSqlQueryNode(sql::kOpUnaryMinus, new TypedLeaf(17, 12), nullptr));
  real->ComputePrecision();
  EXPECT_EQ(real->nPrecision(), 23);
  EXPECT_EQ(real->nScale(), 6);
  // The result takes the larger precision and the larger scale, as long as their sum stays within
  // 38. For (10, 2) and (5, 4) that gives 10 and 4. For (30, 8) and (5, 9) the sum would be 39, so
  // the precision stays 30 and the scale comes back as 8.
  struct Case {
    int32_t leftPrecision, leftScale, rightPrecision, rightScale, precision, scale;
  } cases[] = {
      {10, 2, 5, 4, 10, 4},
      {30, 8, 5, 8, 30, 8},   // exactly 38 digits
      {30, 8, 5, 9, 30, 8},   // one past: the scale gives way
  };
  for (const Case& c : cases) {
    Held node(new CSqlQueryNode(sql::kOpNvl, new TypedLeaf(41, 13, c.leftPrecision, c.leftScale),
                                new TypedLeaf(41, 13, c.rightPrecision, c.rightScale)));
    node->ComputePrecision();
    EXPECT_EQ(node->nPrecision(), c.precision);
    EXPECT_EQ(node->nScale(), c.scale);
  }
}

TEST_F(SqlNodeTypes, PrecisionOfLiterals) {
  // Takes any callable, so each row can fill its value through a different setter before the node
  // is made from it.
  auto literal = [](auto set) {
    CTypedValue value;
    set(value);
    return new sql::CSqlLiteralNode(value);
  };
  struct Case {
    CSqlQueryNode* node;
    int32_t precision, scale;
  } cases[] = {
      {literal([](CTypedValue& v) { v.SetInt64(10000000000LL); }), 11, 0},
      {literal([](CTypedValue& v) { v.SetInt64(9999999999LL); }), 10, 0},
      {literal([](CTypedValue& v) { v.SetInt32(-2147483647 - 1); }), 10, 0},
      {literal([](CTypedValue& v) { v.SetInt32(0); }), 1, 0},
      {literal([](CTypedValue& v) {
         const double real = 9.5;
         // The type is set before the raw value, since nSetRaw gets an address here and no type or
         // size beside it.
         v.SetType(kTypeReal64);
         v.nSetRaw(&real);
       }), 2, 36},
      {literal([](CTypedValue& v) {
         const double real = -8.5;
         v.SetType(kTypeReal64);
         v.nSetRaw(&real);
       }), 1, 37},
      {literal([](CTypedValue& v) { v.SetString(u"abc"); }), -1, -1},
  };
  for (const Case& c : cases) {
    Held node(c.node);
    node->ComputePrecision();
    EXPECT_EQ(node->nPrecision(), c.precision);
    EXPECT_EQ(node->nScale(), c.scale);
  }
}

}  // namespace

// A numeric column keeps the precision and scale of its description, and
// the long-decimal expressions over it take theirs from it.
class NumericTable : public sql::ISqlTableDescriptions {
 public:
  // Returns a pointer into this object, or null for a name other than W, so the table object has
  // to outlive the resolver and the statements that use it.
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    return sql::bSameSqlName(name, m_table.Name) ? &m_table : nullptr;
  }

 private:
  // In N's description 41 is the item type, 12 the precision and 3 the scale; in T's, 2 is the
  // item type and 37 the size that the display test expects.
  sql::SqlTableDescription m_table{u"W", {{u"N", {41, 16, 12, 3, 0, 1}}, {u"T", {2, 37, 0, 0, 0, 1}}}};
};

TEST_F(SqlNodeTypes, ANumericColumnTakesItsDescribedPrecision) {
  NumericTable tables;
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  sql::SqlStatementOptions options;
  options.nMode = 2;
  CSqlStatement tested(u"SELECT N FROM W WHERE N IN (1, 2)", false, &status, options);
  // The check has to run before the tree is read: it looks up N through the resolver and so brings
  // the described figures to the column node.
  ASSERT_EQ(tested.nRunChecked(resolver), 1);
  auto* filtered = dynamic_cast<sql::CSqlFilteredCommand*>(tested.pCommand());
  // The cast gives null for another kind of command, and the chain stops at the first null before
  // the operands are touched.
  ASSERT_TRUE(filtered && filtered->pWhere() && filtered->pWhere()->pLeft());
  EXPECT_EQ(filtered->pWhere()->pLeft()->nPrecision(), 12) << "the tested column";
  EXPECT_EQ(filtered->pWhere()->pLeft()->nScale(), 3);

  // The larger-of-both rule holds for a sum too: N + N stays at 12 and 3, since 12 + 3 is well
  // within 38, and no digit is added for a carry.
  CSqlStatement derived(u"SELECT X FROM (SELECT N + N AS X FROM W) S", false, &status, options);
  ASSERT_EQ(derived.nRunChecked(resolver), 1);
  auto* outer = dynamic_cast<sql::CSqlQueryCommand*>(derived.pCommand());
  ASSERT_TRUE(outer && outer->Columns.size() == 1);
  EXPECT_EQ(outer->Columns[0].Description.nItemType, 41);
  EXPECT_EQ(outer->Columns[0].Description.nPrecision, 12) << "the derived column N + N";
  EXPECT_EQ(outer->Columns[0].Description.nScale, 3);
}

// A column shows in its described size; a name of a select item holding a
// parameter is as untyped as the parameter.
TEST_F(SqlNodeTypes, AColumnTakesItsDescribedSizeAndAnAliasOfAParameterIsUntyped) {
  NumericTable tables;
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  sql::SqlStatementOptions options;
  options.nMode = 2;
  struct Case {
    const char16_t* text;
    int32_t size;
    bool untyped;
  };
  // A size of 0 means that the row does not check the size. The last row is the counterpart of the
  // second: an alias is untyped because of the parameter behind it, not because it is an alias.
  for (const Case& c : {Case{u"SELECT T FROM W WHERE T = 'a'", 37, false},
                        Case{u"SELECT ? AS P FROM W WHERE P = 1", 0, true},
                        Case{u"SELECT N AS P FROM W WHERE P = 1", 0, false}}) {
    CSqlStatement tested(c.text, false, &status, options);
    ASSERT_EQ(tested.nRunChecked(resolver), 1);
    auto* filtered = dynamic_cast<sql::CSqlFilteredCommand*>(tested.pCommand());
    ASSERT_TRUE(filtered && filtered->pWhere() && filtered->pWhere()->pLeft());
    // Each WHERE has the name under test on its left, so this is the column or alias node after
    // the names were resolved.
    sql::CSqlQueryNode* column = filtered->pWhere()->pLeft();
    if (c.size) {
      EXPECT_EQ(column->GetDisplaySize(false), c.size);
    }
    EXPECT_EQ(column->IsUntyped(), c.untyped) << c.size;
  }
}
