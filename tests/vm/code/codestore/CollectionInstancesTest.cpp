/*
 * Checks that a set of collection instances has the start and end code of its collections run,
 * keeps or drops instances by library and writes them to an image. The fixture reads a directory
 * of four code blocks into a store; bAdd and bEnd take the code from there and give it to the
 * host. The fake host notes its runs, and Ran turns them into object identifiers that the tests
 * compare. Runs pile up in the host, so a test clears them before a step it wants to see alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/CollectionInstances.h"

namespace {

// Code of a collection: its initialisation or ending block, told apart in
// the host's runs by the object identifier.
struct CollectionCode {
  std::u16string collection;
  uint32_t codeId;
  uint64_t objectId;
  // The default counts as code to run; the fixture gives {0} instead where a collection's code is
  // to be empty.
  std::vector<uint8_t> byteCode = {1, 2};
};

fixture::Bytes Directory(const std::vector<CollectionCode>& codes) {
  fixture::CodeDirectorySpec spec;
  for (const CollectionCode& code : codes) {
    fixture::CodeModuleSpec module;
    module.objectId = code.objectId;
    module.codeId = code.codeId;
    module.byteCode = code.byteCode;
    const fixture::Bytes block = fixture::WriteCodeModule(module);
    fixture::DirectoryEntry entry;
    entry.objectId = code.objectId;
    entry.codeId = code.codeId;
    // Start and end blocks get the same name, so only the code identifier and the collection can
    // tell them apart.
    entry.name = u"Init";
    entry.secondName = code.collection;
    // Taken before the block is appended, so it is the place where the block will start.
    entry.codeOffset = uint32_t(spec.codeData.size());
    entry.codeSize = uint32_t(block.size());
    spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
    spec.entries.push_back(entry);
  }
  return fixture::WriteCodeDirectory(spec);
}

// The folded name is given by hand and must be the upper-case form of the name, as lookups in the
// set are made without regard to case. The library is only an address to compare.
std::shared_ptr<SCollectionRecord> Record(const std::u16string& name, const std::u16string& folded,
                                          const void* pLibrary) {
  auto record = std::make_shared<SCollectionRecord>();
  record->name = name;
  record->foldedName = folded;
  record->pLibrary = pLibrary;
  return record;
}

class CollectionInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    // COL_Util has a start (1) and an end (2), the latter under a lower-case name, so a run of 2
    // shows that case does not matter. COL_Date has only an end (3), COL_Empty only a start
    // without code (4).
    const fixture::Bytes bytes = Directory({{u"COL_Util", kCodeCollectionInit, 1},
                                            {u"col_util", kCodeCollectionEnd, 2},
                                            {u"COL_Date", kCodeCollectionEnd, 3},
                                            {u"COL_Empty", kCodeCollectionInit, 4, {0}}});
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.nRewind();
    ASSERT_TRUE(store.bReadDirectory(stream, std::make_shared<CCodeSource>(), false, nullptr));
  }
  // The identifiers come in the order of the runs, so a comparison checks the order as well as the
  // choice.
  std::vector<uint64_t> Ran() const {
    std::vector<uint64_t> ids;
    for (const auto& run : host.runs) ids.push_back(run.nObjectId);
    return ids;
  }
  CCodeStore store;
  FakeHost host;
  CCollectionInstances set;
  // Both values are 0 on purpose of no use: the two members differ by address, and that is what
  // tells the libraries apart.
  const int libraryA = 0, libraryB = 0;
};

TEST_F(CollectionInstances, AddRunsTheInitialisationCodeOncePerCollection) {
  auto util = Record(u"COL_Util", u"COL_UTIL", &libraryA);
  // The host's first word is handed to the run; it comes back below as nWord1.
  host.anWords[0] = 55;
  ASSERT_TRUE(set.bAdd(util, store, host));
  // The same record again is a success without a second instance or run.
  ASSERT_TRUE(set.bAdd(util, store, host));
  EXPECT_EQ(Ran(), std::vector<uint64_t>{1});
  // Eight is also the size the image test finds for the block of an instance without variables.
  EXPECT_EQ(host.runs[0].nWord0, 8u);
  EXPECT_EQ(host.runs[0].nWord1, 55u);
  // Collections without initialisation code, or with empty code, run none.
  EXPECT_TRUE(set.bAdd(Record(u"COL_Date", u"COL_DATE", &libraryB), store, host));
  EXPECT_TRUE(set.bAdd(Record(u"COL_Empty", u"COL_EMPTY", &libraryB), store, host));
  EXPECT_EQ(Ran().size(), 1u);
  EXPECT_EQ(set.nCount(), 3u);
  ASSERT_NE(set.pFind(u"col_util"), nullptr);
  EXPECT_EQ(set.pFind(u"col_util")->record, util);
  EXPECT_EQ(set.pFind(u"COL_Other"), nullptr);
  // A failing run is the answer of the add; the instance stays.
  host.bRunsSucceed = false;
  // The name is known, but the record is another one, of another library. It becomes an instance
  // of its own, the fourth, and its start code runs again.
  EXPECT_FALSE(set.bAdd(Record(u"COL_Util", u"COL_UTIL", &libraryB), store, host));
  EXPECT_EQ(set.nCount(), 4u);
}

TEST_F(CollectionInstances, EndAndDestroyGoByLibraryFromTheLast) {
  ASSERT_TRUE(set.bAdd(Record(u"COL_Util", u"COL_UTIL", &libraryA), store, host));
  ASSERT_TRUE(set.bAdd(Record(u"COL_Date", u"COL_DATE", &libraryB), store, host));
  // Drops the start run of COL_Util, so that only end runs are compared from here on.
  host.runs.clear();
  EXPECT_TRUE(set.bEnd(&libraryB, store, host));
  EXPECT_EQ(Ran(), std::vector<uint64_t>{3});
  host.runs.clear();
  // A null library means all of them. COL_Date ended in the step before, so 3 does not come again.
  EXPECT_TRUE(set.bEnd(nullptr, store, host));
  EXPECT_EQ(Ran(), std::vector<uint64_t>{2});  // an ended instance does not end again
  // A failing ending code is the answer.
  host.bRunsSucceed = false;
  EXPECT_FALSE(set.bAdd(Record(u"COL_Util", u"COL_UTIL", &libraryB), store, host));  // it stays
  // COL_Date of this library has already ended, so the failure comes from the COL_Util just added:
  // a failed start does not keep its end code from running.
  EXPECT_FALSE(set.bEnd(&libraryB, store, host));

  // Three instances are left at this point; the two of library B go, and the COL_Util still found
  // is that of library A.
  set.Destroy(&libraryB);
  EXPECT_EQ(set.nCount(), 1u);
  EXPECT_NE(set.pFind(u"COL_Util"), nullptr);
  EXPECT_EQ(set.pFind(u"COL_Date"), nullptr);
  set.Destroy(nullptr);
  EXPECT_EQ(set.nCount(), 0u);
}

// The calls a collection's start or end code queues outlive its run, as a
// procedure's do: they join the context's first queue in their order and
// go when the context ends, once each.
TEST_F(CollectionInstances, CallsQueuedByItsCodeJoinTheContextsQueue) {
  int nDiscarded = 0;
  // The calls are declared outside the block below, so they outlive the context that discards
  // them. Each one counts in nDiscarded.
  SNotedCall older(&nDiscarded), first(&nDiscarded), second(&nDiscarded), last(&nDiscarded);
  {
    CExecContext context;
    // A call that was queued earlier shows that the runs append to the queue and neither replace
    // it nor go in front.
    context.m_aDeferredCalls[0].push_back(&older);
    host.pRunContext = &context;
    host.queuedByRun = {&first, &second};
    ASSERT_TRUE(set.bAdd(Record(u"COL_Util", u"COL_UTIL", &libraryA), store, host));
    // Set anew for the end code, so the last call can only come from that second run.
    host.queuedByRun = {&last};
    ASSERT_TRUE(set.bEnd(nullptr, store, host));
    EXPECT_EQ(Ran(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(nDiscarded, 0) << "no queued call is dropped with the run";
    EXPECT_EQ(context.m_aDeferredCalls[0], (DeferredCallList{&older, &first, &second, &last}));
  }
  // Read after the context has gone: four calls, four discards. Fewer would mean a lost call, more
  // a call discarded twice.
  EXPECT_EQ(nDiscarded, 4);
}

TEST_F(CollectionInstances, ImageListsEachInstanceInItsBlock) {
  ASSERT_TRUE(set.bAdd(Record(u"COL_Util", u"COL_UTIL", &libraryA), store, host));
  ASSERT_TRUE(set.bAdd(Record(u"COL_Date", u"COL_DATE", &libraryA), store, host));
  CBinaryStream stream;
  EXPECT_EQ(set.nWriteImage(stream, nullptr), 0u);
  stream.nRewind();
  // The leading size counts its own four bytes, which makes it equal to the whole stream.
  EXPECT_EQ(stream.ReadInt32(), stream.nSize());
  ASSERT_EQ(stream.ReadInt32(), 2u);
  // The instances are expected in the order they were added.
  for (const char16_t* name : {u"COL_Util", u"COL_Date"}) {
    // Taken before the size is read, because the block's size counts its own field; the end is
    // checked against it below.
    const uint32_t nAt = stream.nPosition();
    const uint32_t nSize = stream.ReadInt32();
    std::u16string text;
    ASSERT_TRUE(bReadStoredText(stream, text));
    EXPECT_EQ(text, name);
    // The instance's address is written as 64 bits with its sign extended. On a 32-bit platform
    // 0x80001000 would be stored as 0xFFFFFFFF80001000.
    EXPECT_EQ(stream.ReadInt64(), uint64_t(int64_t(intptr_t(set.pFind(name)))));
    EXPECT_EQ(stream.ReadInt32(), 8u);  // its own block: no variables
    EXPECT_EQ(stream.ReadInt32(), 0u);
    EXPECT_EQ(stream.nPosition(), nAt + nSize);
  }
}

}  // namespace
