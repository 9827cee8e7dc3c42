#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/startup/run/ProjectIndexEntries.h"

namespace {

struct CFakeModule : IIndexModule {
  bool bMarkedWithCode() noexcept override { return bMarked; }
  std::u16string EventCode(uint32_t nEvent) noexcept override { return nEvent == 7 ? u"code" : u""; }
  bool bStartCode(bool bHasCode, uint32_t, int32_t nMode, CXError*) noexcept override {
    starts.push_back(bHasCode);
    EXPECT_EQ(nMode, kEventStartMode);
    return bStarting;
  }
  bool bEntryStep(int32_t nStep, CXError*) noexcept override {
    steps.push_back(nStep);
    return true;
  }
  bool bRunRequest(SEntryRequest& request, CXError*) noexcept override {
    names.push_back(request.elementName);
    return true;
  }
  uint64_t nIdentity() noexcept override { return 0x1122334455667788ull; }
  bool WriteOwnRecord(CBinaryStream& stream) noexcept override { return stream.WriteInt32(0xABCD); }
  bool bFirstStartStep(CXError* pError) noexcept override { return bStep("first start", pError); }
  bool bClosingPass(CXError* pError) noexcept override { return bStep("closing pass", pError); }
  bool bCloseCodeModules(CXError* pError) noexcept override { return bStep("code modules", pError); }
  bool bEndStep(CXError* pError) noexcept override { return bStep(tag + " end", pError); }
  size_t nSubEntryCount() noexcept override { return subEntries.size(); }
  CProjectIndexEntry* pSubEntry(size_t nIndex) noexcept override { return subEntries[nIndex]; }

  // Each step is logged; the one named in failing fails and reports itself.
  bool bStep(const std::string& name, CXError* pError) {
    log->push_back(name);
    if (name != failing) return true;
    if (pError) pError->nCode = kFailedStep;
    return false;
  }
  static constexpr int32_t kFailedStep = 77;
  std::string tag;
  std::string failing;
  std::vector<std::string> ownLog;
  std::vector<std::string>* log = &ownLog;
  std::vector<CProjectIndexEntry*> subEntries;

  bool bMarked = false;
  bool bStarting = true;
  std::vector<bool> starts;
  std::vector<int32_t> steps;
  std::vector<std::u16string> names;
};

TEST(ProjectIndexEntriesTest, AProjectEntryIsInitialisedOnceAndSkipsItsStepsWhenDone) {
  CFakeModule module;
  CProjectIndexEntry entry(kEntryProject, u"Projet", u"", &module);
  module.bStarting = false;
  EXPECT_FALSE(entry.bInitialiseOnce(7, nullptr));
  module.bStarting = true;
  EXPECT_TRUE(entry.bInitialiseOnce(7, nullptr));
  EXPECT_TRUE(entry.bInitialiseOnce(7, nullptr));
  EXPECT_EQ(module.starts, (std::vector<bool>{true, true})) << "a failed start is tried again, a done one not";
  EXPECT_TRUE(entry.bEntryStep(1, nullptr));
  entry.MarkDone();
  EXPECT_TRUE(entry.bEntryStep(2, nullptr));
  EXPECT_EQ(module.steps, (std::vector<int32_t>{1}));

  struct Case {
    bool bMarked;
    uint32_t nEvent;
    bool bHasCode;
  } cases[] = {{false, 7, true}, {false, 8, false}, {true, 8, true}};
  for (const Case& c : cases) {
    module.bMarked = c.bMarked;
    EXPECT_EQ(entry.bHasCodeFor(c.nEvent), c.bHasCode) << c.nEvent;
  }
}

// A project with two library projects (301) and a container (203) below.
struct SProjectWithSubEntries {
  SProjectWithSubEntries() {
    for (CFakeModule* module : {&project, &first, &second, &container}) module->log = &log;
    first.tag = "first";
    second.tag = "second";
    container.tag = "container";
    project.subEntries = {&firstEntry, &containerEntry, &secondEntry};
  }
  std::vector<std::string> log;
  CFakeModule project, first, second, container;
  CProjectIndexEntry projectEntry{kEntryProject, u"Projet", u"", &project};
  CProjectIndexEntry firstEntry{kEntryComponentProject, u"Un", u"", &first};
  CProjectIndexEntry secondEntry{kEntryComponentProject, u"Deux", u"", &second};
  CProjectIndexEntry containerEntry{kEntryContainer, u"Conteneur", u"", &container};
};

TEST(ProjectIndexEntriesTest, TheProjectEndsItselfThenItsSubEntriesLastFirstAndStopsAtTheFirstFailure) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* failing;
    bool ended;
    Log steps;
  } cases[] = {
      {"", true, {"closing pass", "code modules", "second end", "first end"}},
      {"closing pass", false, {"closing pass"}},
      {"code modules", false, {"closing pass", "code modules"}},
      {"second end", false, {"closing pass", "code modules", "second end"}},
      {"first end", false, {"closing pass", "code modules", "second end", "first end"}},
  };
  for (const Case& c : cases) {
    SProjectWithSubEntries run;
    for (CFakeModule* module : {&run.project, &run.first, &run.second}) module->failing = c.failing;
    CXError error;
    EXPECT_EQ(run.projectEntry.bEndStep(&error), c.ended) << c.failing;
    EXPECT_EQ(run.log, c.steps) << c.failing << ": a container has no end step of its own";
    EXPECT_EQ(error.nCode, c.ended ? 0 : CFakeModule::kFailedStep) << c.failing;
  }
}

