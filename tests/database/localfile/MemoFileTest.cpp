// The memo file: its header and version, size classes and the choice of
// blocks, runs written and read back, the free lists (taking, freeing,
// repairing) and the trimming of damaged chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <vector>

#include "common/errors/CXError.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/MemoFile.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const std::u16string kPath = u"\\App\\notes.mmo";

uint32_t nRaisedCode(const std::function<void()>& action, int64_t* record = nullptr) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    if (record) raised.Error().bGetInfoItem(EIT_RECNUM, record);
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

std::vector<uint8_t> Bytes(uint32_t n, uint8_t seed = 1) {
  std::vector<uint8_t> bytes(n);
  for (uint32_t i = 0; i < n; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

class MemoFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    memo_.Create(kPath);
  }
  int64_t Write(uint32_t n, bool head = true, bool tail = true) {
    const std::vector<uint8_t> bytes = Bytes(n);
    return memo_.llWriteMemoRun(bytes.data(), n, head, tail);
  }
  CMemoBlock Header(int64_t position) {
    uint8_t header[kMemoBlockHeader];
    EXPECT_TRUE(memo_.bReadAt(position, header, kMemoBlockHeader));
    CMemoBlock block;
    EXPECT_TRUE(block.bDecode(header));
    block.position = position;
    return block;
  }
  void Rewrite(const CMemoBlock& block) {
    uint8_t header[kMemoBlockHeader];
    block.Encode(header);
    ASSERT_TRUE(memo_.bWriteAt(block.position, header, kMemoBlockHeader));
  }
  // The positions of a free list.
  std::vector<int64_t> List(uint32_t sizeClass) {
    std::vector<int64_t> positions;
    for (int64_t at = memo_.llFreeListHead(sizeClass); at != -1 && positions.size() < 10; at = Header(at).next)
      positions.push_back(at);
    return positions;
  }
  std::vector<uint8_t> ReadValue(int64_t address) {
    std::vector<uint8_t> all, run;
    uint8_t nextClass = 0;
    for (int64_t at = address; at != -1;) {
      at = memo_.llReadMemoRun(run, at, &nextClass);
      all.insert(all.end(), run.begin(), run.end());
    }
    return all;
  }

  CMemoFile memo_;
};

TEST(MemoSizeClass, BoundaryRows) {
  const struct {
    uint64_t n;
    uint32_t sizeClass;
  } rows[] = {{0, 7}, {107, 7}, {108, 8}, {235, 8}, {236, 9}, {1048555, 20}, {1048556, 20}, {5000000, 20}};
  for (const auto& row : rows) EXPECT_EQ(nMemoSizeClass(row.n), row.sizeClass) << row.n;
}

TEST_F(MemoFileTest, ANewFileHasEmptyListsAndItsFirstBlockAfterTheHeader) {
  for (uint32_t k = kSmallestMemoClass; k <= kLargestMemoClass; ++k) EXPECT_EQ(memo_.llFreeListHead(k), -1);
  EXPECT_EQ(memo_.nGetSize(), kMemoFirstBlock);
  EXPECT_EQ(Write(10), kMemoFirstBlock);
  memo_.SetMemoWord(0x1234);
  int64_t position = 0;
  memo_.WriteHeader(&position);
  EXPECT_EQ(position, kMemoFirstBlock);
  memo_.Open(kPath, true);
  EXPECT_EQ(memo_.GetMemoWord(), 0x1234u);
}

TEST_F(MemoFileTest, RunsTakeBlocksOfTheirClassOrStepDownAndReadBack) {
  const struct {
    uint32_t n;
    int64_t fileGrowth;
    uint32_t blocks;
  } rows[] = {
      {107, 128, 1},
      {108, 256, 1},
      {385, 512, 1},        // 106 bytes of waste in a class-9 block
      {384, 256 + 256, 2},  // 107 bytes: a class-8 block and a second one
      {1048555, 1 << 20, 1},
      {1048556, (1 << 20) + 128, 2},
  };
  for (const auto& row : rows) {
    const int64_t start = memo_.nGetSize();
    const int64_t address = Write(row.n);
    EXPECT_EQ(address, start) << row.n;
    EXPECT_EQ(memo_.nGetSize() - start, row.fileGrowth) << row.n;
    uint32_t blocks = 0;
    for (int64_t at = address; at != -1; at = Header(at).next) ++blocks;
    EXPECT_EQ(blocks, row.blocks) << row.n;
    EXPECT_EQ(ReadValue(address), Bytes(row.n)) << row.n;
  }
}

