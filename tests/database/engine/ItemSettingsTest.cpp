// The per-item option records of the file settings: their value objects,
// the copy protocol through a clone map, and the settings that keep them.
#include <gtest/gtest.h>

#include <memory>

#include "database/foundation/CloneMap.h"
#include "database/settings/FileSettings.h"
#include "database/settings/ItemSettings.h"

namespace {

// Follows per-item options from the plain value blocks up to the file settings that hold a record
// for an item. Options are written and read by kind number, and a setter answers the value that
// was there before, which the checks use to see the earlier state. Duplication goes through a
// clone map that ties the address of a source to its copy.
TEST(ItemSettings, ARecordStartsUncountedWithItsNameAndBaseValuesOfOne) {
  // The count is still 0, so the unique_ptr may delete the record itself; a record with references
  // ends through Release instead.
  std::unique_ptr<CItemSettings> record(new CItemSettings(u"Name"));
  EXPECT_EQ(record->nCount(), 0u);
  ASSERT_TRUE(record->Name().has_value());
  EXPECT_EQ(*record->Name(), u"Name");
  const CItemOptionValues& options = record->Options();
  EXPECT_EQ(options.kind0.nValue, 1);
  EXPECT_EQ(options.kind5.nBase, 1);
  EXPECT_EQ(options.kind15.nBase, 1);
  EXPECT_EQ(options.kinds19To21.nBase, 1);
  EXPECT_EQ(options.nGetOption(5), 0) << "values the creator did not set start at 0";
  EXPECT_FALSE(CItemSettings(nullptr).Name().has_value());
}

TEST(ItemSettings, EachKindHasItsField) {
  CItemOptionValues options;
  const struct {
    uint32_t kind;
    const int32_t* field;
  } cases[] = {{0, &options.kind0.nValue},          {5, &options.kind5.values[0]},
               {15, &options.kind15.values[0]},     {19, &options.kinds19To21.values[0]},
               {20, &options.kinds19To21.values[1]}, {21, &options.kinds19To21.values[2]}};
  // A different value for each row, 100 to 105, shows a kind that writes into the field of
  // another. The increment sits in the last check of the loop, after both earlier uses of the
  // value.
  int32_t value = 100;
  for (const auto& c : cases) {
    EXPECT_EQ(options.nSetOption(c.kind, value), c.kind == 0 ? 1 : 0) << c.kind;
    EXPECT_EQ(*c.field, value) << c.kind;
    EXPECT_EQ(options.nGetOption(c.kind), value++) << c.kind;
  }
  EXPECT_EQ(options.nSetOption(4, 9), 0) << "no per-item field";
  EXPECT_EQ(options.nGetOption(16), 0);
}

TEST(ItemSettings, AssignLeavesTheBaseValueAndCopyFromTakesIt) {
  CItemOptionValue2 source, destination;
  source.nBase = 7;
  source.values[0] = 1001;
  destination.Assign(source);
  EXPECT_EQ(destination.nBase, 1);
  EXPECT_EQ(destination.values[0], 1001);
  CCloneMap map;
  destination.CopyFrom(map, source);
  EXPECT_EQ(destination.nBase, 7);

  CItemOptionValue4 wide, other;
  wide.nBase = 3;
  wide.values = {4, 5, 6};
  other.Assign(wide);
  EXPECT_EQ(other.nBase, 1);
  EXPECT_EQ(other.values[2], 6);
}

TEST(ItemSettings, ADuplicateIsAFreshUncountedCopyAndTheMapKeepsTheFirstRegistration) {
  CItemSettings source(u"Memo");
  source.Options().nSetOption(5, 1003);
  source.Options().nSetOption(21, 12);
  source.Options().kind15.nBase = 9;

  CCloneMap map;
  CItemOptionValues earlier;
  // Takes the map's entry for the options before the record is duplicated. The duplicate still
  // receives its own filled block, but a lookup of the source options keeps answering &earlier,
  // while a lookup of the record answers the duplicate.
  map.Add(&source.Options(), &earlier);
  std::unique_ptr<CItemSettings> copy(source.pDuplicate(map));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->nCount(), 0u);
  EXPECT_EQ(*copy->Name(), u"Memo");
  EXPECT_EQ(copy->Options().nGetOption(5), 1003);
  EXPECT_EQ(copy->Options().nGetOption(21), 12);
  EXPECT_EQ(copy->Options().kind15.nBase, 9);
  void* found = nullptr;
  ASSERT_TRUE(map.bFind(&source.Options(), &found));
  EXPECT_EQ(found, &earlier) << "the copy known before stays registered";
  ASSERT_TRUE(map.bFind(&source, &found));
  EXPECT_EQ(found, copy.get());

