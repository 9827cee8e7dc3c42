// File settings shared by logical name and short code, private copies,
// settings made only when a value departs from the one in force, "*" for
// every file; aliases, the kinds and classes of names.
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

class SettingsAndNames : public EngineCoreTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    context_ = pContextWith(Shop());
  }
  CEngineCore& Core() { return context_->Core(); }
  CDatabaseContext* context_ = nullptr;
};

TEST_F(SettingsAndNames, SharedSettingsAreFoundAgainAndPrivateOnesAreCopies) {
  CFileSettings* shared = Core().pGetFileSettings(u"Customer", nullptr, true, true);
  EXPECT_EQ(Core().pGetFileSettings(u"CUSTOMER", nullptr, true, true), shared);
  EXPECT_EQ(Core().pGetFileSettings(u"Customer", nullptr, false, true), shared);
  EXPECT_EQ(Core().pGetFileSettings(u"Stock", nullptr, false, true), nullptr) << "finding makes nothing";
  shared->SetPhysicalName(u"  other ");
  std::unique_ptr<CFileSettings> copy(Core().pGetFileSettings(u"Customer", nullptr, true, false));
  EXPECT_NE(copy.get(), shared);
  EXPECT_EQ(copy->PhysicalName(), u"other");
  std::unique_ptr<CFileSettings> fresh(Core().pGetFileSettings(u"Stock", nullptr, true, false));
  EXPECT_EQ(fresh->nGetFileOption(kStructureCheckOption), 0x80001) << "from the defaults";
  EXPECT_EQ(Core().nSettingsEntries(), 1u) << "private copies are not entered";
  EXPECT_EQ(Raised([&] { Core().pGetFileSettings(u"", nullptr, true, true); }).nCode, int32_t(kErrNoCurrentSource));
}

TEST_F(SettingsAndNames, SettingsMadeUnderAShortCodeAreFoundUnderTheNameAfterwards) {
  const std::u16string code = u"CU";
  CFileSettings* byCode = Core().pGetFileSettings(u"CU", &code, true, true);
  EXPECT_EQ(byCode->nRefs(), 1u);
  EXPECT_EQ(Core().pGetFileSettings(u"Customer", &code, true, true), byCode) << "re-keyed";
  EXPECT_EQ(byCode->LogicalName(), u"Customer");
  EXPECT_EQ(byCode->nRefs(), 2u) << "one per key";
  EXPECT_EQ(Core().pGetFileSettings(u"customer", nullptr, false, true), byCode);
  EXPECT_EQ(Core().pGetFileSettings(u"cu", nullptr, false, true), byCode);

  CFileSettings* other = Core().pGetFileSettings(u"Cupboard", &code, true, true);
  EXPECT_NE(other, byCode) << "the code belongs to another file";
  EXPECT_EQ(other->ShortCode(), u"");
}

TEST_F(SettingsAndNames, ASettingIsStoredOnlyWhenItDepartsFromTheValueInForce) {
  const struct {
    uint32_t option;
    int32_t value;
    bool makes;
  } cases[] = {{5, 1002, false}, {5, 1003, true}, {9, 1, false}, {9, 0, true}, {21, 10, false}, {22, 7, false}};
  for (const auto& c : cases) {
    CDatabaseContext* context = pContextWith(Shop());
    const int32_t previous = context->Core().nFileOption(u"Stock", c.option, c.value);
    EXPECT_EQ(previous, context->Core().DefaultSettings().nGetFileOption(c.option)) << c.option;
    EXPECT_EQ(context->Core().pGetFileSettings(u"Stock", nullptr, false, true) != nullptr, c.makes) << c.option;
    manager_.ReleaseContext(context);
  }
  EXPECT_EQ(Core().nItemOption(u"Stock", u"Amount", 5, 1002), 1002);
  EXPECT_EQ(Core().nSettingsEntries(), 0u);
  EXPECT_EQ(Core().nItemOption(u"Stock", u"Amount", 5, 1001), 1002);
  EXPECT_EQ(Core().pGetFileSettings(u"Stock", nullptr, false, true)->nItemOption(u"AMOUNT", 5), 1001);
  EXPECT_EQ(Core().pGetFileSettings(u"Stock", nullptr, false, true)->nItemOption(u"Price", 5), 1002);
  EXPECT_EQ(Core().nSetFileMode(u"Stock", 1030, 1020), 1030u);
  EXPECT_EQ(Core().nSetFileMode(u"Stock", 1031, 1021), 1030u) << "the previous mode of the file";
  EXPECT_EQ(Core().pGetFileSettings(u"Stock", nullptr, false, true)->nAccessMode(), 1031u);
}

