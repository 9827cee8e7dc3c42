#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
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
  uint64_t nIdentity() noexcept override { return identity; }
  bool WriteOwnRecord(CBinaryStream& stream) noexcept override { return stream.WriteInt32(0xABCD); }
  bool bFirstStartStep(CXError* pError) noexcept override { return bStep("first start", pError); }
  bool bClosingPass(CXError* pError) noexcept override { return bStep("closing pass", pError); }
  bool bCloseCodeModules(CXError* pError) noexcept override { return bStep("code modules", pError); }
  bool bEndStep(CXError* pError) noexcept override { return bStep(tag + " end", pError); }
  size_t nSubEntryCount() noexcept override { return subEntries.size(); }
  CProjectIndexEntry* pSubEntry(size_t nIndex) noexcept override { return subEntries[nIndex]; }
  ICachedObject* pObject(uint32_t nNumber) noexcept override {
    objectsAsked.push_back(nNumber);
    return object;
  }
  int32_t nLoadElement(CElementRequest& request, CXError*) noexcept override {
    requests.push_back(u"load " + request.logicalName);
    return kLookupFound;
  }
  int32_t nSearchElement(CElementRequest& request, CXError* pError) noexcept override {
    requests.push_back(u"search " + request.logicalName);
    if (pError) pError->nCode = kFailedStep;
    return kLookupFailed;
  }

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
  uint64_t identity = 0x1122334455667788ull;
  ICachedObject* object = nullptr;
  std::vector<uint32_t> objectsAsked;
  std::vector<std::u16string> requests;
};

struct CFakeListeners : IEntryListeners {
  void Pass(EntryCallback callback, void* pFirst, void* pSecond) noexcept override { callback(pFirst, pSecond); }
};
struct CFakeObject : ICachedObject {
  void Release() noexcept override {}
};

// What each kind answers to the operations of some kinds only: the
// listener list (201, 202), object number 1 (201, 301), belonging to the
// running project and the element requests (301, 302).
TEST(ProjectIndexEntriesTest, KindOnlyOperationsReachTheModuleForTheirKinds) {
  struct Case {
    int32_t nKind;
    bool bListens, bHasObject, bOfProject;
  } cases[] = {{kEntryProject, true, true, false},         {kEntryLibraryProject, true, false, false},
               {kEntryContainer, false, false, false},     {kEntryComponentProject, false, true, true},
               {kEntryCodeHolder, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nKind);
    CFakeModule module, other, same;
    other.identity = 1;
    CFakeObject object;
    module.object = &object;
    CProjectIndexEntry entry(c.nKind, u"Shop", u"", &module);
    CFakeListeners listeners;
    int calls = 0;
    const EntryCallback count = [](void* pFirst, void* pSecond) { *static_cast<int*>(pFirst) += *static_cast<int*>(pSecond); };
    int two = 2;
    EXPECT_FALSE(entry.bPassToListeners(count, &calls, &two)) << "no listener list yet";
    entry.SetListeners(&listeners);
    EXPECT_EQ(entry.bPassToListeners(count, &calls, &two), c.bListens);
    EXPECT_EQ(calls, c.bListens ? 2 : 0) << "the callback got its two arguments";

    EXPECT_EQ(entry.pObjectOne(), c.bHasObject ? &object : nullptr);
    EXPECT_EQ(module.objectsAsked.size(), c.bHasObject ? 1u : 0u);
    if (c.bHasObject) EXPECT_EQ(module.objectsAsked[0], 1u);

    EXPECT_EQ(entry.bBelongsToRunningProject(&module), c.bOfProject);
    EXPECT_EQ(entry.bBelongsToRunningProject(&same), c.bOfProject) << "another module of the same project";
    EXPECT_FALSE(entry.bBelongsToRunningProject(&other));
    EXPECT_FALSE(entry.bBelongsToRunningProject(nullptr));

    CElementRequest request;
    request.logicalName = u"Customer";
    CXError error;
    using Kind = CProjectIndexEntry::ElementRequestKind;
    EXPECT_EQ(entry.nElementRequest(Kind::Load, request, &error), c.bOfProject ? kLookupFound : kLookupNotHere);
    EXPECT_EQ(entry.nElementRequest(Kind::Search, request, &error), c.bOfProject ? kLookupFailed : kLookupNotHere);
    EXPECT_EQ(error.nCode, c.bOfProject ? CFakeModule::kFailedStep : 0) << "the search's error is given back";
    const std::vector<std::u16string> asked = {u"load Customer", u"search Customer"};
    EXPECT_EQ(module.requests, c.bOfProject ? asked : std::vector<std::u16string>());
  }
}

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
