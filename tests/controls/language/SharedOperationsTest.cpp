/*
 * Runs the shared operations against small helpers built here: an object with a handler for one
 * event, typed values, and a table of three columns. The handler records the operation number and
 * arguments that reach it, so a test can tell a call from a default answer. Tables of rows cover
 * the rules with a yes or no answer, such as which columns a calculation runs on and which values
 * count. Accumulating is checked through the count it leaves, because its return value does not
 * tell a counted value from a skipped one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "tests/controls/language/RecordingHandler.h"

namespace {

TEST(SharedOperations, NamesInLists) {
  struct Row {
    const char16_t* name;
    const char16_t* list;
    bool found;
  };
  // A match ignores case and takes a whole item between commas: B finds the b of a,b,c but not the
  // one inside ab.
  const Row rows[] = {
      {u"B", u"a,b,c", true},
      {u"B", u"ab", false},
      {u"ab", u"AB", true},
      {u"c", u"a,b,c", true},  // the last item
      {u"", u"a,,b", true},    // an empty item
      {u"d", u"a,b,c", false},
  };
  for (const Row& row : rows) EXPECT_EQ(bNameInList(row.name, row.list), row.found);
}

// An object that hands out its handler for one event only.
class CEventSource final : public CLanguageObject {
 public:
  // Has bits above the low 16, so the test can see them cut off: 0x30007 reaches the handler as
  // 0x0007.
  static constexpr uint32_t kHandledEvent = 0x30007;
  uint32_t nGetControlType() noexcept override { return 5; }
  // The handler is a member of the object, so the pointer handed out is good only while the object
  // lives.
  void* pGetEventHandler(uint32_t event, uintptr_t) noexcept override {
    return event == kHandledEvent ? &handler : nullptr;
  }
  // A value unlike the other expected words, so the fourth recorded argument can only match if it
  // came from this call.
  void* Reserved27(uintptr_t, uintptr_t) noexcept override { return reinterpret_cast<void*>(uintptr_t(0x27)); }
  test::CRecordingHandler handler;
};

TEST(SharedOperations, AnEventRunsTheObjectsHandlerOrAnswersTheDefault) {
  auto* object = new CEventSource;
  object->SetIdentity(0x1234, 0x77);
  // The default passed is 3 and the handler answers 0x5A, so the result shows which of the two was
  // used.
  EXPECT_EQ(bRunEventHandler(object, CEventSource::kHandledEvent, 3), test::CRecordingHandler::kAnswer);
  EXPECT_EQ(object->handler.calledOperation, test::CRecordingHandler::kRun);
  // Its identity words, the low 16 bits of the event, its operation 27.
  const uintptr_t expected[] = {0x1234, 0x77, 0x0007, 0x27};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(object->handler.arguments[i], expected[i]) << i;

  // Clears the 271 left by the first call; a 0 afterwards proves that no handler ran.
  object->handler.calledOperation = 0;
  EXPECT_EQ(bRunEventHandler(object, 8, 3), 3u);  // no handler: the default
  EXPECT_EQ(object->handler.calledOperation, 0u);
  object->nReleaseReference();
}

TEST(SharedOperations, AverageOfNoValuesIsEmpty) {
  CTypedValue total, count;
  total.SetInt32(10);
  count.SetInt32(0);
  // The result replaces the total in place: 10 over a count of 0 leaves it empty instead of
  // dividing.
  Average(total, count);
  EXPECT_TRUE(total.bIsEmpty());
}

TEST(SharedOperations, NullAndEmptyValuesDoNotCount) {
  CTypedValue value, total, count;
  EXPECT_FALSE(bValueCounts(value));
  value.SetInt32(4);
  EXPECT_TRUE(bValueCounts(value));
  EXPECT_EQ(nAccumulate(value, total, count), 0);  // the first value becomes the total
  int32_t n = 0;
  count.nGetInt32(&n);
  EXPECT_EQ(n, 1);
  // The value held 4 and counted until now; with the null bit set it is skipped, the answer is
  // still 0 and the count stays at 1.
  value.SetMarkerBits(kTypeNullBit);
  EXPECT_EQ(nAccumulate(value, total, count), 0);
  count.nGetInt32(&n);
  EXPECT_EQ(n, 1);
}

TEST(SharedOperations, ValueTextsAndStorageIntegers) {
  CTypedValue value, work;
  value.SetString(u"text");
  // Copied into a string so that the texts are compared, not the pointers.
  EXPECT_EQ(std::u16string(pwszGetValueUnicode(value, work, -1)), u"text");
  EXPECT_EQ(nGetValueStorageInt(nullptr), 0);
  value.SetInt32(9);
  EXPECT_EQ(nGetValueStorageInt(&value), 9);
}

}  // namespace

namespace {

class CColumn final : public ICalculationColumn {
 public:
  CColumn(uint8_t type, bool accepts, uint32_t mask, uint32_t kind = 0)
      : type(type), accepts(accepts), mask(mask), kind(kind) {}
  uint8_t nValueType() noexcept override { return type; }
  bool bAcceptsCalculation() noexcept override { return accepts; }
  uint32_t nCalculationMask() noexcept override { return mask; }
  uint32_t nKind() noexcept override { return kind; }
  uint8_t type;
  bool accepts;
  uint32_t mask, kind;
};

class CTable final : public ICalculationTable {
 public:
  ICalculationColumn* pColumn(uint32_t index) noexcept override { return index < 3 ? columns[index] : nullptr; }
  // Kind k asks for bit 1 << k, so 1 | 4 allows kinds 0 and 2. The text column has the bits of
  // kinds 0 to 2, yet only kind 1 runs on it.
  CColumn number{kTypeInt32, false, 1 | 4}, text{kTypeString, false, 7}, acceptingText{kTypeOwnWideText, true, 1};
  // Points at this table's own members, so a copied table would still refer to the first one's
  // columns.
  ICalculationColumn* columns[3] = {&number, &text, &acceptingText};
};

TEST(SharedOperations, CalculationsRunOnColumnsWhoseMaskHasTheirBit) {
  CTable table;
  struct Row {
    uint32_t column, kind;
    bool allowed;
  } rows[] = {
      {0, 0, true},  {0, 1, false}, {0, 2, true}, {0, 3, false},  // the mask's bits; no bit for kind 3
      {1, 0, false}, {1, 1, true},  {1, 2, false},                 // a text column only counts
      {2, 0, true},  {2, 1, false},                                // unless it accepts the calculation
      {3, 0, false},                                               // no column there
  };
  for (const Row& row : rows)
    EXPECT_EQ(bColumnAllowsCalculation({&table, row.kind}, row.column), row.allowed)
        << "column " << row.column << " kind " << row.kind;
}

TEST(SharedOperations, ColumnKindsDecideWhichValuesCount) {
  // Kind 5 counts values other than zero, kind 14 only those above zero, and kind 2 takes zero as
  // well.
  CColumn nonZero{kTypeInt32, false, 1, 5}, positive{kTypeInt32, false, 1, 14}, plain{kTypeInt32, false, 1, 2};
  struct Row {
    CColumn* column;
    int32_t value;
    bool counts;
  } rows[] = {
      {&nonZero, 0, false}, {&nonZero, -1, true},  {&positive, 0, false},
      {&positive, 1, true}, {&positive, -3, false}, {&plain, 0, true},
  };
  for (const Row& row : rows) {
    CTypedValue value;
    value.SetInt32(row.value);
    EXPECT_EQ(bValueCounts(value, row.column), row.counts) << row.value << " kind " << row.column->kind;
  }
  CTypedValue empty;
  EXPECT_FALSE(bValueCounts(empty, &plain));
}

}  // namespace
