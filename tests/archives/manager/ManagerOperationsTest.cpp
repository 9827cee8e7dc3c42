// The manager's operations of the name form on a named archive: adding
// files, folders and lists with path modes, queries by 1-based index and by
// name, finding, renaming, deleting and extracting, and their answers for an
// index out of range and a name that is not open.
#include <gtest/gtest.h>

#include "archives/manager/ArchiveManager.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

class ManagerOperationsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    manager = new CArchiveManager;
    manager->AddRef();
    // The sizes 3000, 2000 and 1000 differ so that a query's answer tells which file it hit;
    // together they make the 6000 expected of the whole archive.
    WriteHost("src/a.txt", MixedBytes(3000, 1));
    WriteHost("src/sub/b.txt", MixedBytes(2000, 2));
    WriteHost("src/sub/deep/c.txt", MixedBytes(1000, 3));
    ASSERT_EQ(manager->nCreate(u"z", Device("z.zip"), 0), 0);
  }
  void TearDown() override {
    // Zero proves that no operation kept a reference to the manager. It is released before the
    // base fixture is torn down.
    EXPECT_EQ(manager->Release(), 0);
    ArchiveTest::TearDown();
  }
  CArchiveManager* manager = nullptr;
};

TEST_F(ManagerOperationsTest, FoldersAndListsAreAddedWithTheirPathModes) {
  // With mode 0x12 and src as the base folder, the names are stored relative to src, subfolders
  // included.
  ASSERT_EQ(manager->nAddFolder(u"z", Device("src"), true, 0x12, 0, Device("src"), {}), 0);
  EXPECT_EQ(manager->nGetFileCount(u"z"), 3u);
  std::u16string list;
  ASSERT_EQ(manager->nGetNameList(u"z", &list), 0);
  // This order, a.txt, sub\b.txt, sub\deep\c.txt, is what the 1-based indexes 1 to 3 of the other
  // test rely on.
  EXPECT_EQ(list, u"a.txt\r\nsub\\b.txt\r\nsub\\deep\\c.txt");
  EXPECT_EQ(Run("unzip -t z.zip"), 0);
  // Each line is a source path, optionally followed by a tab and the name to store. The first line
  // adds copy.txt; the second falls back to a.txt, which is taken. The count of 4 shows that the
  // first line's file stays despite the error.
  const std::u16string lines = Device("src/a.txt") + u"\tcopy.txt\r\n" + Device("src/a.txt") + u"\r\n";
  EXPECT_EQ(manager->nAddList(u"z", lines, 0, 0x80), 7) << "the last line names a stored file";
  EXPECT_EQ(manager->nGetFileCount(u"z"), 4u);
  // Mode 0 stores the bare file name, and c.txt does not collide with sub\deep\c.txt because whole
  // stored paths are compared.
  EXPECT_EQ(manager->nAddFile(u"z", Device("src/sub/deep/c.txt"), 0, 0, true, u"", 0), 0) << "c.txt by its name alone";
  EXPECT_EQ(manager->nAddFile(u"z", Device("src/a.txt"), 0, 0, true, u"", 0), 7);
  EXPECT_EQ(manager->nAddFolder(u"z", Device("missing"), false, 0, 0, u"", {}), 1);
  EXPECT_EQ(manager->nAddFolder(u"none", Device("src"), false, 0, 0, u"", {}), 105);
}