TEST(ProjectIndexEntriesTest, OnlyTheProjectEntryRunsTheFirstStartStep) {
  for (int32_t kind : {kEntryProject, kEntryLibraryProject, kEntryContainer, kEntryComponentProject, kEntryCodeHolder}) {
    CFakeModule module;
    module.failing = "first start";
    CProjectIndexEntry entry(kind, u"Nom", u"", &module);
    EXPECT_EQ(entry.bFirstStartStep(nullptr), kind != kEntryProject) << kind;
    EXPECT_EQ(module.ownLog.size(), kind == kEntryProject ? 1u : 0u) << kind;
  }
}

TEST(ProjectIndexEntriesTest, QualifiedRequestsNameTheEntryForTheCallOnly) {
  CFakeModule module;
  CProjectIndexEntry entry(kEntryCodeHolder, u"Composant", u"", &module);
  struct Case {
    uint32_t nFlags;
    const char16_t* name;
    const char16_t* seen;
  } cases[] = {
      {kRequestQualifiedName, u"Proc", u"Proc.Composant"},
      {kRequestQualifiedName, u"", u"Composant"},
      {0, u"Proc", u"Proc"},
  };
  for (const Case& c : cases) {
    SEntryRequest request{c.nFlags, c.name};
    ASSERT_TRUE(entry.bRunQualifiedRequest(request, nullptr));
    EXPECT_EQ(module.names.back(), c.seen);
    EXPECT_EQ(request.elementName, c.name) << "given back afterwards";
  }
}

TEST(ProjectIndexEntriesTest, DumpRecordsNestTheirBlocksByKind) {
  CFakeModule module;
  const uint32_t dateTime[4] = {1, 2, 3, 4};
  struct Case {
    int32_t nKind;
    bool bModuleRecord;
  } cases[] = {{kEntryContainer, false}, {kEntryLibraryProject, false}, {kEntryCodeHolder, false},
               {kEntryProject, true},    {kEntryComponentProject, true}};
  uint32_t containerSize = 0;
  for (const Case& c : cases) {
    CProjectIndexEntry entry(c.nKind, u"Nom", u"Autre", &module);
    entry.SetComponentDetails(u"Second", dateTime);
    CBinaryStream stream;
    ASSERT_TRUE(entry.WriteDumpRecord(stream)) << c.nKind;
    stream.bSetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), stream.nSize()) << "one block: " << c.nKind;
    if (c.nKind == kEntryContainer)
      containerSize = stream.nSize();
    stream.bSetPosition(stream.nSize() - 4);
    EXPECT_EQ(stream.ReadInt32() == 0xABCDu, c.bModuleRecord) << c.nKind;
    if (c.nKind == kEntryLibraryProject) {
      // empty block, identity block {empty, name block, empty}, empty block
      EXPECT_EQ(stream.nSize(), 4 + 4 + (4 + 4 + containerSize + 4) + 4);
    }
  }
  CProjectIndexEntry unknown(999, u"", u"", &module);
  CBinaryStream stream;
  EXPECT_FALSE(unknown.WriteDumpRecord(stream));
}

}  // namespace
