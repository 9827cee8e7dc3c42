#include "vm/startup/identity/ApplicationIdentity.h"

#include <gtest/gtest.h>

namespace {

SIdentitySource Source() {
  SIdentitySource source;
  source.productText = u"Kelscript";
  source.programPath = u"\\Program Files\\Demo\\Demo.exe";
  source.projectName = u"Sales";
  source.projectFolder = u"\\Projects\\Sales";
  return source;
}

VersionStringReader Company(const char16_t* name) {
  return [name](const std::u16string&, const std::u16string& key, std::u16string& out) {
    if (key != u"CompanyName" || name == nullptr) return false;
    out = name;
    return true;
  };
}

TEST(ApplicationIdentity, RegistryKeys) {
  struct Case {
    bool testMode;
    const char16_t* launcherProduct;
    bool hasProject;
    const char16_t* company;
    const char16_t* key;
  } cases[] = {
      {false, u"", true, u"Acme", u"SOFTWARE\\Acme\\Demo"},
      {false, u"", true, nullptr, u"SOFTWARE\\Applications Kelscript\\Demo"},
      {false, u"", true, u"", u"SOFTWARE\\Applications Kelscript\\Demo"},
      {true, u"", false, u"Acme", u"SOFTWARE\\Morvane\\Kelscript\\20.0\\ModeTest\\HorsProjet"},
      {true, u"Studio", true, nullptr, u"SOFTWARE\\Morvane\\Studio\\ModeTest\\Sales"},
  };
  for (const Case& c : cases) {
    SIdentitySource source = Source();
    source.testMode = c.testMode;
    source.launcherProduct = c.launcherProduct;
    source.hasProject = c.hasProject;
    CApplicationIdentity identity(Company(c.company));
    EXPECT_EQ(identity.RegistryKey(source), c.key);
  }
}

TEST(ApplicationIdentity, TheKeyIsComputedOnce) {
  CApplicationIdentity identity(Company(u"Acme"));
  SIdentitySource source = Source();
  EXPECT_EQ(identity.RegistryKey(source), u"SOFTWARE\\Acme\\Demo");
  source.programPath = u"\\Other.exe";
  EXPECT_EQ(identity.RegistryKey(source), u"SOFTWARE\\Acme\\Demo");
  identity.Forget();
  EXPECT_EQ(identity.RegistryKey(source), u"SOFTWARE\\Acme\\Other");
}

TEST(ApplicationIdentity, StandardFolders) {
  SIdentitySource source = Source();
  struct Case {
    uint32_t kind;
    bool testMode;
    const char16_t* launcherFolder;
    const char16_t* folder;
  } cases[] = {
      {kFolderProgram, false, u"", u"\\Program Files\\Demo"},
      {kFolderProject, false, u"", u""},
      {kFolderProject, true, u"", u"\\Projects\\Sales"},
      {kFolderLauncher, false, u"", u"\\Program Files\\Demo"},
      {kFolderLauncher, false, u"\\Given", u"\\Given"},
      {kFolderDataUser, false, u"", u""},
      {kFolderGlobalCommon, true, u"", u""},
      {5, false, u"", u""},
      {9, false, u"", u""},
  };
  for (const Case& c : cases) {
    source.testMode = c.testMode;
    source.launcherFolder = c.launcherFolder;
    std::u16string folder = u"junk";
    EXPECT_EQ(bStandardFolder(source, c.kind, folder), *c.folder != 0) << c.kind;
    EXPECT_EQ(folder, c.folder);
  }
}

TEST(ApplicationIdentity, PathTokens) {
  SIdentitySource source = Source();
  source.launcherFolder = u"\\Given";
  EXPECT_EQ(ExpandPathTokens(source, u"<DataDirUser>\\file.txt"), u"\\file.txt");
  EXPECT_EQ(ExpandPathTokens(source, u"<repdonneesutilisateur>\\file.txt"), u"\\file.txt");
  EXPECT_EQ(ExpandPathTokens(source, u"<GlobalDirCommon>x"), u"x");
  EXPECT_EQ(ExpandPathTokens(source, u"x<DataDirUser>"), u"x<DataDirUser>");
  EXPECT_EQ(ExpandPathTokens(source, u"<DataDirUse>"), u"<DataDirUse>");
  const std::u16string longPath(kIdentityPathLimit + 5, u'a');
  EXPECT_EQ(ExpandPathTokens(source, longPath).size(), kIdentityPathLimit);
}

TEST(ApplicationIdentity, ProgramBaseName) {
  EXPECT_EQ(ProgramBaseName(u"\\A\\B\\Prog.exe"), u"Prog");
  EXPECT_EQ(ProgramBaseName(u"Prog"), u"Prog");
  EXPECT_EQ(ProgramBaseName(u"\\A.b\\Prog"), u"Prog");
  EXPECT_EQ(ProgramBaseName(std::u16string(kIdentityPathLimit, u'p')), std::u16string(kIdentityPathLimit, u'p'));
  EXPECT_EQ(ProgramBaseName(std::u16string(kIdentityPathLimit + 1, u'p')), u"");
}

}  // namespace
