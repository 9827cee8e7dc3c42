// The rules of finding and making data sources: the factory's kinds, short
// codes as second names, the source whose triggers run, the current data
// source, the checks of a new name and the errors of a name that nothing
// describes or that may not be opened.
#include "tests/database/engine/EngineCoreFixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "database/component/DatabaseModule.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// The tests get contexts from the fixture, take the CEngineCore of each and open, find or refuse
// data sources by name. A name becomes known to a core in two ways: through the analysis built
// from a spec, or through a description from pDeclared that AddKnownNameUse registers. Lookups
// with pFindOpenDataSource then show which names lead to which source. Failures come back from
// Raised as a CXError whose code and info items are compared, with code 0 where nothing was
// raised. Counts of references and open files show what a refused or closed source leaves behind.
class SourceRules : public EngineCoreTest {};

TEST_F(SourceRules, TheFactoryMakesFileKindsAndRefusesTheOthers) {
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  // This use of the physical file is held through both loops and given back at the end, since the
  // sources are made on the file and its description.
  CPhysicalFile* file = core.pGetPhysicalFileForName(u"Customer", true, nullptr, u"", 0, true);
  CFileDescription* description = file->pGetDescription();
  for (int32_t kind : {kSourceFile, kSourceProviderFile, kSourceQuery}) {
    CDataSource* source = core.pCreateDataSource(u"Customer", file, description, kind, 0);
    EXPECT_EQ(source->nGetKind(), kind);
    EXPECT_EQ(source->pGetPhysicalFile(), file);
    EXPECT_EQ(source->nReferences(), 1u);
    // The count of 1 checked above is the creator's own reference, so this call gives up the last
    // one before the next kind is tried.
    source->ReleaseReference();
  }
  CFileSettings* settings = core.pGetFileSettings(u"Customer", nullptr, false, true);
  ASSERT_NE(settings, nullptr);
  // The count is taken before the refusals and compared after each one, so a kind that kept a
  // reference to the settings on its way to the error would show at once.
  const uint32_t references = settings->nRefs();
  for (int32_t kind : {1, 3, 4, 6, 9, 16, 17, 19, 20, 21, -1}) {
    const CXError error = Raised([&] { core.pCreateDataSource(u"Customer", file, description, kind, 0); });
    EXPECT_EQ(error.nCode, int32_t(kErrNotATableKind)) << kind;
    EXPECT_EQ(Info(error, EIT_LOGICALTABLENAME), u"Customer") << kind;
    EXPECT_EQ(settings->nRefs(), references) << "no reference left behind, kind " << kind;
  }
  manager_.ReleasePhysicalFile(file);
}

TEST_F(SourceRules, AShortCodeOpensTheFileUnderItsFullNameAndIsItsSecondName) {
  CDatabaseContext* context = manager_.pCreateContext();
  CEngineCore& core = context->Core();
  CFileDescription* client = pDeclared(u"Client", u"CL", u"client");
  CFileDescription* other = pDeclared(u"Clerk", u"CL", u"clerk");
  // The client is registered under both its name and its code. The clerk below is registered under
  // its name alone, although its description carries the same code CL.
  core.AddKnownNameUse(u"Client", kKnownDeclared, client);
  core.AddKnownNameUse(u"CL", kKnownDeclared, client);
  core.AddKnownNameUse(u"Clerk", kKnownDeclared, other);

  CDataSource* byCode = core.pGetOrOpenDataSource(u"cl", true, u"", true, 0);
  EXPECT_EQ(byCode->LogicalName(), u"Client");
  EXPECT_EQ(byCode->SecondName(), FoldedName(u"cl")) << "folded";
  EXPECT_EQ(core.pFindOpenDataSource(u"CL"), byCode);
  EXPECT_EQ(core.pFindOpenDataSource(u"client"), byCode);
  // The third argument of pDeclared gives the file's name: "client" becomes client.fic in the
  // program folder.
  EXPECT_EQ(byCode->pGetPhysicalFile()->FullName(), u"\\App\\client.fic");

  // CL already leads to the open client source. The clerk still opens, but without a second name,
  // so the code keeps its first meaning.
  CDataSource* clerk = core.pGetOrOpenDataSource(u"Clerk", true, u"", true, 0);
  EXPECT_EQ(clerk->SecondName(), u"") << "the code was taken: cleared";
  EXPECT_EQ(core.pFindOpenDataSource(u"CL"), byCode);
  EXPECT_EQ(core.pFindOpenDataSource(u"Clerk"), clerk);

  core.CloseDataSource(byCode);
  EXPECT_EQ(core.pFindOpenDataSource(u"CL"), nullptr) << "both of its entries went";
  EXPECT_EQ(core.pFindOpenDataSource(u"Client"), nullptr);
  // The source still open is the clerk. Closing the client took away the entries for Client and CL
  // and left the clerk's alone.
  EXPECT_EQ(core.nOpenSourceCount(), 1u);
  client->Release();
  other->Release();
}

