/*
 * Checks a single option of a check box: the look it chooses, how it parses written values, its
 * states, and the record it is read from and written to. The fixture loads a check box with one
 * option, and the tests work on that option directly, turning to the field where the third state
 * or the field's own value matters. A refused write leaves a pending error code, which a test
 * takes before it goes on. The radio option is the exception: it is made by the factory without a
 * field.
 */
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "tests/controls/standard/options/OptionsFixture.h"

namespace optionstest {
namespace {

// The field stays at hand because the option belongs to it and its third-state setting decides
// which values the option accepts.
class Option : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    CheckBoxSpec spec;
    spec.options = Captions({u"Yes"});
    box_ = LoadKind<CCheckBox>(CCheckBox::kControlType, spec);
    ASSERT_NE(box_, nullptr);
    option_ = box_->pOption(0);
    ASSERT_NE(option_, nullptr);
  }
  CCheckBox* box_ = nullptr;
  COption* option_ = nullptr;
};

TEST_F(Option, TheLookFollowsTheCheckValueTheStateAndTheMarks) {
  // Looks come in groups of four: from 1 for checked, 5 for unchecked and 9 for indeterminate.
  // Within a group, 0 is added for the plain look, 1 for pressed, 2 for greyed and 3 for hot.
  // Greyed wins over both marks. The third flag turns pressed without hot into the hot look, so
  // {2, 0, false, true, true} is 5 + 3 = 8. An unknown check value such as 7 gets 11, the greyed
  // indeterminate look.
  struct Row {
    int32_t check, state;
    bool hot, pressed, third;
    int32_t look;
  } rows[] = {
      {1, 0, false, false, false, 1}, {1, 4, true, true, false, 3}, {1, 0, true, true, false, 2},
      {1, 0, false, true, true, 4},   {1, 0, true, false, false, 4}, {2, 0, false, false, false, 5},
      {2, 4, false, false, false, 7}, {2, 0, false, true, false, 6}, {2, 0, false, true, true, 8},
      {3, 0, false, false, false, 9}, {3, 0, true, true, true, 10},  {3, 0, true, false, false, 12},
      {7, 0, false, false, false, 11},
  };
  for (const Row& row : rows) {
    option_->checkValue = row.check;
    option_->state = row.state;
    option_->UpdateLook(row.hot, row.pressed, row.third);
    EXPECT_EQ(option_->nLook(), row.look) << row.check << "/" << row.state << "/" << row.hot << row.pressed << row.third;
  }
  option_->state = 0, option_->checkValue = 2;
  // The last row left look 11, so going to the plain unchecked look, 5, is a change. The result
  // tells the caller whether the look is a new one.
  EXPECT_TRUE(option_->UpdateLook(false, false, false));
  EXPECT_FALSE(option_->UpdateLook(false, false, false)) << "no change the second time";
}

// Yes and no are taken as French words in either case, shortened to a letter, or as the digits 1
// and 0. Among the integers 0 unchecks, while 5 checks just as 1 does.
TEST_F(Option, TheValuePropertyParsesTextsNumbersAndNull) {
  struct Row {
    const char16_t* text;  // null: the integer
    int32_t number;
    int32_t check;
  } rows[] = {
      {u"Oui", 0, 1}, {u"oui", 0, 1}, {u"Non", 0, 2}, {u"n", 0, 2}, {u"1", 0, 1}, {u"0", 0, 2},
      {nullptr, 5, 1}, {nullptr, 0, 2}, {nullptr, 1, 1},
  };
  for (const Row& row : rows) {
    CTypedValue value;
    if (row.text) value.SetString(row.text);
    else value.SetInt32(row.number);
    option_->SetProperty1(&value);
    EXPECT_EQ(option_->checkValue, row.check) << (row.text ? "text" : "number") << " " << row.number;
    EXPECT_TRUE(NoPendingError());
  }
  CTypedValue read;
  box_->GetProperty1(&read);
  EXPECT_EQ(read.nLowType(), kTypeBoolean) << "without three states the value is a boolean";
}

TEST_F(Option, MinusOneIsTheThirdStateOnlyWhereItIsAllowed) {
  CTypedValue minusOne;
  minusOne.SetInt32(-1);
  option_->checkValue = 1;
  option_->SetProperty1(&minusOne);
  // The third state is not allowed yet, so -1 is refused with a code. Taking it also clears it,
  // which the later test for no pending error needs.
  EXPECT_EQ(TakePendingCode(), 10091u);
  EXPECT_EQ(option_->checkValue, 1) << "a refused value changes nothing";

  CTypedValue on;
  on.SetInt32(1);
  // Written on the field, yet it reaches the option as well: its threeState is 1 at the end of the
  // test.
  box_->SetProperty90(&on);
  option_->SetProperty1(&minusOne);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(option_->checkValue, 3);
  EXPECT_EQ(option_->nLook(), 9);
  CTypedValue read;
  option_->GetProperty1(&read);
  int32_t number = 0;
  read.nGetInt32(&number);
  // The third state is written as -1 but read back as 255.
  EXPECT_EQ(number, 255);

  CTypedValue off;
  off.SetInt32(0);
  option_->SetProperty90(&off);
  // Turning it off now would leave the option in a state it no longer allows, so the write is
  // refused and the setting stays on.
  EXPECT_EQ(TakePendingCode(), 10090u) << "the third state cannot go while it is shown";
  EXPECT_EQ(option_->threeState, 1);
}

