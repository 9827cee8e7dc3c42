// A literal read while memory runs short gives no value instead of ending
// the process, reports nothing, and leaves nothing behind: the same token
// reads again once memory is back.
#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/LexerDump.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

const std::u16string kLongString = u"\"" + std::u16string(200, u'x') + u"\"";

CAny* ReadQuoted(CScanner& state) { return pQuotedStringLiteral(state, false); }

TEST(LiteralValuesNoMemoryTest, ALiteralWithoutMemoryGivesNoValue) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  CKeywordTables tables;
  ASSERT_TRUE(tables.bBuild());
  const struct Row {
    const char* why;
    std::u16string text;
    CAny* (*convert)(CScanner&);
    size_t failing;
  } rows[] = {
      {"17 digits in wide text", u"12345678901234567", pDecimalLiteral, 18 * sizeof(char16_t)},
      {"17 digits in ASCII", u"12345678901234567", pDecimalLiteral, 18},
      {"a long string", kLongString, ReadQuoted, (kLongString.size() + 1) * sizeof(char16_t)},
      {"a long string without its quotes", kLongString, ReadQuoted, (kLongString.size() - 1) * sizeof(char16_t)},
  };
  for (const Row& row : rows) {
    LexerRun run(tables);
    run.Start(row.text);
    run.Next();
    gnFailingSize = row.failing;
    CAny* value = row.convert(run.scanner);
    gnFailingSize = 0;
    EXPECT_EQ(value, nullptr) << row.why;
    EXPECT_TRUE(run.sink.numbers.empty()) << row.why;
    value = row.convert(run.scanner);
    ASSERT_NE(value, nullptr) << row.why;
    ++value->nRefCount;
    ReleaseValue(value);
  }
}

}  // namespace