TEST_F(SourceRules, ADeclaredFileKeepsNoShortCodeThatNamesAFileOfTheAnalysis) {
  fixture::AnalysisSpec spec = Shop();
  // The added analysis file has CU as its full name, the same text that the declared file Temp
  // brings as its short code.
  spec.files.push_back(Table(u"CU", u"cu", {u"Count"}));
  CDatabaseContext* context = pContextWith(spec);
  CEngineCore& core = context->Core();
  CFileDescription* temp = pDeclared(u"Temp", u"CU", u"temp");
  core.AddKnownNameUse(u"Temp", kKnownDeclared, temp);
  CDataSource* source = core.pGetOrOpenDataSource(u"Temp", true, u"", true, 0);
  // The code is dropped although the analysis file CU is not open: being named in the analysis is
  // enough.
  EXPECT_EQ(source->SecondName(), u"");
  EXPECT_EQ(core.pFindOpenDataSource(u"CU"), nullptr) << "the analysis's file CU is not the declared file";
  temp->Release();
}

TEST_F(SourceRules, TheSourceWhoseTriggersRunAndTheCurrentSourceComeFirst) {
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  CDataSource* customer = core.pGetOrOpenDataSource(u"Customer", true, u"", true, 0);
  // pOpenDataSource makes a new source even when one is open under the name, while
  // pGetOrOpenDataSource enters its source in the table of names. Two sources for Customer
  // therefore exist side by side from here on.
  CDataSource* loose = core.pOpenDataSource(u"Customer", true, nullptr, u"", true, 0);
  EXPECT_NE(loose, customer) << "a file opened again is a new source";
  core.SetCurrentDataSource(loose);
  EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), loose) << "the current source, though not in the table";
  EXPECT_TRUE(core.bIsOpenDataSource(loose));
  // A null source counts as open.
  EXPECT_TRUE(core.bIsOpenDataSource(nullptr));
  core.SetTriggerSource(customer);
  // The trigger source wins over the current one: loose is still current here, yet customer is
  // found until the trigger source is set back to null.
  EXPECT_EQ(core.pFindOpenDataSource(u"customer"), customer) << "while its triggers run";
  core.SetTriggerSource(nullptr);
  EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), loose);

  context->SetErrorMode(1);
  core.SetCurrentDataSource(customer);
  EXPECT_EQ(core.pGetCurrentDataSource(), loose) << "no change under error mode bit 0";
  // The mode is cleared first, so that the next refusal can come from the description's option
  // alone.
  context->SetErrorMode(0);
  // The new option is joined to the options already set, which stay as they are.
  customer->pGetDescription()->SetOptions(customer->pGetDescription()->nOptions() | kOptionNeverCurrent);
  core.SetCurrentDataSource(customer);
  EXPECT_EQ(core.pGetCurrentDataSource(), loose) << "a description that never becomes current";
  loose->ReleaseUse();
  EXPECT_EQ(core.pGetCurrentDataSource(), nullptr) << "closing the current source clears it";
  // An empty name stands for the current source, so with none set the call has nothing to work on
  // and raises an error.
  EXPECT_EQ(Raised([&] { context->pGetOperationSource(u"", kNeedRead, false, u""); }).nCode,
            int32_t(kErrNoCurrentSource));
}

