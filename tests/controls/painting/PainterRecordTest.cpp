/*
 * Checks that copying a painter record replaces the whole destination, whether it held more
 * entries before or is the source itself.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/painting/PainterRecord.h"

namespace {

PainterRecord Sample() {
  PainterRecord record;
  record.words = {1, 2, 3, 4, 5, 6, 7, 8};
  record.text = u"Header";
  record.entries = {{{10, 11, 12, 13, 14}}, {{20, 21, 22, 23, 24}}};
  return record;
}

bool bSame(const PainterRecord& a, const PainterRecord& b) {
  // Comparing the sizes first keeps the loop below within both lists.
  if (a.words != b.words || a.text != b.text || a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].words != b.entries[i].words) return false;
  return true;
}

TEST(PainterRecord, ACopyReplacesWordsTextAndEveryEntry) {
  const PainterRecord source = Sample();
  PainterRecord destination;
  destination.text = u"old";
  // Three entries against the source's two: one left over, or the new ones appended, would show in
  // the comparison.
  destination.entries = {{{9, 9, 9, 9, 9}}, {{8, 8, 8, 8, 8}}, {{7, 7, 7, 7, 7}}};
  ASSERT_TRUE(CopyPainterRecord(destination, source));
  EXPECT_TRUE(bSame(destination, source)) << "the old entries were emptied first";
  PainterRecord empty;
  ASSERT_TRUE(CopyPainterRecord(destination, empty));
  EXPECT_TRUE(destination.entries.empty());
  EXPECT_TRUE(destination.text.empty());
}

// Emptying the destination before reading the source would lose the entries here, since both are
// one record.
TEST(PainterRecord, ARecordCopiedOntoItselfKeepsItsEntries) {
  PainterRecord record = Sample();
  ASSERT_TRUE(CopyPainterRecord(record, record));
  EXPECT_TRUE(bSame(record, Sample()));
}

}  // namespace