TEST_F(SettingsAndNames, FileModesAreCheckedAndEveryFileSetsTheDefault) {
  const struct {
    uint32_t mode, method;
    bool accepted;
  } cases[] = {{1030, 1020, true}, {1031, 1021, true}, {1029, 1020, false}, {1032, 1020, false},
               {1030, 1019, false}, {1030, 1022, false}};
  for (const auto& c : cases) {
    const CXError error = Raised([&] { context_->SetFileMode(u"Stock", c.mode, c.method); });
    EXPECT_EQ(error.nCode, c.accepted ? 0 : int32_t(kErrOptionOutsideMask)) << c.mode << "/" << c.method;
  }
  context_->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  EXPECT_EQ(context_->SetFileMode(u"*", 1031, 1021), 1030u);
  EXPECT_EQ(Core().DefaultSettings().nAccessMode(), 1031u);
  EXPECT_EQ(Core().DefaultSettings().nLockMethod(), 1021u);
  EXPECT_EQ(manager_.nDefaultLockMode(), 1031u);
  EXPECT_EQ(Core().pGetFileSettings(u"Stock", nullptr, false, true)->nLockMethod(), 1021u) << "every shared file";
}

TEST_F(SettingsAndNames, EveryFileChangesTheDefaultsTooAndAnOpenFileItsOwnCopy) {
  CFileSettings* stock = Core().pGetFileSettings(u"Stock", nullptr, true, true);
  CDataSource* customer = context_->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  EXPECT_EQ(Core().nFileOption(u"*", 9, 0), 1);
  EXPECT_EQ(stock->nGetFileOption(9), 0);
  EXPECT_EQ(customer->Settings().nGetFileOption(9), 0);
  std::unique_ptr<CFileSettings> later(Core().pGetFileSettings(u"Later", nullptr, true, false));
  EXPECT_EQ(later->nGetFileOption(9), 0) << "inherited from the defaults";

  EXPECT_EQ(Core().nFileOption(u"Customer", 9, 1), 0);
  EXPECT_EQ(customer->Settings().nGetFileOption(9), 1);
  EXPECT_EQ(Core().pGetFileSettings(u"Customer", nullptr, false, true)->nGetFileOption(9), 0) << "shared one untouched";

  Core().SetFilePassword(u"Stock", u"Secret");
  EXPECT_TRUE(stock->bPasswordGiven());
  EXPECT_FALSE(stock->SetPassword(u"SECRET")) << "a change of letter case is no change";
  EXPECT_TRUE(stock->SetPassword(u"other"));
  Core().SetErrorHandling(u"*", 1, 8, u"OnIntegrity", nullptr);
  EXPECT_EQ(Core().DefaultSettings().pErrorHandling(8)->procedureName, u"OnIntegrity");
  EXPECT_EQ(customer->Settings().pErrorHandling(8)->mode, 1);
  EXPECT_FALSE(stock->SetErrorHandling(3, 1, u"", nullptr)) << "3 is no error kind";
}

TEST_F(SettingsAndNames, FoldersOfFilesComeFromTheirSettingsThenTheDefaults) {
  EXPECT_EQ(Core().pszGetFileFolder(u"Stock", u"fallback"), u"fallback");
  Core().SetDefaultFolder(u" Data/Shop/ ");
  EXPECT_EQ(Core().pszGetFileFolder(u"Stock", u"fallback"), u"Data\\Shop");
  Core().SetFileFolder(u"Stock", u"\\");
  EXPECT_EQ(Core().pszGetFileFolder(u"Stock", u"fallback"), u"\\") << "a lone backslash stays";
  Core().SetDefaultFolder(u"Elsewhere");
  EXPECT_EQ(Core().pszGetFileFolder(u"Stock", u"fallback"), u"Elsewhere") << "a new default folder is inherited";
}

TEST_F(SettingsAndNames, ATemporaryNameSkipsTheCountersOfKnownNames) {
  EXPECT_EQ(Core().MakeTemporaryName(u"Customer"), u"0Customer");
  Core().Aliases().AddAlias(u"0Customer", nullptr, u"Customer");
  Core().Aliases().AddAlias(u"1Customer", nullptr, u"Customer");
  EXPECT_EQ(Core().MakeTemporaryName(u"Customer"), u"2Customer");
  EXPECT_EQ(Core().MakeTemporaryName(u"Stock"), u"0Stock") << "each request counts from 0";
}