TEST_F(ManagerOperationsTest, QueriesFindRenameDeleteAndExtract) {
  ASSERT_EQ(manager->nAddFolder(u"z", Device("src"), true, 0x12, 0, Device("src"), {}), 0);
  std::u16string line;
  // Index 0 is out of range, since positions start at 1.
  EXPECT_EQ(manager->nGetInfoAt(u"z", 0, &line), 1);
  EXPECT_EQ(manager->nGetInfoAt(u"other", 1, &line), 105);
  ASSERT_EQ(manager->nGetInfo(u"Z", u"SUB\\B.TXT", &line), 0);
  // 15 characters cover the name (9), a tab, the size (4) and a tab.
  EXPECT_EQ(line.substr(0, 15), u"sub\\b.txt\t2000\t");
  int32_t index = 0;
  // Mode 0 does not accept a part of a name, so "txt" finds nothing; mode 1 does, and DEEP finds
  // the third entry. Mode 2 succeeds with index -1, which must not be used as a position.
  EXPECT_EQ(manager->nFind(u"z", u"txt", false, 0, &index), 1);
  ASSERT_EQ(manager->nFind(u"z", u"DEEP", false, 1, &index), 0);
  EXPECT_EQ(index, 3);
  ASSERT_EQ(manager->nFind(u"z", u"a.txt", true, 2, &index), 0);
  EXPECT_EQ(index, -1);
  uint64_t size = 0;
  ASSERT_EQ(manager->nGetSizeAt(u"z", 2, false, &size), 0);
  EXPECT_EQ(size, 2000u);
  EXPECT_EQ(manager->nGetSizeAt(u"z", 4, false, &size), 1);
  ASSERT_EQ(manager->nGetArchiveSize(u"z", false, &size), 0);
  EXPECT_EQ(size, 6000u);
  std::u16string part;
  ASSERT_EQ(manager->nGetPathPart(u"z", 3, 0x04, &part), 0);
  EXPECT_EQ(part, u"c");
  // Preset to 9 so that the 0 below proves the failing call resets it. The archive holds only 6000
  // bytes of data, far less than one volume of 307200.
  uint32_t count = 9;
  EXPECT_EQ(manager->nCountVolumesFor(u"z", 307200, 1, &count), 108);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(manager->nSetPassword(u"z", std::u16string(256, u'p')), 21);
  EXPECT_FALSE(manager->nIsSpanned(u"z"));

  // Renaming keeps the entry's position. Deleting index 2 then moves sub\deep\c.txt from 3 to 2,
  // and the extractions below count on that.
  EXPECT_EQ(manager->nRename(u"z", u"a.txt", u"renamed.txt"), 0);
  EXPECT_EQ(manager->nDeleteAt(u"z", 2), 0);
  EXPECT_EQ(manager->nDeleteAt(u"z", 5), 1);
  EXPECT_EQ(Run("unzip -t z.zip"), 0);
  std::filesystem::create_directories(Host("out"));
  ASSERT_EQ(manager->nExtractAt(u"z", 2, Device("out"), 0, nullptr, 0, 0), 0);
  EXPECT_TRUE(ReadHost("out/sub/deep/c.txt") == ReadHost("src/sub/deep/c.txt"));
  EXPECT_EQ(manager->pszGetCurrentFile(u"z"), Device("out/sub/deep/c.txt"));
  // The text after the tab is a prefix to strip from entry names; here it is empty and the name
  // stays whole.
  ASSERT_EQ(manager->nExtractTo(u"z", u"renamed.txt", Device("out") + u"\t", 0, nullptr, 0, 0), 0);
  EXPECT_TRUE(ReadHost("out/renamed.txt") == ReadHost("src/a.txt"));
  std::string buffer;
  ASSERT_EQ(manager->nExtractToBufferAt(u"z", 1, &buffer, nullptr, 0, 0), 0);
  EXPECT_TRUE(buffer == ReadHost("src/a.txt"));
  EXPECT_EQ(manager->nExtractToBufferAt(u"z", 3, &buffer, nullptr, 0, 0), 1);
  EXPECT_EQ(manager->nExtractToBuffer(u"z", u"none", &buffer, nullptr, 0, 0), 1);
  ASSERT_EQ(manager->nExtractAll(u"z", Device("all") + u"\tsub\\", 0, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(ReadHost("all/deep/c.txt") == ReadHost("src/sub/deep/c.txt")) << "the prefix is stripped";
  EXPECT_TRUE(ReadHost("all/renamed.txt") == ReadHost("src/a.txt"));
  // Path modes: 0x40 the file name alone, 0x01 the entry's own path (both
  // from the current device folder, the root here).
  ASSERT_EQ(manager->nExtractList(u"z", u"renamed.txt", 0x40, nullptr, 0, nullptr), 0);
  EXPECT_TRUE(ReadHost("renamed.txt") == ReadHost("src/a.txt"));
  // renamed.txt already lies in the root from the call above, so this also shows that an existing
  // file does not stop the extraction.
  ASSERT_EQ(manager->nExtractAllSimple(u"z", 0x01, nullptr, nullptr), 0);
  EXPECT_TRUE(ReadHost("sub/deep/c.txt") == ReadHost("src/sub/deep/c.txt"));
}

}  // namespace
