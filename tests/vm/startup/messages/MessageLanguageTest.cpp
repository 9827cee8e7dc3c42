// The nation of the run's messages with a project: the language of the
// nation's regional settings, and the message file the project lists for
// that nation, found in the program's folder.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/MessageLanguage.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/run/RunRoad.h"

namespace {

class MessageLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    CVM::Publish(&vm);
    vm.Run().programFolder = u"\\Program Files\\App\\";
    fixture::ProjectDescriptionSpec spec;
    fixture::RegionalSettingsSpec german;
    german.nation = 3;
    german.characterSet = 0;
    german.localeId = 0x0407;
    german.localeString = u"de-DE";
    fixture::RegionalSettingsSpec english;
    english.nation = 2;
    english.localeId = 0;
    english.localeString = u"";
    spec.regional = {german, english};
    spec.messageFiles = {{3, u"\\Dev\\Messages\\de.wdm"}, {4, u"us.wdm"}};
    const fixture::Bytes stored = fixture::WriteProjectDescription(spec);
    CXError error;
    ASSERT_TRUE(description.bReadFromPart(stored.data(), uint32_t(stored.size()), error));
  }
  void TearDown() override {
    SetVmTranslationPath(nullptr);
    CVM::Publish(nullptr);
  }
  CVM vm{nullptr};
  CProjectDescription description;
};

TEST_F(MessageLanguage, TheNationChoosesTheLanguageAndTheMessageFile) {
  struct SRow {
    const char* why;
    uint32_t nation;
    uint32_t characterSet, languageId;
    const char16_t* translation;
  } rows[] = {
      {"regional settings and a stored path: its file part in the program's folder", 3, 0, 0x0407,
       u"\\Program Files\\App\\de.wdm"},
      {"a nation without regional settings or file changes nothing", 5, 0, 0x0407, u"\\Program Files\\App\\de.wdm"},
      {"a file without regional settings", 4, 0, 0x0407, u"\\Program Files\\App\\us.wdm"},
      {"regional settings without a language keep the language and the file", 2, 0, 0x0407,
       u"\\Program Files\\App\\us.wdm"},
  };
  for (const SRow& row : rows) {
    EXPECT_TRUE(bApplyProjectNation(vm, description, row.nation, 0)) << row.why;
    EXPECT_EQ(vm.nCharacterSet, row.characterSet) << row.why;
    EXPECT_EQ(vm.nLanguageId, row.languageId) << row.why;
    EXPECT_EQ(VmTranslationPath(), std::u16string(row.translation)) << row.why;
  }
}

TEST_F(MessageLanguage, WithoutAProjectOnlyTheNationChanges) {
  bool changed = false;
  EXPECT_TRUE(bSetMessageLanguage(vm, 3, &changed, 0));
  EXPECT_TRUE(changed);
  EXPECT_EQ(vm.nNation, 3u);
  EXPECT_EQ(vm.nCharacterSet, kCharacterSetNone);
  EXPECT_EQ(VmTranslationPath(), u"");
}

}  // namespace