TEST_F(SettingsAndNames, AliasChainsAndTheKindsOfNames) {
  Core().Aliases().AddAlias(u"Client", nullptr, u"Buyer");
  Core().Aliases().AddAlias(u"Buyer", nullptr, u"Customer");
  EXPECT_EQ(Core().pszResolveAlias(u"Client"), u"Customer");
  EXPECT_EQ(Core().pszResolveAlias(u"CLIENT"), u"Customer") << "an alias is found in any case";
  EXPECT_EQ(Core().pszResolveAlias(u"Client  "), u"Customer") << "trailing blanks";
  EXPECT_EQ(Core().pszResolveAlias(u"Stock"), u"Stock");
  Core().Aliases().AddAlias(u"Loop", nullptr, u"Back");
  Core().Aliases().AddAlias(u"Back", nullptr, u"Loop");
  Core().pszResolveAlias(u"Loop");  // a cycle ends

  const struct {
    const char16_t* name;
    int32_t classified;
  } cases[] = {{u"Customer", 0}, {u"Client", 0}, {u"Customer.Quantity", 1}, {u"Customer.None", -1},
               {u"Nothing.Quantity", -1}, {u"Nothing", -1}, {u"stock.price", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Core().nClassifyName(c.name), c.classified)
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
  EXPECT_TRUE(Core().bHasItem(u"Client", u"quantity"));
  EXPECT_EQ(Raised([&] { manager_.pCreateContext()->Core().bHasItem(u"Customer", u"Quantity"); }).nCode,
            int32_t(kErrNoDescriptionSource));
}

// A connection the program described is classified as one, as the
// analysis's are; a link the analysis marks as skipped names nothing.
TEST_F(SettingsAndNames, DescribedConnectionsAndOnlyLinksInUseAreClassified) {
  fixture::AnalysisSpec spec = Shop();
  fixture::AnalysisLinkSpec link;
  link.sourceFile = u"Customer";
  link.sourceItem = u"Quantity";
  link.targetFile = u"Stock";
  link.targetItem = u"Amount";
  link.name = u"Holds";
  spec.links.push_back(link);
  link.name = u"Hidden";
  link.flags = kLinkSkipped;
  spec.links.push_back(link);
  CDatabaseContext* context = pContextWith(spec);
  SConnectionParameters depot;
  depot.name = u"Depot";
  depot.provider = u"NodraSQL";
  depot.source = u"\\App\\depot";
  context->Core().DescribeConnection(depot);
  const struct {
    const char16_t* name;
    int32_t classified;
  } cases[] = {{u"Depot", 7}, {u"DEPOT", 7}, {u"Holds", 2}, {u"Hidden", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(context->nClassifyName(c.name), c.classified)
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
  manager_.ReleaseContext(context);
}

// A temporary name is a declared one the analysis does not describe with
// fewer than two uses; forgetting it drops what it names. The aliases
// on local files need no server to be told.
TEST_F(SettingsAndNames, OnlyATemporaryNameIsForgotten) {
  CFileDescription* memo = pDeclared(u"Memo", u"", u"memo");
  Core().AddKnownNameUse(u"Memo", kKnownDeclared, memo);
  Core().AddKnownNameUse(u"Twice", kKnownDeclared, memo);
  Core().AddKnownNameUse(u"Twice", kKnownDeclared, memo);
  memo->Release();
  Core().Aliases().AddAlias(u"Note", nullptr, u"Memo");
  EXPECT_TRUE(Core().bForgetTemporaryName(u"Note")) << "through its alias";
  EXPECT_EQ(Core().nKnownNameKind(u"Memo"), 0);
  EXPECT_FALSE(Core().bForgetTemporaryName(u"Memo")) << "already gone";
  EXPECT_FALSE(Core().bForgetTemporaryName(u"Twice")) << "two uses";
  EXPECT_EQ(Core().nKnownNameKind(u"Twice"), int32_t(kKnownDeclared));
  EXPECT_FALSE(Core().bForgetTemporaryName(u"Customer")) << "the analysis describes it";
  EXPECT_FALSE(Core().bDropQuery(u"Customer")) << "no query result under the name";
  Core().Aliases().AddAlias(u"Buyer", nullptr, u"Customer");
  EXPECT_EQ(Raised([&] { Core().RemoveAllAliases(); }).nCode, 0) << "a local file's alias";
  EXPECT_NE(Core().Aliases().pFindTarget(u"Buyer"), nullptr) << "the context's own aliases stay";
}

}  // namespace
