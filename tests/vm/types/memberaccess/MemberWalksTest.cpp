/*
 * Drives the member walks over one small record: text is split into members, members are joined
 * into text, and values are assigned by position. Writing the members back as text is how the
 * tests see what a walk stored in the raw bytes. The last test asks instead which type codes make
 * a class plain data.
 */
#include "vm/types/memberaccess/MemberWalks.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "tests/vm/types/instances/TestClasses.h"

using namespace testclasses;

namespace {

class MemberWalksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = NewClass(u"Record");
    AddVariable(record, u"Shared", 0, 2 | kMemberStatic);
    AddVariable(record, u"Label", 0)->type.SetCode(16);
    AddVariable(record, u"Number", 4);
  }
  void TearDown() override {
    // The array is raw storage, so no destructor drops the string reference that a walk put in its
    // first four bytes.
    reinterpret_cast<CRefString*>(data)->Release();  // the Label member
    Free({record});
  }

  CClassDescription* record = nullptr;
  // Zero bytes read as an empty Label and a Number of 0, which is the starting state the expected
  // texts count on.
  alignas(4) uint8_t data[8] = {};
};

TEST_F(MemberWalksTest, TextRoundTripSkipsStaticsButKeepsTheirSeparator) {
  ASSERT_TRUE(bMembersFromText(record, data, u"abc;42", u";", 2, nullptr, nullptr));
  std::u16string text;
  ASSERT_TRUE(bMembersToText(record, data, &text, u";", nullptr, nullptr));
  EXPECT_EQ(text, u";abc;42");
}

TEST_F(MemberWalksTest, OnePartTakesTheWholeText) {
  // The part count limits the splitting: with one part, Label takes the separators too and Number
  // stays 0.
  ASSERT_TRUE(bMembersFromText(record, data, u"a;b;c", u";", 1, nullptr, nullptr));
  std::u16string text;
  ASSERT_TRUE(bMembersToText(record, data, &text, u"|", nullptr, nullptr));
  EXPECT_EQ(text, u"|a;b;c|0");
  EXPECT_TRUE(bMembersFromText(record, data, u"x", u";", 0, nullptr, nullptr));
}

TEST_F(MemberWalksTest, UnsupportedMembersStopTheWalk) {
  AddVariable(record, u"Table", 8)->type.SetCode(83);
  CXError error;
  std::u16string text;
  EXPECT_FALSE(bMembersToText(record, data, &text, u";", nullptr, &error));
  EXPECT_EQ(error.nCode, 2336);
  EXPECT_EQ(text, u";;0;");  // what was written before the failure stays
}

TEST_F(MemberWalksTest, ValuesGoToMembersByPosition) {
  CStackEntry values[3];
  // Positions count static members as well, so Label is at index 1 and Number at index 2.
  values[0].SetInt32(99);  // the static member's position: not used
  CRefString label;
  label.nAssignWideZ(u"first");
  values[1].SetString(label);
  values[2].SetInt32(7);
  ASSERT_TRUE(bAssignMembersFromValues(record, data, nullptr, values, 2, nullptr, nullptr));
  std::u16string text;
  ASSERT_TRUE(bMembersToText(record, data, &text, u",", nullptr, nullptr));
  EXPECT_EQ(text, u",first,0");  // only two values: Number keeps its value
  ASSERT_TRUE(bAssignMembersFromValues(record, data, nullptr, values, 3, nullptr, nullptr));
  text.clear();
  bMembersToText(record, data, &text, u",", nullptr, nullptr);
  EXPECT_EQ(text, u",first,7");
  for (CStackEntry& v : values) v.Clear(nullptr);
}

TEST_F(MemberWalksTest, PlainDataNeedsFixedSizeTexts) {
  EXPECT_FALSE(bIsPlainData(record));  // Label is a text of any length
  // Index 1 is Label, by the order of the AddVariable calls in SetUp. The static Shared does not
  // stop the record from being plain.
  record->m_variables[1]->type.SetParameters(20);
  EXPECT_TRUE(bIsPlainData(record));
  struct Case {
    uint16_t code;
    bool plain;
  } cases[] = {{1, true}, {12, true}, {13, false}, {27, true}, {28, false}, {81, true}, {83, false}, {129, true}};
  for (const Case& c : cases) {
    CClassDescription* single = NewClass(u"Single");
    AddVariable(single, u"Value", 0)->type.SetCode(c.code);
    EXPECT_EQ(bIsPlainData(single), c.plain) << c.code;
    Free({single});
  }
}

}  // namespace
