// The machine's environment, host services and type services as
// components call them: the nation of the run's messages, the character set
// stored without telling the components, conversion results as errors.
#include <gtest/gtest.h>

#include "common/charsets/CharacterSets.h"
#include "common/errors/CXError.h"
#include "vm/startup/components/SmallInterface.h"
#include "vm/startup/components/TypeServices.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

class VmInterfaces : public ::testing::Test {
 protected:
  void SetUp() override { CVM::Publish(&vm); }
  void TearDown() override { CVM::Publish(nullptr); }
  CVM vm{nullptr};
};

TEST_F(VmInterfaces, SettingTheNationReportsAChangeOnlyWhenThereIsOne) {
  struct SRow {
    const char* why;
    uint32_t nation;
    bool changed;
  } rows[] = {
      {"the first nation set counts as a change, the default included", kDefaultNation, true},
      {"the same nation again", kDefaultNation, false},
      {"another nation", 3, true},
      {"that nation again", 3, false},
      {"back", 1, true},
  };
  IVmEnvironment& environment = vm;
  for (const SRow& row : rows) {
    bool changed = !row.changed;
    EXPECT_TRUE(environment.bEnvSetNation(row.nation, &changed, 0)) << row.why;
    EXPECT_EQ(changed, row.changed) << row.why;
    EXPECT_EQ(vm.nNation, row.nation) << row.why;
    EXPECT_EQ(vm.nCurrentNation(), row.nation) << row.why;
  }
  EXPECT_FALSE(vm.bNationNotSet);
}

TEST_F(VmInterfaces, HostServicesStoreTheCharacterSetAndDeriveItsLanguage) {
  IVmHostServices& host = VmHostServices();
  EXPECT_TRUE(host.bStoreCharacterSet(204, 0x419));
  EXPECT_EQ(vm.nCharacterSet, 204u);
  EXPECT_EQ(vm.nLanguageId, 0x419u);
  EXPECT_FALSE(host.bStoreCharacterSet(204, 0x419)) << "the same pair";
  EXPECT_TRUE(host.bStoreCharacterSet(161, 0x400)) << "no primary language: derived from the set";
  EXPECT_EQ(vm.nLanguageId, nCharsetToLanguage(161));
  EXPECT_FALSE(host.bStoreCharacterSet(161, 0x400)) << "the same pair again, its language derived alike";
  EXPECT_FALSE(host.bStoreCharacterSet(161, nCharsetToLanguage(161))) << "the derived pair given whole";
  EXPECT_EQ(host.pQuery(4, 0), 161u);
}

TEST_F(VmInterfaces, TypeServicesReportConversionResults) {
  struct SRow {
    const char* why;
    int32_t result, type1, type2, answer;
    bool reported;
  } rows[] = {
      {"success", 0, 8, 16, 0, false},
      {"success with a warning", 99, 8, -1, 99, false},
      {"no memory", 100, 8, 16, 100, true},
      {"a failure of its own kind becomes 104", 105, 8, 16, 104, true},
      {"neither type given", 105, -1, -1, 104, true},
  };
  for (const SRow& row : rows) {
    CXError error;
    EXPECT_EQ(VmTypeServices().nReportConversionResult(&error, row.result, row.type1, row.type2), row.answer)
        << row.why;
    EXPECT_EQ(error.nCode != 0, row.reported) << row.why;
  }
  EXPECT_EQ(VmTypeServices().nReportConversionResult(nullptr, 105, 8, 16), 104) << "no error object";
}

}  // namespace