TEST_F(MemoFileTest, ABlockAppendedBehindAnUnwrittenOneGoesAfterIt) {
  const int64_t address = Write(384);
  const CMemoBlock first = Header(address);
  EXPECT_EQ(first.sizeClass, 8);
  EXPECT_EQ(first.next, address + 256);
  EXPECT_EQ(first.nextClass, 8);
  EXPECT_EQ(first.flags, kMemoBlockHeadRun | kMemoBlockTailRun | kMemoBlockFirstOfRun | kMemoBlockInUse);
  EXPECT_EQ(Header(first.next).flags, kMemoBlockHeadRun | kMemoBlockTailRun | kMemoBlockLastOfRun | kMemoBlockInUse);
}

TEST_F(MemoFileTest, FreedChainsGoOnTheListsOfTheirClassesAndAreReused) {
  const int64_t a = Write(491, true, false);
  const int64_t b = Write(491, false, false);
  const int64_t c = Write(4000, false, true);
  EXPECT_EQ(ReadValue(a).size(), 491u + 491u + 4000u);
  const int64_t end = memo_.nGetSize();
  memo_.FreeChain(SAccessContext{}, a);
  EXPECT_EQ(List(9), (std::vector<int64_t>{b, a}));
  EXPECT_EQ(List(12), (std::vector<int64_t>{c}));
  // A chain freed twice is not tied into its lists again.
  memo_.FreeChain(SAccessContext{}, a);
  EXPECT_EQ(List(9), (std::vector<int64_t>{b, a}));
  memo_.Open(kPath, false);
  EXPECT_EQ(List(9), (std::vector<int64_t>{b, a}));
  EXPECT_EQ(Write(400), b);
  EXPECT_EQ(Write(3990), c);
  EXPECT_EQ(memo_.nGetSize(), end);
  EXPECT_EQ(ReadValue(c), Bytes(3990));
}

TEST_F(MemoFileTest, AListWhoseHeadIsInUseIsEmptied) {
  const int64_t a = Write(50);
  memo_.FreeChain(SAccessContext{}, a);
  CMemoBlock head = Header(a);
  head.flags = kMemoBlockInUse;
  Rewrite(head);
  EXPECT_FALSE(memo_.TakeFreeBlock(7).has_value());
  EXPECT_EQ(memo_.llFreeListHead(7), -1);
  EXPECT_EQ(Write(50), a + 128);
}

TEST_F(MemoFileTest, RepairingCutsAListAtItsFirstBadBlock) {
  const int64_t a = Write(50), b = Write(50), c = Write(50);
  for (int64_t at : {a, b, c}) memo_.FreeChain(SAccessContext{}, at);
  ASSERT_EQ(List(7), (std::vector<int64_t>{c, b, a}));
  CMemoBlock second = Header(b);
  second.next = 1000000;
  Rewrite(second);
  memo_.RepairFreeLists();
  EXPECT_EQ(List(7), (std::vector<int64_t>{c, b}));
  // A bad head empties the list.
  CMemoBlock first = Header(c);
  first.sizeClass = 8;
  Rewrite(first);
  memo_.RepairFreeLists();
  EXPECT_EQ(memo_.llFreeListHead(7), -1);
  memo_.Open(kPath, false);
  EXPECT_EQ(memo_.llFreeListHead(7), -1);
}

TEST_F(MemoFileTest, TrimmingKeepsAChainUpToItsLastGoodRun) {
  const int64_t a = Write(491, true, false);
  const int64_t b = Write(491, false, false);
  const int64_t c = Write(4000, false, true);
  EXPECT_EQ(memo_.TrimChain(a), a);
  EXPECT_EQ(Header(b).next, c);
  uint8_t broken = 0x55;
  ASSERT_TRUE(memo_.bWriteAt(c + 3, &broken, 1));
  EXPECT_EQ(memo_.TrimChain(a), a);
  EXPECT_EQ(Header(b).next, -1);
  EXPECT_EQ(ReadValue(a).size(), 982u);
  ASSERT_TRUE(memo_.bWriteAt(a + 3, &broken, 1));
  EXPECT_EQ(memo_.TrimChain(a), -1);
}

