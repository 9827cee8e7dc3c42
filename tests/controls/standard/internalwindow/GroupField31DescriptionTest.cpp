/*
 * Loads group field records built from a PartSpec and checks the resulting CGroupField31, in both
 * its inline and its type 31 form. Two tests write the field out again and expect the very bytes
 * that were loaded. The others vary the version number or the length of the part, and check which
 * defaults apply or which error code is left pending.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/standard/internalwindow/GroupField31Fixture.h"

namespace internalwindow {
namespace {

class GroupField31Description : public standardtest::StandardTest {
 protected:
  // Gives null when Load returns null or another kind of field, so callers assert on the result
  // before using it.
  CGroupField31* LoadPart(uint32_t kind, const PartSpec& spec) {
    return dynamic_cast<CGroupField31*>(Load({Record(kind, Part(spec))}));
  }
};

TEST_F(GroupField31Description, AnInlineFieldWithChildrenWritesItselfBackByteForByte) {
  PartSpec spec;
  spec.inlineFlag = 1;
  spec.source = u"SRC";
  spec.independent = 1;
  spec.children = windowfixtures::ListOf({StaticRecord(u"LBL_One", 5), StaticRecord(u"LBL_Two", 80, 2, 1)});
  // Distinct values let the byte comparison at the end reveal two words that were swapped on
  // reading or writing.
  spec.optionA = 7, spec.scroll = 1, spec.optionB = 9, spec.wordD = 4, spec.wordE = 5;
  spec.text1 = u"one", spec.text2 = u"two", spec.wordI = 6;
  const Bytes record = Record(CGroupField31::kInlineType, Part(spec));
  auto* field = dynamic_cast<CGroupField31*>(Load({record}));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(testkinds::NoPendingError());
  EXPECT_EQ(field->nGetControlType(), 32u);
  ASSERT_EQ(field->nCount(), 2u);
  EXPECT_EQ(field->pFieldAt(1)->nPlane, 2);
  EXPECT_EQ(field->homeIdentity, 0u) << "an inline field keeps no home identifier";
  EXPECT_EQ(Written(field), record);
}

TEST_F(GroupField31Description, AType31FieldKeepsItsIdentifierAsItsHomeAndWritesItselfBack) {
  PartSpec spec;
  spec.source = u"SRC";
  const Bytes record = Record(CGroupField31::kControlType, Part(spec));
  auto* field = dynamic_cast<CGroupField31*>(Load({record}));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->nGetControlType(), 31u);
  EXPECT_EQ(field->sourceName, u"SRC");
  // The inline form expects zero here, so this value tells the two forms apart.
  EXPECT_EQ(field->homeIdentity, 0x0000000300000009ull);
  EXPECT_TRUE(field->bHasIdentity(0x0000000300000009ull));
  EXPECT_EQ(field->nCount(), 0u);
  EXPECT_EQ(Written(field), record);
}

TEST_F(GroupField31Description, OlderVersionsKeepTheDefaultsOfWhatTheyLack) {
  struct Row {
    int32_t version;
    int32_t independent, optionA, optionB, wordE, wordI;
  };
  // Each row lists what survives of the values set in the loop; the rest fall back to 0, 1, 0, 3
  // and 0. Version 902, for example, keeps independent 1 and optionA 7, but still has optionB 0,
  // wordE 3 and wordI 0.
  const Row rows[] = {
      {900, 0, 1, 0, 3, 0}, {901, 1, 1, 0, 3, 0}, {902, 1, 7, 0, 3, 0},
      {903, 1, 7, 9, 3, 0}, {905, 1, 7, 9, 5, 0}, {906, 1, 7, 9, 5, 6},
  };
  for (const Row& row : rows) {
    // Empties the window so that no row meets the field loaded by the one before.
    window_->ClearFields();
    PartSpec spec;
    spec.version = row.version;
    // All five numbers differ from their defaults, so a value that was read can't be mistaken for
    // one that was filled in.
    spec.source = u"SRC", spec.independent = 1, spec.optionA = 7, spec.optionB = 9, spec.wordE = 5, spec.wordI = 6;
    CGroupField31* field = LoadPart(CGroupField31::kControlType, spec);
    ASSERT_NE(field, nullptr) << row.version;
    EXPECT_TRUE(testkinds::NoPendingError()) << row.version;
    EXPECT_EQ(field->sourceName, u"SRC") << row.version;
    // Both lists must keep the same order; comparing them whole shows all five values when one is
    // wrong.
    EXPECT_EQ(std::vector<int32_t>({field->independentContext, field->optionWordA, field->optionWordB, field->wordE,
                                    field->wordI}),
              std::vector<int32_t>({row.independent, row.optionA, row.optionB, row.wordE, row.wordI}))
        << row.version;
  }
}

TEST_F(GroupField31Description, AnOlderInlineFieldBecomesTransparent) {
  PartSpec spec;
  spec.version = 906;
  spec.inlineFlag = 1;
  spec.children = windowfixtures::ListOf({});
  CGroupField31* field = LoadPart(CGroupField31::kInlineType, spec);
  ASSERT_NE(field, nullptr);
  // The spec sets no colour, so the transparent background is expected from loading an inline
  // field of version 906.
  EXPECT_EQ(field->pAppearance->nBackColour(), CGroupField31::kTransparent);
}

TEST_F(GroupField31Description, VersionsOutOfRangeAndShortPartsAreRefused) {
  struct Row {
    int32_t version;
    size_t cut;  // bytes taken off the part's end
    uint32_t code;
  };
  // 899 lies just below 900, the oldest version loaded in the defaults test. The last two rows use
  // kVersion, so the missing bytes alone cause the error.
  const Row rows[] = {
      {899, 0, kErrDescriptionTooOld}, {1000, 0, kErrDescriptionTooNew},
      {CGroupField31::kVersion, 1, kErrRecordOverrun}, {CGroupField31::kVersion, 4, kErrRecordOverrun},
  };
  for (const Row& row : rows) {
    window_->ClearFields();
    PartSpec spec;
    spec.version = row.version;
    spec.source = u"SRC";
    Bytes part = Part(spec);
    // The cut must not exceed the part's size, or the unsigned subtraction would wrap to a huge
    // length.
    part.resize(part.size() - row.cut);
    Load({Record(CGroupField31::kControlType, part)});
    EXPECT_EQ(testkinds::TakePendingCode(), row.code) << row.version << " less " << row.cut;
  }
}

}  // namespace
}  // namespace internalwindow