// Null is kept apart from the check value: the option becomes unchecked, 2, but reading it gives
// null and not the value of an unchecked option.
TEST_F(Option, ANullValueUnchecksAndReadsBackNull) {
  CTypedValue null;
  null.SetString(u"");
  null.SetMarkerBits(kTypeNullBit);
  option_->checkValue = 1;
  option_->SetProperty1(&null);
  EXPECT_EQ(option_->checkValue, 2);
  CTypedValue read;
  option_->GetProperty1(&read);
  EXPECT_TRUE(read.bIsNull());
}

TEST_F(Option, TheStateBitMakesItVisibleAndOtherStatesAbove4AreIgnored) {
  struct Row {
    // Bit 0x4000 makes the option visible and the rest is the state: 0x4004 gives state 4, 0x4000
    // gives state 0. Without the bit the visibility stays as it was. A plain 5 is above 4 and
    // changes nothing.
    int32_t startState, startVisible, written, state, visible;
  } rows[] = {{2, 0, 0x4004, 4, 1}, {2, 1, 0x4000, 0, 1}, {0, 1, 5, 0, 1}, {0, 1, 4, 4, 1}, {4, 1, 2, 2, 1}};
  for (const Row& row : rows) {
    option_->state = row.startState, option_->visible = row.startVisible;
    CTypedValue value;
    value.SetInt32(row.written);
    option_->SetProperty22(&value);
    EXPECT_EQ(option_->state, row.state) << row.written;
    EXPECT_EQ(option_->visible, row.visible) << row.written;
  }
}

TEST_F(Option, ARadioOptionsValueCannotBeWritten) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(COption::kRadioOptionType, &made), 0);
  auto* radio = dynamic_cast<COption*>(made);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->nGetControlType(), 51u);
  EXPECT_EQ(radio->nTypeNameMessage(), 1241u);
  EXPECT_EQ(radio->checkValue, 3) << "an option of the creator is indeterminate";
  CTypedValue value;
  value.SetInt32(1);
  // The mark is cleared first, so what is found after the write was raised by the write. It is
  // cleared again afterwards to leave nothing behind for other tests.
  ClearNotAvailable();
  radio->SetProperty1(&value);
  EXPECT_TRUE(bNotAvailable());
  ClearNotAvailable();
  EXPECT_EQ(radio->checkValue, 3);
  // The test made this option itself and no field holds it, so the test has to release it.
  radio->Release();
}

TEST_F(Option, ItsRecordRoundTripsAndAnOldRecordHoldsTheStateInTheVersionsPlace) {
  OptionSpec spec;
  spec.caption = u"Blue";
  spec.state = 4, spec.visible = 0, spec.storedText = u"B", spec.threeState = 1, spec.reserved = 6;
  spec.description = u"sky", spec.image = u"blue.png", spec.height = 40, spec.groups = u"g1,g2";
  const Bytes record = OptionRecord(spec);
  CBinaryStream in;
  in.WriteBytes(record.data(), uint32_t(record.size()));
  in.bSetPosition(0);
  option_->ReadDescription(in);
  EXPECT_TRUE(NoPendingError());
  // Ending exactly at the record's size shows that the reader took neither too few nor too many
  // bytes, which matters when other data follows in the stream.
  EXPECT_EQ(in.nPosition(), record.size());
  EXPECT_EQ(option_->state, 4);
  EXPECT_EQ(option_->imageName, u"blue.png");
  EXPECT_EQ(option_->heightSetting, 40);
  CBinaryStream out;
  ASSERT_TRUE(option_->WriteDescription(out));
  // Comparing whole records also covers the members not checked one by one above, such as the
  // description, the groups and the reserved number.
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), record);

  Bytes old;
  PutText(old, u"Old");
  // After the caption this record has 5 where a newer one has its version; the reader takes that
  // number as the state.
  Put(old, {5, 1});
  CBinaryStream oldStream;
  oldStream.WriteBytes(old.data(), uint32_t(old.size()));
  oldStream.bSetPosition(0);
  option_->ReadDescription(oldStream);
  EXPECT_EQ(option_->state, 5);
  EXPECT_EQ(option_->caption, u"Old");
  EXPECT_EQ(oldStream.nPosition(), old.size());

  // The same record without its last byte: the reader has to report an error and not accept a
  // partly filled option.
  Bytes cut(record.begin(), record.end() - 1);
  CBinaryStream cutStream;
  cutStream.WriteBytes(cut.data(), uint32_t(cut.size()));
  cutStream.bSetPosition(0);
  option_->ReadDescription(cutStream);
  EXPECT_EQ(TakePendingCode(), 10011u) << "one byte short";
}

}  // namespace
}  // namespace optionstest
