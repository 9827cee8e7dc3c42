/*
 * Drives two elements through interpreted calls: one answers a property of an array variable, the
 * other copies a range of one array into another. Both take their variables by reference, so the
 * fixture lays out a fixed set of locals that the tests address by index. bQuery and bFill compose
 * a call and leave its answer in the harness's result or its error in gRaised. Besides the
 * answers, the tests check that the source, the reference counts and the stack are left as they
 * should be.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/builtins/collections/ArrayReferences.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

using namespace builtincalls;
using arraytest::CHeldArray;

constexpr uint16_t kArrayLocalCode = 4130;
constexpr uint16_t kAssociativeLocalCode = 62;
constexpr uint32_t kQuery = 91, kFill = 104;

// Takes 64 bits for the convenience of the callers, but the instruction pushes 32, so the value
// must fit an int32.
std::string Int(int64_t n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; }
std::string Ref(int local) { return "OP_REF_LOCAL " + std::to_string(local) + "\n"; }

// Locals: 0 a 3 x 4 table, 1 the list {5, 6, 7, 8}, 2 an associative array
// of one element, 3 an integer, 4 an array variable holding no array yet,
// 5 a fixed-size list, 6 the list {1, 2}, 7 an empty associative array of
// the description of 2.
class ArrayReferencesTest : public CBuiltinCallTest {
 protected:
  // The order in which locals are added is the numbering the tests use, so another local can only
  // go at the end. The list and the target get their values here; the table is asked only for its
  // shape.
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    list.SetInts({5, 6, 7, 8});
    target.SetInts({1, 2});
    associative = pMakeArray(kTypeInt32, kTypeInt32);
    ASSERT_NE(associative, nullptr);
    const CTypedValue key = IntKey(3);
    // The same value serves as key and element, so the array holds 3 under the key 3.
    ASSERT_TRUE(associative->bAddElement(nullptr, key, key, false, &h.context, nullptr));
    emptyAssociative = associative->pClone(-1);
    ASSERT_TRUE(emptyAssociative && emptyAssociative->bInitialise(nullptr));
    h.AddObjectLocal(kArrayLocalCode, table.get());
    h.AddObjectLocal(kArrayLocalCode, list.get());
    h.AddObjectLocal(kAssociativeLocalCode, associative);
    h.AddLocal(kTypeInt32);
    empty = h.AddLocal(kArrayLocalCode);
    h.AddObjectLocal(kArrayLocalCode, fixed.get());
    h.AddObjectLocal(kArrayLocalCode, target.get());
    h.AddObjectLocal(kAssociativeLocalCode, emptyAssociative);
  }
  void TearDown() override {
    // The fixture owns one reference to each of the two. Either pointer may still be null when an
    // ASSERT ended SetUp early.
    for (CAssociativeArray* held : {associative, emptyAssociative})
      if (held) held->Release();
    CBuiltinCallTest::TearDown();
  }
  // Element 91 on the local with the query and, when given, the second index.
  bool bQuery(int local, int64_t query, const int64_t* second = nullptr) {
    // The second index is a pointer so that a missing index (null, syntax 0) differs from the
    // index 0, which is a case of its own.
    const std::string arguments = Ref(local) + Int(query) + (second ? Int(*second) : "");
    return bRunReturning(CallCode(arguments, second ? 3 : 2, kQuery, second ? 1 : 0));
  }
  // Element 104 from the source local into the target local, with the
  // further integers.
  bool bFill(int source, int into, const std::vector<int32_t>& further) {
    std::string arguments = Ref(source) + Ref(into);
    for (int32_t n : further) arguments += Int(n);
    // The syntax number equals the count of further integers: none gives syntax 0 with two
    // arguments, {2, 2} gives syntax 2 with four.
    return bRunReturning(CallCode(arguments, 2 + int(further.size()), kFill, int(further.size())));
  }
  // Null until a fill gives local 4 an array. The pointer is borrowed from the variable, not a new
  // reference.
  CArray* EmptyLocalArray() { return static_cast<CArray*>(empty->pGetArrayObject()); }

  CHeldArray table{kTypeInt32, {3, 4}};
  CHeldArray list{kTypeInt32, {4}};
  CHeldArray fixed{kTypeInt32, {2}, kArrayFixedSize};
  CHeldArray target{kTypeInt32, {2}};
  CAssociativeArray* associative = nullptr;
  CAssociativeArray* emptyAssociative = nullptr;
  CVariable* empty = nullptr;
};

TEST_F(ArrayReferencesTest, AnArrayAnswersItsPropertiesWithTheDimensionGivenOrTheFirst) {
  struct Case {
    const char* what;
    int64_t query;
    bool withSecond;
    int64_t second;
    int32_t answer;
  } const cases[] = {
      {"dimension count", 1, false, 0, 2},
      {"size without a dimension: the first", 2, false, 0, 3},
      {"size of the first dimension", 2, true, 1, 3},
      {"size of the last dimension", 2, true, 2, 4},
      {"one past the last dimension", 2, true, 3, 0},
      {"dimension 0", 2, true, 0, 0},
      {"the default index given", 2, true, kArrayFirstDimension, 3},
      {"element count", 7, false, 0, 12},
      {"rows", 8, false, 0, 3},
      {"columns", 9, false, 0, 4},
  };
  // The table is 3 x 4, so the element count is 3 * 4 = 12. Dimensions count from 1, and one
  // outside 1 to 2 answers 0 without an error.
  for (const Case& c : cases) {
    ASSERT_TRUE(bQuery(0, c.query, c.withSecond ? &c.second : nullptr)) << c.what << " " << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kTypeInt32) << c.what;
    EXPECT_EQ(h.result.Get<int32_t>(), c.answer) << c.what;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.what;
  }
  ASSERT_TRUE(bQuery(4, 1));
  ASSERT_EQ(h.result.nKind(), kTypeInt32) << "an array variable holding no array answers 0";
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
}

TEST_F(ArrayReferencesTest, WithoutAnAnswerTheResultIsTheEmptyText) {
  struct Case {
    const char* what;
    int local;
    int64_t query;
  } const cases[] = {
      {"a query an array does not answer", 1, 12},
      {"a negative query", 1, -1},
      {"an associative array at the last query it is asked", 2, 0x1000001},
      {"an associative array past it", 2, 0x1000002},
      {"an integer variable", 3, 1},
  };
  for (const Case& c : cases) {
    // The call itself succeeds with nothing raised, so a caller can tell a missing answer only by
    // the text kind of the result.
    ASSERT_TRUE(bQuery(c.local, c.query)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeString) << c.what;
    EXPECT_EQ(ResultText(), u"") << c.what;
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(ArrayReferencesTest, AnAssociativeArrayAnswersItsQueries) {
  // Queries 1, 2 and 7 answer 1 for an array of one element; query 8, which gives the rows of a
  // table, answers 0 here.
  const std::pair<int64_t, int32_t> cases[] = {{1, 1}, {2, 1}, {7, 1}, {8, 0}};
  for (const auto& [query, answer] : cases) {
    ASSERT_TRUE(bQuery(2, query)) << query;
    ASSERT_EQ(h.result.nKind(), kTypeInt32) << query;
    EXPECT_EQ(h.result.Get<int32_t>(), answer) << query;
  }
}

TEST_F(ArrayReferencesTest, AFillCopiesTheRangeFromTheStartOverTheCount) {
  struct Case {
    const char* what;
    std::vector<int32_t> further;
    std::vector<int32_t> after;
  } const cases[] = {
      {"start and count by default: everything", {}, {5, 6, 7, 8}},
      {"from the start to the end", {2}, {6, 7, 8}},
      {"count -1 to the end", {3, -1}, {7, 8}},
      {"a count within", {2, 2}, {6, 7}},
      {"the last element alone", {4, 1}, {8}},
      {"nothing from one past the end", {5, 0}, {}},
  };
  // Starts count from 1: start 2 and count 2 take 6 and 7 out of {5, 6, 7, 8}. A missing count and
  // -1 both mean up to the end. The rows fill the same target, so its length goes from 4 down to 0
  // and old elements must not survive a shorter fill.
  for (const Case& c : cases) {
    ASSERT_TRUE(bFill(1, 6, c.further)) << c.what << " " << gRaised.nCode;
    EXPECT_EQ(target.Ints(), c.after) << c.what;
    EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7, 8})) << c.what;
    // The fill must give back whatever hold it took on the target, or the count would grow with
    // the rows.
    EXPECT_EQ(target->nRefCount(), 1) << c.what;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.what;
  }
}

TEST_F(ArrayReferencesTest, AVariableHoldingNoArrayGetsANewOneOfTheSourceElementType) {
  ASSERT_EQ(EmptyLocalArray(), nullptr);
  ASSERT_TRUE(bFill(1, 4, {2, 2})) << gRaised.nCode;
  CArray* made = EmptyLocalArray();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->nRefCount(), 1) << "held by the variable alone";
  EXPECT_TRUE(made->ElementType().bEqual(list->ElementType()));
  ASSERT_EQ(made->nCount(), 2u);
  CStackEntry value{};
  // This index counts from 0, unlike the start of a fill: the copy is {6, 7}, so index 1 is 7.
  ASSERT_TRUE(made->bGetElementValue(1, &value, &h.context, nullptr));
  EXPECT_EQ(value.Get<int32_t>(), 7);
  EXPECT_EQ(list->nRefCount(), 1) << "the source is not shared";
}

TEST_F(ArrayReferencesTest, AnAssociativeArrayGivesEveryElementToAnother) {
  // Start 2 would lie past the single element, so an array that honoured the range would copy
  // nothing.
  ASSERT_TRUE(bFill(2, 7, {2, 1})) << gRaised.nCode;
  EXPECT_EQ(emptyAssociative->nCount(), 1u) << "start and count do not apply";
  CVariable* element = emptyAssociative->pGetElement(IntKey(3), 0, nullptr);
  ASSERT_NE(element, nullptr) << "the element of key 3 copied";
  // The lookup handed out a reference of its own, which has to be released.
  element->Release();
  EXPECT_EQ(associative->nCount(), 1u);
}

TEST_F(ArrayReferencesTest, AFillIsRefusedWithTheErrorOfWhatIsWrong) {
  struct Case {
    const char* what;
    int source, into;
    std::vector<int32_t> further;
    uint32_t error;
  } const cases[] = {
      {"a source that is no array", 3, 6, {}, kErrArrayNotDimensioned},
      {"a source variable holding no array", 4, 6, {}, kErrArrayNotDimensioned},
      {"a fixed-size source", 5, 6, {}, kErrArrayFixedSize},
      {"a fixed-size target", 1, 5, {}, kErrArrayFixedSize},
      {"a target of another kind", 1, 3, {}, kErrFillRefused},
      {"an associative array target", 1, 2, {}, kErrFillRefused},
      {"an associative array into an array", 2, 6, {}, kErrFillRefused},
      {"a count past the end", 1, 6, {3, 3}, kErrArrayRangeSource},
      {"a start before the first", 1, 6, {0}, kErrArrayRangeSource},
      {"the lowest start", 1, 6, {INT32_MIN}, kErrArrayRangeSource},
  };
  // Count 3 from position 3 asks for positions 3 to 5 of a list of four. INT32_MIN is the start
  // for which taking one off to count from 0 would overflow.
  for (const Case& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bFill(c.source, c.into, c.further)) << c.what;
    EXPECT_EQ(gRaised.nCode, int32_t(c.error)) << c.what;
    // A refused fill must fail before it clears or resizes the target.
    EXPECT_EQ(target.Ints(), (std::vector<int32_t>{1, 2})) << c.what << ": the target is left as it was";
    EXPECT_EQ(fixed->nCount(), 2u) << c.what;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.what;
  }
  // Local 4 served as a source above, and being read must not have given it an array.
  EXPECT_EQ(EmptyLocalArray(), nullptr);
}

}  // namespace