  // Duplicating the block alone gives a new object even though the map already has an entry for
  // its address; the caller owns the result.
  std::unique_ptr<CItemOptionValues> block(source.Options().pDuplicate(map));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->nGetOption(21), 12);
}

TEST(ItemSettings, ReleaseDeletesAtTheLastReference) {
  auto* record = new CItemSettings(u"Name");
  record->AddRef();
  record->AddRef();
  // The count goes 2, 1, 0, and after the second call the pointer must not be used.
  EXPECT_EQ(record->Release(), 1u);
  EXPECT_EQ(record->Release(), 0u);  // deleted; the leak check sees otherwise
}

TEST(ItemSettings, FileSettingsKeepARecordPerItemAndCopyThemApart) {
  CFileSettings defaults(true);
  EXPECT_EQ(defaults.pGetItemSettings(u"Name"), nullptr);
  EXPECT_EQ(defaults.nItemOption(u"Name", 5), 1002) << "the file's option until the item has its own";
  // The first setting for an item creates its record. The answer is 1002, the file's value that
  // applied to the item until then.
  EXPECT_EQ(defaults.nSetItemOption(u"Name", 5, 1000), 1002);
  const CItemSettings* record = defaults.pGetItemSettings(u"NAME");
  ASSERT_NE(record, nullptr) << "found without regard to case";
  EXPECT_EQ(*record->Name(), u"Name");
  EXPECT_EQ(record->nCount(), 1u);
  EXPECT_EQ(record->Options().nGetOption(19), defaults.nGetFileOption(19)) << "seeded from the file";

  CFileSettings copy(defaults, u"Other", u"");
  ASSERT_NE(copy.pGetItemSettings(u"Name"), nullptr);
  EXPECT_NE(copy.pGetItemSettings(u"Name"), record);
  copy.nSetItemOption(u"Name", 5, 1001);
  EXPECT_EQ(defaults.nItemOption(u"Name", 5), 1000) << "the copy is its own";
  EXPECT_EQ(copy.nItemOption(u"Name", 5), 1001);

  // The star addresses the items together. The answer is the file's 1002, not the 1000 that Name
  // had of its own; afterwards both Name and Other, which was not set by itself, read 1003.
  EXPECT_EQ(defaults.nSetItemOption(u"*", 5, 1003), 1002);
  EXPECT_EQ(defaults.nItemOption(u"Name", 5), 1003);
  EXPECT_EQ(defaults.nItemOption(u"Other", 5), 1003);
  EXPECT_EQ(defaults.nSetItemOption(u"Name", 16, 1), 0) << "no item option 16";
}

}  // namespace

namespace {

TEST(FileOptions, NumberFourSetsTheFirstThreeAndOthersOutsideAddressOptionZero) {
  CFileSettings settings(true);
  // nSetFileOption takes the value first and the number second, so this stores 4 in option 2.
  // Options 1 to 3 then hold 1, 4 and 1, and the next call answers 5.
  settings.nSetFileOption(4, 2);  // options 1 to 3 differ before
  EXPECT_EQ(settings.nSetFileOption(8, 4), 1 | 4 | 1) << "the previous values or-ed";
  for (uint32_t number : {1u, 2u, 3u}) EXPECT_EQ(settings.nGetFileOption(number), 8) << number;
  EXPECT_EQ(settings.nGetFileOption(4), 0) << "no option of its own";
  EXPECT_EQ(settings.nSetFileOption(5, 22), 1) << "option 0";
  EXPECT_EQ(settings.nGetFileOption(0), 5);
  EXPECT_EQ(settings.nGetFileOption(22), 0);
  // Here the number comes before the value, the reverse of nSetFileOption.
  EXPECT_EQ(settings.nSetFileOptionNotify(22, 9), 0) << "the setting entry stores nothing above 21";
  EXPECT_EQ(settings.nGetFileOption(0), 5);
}

}  // namespace
