#include "common/component/ComponentDll.h"
#include "common/errors/CXError.h"
#include "common/errors/VmErrorTable.h"
#include "platform/HostText.h"
#include "tests/component/ComponentFixture.h"

namespace {

const std::u16string kModules = platform::FromHostText(KP_TEST_MODULE_DIR);

TEST(ComponentDllPath, ExeFolderFirstThenDllFolderThenTheBareName) {
  std::u16string path;
  std::u16string missing = u"/no/such/folder/";
  std::u16string withSeparator = kModules + u"/";
  EXPECT_TRUE(bFindComponentDllPath(&path, u"kp200tst.dll", nullptr, &kModules));
  EXPECT_EQ(path, kModules + u"/kp200tst.dll");
  EXPECT_TRUE(bFindComponentDllPath(&path, u"kp200tst.dll", &withSeparator, &missing));
  EXPECT_EQ(path, kModules + u"/kp200tst.dll");  // no second separator
  EXPECT_FALSE(bFindComponentDllPath(&path, u"kp200tst.dll", &missing, nullptr));
  EXPECT_EQ(path, missing + u"kp200tst.dll");
  EXPECT_FALSE(bFindComponentDllPath(&path, u"kp200tst.dll", nullptr, nullptr));
  EXPECT_EQ(path, u"kp200tst.dll");
  // A folder of that name is not a library.
  EXPECT_FALSE(bFindComponentDllPath(&path, u"modules", nullptr, &kModules));
}

TEST(ComponentDllLoad, BindsTheEntryPointsThatExist) {
  ComponentDllBinding binding;
  ASSERT_TRUE(bLoadComponentDll(&binding, u"KP200TST.DLL", nullptr, &kModules, nullptr));
  EXPECT_NE(binding.queryProxy, nullptr);
  EXPECT_NE(binding.declareProxy, nullptr);
  EXPECT_NE(binding.command, nullptr);
  EXPECT_EQ(binding.queryProxyEx, nullptr);  // not exported: not an error
  platform::FreeModule(binding.module);

  std::u16string missing = u"/no/such/folder";
  EXPECT_FALSE(bLoadComponentDll(&binding, u"kp200tst.dll", nullptr, &missing, nullptr));
  EXPECT_EQ(binding.module, nullptr);
}

TEST(ComponentDllLoad, AFailedLoadNamesThePathAndTheFolders) {
  ComponentDllBinding binding;
  CXError error;
  std::u16string dllFolder = u"/no/such/folder";
  ASSERT_FALSE(bLoadComponentDll(&binding, u"kp200tst.dll", &error, &dllFolder, nullptr));
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kErrComponentLoad));
  EXPECT_NE(error.nSystemError, 0);
  ASSERT_NE(error.pszDebug, nullptr);
  std::u16string lines = error.pszDebug;
  for (const char16_t* line : {u"DLL qui provoque le chargement : KVVM", u"DLL a charger : kp200tst.dll",
                               u"DLL chargee : /no/such/folder/kp200tst.dll", u"Chemin des DLL : /no/such/folder"})
    EXPECT_NE(lines.find(line), std::u16string::npos) << std::string(line, line + 20);
  EXPECT_EQ(lines.find(u"Chemin de l'EXE"), std::u16string::npos);  // not given
}

}  // namespace
