#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/native/shared/AnsiAssign.h"
#include "vm/native/shared/CountedArrays.h"
#include "vm/native/shared/SyncObjectInfo.h"
#include "vm/code/project/TextTripleList.h"

namespace {

TEST(AnsiAssign, LengthsTable) {
  struct SCase {
    const char* pText;
    int32_t n;
    int nAnswer;
    uint32_t nBytes;
  } cases[] = {
      {"abcdef", 3, 0, 3},
      {"abcdef", -1, 0, 6},  // measured up to the zero
      {"abcdef", 0, 0, 0},   // nothing to assign: empty
      {nullptr, 5, 0, 0},    // no text: empty
      {nullptr, -1, 0, 0},
      {"", -1, 0, 0},
  };
  for (const SCase& c : cases) {
    CRefString s;
    EXPECT_EQ(nAssignAnsiN(&s, c.pText, c.n), c.nAnswer) << c.n;
    EXPECT_EQ(s.nByteLength(), c.nBytes) << c.n;
  }
  CRefString tooLong;
  EXPECT_EQ(nAssignAnsiN(&tooLong, "x", 0x7fffff00), 108);  // one past the longest string
  EXPECT_TRUE(tooLong.bIsNull());
}

struct SCounted {
  int* pnLive;
  int nRefs = 1;
  explicit SCounted(int* p) : pnLive(p) { ++*pnLive; }
  ~SCounted() { --*pnLive; }
  void Release() {
    if (--nRefs == 0) delete this;
  }
};

TEST(CountedArrays, ReleasingLeavesOtherHoldersTheirObjects) {
  int nLive = 0;
  std::vector<SCounted*> array{new SCounted(&nLive), new SCounted(&nLive)};
  SCounted* pShared = array[1];
  ++pShared->nRefs;
  ReleaseAllInArray(array);
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(nLive, 1);
  pShared->Release();
  EXPECT_EQ(nLive, 0);
  std::vector<SCounted*> owned{new SCounted(&nLive)};
  DeleteAllInArray(owned);
  EXPECT_EQ(nLive, 0);
}

bool gbStateGiven = true;
uint32_t gnW0 = 0;
uint32_t gnW1 = 0;
bool Query(void*, uint32_t* p0, uint32_t* p1) noexcept {
  *p0 = gnW0;
  *p1 = gnW1;
  return gbStateGiven;
}

TEST(SyncObjectInfo, StateByKind) {
  SetSyncStateQuery(&Query);
  struct SCase {
    uint32_t nKind, w0, w1;
    int32_t nFirst, nSecond;
  } cases[] = {
      {kSyncKindSignal, 0, 0, 1, 1},    {kSyncKindSignal, 0, 1, 1, 0}, {kSyncKindSignal, 3, 1, 0, 2},
      {kSyncKindSemaphore, 2, 5, 5, 3}, {kSyncKindMutex, 0, 9, 0, 1},  {kSyncKindMutex, 1, 9, 0, 0},
  };
  for (const SCase& c : cases) {
    gnW0 = c.w0;
    gnW1 = c.w1;
    CSyncObjectInfo info(c.nKind, u"Lock", nullptr);
    SSyncStateAnswer answer;
    info.State(&answer);
    EXPECT_EQ(answer.nKind, c.nKind);
    EXPECT_EQ(answer.name, u"Lock");
    EXPECT_EQ(answer.nFirst, c.nFirst) << c.nKind << " " << c.w0 << " " << c.w1;
    EXPECT_EQ(answer.nSecond, c.nSecond) << c.nKind << " " << c.w0 << " " << c.w1;
  }
  gbStateGiven = false;  // no state: both numbers 0
  CSyncObjectInfo info(kSyncKindSemaphore, nullptr, nullptr);
  SSyncStateAnswer answer;
  info.State(&answer);
  EXPECT_EQ(answer.nFirst, 0);
  EXPECT_EQ(answer.nSecond, 0);
  SetSyncStateQuery(nullptr);
}

TEST(SyncObjectInfo, EntriesOfBothLists) {
  CSyncObjectInfo info(kSyncKindMutex, u"M", nullptr);
  info.FirstList().push_back({u"main", 1});
  info.SecondList().push_back({u"worker", 7});
  EXPECT_EQ(info.nCount(), 2);
  SSyncStateAnswer answer;
  EXPECT_EQ(info.nEntry(&answer, 1), -1);
  EXPECT_EQ(answer.name, u"worker");
  EXPECT_EQ(answer.nFirst, 1);
  EXPECT_EQ(answer.nSecond, 7);
  SSyncStateAnswer untouched;
  untouched.name = u"kept";
  EXPECT_EQ(info.nEntry(&untouched, 2), 2);  // the count itself: out of range
  EXPECT_EQ(untouched.name, u"kept");
}

struct SCollector : ITextTripleTarget {
  std::vector<std::u16string> rows;
  void Add(uintptr_t nContext, const char16_t* a, const char16_t* b, const char16_t* c, uint32_t nWord,
           CXError*) noexcept override {
    rows.push_back(std::u16string(a) + u"|" + b + u"|" + c + u"|" + char16_t(u'0' + nWord) +
                   char16_t(u'0' + nContext));
  }
};

void WriteEntry(CBinaryStream& s, const char16_t* a, const char16_t* b, uint32_t nWord, bool bWithWord,
                bool bExtra) {
  const uint32_t at = s.nBeginSizedBlock();
  s.WriteStringRecord(a);
  s.WriteStringRecord(b);
  s.WriteStringRecord(u"");
  if (bWithWord) s.WriteInt32(nWord);
  if (bExtra) s.WriteInt32(0xdeadbeef);  // a field a newer writer added
  s.nEndSizedBlock(at);
}

TEST(TextTripleList, ReadsEntriesOfBothVersions) {
  for (uint32_t nVersion : {356u, 357u}) {
    const bool bWord = nVersion >= kTripleWordVersion;
    CBinaryStream s(100);
    s.WriteInt32(2);
    WriteEntry(s, u"a", u"b", 3, bWord, false);
    WriteEntry(s, u"c", u"d", 4, bWord, true);
    s.bSetPosition(0);
    SCollector target;
    ASSERT_TRUE(ReadTextTripleList(target, s, nVersion, 5)) << nVersion;
    ASSERT_EQ(target.rows.size(), 2u);
    EXPECT_EQ(target.rows[0], bWord ? u"a|b||35" : u"a|b||05");
    EXPECT_EQ(target.rows[1], bWord ? u"c|d||45" : u"c|d||05");
  }
}

TEST(TextTripleList, DamagedListsAreRefused) {
  CBinaryStream whole(100);
  whole.WriteInt32(1);
  WriteEntry(whole, u"a", u"b", 3, true, false);
  const uint32_t nSize = whole.nSize();
  std::vector<uint8_t> bytes(nSize);
  whole.bSetPosition(0);
  whole.ReadBytes(bytes.data(), nSize);
  for (uint32_t nKeep : {nSize - 1, 4u + 3u, 3u}) {  // one byte short, one field short, the count short
    CBinaryStream s(100);
    s.WriteBytes(bytes.data(), nKeep);
    s.bSetPosition(0);
    SCollector target;
    EXPECT_FALSE(ReadTextTripleList(target, s, 357, 0)) << nKeep;
    EXPECT_TRUE(target.rows.empty());
  }
  CBinaryStream s(100);
  s.WriteInt32(3);  // more entries announced than written
  WriteEntry(s, u"a", u"b", 3, true, false);
  s.bSetPosition(0);
  SCollector target;
  EXPECT_FALSE(ReadTextTripleList(target, s, 357, 0));
  EXPECT_EQ(target.rows.size(), 1u);
}

}  // namespace
