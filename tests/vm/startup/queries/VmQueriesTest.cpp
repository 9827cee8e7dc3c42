// The machine's numbered query, its type lookups, the clipboard copy and
// the once-only record of reported warnings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/ui/Clipboard.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/PositionRecord.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/queries/VmQueries.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

struct SQueryCase {
  const char* why;
  uint32_t runMode, characterSet, number;
  uintptr_t argument, answer;
};

TEST(VmQueriesTest, NumberedQueriesAnswerTheMachinesState) {
  const SQueryCase cases[] = {
      {"described run mode", kRunDescribed, kCharacterSetNone, kQueryDescribedMode, 0, 1},
      {"standard run is not described", kRunStandard, kCharacterSetNone, kQueryDescribedMode, 0, 0},
      {"run mode", kRunNoUserInterface, kCharacterSetNone, kQueryRunMode, 0, kRunNoUserInterface},
      {"no character set set yet", kRunStandard, kCharacterSetNone, kQueryCharacterSet, 0, 0},
      {"character set", kRunStandard, 1252, kQueryCharacterSet, 0, 1252},
      {"database mode with 1, no description", kRunStandard, kCharacterSetNone, kQueryDatabaseMode, 1, 1},
      {"database mode with another argument", kRunStandard, kCharacterSetNone, kQueryDatabaseMode, 2, 0},
      {"no analysis file without a description", kRunDescribed, kCharacterSetNone, kQueryAnalysisFile, 0, 0},
      {"no debugger link", kRunStandard, kCharacterSetNone, kQueryDebuggerActive, 0, 0},
      {"unknown number", kRunStandard, kCharacterSetNone, 99, 0, 0},
  };
  for (const SQueryCase& row : cases) {
    CVM vm(nullptr);
    vm.nRunModes[0] = row.runMode;
    vm.nCharacterSet = row.characterSet;
    EXPECT_EQ(vm.pQuery(row.number, row.argument), row.answer) << row.why;
  }
}

std::unique_ptr<CProjectDescription> Described(const std::u16string& analysisPath, uint32_t databaseMode = 1) {
  fixture::ProjectDescriptionSpec layout;
  layout.databaseMode = databaseMode;
  layout.name = u"Sales";
  layout.folder = u"\\Projects\\Sales";
  layout.analysisPath = analysisPath;
  const fixture::Bytes stored = fixture::WriteProjectDescription(layout);
  auto description = std::make_unique<CProjectDescription>();
  CXError error;
  EXPECT_TRUE(description->bReadFromPart(stored.data(), uint32_t(stored.size()), error));
  return description;
}

TEST(VmQueriesTest, TheAnalysisFileQueryAnswersTheDescriptionsFileAndKeepsIt) {
  const auto described = Described(u"Base\\Stock.wdd");
  const auto bare = Described(u"");
  std::u16string cache = u"stale";
  EXPECT_EQ(pszAnalysisFileAnswer(nullptr, false, cache), nullptr) << "no description";
  EXPECT_EQ(pszAnalysisFileAnswer(bare.get(), false, cache), nullptr) << "no analysis";
  for (bool runMode20 : {false, true}) {
    const char16_t* answer = pszAnalysisFileAnswer(described.get(), runMode20, cache);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::u16string(answer), described->AnalysisFile(runMode20));
    EXPECT_EQ(answer, cache.c_str()) << "the answer lives in the cache";
  }
  // Another caller asking again must not free the text handed out before.
  const char16_t* first = pszAnalysisFileAnswer(described.get(), false, cache);
  EXPECT_EQ(pszAnalysisFileAnswer(described.get(), false, cache), first) << "the same file keeps its text";
}

TEST(VmQueriesTest, TheDatabaseModeQueryByArgumentAndDescription) {
  const auto described = Described(u"", 7);
  const auto plain = Described(u"", 0);
  const CProjectDescription* none = nullptr;
  struct SRow {
    const char* why;
    const CProjectDescription* description;
    uintptr_t argument, answer;
  } rows[] = {
      {"1 without a description", none, 1, 1},
      {"1 with a description: its stored mode", described.get(), 1, 7},
      {"1 with a stored mode of 0", plain.get(), 1, 0},
      {"another argument without a description", none, 0, 0},
      {"another argument with a description", described.get(), 2, 0},
  };
  for (const SRow& row : rows) EXPECT_EQ(nDatabaseModeAnswer(row.description, row.argument), row.answer) << row.why;
}

