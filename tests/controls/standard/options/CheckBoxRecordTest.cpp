/*
 * Checks the reading and writing of check box descriptions: a full round trip, the versions that
 * can be read, the accepted events, the limits on the column count and the errors left by damaged
 * records. Records are built from a CheckBoxSpec. The round trip, column and damage tests load
 * them through the window, while the version test hands a stream straight to a factory-made field
 * so that it can check where reading stops. A failed read shows up as a pending error code, which
 * stays until it is taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "tests/controls/standard/options/OptionsFixture.h"

namespace optionstest {
namespace {

using CheckBoxRecord = OptionsTest;

TEST_F(CheckBoxRecord, AWindowDescriptionMakesACheckBoxWithItsOptionsAndItWritesItBackByteForByte) {
  CheckBoxSpec spec;
  spec.columns = 2;
  spec.options = Captions({u"Red", u"Green", u"Blue"});
  spec.options[1].storedText = u"G";
  spec.options[2].description = u"the sky";
  spec.options[2].groups = u"a,b";
  spec.options[0].height = 30;
  spec.threeState = 1;
  spec.reserved1 = 7, spec.reserved4 = 9, spec.optionStyle = 3;
  // Each option's record holds the field's third state and its option style.
  for (OptionSpec& option : spec.options) option.threeState = 1, option.setting = 3;
  const Bytes record = SizedRecord(CCheckBox::kControlType, CheckBoxPart(spec), 200, 100);
  auto* box = dynamic_cast<CCheckBox*>(Load({record}));
  ASSERT_NE(box, nullptr) << "type 5 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(box->nOptionCount(), 3);
  EXPECT_EQ(box->columnCount, 2);
  EXPECT_EQ(box->threeState, 1);
  EXPECT_EQ(box->pOption(1)->caption, u"Green");
  EXPECT_EQ(box->pOption(1)->storedText, u"G");
  EXPECT_EQ(box->pOption(2)->descriptionText, u"the sky");
  EXPECT_EQ(box->pOption(2)->threeState, 1) << "the field passes its third state to its options";
  EXPECT_EQ(box->pszCaption, u"Title");
  const Bytes written = Written(box);
  // mismatch stops at the end of the shorter buffer, so the offset in the message is usable when
  // the lengths differ too.
  EXPECT_EQ(written, record) << "first difference at byte "
                             << std::mismatch(written.begin(), written.end(), record.begin(), record.end()).first -
                                    written.begin();
}

// A field of the factory reads a whole record (after its kind code) and
// must stop where the record ends, before the sentinel that follows.
TEST_F(CheckBoxRecord, EachVersionReadsWhatItHoldsAndStopsAtItsEnd) {
  // The spec asks for three states and style 3 in every row, so a 0 there shows a value that the
  // version does not keep. Three states are kept at 8 but not at 7, the style at 12 but not at 8,
  // skip-hidden at 13 but not at 12.
  struct Row {
    int32_t version;
    int32_t threeState, alignColumns, skipHidden, optionStyle;
  } rows[] = {
      {2, 0, 0, 0, 0},    // align off with more options than columns
      {4, 0, 0, 0, 0},    // an empty extension
      {6, 0, 1, 0, 0},    // version 7 and earlier never keep three states
      {7, 0, 1, 0, 0},
      {8, 1, 1, 0, 0},
      {12, 1, 1, 0, 3},
      {13, 1, 1, 1, 3},
      {104, 1, 1, 1, 3},  // the newest read
  };
  for (const Row& row : rows) {
    CheckBoxSpec spec;
    spec.version = row.version;
    spec.options = Captions({u"A", u"B"});
    spec.threeState = 1;
    spec.optionStyle = 3;
    Bytes record = SizedRecord(CCheckBox::kControlType, CheckBoxPart(spec), 200, 100);
    // The end is noted before the sentinel is added. Reading too far then shows as a position past
    // the end, and reading too little as one short of it.
    const uint32_t end = uint32_t(record.size());
    Put(record, {0xA5A5A5A5});
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CCheckBox::kControlType, &made), 0);
    auto* box = dynamic_cast<CCheckBox*>(made);
    ASSERT_NE(box, nullptr);
    CBinaryStream stream;
    stream.WriteBytes(record.data(), uint32_t(record.size()));
    stream.bSetPosition(4);
    box->ReadDescription(stream);
    EXPECT_TRUE(NoPendingError()) << row.version;
    EXPECT_EQ(stream.nPosition(), end) << row.version;
    EXPECT_EQ(box->nOptionCount(), 2);
    EXPECT_EQ(box->descriptionVersion, row.version);
    EXPECT_EQ(box->threeState, row.threeState) << row.version;
    EXPECT_EQ(box->alignColumns, row.alignColumns) << row.version;
    EXPECT_EQ(box->skipHidden, row.skipHidden) << row.version;
    EXPECT_EQ(box->optionStyle, row.optionStyle) << row.version;
    // made and box point to the same object, so one release is enough.
    box->nReleaseReference();
  }
}

// The kind's events (registered, entry, exit, value changed) are the same
// for a factory check box and for the check box of a table's cells.
TEST_F(CheckBoxRecord, TheKindAcceptsItsFourEventsAndNoOther) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CCheckBox::kControlType, &made), 0);
  auto* box = dynamic_cast<CCheckBox*>(made);
  ASSERT_NE(box, nullptr);
  CCheckBoxCell* cell = CCheckBoxCell::pMake();
  ASSERT_NE(cell, nullptr);
  const struct {
    uint32_t event;
    bool held;
  } rows[] = {{14, true}, {15, true}, {16, true}, {17, true}, {13, false}, {18, false}, {0, false}};
  // The cast gives both entries the type CCheckBox*, without which the braced list has no single
  // element type.
  for (CCheckBox* field : {box, static_cast<CCheckBox*>(cell)}) {
    for (const auto& row : rows) {
      EXPECT_EQ(field->bInElementList(row.event, 0), row.held) << row.event;
      // With 1 as the second argument even the four accepted events are refused.
      EXPECT_FALSE(field->bInElementList(row.event, 1)) << row.event;
    }
  }
  EXPECT_EQ(box->nOptionCount(), 0) << "no option before the description is read";
  cell->nReleaseReference();
  box->nReleaseReference();
}

TEST_F(CheckBoxRecord, ColumnsAreKeptWithinTheOptionCount) {
  // The count is held between 1 and the number of options: 5 columns for 3 options become 3, and 0
  // or -4 become 1. With no options there is no upper limit, so 5 stays 5.
  struct Row {
    int32_t columns, options, expected;
  } rows[] = {{5, 3, 3}, {5, 0, 5}, {2, 2, 2}, {0, 3, 1}, {-4, 3, 1}};
  for (const Row& row : rows) {
    CheckBoxSpec spec;
    spec.columns = row.columns;
    spec.options.resize(size_t(row.options));
    auto* box = LoadKind<CCheckBox>(CCheckBox::kControlType, spec);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->columnCount, row.expected) << row.columns << " columns, " << row.options << " options";
    window_->ClearFields();
  }
}

TEST_F(CheckBoxRecord, ADamagedRecordLeavesAPendingErrorAndNoCrash) {
  CheckBoxSpec good;
  good.options = Captions({u"A", u"B"});
  const Bytes whole = CheckBoxPart(good);
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);  // no skip-hidden word; the extension says it is there
  // Each copy changes one thing, so an error has a single cause. The versions lie just outside the
  // 2 to 104 that the version test reads, and the counts disagree with the two options actually
  // stored.
  CheckBoxSpec tooOld = good, tooNew = good, tooMany = good, negative = good;
  tooOld.version = 1;
  tooNew.version = 105;
  tooMany.count = 1000000;
  negative.count = -1 - 1;
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
  } rows[] = {
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", oneFieldShort, kErrRecordOverrun},
      {"version 1", CheckBoxPart(tooOld), kErrDescriptionTooOld},
      {"version 105", CheckBoxPart(tooNew), kErrDescriptionTooNew},
      {"more options than bytes", CheckBoxPart(tooMany), kErrRecordOverrun},
      {"a negative count", CheckBoxPart(negative), kErrRecordOverrun},
  };
  for (const Row& row : rows) {
    // Drops a code left over from before, so that the one taken after the load belongs to this
    // row.
    TakePendingCode();
    Load({SizedRecord(CCheckBox::kControlType, row.part, 200, 100)});
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    window_->ClearFields();
  }
}

}  // namespace
}  // namespace optionstest
