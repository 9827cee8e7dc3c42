#include <gtest/gtest.h>

#include "vm/startup/locale/LocaleCharTables.h"

namespace {

TEST(LocaleCharTables, LanguageGroupOfALocale) {
  struct Row {
    uint32_t locale;
    bool found;
    uint32_t language, codePage;
  };
  const Row rows[] = {
      {0, true, 0x0400, 1252},      {0x0400, true, 0x0400, 1252}, {0x040C, true, 0x0400, 1252},
      {0x0407, false, 0, 0},        {0x0419, true, 0x0419, 1251}, {0x0422, true, 0x0419, 1251},
      {0x0415, true, 21, 1250},     {0x041F, true, 0x041F, 1254}, {0x0426, true, 37, 1257},
      {0x0408, true, 0x0408, 1253}, {0x0404, true, 0x0404, 950},  {0x0804, true, 0x0804, 936},
      {0x0C04, false, 0, 0},        {0x0409, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    const SLocaleCharTables* set = pGetLocaleCharTables(row.locale);
    ASSERT_EQ(set != nullptr, row.found);
    if (!set) continue;
    EXPECT_EQ(set->nLanguage, row.language);
    EXPECT_EQ(set->nCodePage, row.codePage);
  }
}

TEST(LocaleCharTables, GroupSetsServeTheTextServiceByCodePage) {
  EXPECT_EQ(pGroupTablesFor(0x0407, 1252), nullptr);
  const CTextTableSet* cyrillic = pGroupTablesFor(0x0419, 1251);
  ASSERT_NE(cyrillic, nullptr);
  EXPECT_EQ(cyrillic->upper[0xE0], 0xC0);
  EXPECT_EQ(pGroupTablesFor(0x0419, 1252), nullptr);  // 1252 text is not indexed by this set
  EXPECT_EQ(pGroupTablesFor(0x0419, 1251), cyrillic);  // made once

  CTextService service;
  service.SetCharset(204, 0x0419);  // Russian character set: code page 1251
  service.SetGroupTables(pGroupTablesFor);
  // а < Б in the Cyrillic weights though their bytes order the other way.
  const char a[] = "\xE0", b[] = "\xC1";
  EXPECT_LT(service.nCompareAnsi(0x0419, kTextServiceOrder | kTextSortWeights, a, 1, b, 1), 0);
}

}  // namespace