TEST(VmQueriesTest, TheAnalysisOptionAndFatalBoxQueries) {
  CVM vm(nullptr);
  EXPECT_EQ(vm.pQuery(kQueryFatalBoxShown, 0), 0u);
  vm.bFatalBoxShown = true;
  EXPECT_EQ(vm.pQuery(kQueryFatalBoxShown, 0), 1u);
  EXPECT_FALSE(vm.bAnalysisOption);
  EXPECT_EQ(vm.pQuery(kQuerySetAnalysisOption, 0), 1u);
  EXPECT_TRUE(vm.bAnalysisOption);
}

TEST(VmQueriesTest, TheApplicationObjectQueryCopiesTheMachinesErrorOnFailure) {
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  CXError error(VmModuleInfo());
  EXPECT_EQ(vm.pQuery(kQueryApplicationObject, reinterpret_cast<uintptr_t>(&error)), 0u);
  EXPECT_NE(error.nCode, 0);
  EXPECT_EQ(error.nCode, vm.Error().nCode);
}

TEST(VmQueriesTest, ADescriptorOfAnAbsentComponentGivesTheManagersError) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  EXPECT_EQ(vm.pFindClassType(u"+:999:0:X:Absent", &error), nullptr);
  EXPECT_NE(error.nCode, 0) << "no component manager";

  CXError made(VmModuleInfo());
  CComponentManager* manager = vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0, u"", &made);
  ASSERT_NE(manager, nullptr);
  CXError expected(VmModuleInfo());
  EXPECT_EQ(manager->pclGetLibrary(999, false, 0, &expected), nullptr);
  CXError found(VmModuleInfo());
  EXPECT_EQ(vm.pFindClassType(u"+:999:0:X:Absent", &found), nullptr);
  EXPECT_EQ(found.nCode, expected.nCode);
  EXPECT_EQ(vm.Error().nCode, 0) << "the error moved to the caller";
}

TEST(VmQueriesTest, TheMachinesOwnClassesAreFoundByDescriptor) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  const CValueType* type = vm.pFindClassType(u"+:000:11:VM:SignalAutomatique", &error);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->nCode(), kVtNamedType);
  EXPECT_EQ(type, vm.pFindClassType(u"+:000:11:VM:SignalAutomatique", &error)) << "one type per descriptor";
  EXPECT_EQ(error.nCode, 0);
}

TEST(VmQueriesTest, AnUnknownTypeNameIsAnInternalError) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  EXPECT_EQ(vm.pGetTypeByName(u"NoSuchType", &error), nullptr);
  EXPECT_EQ(error.nCode, 3016);
  EXPECT_EQ(vm.pGetTypeByName(nullptr, nullptr), nullptr) << "no name, no error object: no crash";
}

TEST(VmQueriesTest, TheClipboardCopyPutsUnicodeText) {
  const char16_t* texts[] = {u"Erreur 1234: texte é", nullptr};
  for (const char16_t* text : texts) {
    ASSERT_TRUE(CVM::bCopyToClipboard(text));
    std::u16string read = u"stale";
    ASSERT_TRUE(platform::ui::ClipboardText(0, &read));
    EXPECT_EQ(read, text ? std::u16string(text) : std::u16string());
  }
}

TEST(VmQueriesTest, AWarningIsReportedOnceAtEachPlaceOfEachOwner) {
  CVM vm(nullptr);
  int owner = 0, other = 0;
  EXPECT_TRUE(vm.bNoteWarningOnce(&owner, 7, 12, false)) << "asking does not record";
  EXPECT_TRUE(vm.bNoteWarningOnce(&owner, 7, 12, true));
  EXPECT_FALSE(vm.bNoteWarningOnce(&owner, 7, 12, true)) << "second report at the same place";
  EXPECT_TRUE(vm.bNoteWarningOnce(&owner, 7, 13, true)) << "another place";
  EXPECT_TRUE(vm.bNoteWarningOnce(&owner, 8, 12, true)) << "another warning";
  EXPECT_TRUE(vm.bNoteWarningOnce(&other, 7, 12, true)) << "another owner";
  EXPECT_TRUE(vm.bNoteWarningOnce(nullptr, 7, 12, true));
  EXPECT_TRUE(vm.bNoteWarningOnce(nullptr, 7, 12, true)) << "without an owner always reported";
}

TEST(VmQueriesTest, TheInterpretersPositionRecordIsTheMachinesWarningSet) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  InstallPositionRecord();
  int block = 0;
  auto first = InterpreterHooks().bFirstAtPosition;
  EXPECT_TRUE(first(&block, 5, 40, true));
  EXPECT_FALSE(first(&block, 5, 40, true));
  EXPECT_FALSE(vm.bNoteWarningOnce(&block, 5, 40, false));
  CVM::Publish(nullptr);
}

}  // namespace