TEST_F(MemoFileTest, DamagedBlocksAreRefusedWithTheirRecord) {
  const int64_t value = Write(300);
  std::vector<uint8_t> run;
  // A changed header byte.
  uint8_t broken = 0x55;
  ASSERT_TRUE(memo_.bWriteAt(value + 3, &broken, 1));
  memo_.SetOwnerRecord(7);
  int64_t record = -1;
  uint8_t nextClass = 0;
  EXPECT_EQ(nRaisedCode([&] { memo_.llReadMemoRun(run, value, &nextClass); }, &record), uint32_t(kErrBrokenMemoChain));
  EXPECT_EQ(record, 7);
  // A block pointing to itself, and lengths that pass the block.
  const int64_t other = Write(300);
  CMemoBlock block = Header(other);
  block.next = other;
  block.flags = kMemoBlockInUse;
  Rewrite(block);
  nextClass = 0;
  EXPECT_EQ(nRaisedCode([&] { memo_.llReadMemoRun(run, other, &nextClass); }), uint32_t(kErrBrokenMemoChain));
  block.next = -1;
  block.flags = kMemoBlockInUse | kMemoBlockLastOfRun;
  block.storedLength = 512 - 21 + 1;
  block.dataLength = 10;
  Rewrite(block);
  nextClass = 0;
  EXPECT_EQ(nRaisedCode([&] { memo_.llReadMemoRun(run, other, &nextClass); }), uint32_t(kErrBrokenMemoChain));
}

TEST_F(MemoFileTest, ALoopAcrossRunsEnds) {
  const int64_t a = Write(491, true, false);
  const int64_t b = Write(491, false, true);
  CMemoBlock last = Header(b);
  last.next = a;
  last.nextClass = 9;
  Rewrite(last);
  std::vector<uint8_t> bytes;
  int64_t next = a;
  uint32_t reads = 0;
  while (next != -1 && reads < 100000) {
    if (!memo_.bReadChain(next, &bytes, &next)) break;
    ++reads;
  }
  EXPECT_EQ(next, -1);
  EXPECT_LT(reads, 100000u);
  EXPECT_EQ(nRaisedCode([&] { memo_.RethrowFailure(); }), uint32_t(kErrBrokenMemoChain));
}

TEST_F(MemoFileTest, ABlockPastTheTwoGigabyteLimitIsRefusedAndTheFileStaysAsItWas) {
  const std::string host = root_ + "/App/notes.mmo";
  memo_.Close();
  std::filesystem::resize_file(host, 0x7FFFFFFF - 200);
  memo_.Open(kPath, false);
  EXPECT_EQ(Write(50), 0x7FFFFFFF - 200);  // ends 72 bytes below the limit
  const int64_t length = memo_.nGetSize();
  EXPECT_EQ(nRaisedCode([&] { Write(50); }), uint32_t(kErrFileTooLarge));
  EXPECT_EQ(memo_.nGetSize(), length);
  memo_.Close();
  std::filesystem::resize_file(host, 0x7FFFFFFF - 128);
  memo_.Open(kPath, false);
  EXPECT_EQ(Write(50), 0x7FFFFFFF - 128);  // ends at the limit exactly
  memo_.Close();
}

TEST_F(MemoFileTest, VersionsOutsideTheirRangeAndShortHeadersAreRefused) {
  const struct {
    uint32_t version;
    uint32_t code;
  } versions[] = {{0x1FFFF, kErrMemoVersion}, {0x20000, 0}, {0x2FFFF, 0}, {0x30000, kErrMemoVersion}};
  for (const auto& row : versions) {
    memo_.Create(kPath);
    uint8_t word[4];
    Store32(word, row.version);
    ASSERT_TRUE(memo_.bWriteAt(kHeaderBlockPosition, word, 4));
    EXPECT_EQ(nRaisedCode([&] { memo_.Open(kPath, true); }), row.code) << row.version;
  }
  const struct {
    uint64_t length;
    bool opens;
  } lengths[] = {{210, true}, {209, false}, {202, false}, {94, false}, {19, false}, {0, false}};
  for (const auto& row : lengths) {
    memo_.Create(kPath);
    memo_.Close();
    std::filesystem::resize_file(root_ + "/App/notes.mmo", row.length);
    EXPECT_EQ(nRaisedCode([&] { memo_.Open(kPath, true); }) == 0, row.opens) << row.length;
    memo_.Close();
  }
}

}  // namespace