// Another thread of the core waits for the core lock before it makes a
// source current or checks a name.
TEST_F(SourceRules, CurrentSourceAndNameChecksWaitForTheCoreLock) {
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  CDataSource* customer = core.pGetOrOpenDataSource(u"Customer", true, u"", true, 0);
  // Runs the operation on a second thread while this thread holds the core lock, and tells whether
  // it finished before the lock was given back. False is the wanted answer: the operation was
  // still waiting.
  const auto finishedUnderLock = [&](const std::function<void()>& operation) {
    // Atomic because this thread reads the flag while the other may be writing it.
    std::atomic<bool> done{false};
    core.Lock();
    std::thread other([&] {
      operation();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The flag has to be read before Unlock, since afterwards the operation is free to finish. The
    // unlock in turn has to come before join, or both threads would wait for each other.
    const bool early = done;
    core.Unlock();
    other.join();
    return early;
  };
  EXPECT_FALSE(finishedUnderLock([&] { core.SetCurrentDataSource(customer); }));
  EXPECT_EQ(core.pGetCurrentDataSource(), customer);
  int32_t refused = 0;
  // The error is caught inside the other thread and its code stored in refused. That value is read
  // after join, so the two threads never touch it at once.
  EXPECT_FALSE(finishedUnderLock([&] { refused = Raised([&] { core.CheckNameFree(u"Customer"); }).nCode; }));
  EXPECT_EQ(refused, int32_t(kErrAnalysisHasName));
}

TEST_F(SourceRules, NamesThatCannotBeOpenedOrGiven) {
  // This context has no analysis, so Customer fails for want of any description. With the Shop
  // analysis below, an unknown name gets a different code, kErrFileNotInAnalysis.
  CDatabaseContext* bare = manager_.pCreateContext();
  const struct {
    const char16_t* name;
    uint32_t code;
  } bareCases[] = {{u"", kErrEmptyLogicalName}, {u"Customer", kErrNoDescription}};
  for (const auto& c : bareCases)
    EXPECT_EQ(Raised([&] { bare->Core().pGetOrOpenDataSource(c.name, true, u"", true, 0); }).nCode, int32_t(c.code))
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));

  fixture::AnalysisSpec spec = Shop();
  spec.files[1].options = kDescriptionNotOpenable;
  CDatabaseContext* context = pContextWith(spec);
  CEngineCore& core = context->Core();
  const CXError refused = Raised([&] { core.pGetOrOpenDataSource(u"Stock", true, u"", true, 0); });
  EXPECT_EQ(refused.nCode, int32_t(kErrNotOpenable));
  EXPECT_EQ(Info(refused, EIT_LOGICALTABLENAME), u"Stock");
  EXPECT_EQ(Info(refused, EIT_PATHKVD), u"Shop");
  const CXError missing = Raised([&] { core.pGetOrOpenDataSource(u"Supplier", true, u"", true, 0); });
  EXPECT_EQ(missing.nCode, int32_t(kErrFileNotInAnalysis));
  ASSERT_NE(missing.pszDebug, nullptr);
  // A find result of 0 means that the debug text begins with these lines; what follows them is
  // left open.
  EXPECT_EQ(std::u16string(missing.pszDebug).find(u"IEKVND=1.1\r\nModule=<KVND>"), 0u) << "the internal-error text";
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);

  CFileDescription* declared = pDeclared(u"Memo", u"", u"memo");
  core.AddKnownNameUse(u"Memo", kKnownDeclared, declared);
  // The test gives up its own reference right after registering. The name stays taken all the
  // same, as the MEMO case below shows.
  declared->Release();
  // The names are written in another case than the registered ones, so the check has to ignore
  // case. Fresh is known nowhere and passes.
  const struct {
    const char16_t* name;
    uint32_t code;
  } nameCases[] = {{u"", kErrEmptyLogicalName}, {u"customer", kErrAnalysisHasName}, {u"MEMO", kErrDeclaredNameTaken},
                   {u"Fresh", 0}};
  for (const auto& c : nameCases)
    EXPECT_EQ(Raised([&] { core.CheckNameFree(c.name); }).nCode, int32_t(c.code));
}

TEST_F(SourceRules, TwoContextsWhoseDescriptionsDifferMeetTheStructureCheck) {
  CDatabaseContext* first = pContextWith(Shop());
  fixture::AnalysisSpec changed = Shop();
  // The second analysis gets one item more in its first file, a copy of an existing item under a
  // new name, so the two descriptions of Customer differ by that item.
  changed.files[0].items.push_back(changed.files[0].items[0]);
  changed.files[0].items.back().name = u"Extra";
  CDatabaseContext* second = pContextWith(changed);
  // The first context opens the file and keeps it open, so the second one meets a file already in
  // use under the other description.
  first->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");

  const struct {
    int32_t mode;
    uint32_t code;
  } cases[] = {{kStructureCheckFull, kErrDescriptionDiffers}, {kStructureCheckMode1, kErrStructureDiffers},
               {kStructureCheckMode3, kErrStructureDiffers}, {0x80002, 0}, {0, 0}};
  for (const auto& c : cases) {
    second->Core().nFileOption(u"Customer", kStructureCheckOption, c.mode);
    const CXError error = Raised([&] { second->Core().pGetOrOpenDataSource(u"Customer", true, u"", true, 0); });
    EXPECT_EQ(error.nCode, int32_t(c.code)) << std::hex << c.mode;
    if (c.code) {
      EXPECT_EQ(Info(error, EIT_PATHFIC), u"\\App\\cust.fic");
      EXPECT_EQ(Info(error, EIT_PATHKVD), u"Shop");
    } else {
      // The modes with code 0 let the open succeed. Its source is closed here, or the next pass
      // could find it open and skip the check.
      second->Core().CloseAllDataSources();
    }
  }
  // The one file left is the use held by the first context.
  EXPECT_EQ(manager_.nOpenFileCount(), 1u) << "the refused opens gave the file back";
}

}  // namespace
