#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/LibraryListBlock.h"

namespace {

class LibraryListBlock : public ::testing::Test {
 protected:
  bool bRead(const std::vector<uint8_t>& block) { return manager.bReadLibraryList(block.data(), block.size(), &error); }

  CComponentManager manager{kManagerForLauncher, 6, nullptr, nullptr};
  CXError error;
};

// The launcher's block as the development environment writes it.
const uint8_t kGoldenBlock[] = {
    '*', '*', '*', 'K', 'S', 'L', ' ', 'l', 'i', 's', 't', '*', '*', '*', 0x01, 0x59, 0x01, 0x00,
    0x07, 'k', 'p', '2', '0', '0', 'v', 'm', '.', 'd', 'l', 'l', 0x00, 0x00, 0x00, 0x00, 0x00,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x05, 'k', 'p', '2', '0', '0', 'o', 'b', 'j', '.', 'd', 'l', 'l', 0x00, 0x01, 0x00, 0x01, 0x00,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x06, 'k', 'p', '2', '0', '0', 'x', 'm', 'l', '.', 'd', 'l', 'l', 0x00, 0x04, 0x00, 0x04, 0x00,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x80,
};

TEST_F(LibraryListBlock, ReadsTheGoldenBlockIntoRecords) {
  ASSERT_TRUE(manager.bRegisterRecord(u"kp200vm.dll", 1, 0, 0, true, false, &error));
  ASSERT_TRUE(manager.bReadLibraryList(kGoldenBlock, sizeof kGoldenBlock, &error));
  EXPECT_FALSE(error.bIsError());
  // The entry for the machine itself is skipped: it registered first.
  EXPECT_EQ(manager.pRecordAt(0)->flags, 1u);
  const CComponentRecord* controls = manager.pRecordAt(1);
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->fileName, u"kp200obj.dll");
  EXPECT_EQ(controls->flags, 5u);
  EXPECT_EQ(manager.pLibraryAt(1), controls);
  const CComponentRecord* xml = manager.pRecordAt(4);
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->flags, 6u);
  EXPECT_EQ(manager.pLibraryAt(4), nullptr) << "without flag bit 0 no library index is taken";
  EXPECT_FALSE(xml->bLoaded());
}

TEST_F(LibraryListBlock, SkipsTheTrailingWordsOfEachVersion) {
  for (uint16_t version : {0x5800, 0x5801, 0x5900, 0x5901}) {
    CComponentManager fresh{kManagerForLauncher, 6, nullptr, nullptr};
    auto block = DllListBlock({{1, "a.dll", 7, 3}, {1, "b.dll", 8, 4}}, version);
    ASSERT_TRUE(fresh.bReadLibraryList(block.data(), block.size(), &error)) << std::hex << version;
    ASSERT_NE(fresh.pRecordAt(8), nullptr) << std::hex << version;
    EXPECT_EQ(fresh.pLibraryAt(4), fresh.pRecordAt(8));
  }
}

TEST_F(LibraryListBlock, ReadsNamesInTheHeadersCodePage) {
  auto utf8 = DllListBlock({{0, "\xC3\xA9t\xC3\xA9.dll", 9, 0}}, 0x5901, 1);
  ASSERT_TRUE(bRead(utf8));
  EXPECT_EQ(manager.pRecordAt(9)->fileName, u"\u00E9t\u00E9.dll");
  auto legacy = DllListBlock({{0, "\xE9t\xE9.dll", 10, 0}}, 0x5901, 0);
  ASSERT_TRUE(bRead(legacy));
  EXPECT_EQ(manager.pRecordAt(10)->fileName, u"\u00E9t\u00E9.dll");
}

TEST_F(LibraryListBlock, AnEndMarkAloneAddsNothing) {
  auto block = DllListBlock({});
  ASSERT_TRUE(bRead(block));
  EXPECT_EQ(manager.nRecordSlots(), 0u);
}

TEST_F(LibraryListBlock, RefusesDamagedBlocksWithTheirError) {
  auto good = DllListBlock({{1, "a.dll", 7, 3}});
  auto badSignature = good;
  badSignature[3] = 'X';
  auto oldVersion = DllListBlock({}, 0x57FF);
  auto newVersion = DllListBlock({}, 0x5902);
  auto shortByOne = std::vector<uint8_t>(good.begin(), good.end() - 1);
  auto shortField = std::vector<uint8_t>(good.begin(), good.end() - 2);
  auto noZero = std::vector<uint8_t>(good.begin(), good.begin() + 22);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t code;
  } cases[] = {
      {"signature", badSignature, 3007},   {"version below", oldVersion, 3008},
      {"version above", newVersion, 3008}, {"end mark missing", shortByOne, 3007},
      {"last field short", shortField, 3007}, {"name unterminated", noZero, 3007},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 14), 3008},
      {"signature short", std::vector<uint8_t>(good.begin(), good.begin() + 13), 3007},
  };
  for (const auto& c : cases) {
    CComponentManager fresh{kManagerForLauncher, 6, nullptr, nullptr};
    CXError caseError;
    EXPECT_FALSE(fresh.bReadLibraryList(c.bytes.data(), c.bytes.size(), &caseError)) << c.what;
    EXPECT_EQ(caseError.nCode, c.code) << c.what;
  }
  EXPECT_FALSE(manager.bReadLibraryList(nullptr, 0, &error));
  EXPECT_FALSE(error.bIsError()) << "a null block reports nothing";
}

TEST_F(LibraryListBlock, ASecondHolderOfALibraryIndexFailsWith3006) {
  auto block = DllListBlock({{1, "a.dll", 7, 3}, {1, "b.dll", 8, 3}, {1, "c.dll", 9, 5}});
  EXPECT_FALSE(bRead(block));
  EXPECT_EQ(error.nCode, 3006);
  EXPECT_NE(manager.pRecordAt(7), nullptr) << "records made before the failure stay";
  EXPECT_EQ(manager.pLibraryAt(3), manager.pRecordAt(7));
  EXPECT_EQ(manager.pRecordAt(9), nullptr);
}

TEST_F(LibraryListBlock, CutsNamesLongerThanTheConversionBuffer) {
  auto block = DllListBlock({{0, std::string(300, 'n'), 7, 0}});
  ASSERT_TRUE(bRead(block));
  EXPECT_EQ(manager.pRecordAt(7)->fileName.size(), kLibraryListNameLength);
}

}  // namespace
