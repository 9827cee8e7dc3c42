// File and directory alias tables: entries under one or two aliases,
// replaced, removed and taken out by target; directories normalised.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/localfile/AliasTables.h"

namespace {

TEST(FileAliasTable, AnEntryIsReachedUnderBothAliasesAndReplacedWhole) {
  CFileAliasTable table;
  const std::u16string second = u"CLI";
  // One entry with two keys: nKeyCount counts the keys, so it gives 2 here. The blanks at the end
  // of the alias are dropped before it is stored.
  table.AddAlias(u"Client  ", &second, u"Customer");
  ASSERT_NE(table.pFindTarget(u"Client"), nullptr) << "trailing spaces removed";
  EXPECT_EQ(*table.pFindTarget(u"CLI"), u"Customer");
  EXPECT_EQ(table.nKeyCount(), 2u);
  // The trimmed "Client  " is the same key as "Client", so the whole earlier entry goes, CLI
  // included, and one key is left instead of two.
  table.AddAlias(u"Client", nullptr, u"Supplier");
  EXPECT_EQ(*table.pFindTarget(u"Client"), u"Supplier");
  EXPECT_EQ(table.pFindTarget(u"CLI"), nullptr) << "the old entry's second key went with it";
  EXPECT_EQ(table.nKeyCount(), 1u);
  table.RemoveAlias(u"Client");
  EXPECT_EQ(table.nKeyCount(), 0u);
}

TEST(FileAliasTable, TargetsAreTakenOutIgnoringCaseAndAccents) {
  CFileAliasTable table;
  const std::u16string second = u"B2";
  table.AddAlias(u"A1", &second, u"Commande");
  table.AddAlias(u"C1", nullptr, u"COMMANDE");
  table.AddAlias(u"D1", nullptr, u"Other");
  std::u16string first, other;
  // Two targets match once case and accents are folded. The call takes out one entry and hands
  // back its aliases, the second one empty if the entry had none; which of the two comes first is
  // left open.
  ASSERT_TRUE(table.bTakeTarget(u"comm\u00e4nde", &first, &other));
  EXPECT_TRUE((first == u"A1" && other == u"B2") || (first == u"C1" && other.empty())) << "either entry";
  // Removes whichever matching entry the call above left, so D1 remains with its single key.
  table.RemoveTarget(u"commande");
  EXPECT_EQ(table.nKeyCount(), 1u);
  // The two strings still hold aliases from the earlier call; a search without result has to empty
  // them as well as return false.
  EXPECT_FALSE(table.bTakeTarget(u"missing", &first, &other));
  EXPECT_TRUE(first.empty() && other.empty());
}

TEST(FileAliasTable, AFoldingTableFindsAliasesIgnoringCaseAndAccents) {
  // The argument turns on folding for the aliases themselves. In a table made without it, the
  // tests above expect folding just for targets.
  CFileAliasTable table(true);
  const std::u16string second = u"Dpt";
  table.AddAlias(u"D\u00e9p\u00f4t", &second, u"Store");
  // The first four spellings reach the first alias, one of them with a blank at the end, and the
  // last one reaches the second alias. All lead to the same entry.
  for (const char16_t* alias : {u"Depot", u"D\u00e9p\u00f4t", u"DEPOT ", u"d\u00c9p\u00d4t", u"dPT"}) {
    ASSERT_NE(table.pFindTarget(alias), nullptr) << std::u16string(alias).size();
    EXPECT_EQ(*table.pFindTarget(alias), u"Store");
  }
  std::vector<std::u16string> stored;
  table.ForEachAlias([&](const std::u16string& alias) { stored.push_back(alias); });
  // Sorting keeps the test free of the order in which the table walks its aliases.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::u16string>{u"Depot", u"Dpt"})) << "the names as given, accents folded";
  // The spelling differs from both the given and the stored form, and removing by one alias takes
  // the other key along.
  table.RemoveAlias(u"DEPOT");
  EXPECT_EQ(table.nKeyCount(), 0u) << "both keys went";
}

TEST(DirectoryAliasTable, DirectoriesLoseTheirTrailingSeparators) {
  // A lone separator is the root and must stay, or it would turn into the empty text. Otherwise
  // blanks and separators of either kind go from the end, as many as there are.
  const struct {
    const char16_t* given;
    const char16_t* stored;
  } cases[] = {
      {u"\\", u"\\"}, {u"\\Data\\", u"\\Data"}, {u"\\Data/ ", u"\\Data"}, {u"C:\\Base\\\\", u"C:\\Base"}, {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalisedDirectory(c.given), c.stored) << std::u16string(c.given).size();
  CDirectoryAliasTable table;
  // Both directories are stored without their last separator, and a search trims what it is given
  // in the same way, so either spelling finds the entry.
  table.AddDirectoryAlias(u"\\Old\\", u"\\New\\");
  ASSERT_NE(table.pFindReplacement(u"\\Old"), nullptr);
  EXPECT_EQ(*table.pFindReplacement(u"\\Old"), u"\\New");
  EXPECT_EQ(*table.pFindReplacement(u"\\OLD\\"), u"\\New") << "in any case";
  // Without its separator this is the directory already stored, so the new replacement takes the
  // place of the old one.
  table.AddDirectoryAlias(u"\\Old", u"\\Newer");
  EXPECT_EQ(*table.pFindReplacement(u"\\Old\\"), u"\\Newer");
  table.RemoveDirectoryAlias(u"\\Old\\");
  EXPECT_EQ(table.pFindReplacement(u"\\Old"), nullptr);
}

}  // namespace

TEST(ColumnNameEntries, NamesCompareAndHashIgnoringCaseAndAccents) {
  // An override name, when an entry has one, stands in for the column name: FIRSTNAME plays no
  // part, and the accented override folds to the same text as "prenom".
  const std::u16string override = u"Pr\u00e9nom";
  SColumnNameEntry a{1, u"FIRSTNAME", u"", &override, nullptr};
  SColumnNameEntry b{1, u"prenom", u"", nullptr, nullptr};
  EXPECT_EQ(nCompareColumnEntries(a, b), 0);
  // Entries that compare equal must hash alike, or a hashed lookup would search the wrong bucket.
  EXPECT_EQ(nHashColumnName(a), nHashColumnName(b));
  b.columnName = u"prenoms";
  EXPECT_NE(nCompareColumnEntries(a, b), 0);
  SColumnNameEntry other{2, u"prenom", u"", nullptr, nullptr};
  // An entry of kind 2 does not even equal itself, so a search that relies on this comparison
  // cannot find it.
  EXPECT_NE(nCompareColumnEntries(other, other), 0) << "other kinds never match";
}

TEST(ColumnNameEntries, KindZeroComparesSourcesWhenTheEntryHasOne) {
  // The order of the arguments matters: an entry without source as the first one equals any
  // source, but a first entry that names one does not equal an entry without. With sources on both
  // sides they are compared in any case.
  const SColumnNameEntry bare{0, u"Name", u"", nullptr, nullptr};
  const SColumnNameEntry customer{0, u"NAME", u"Customer", nullptr, nullptr};
  const SColumnNameEntry supplier{0, u"name", u"SUPPLIER", nullptr, nullptr};
  const SColumnNameEntry sameSource{0, u"name", u"customer", nullptr, nullptr};
  EXPECT_EQ(nCompareColumnEntries(bare, customer), 0) << "no source name equals any source";
  EXPECT_NE(nCompareColumnEntries(customer, supplier), 0);
  EXPECT_NE(nCompareColumnEntries(customer, bare), 0);
  EXPECT_EQ(nCompareColumnEntries(customer, sameSource), 0);
}
