// The archive manager: its table of archives by name (case and accents
// ignored), the kind test of a file, create, open and close by name, and
// the RAR archive object it makes for RAR files (read only, its bulk
// extraction confined to the target like the zip one's).
#include <gtest/gtest.h>

#include <algorithm>

#include "archives/manager/ArchiveManager.h"
#include "archives/objects/Archive.h"
#include "archives/manager/VolumeSplit.h"
#include "archives/objects/RarArchive.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

class ArchiveManagerTest : public ArchiveTest {
 protected:
  // Builds a RAR file with the repository's Python script. `files` goes unquoted into a shell
  // command, so each `name=content` pair carries its own single quotes. A failed ASSERT returns
  // from this helper alone, not from the test that called it.
  void MakeRar(const std::string& name, const std::string& files) {
    ASSERT_EQ(Run("python3 " KP_SOURCE_DIR "/tests/archives/component/make_rar5.py " + name + " " + files), 0);
  }
};

TEST(StringKeyMapTest, NamesMatchWithoutRegardToCaseAndAccentsAndWalksVisitEachOnce) {
  CStringKeyMap map;
  // The values are made-up addresses that the test compares but never dereferences, so no archive
  // has to exist for the map to be exercised.
  auto* one = reinterpret_cast<CArchiveBase*>(uintptr_t(1));
  auto* two = reinterpret_cast<CArchiveBase*>(uintptr_t(2));
  map.Insert(u"Archivé", one);
  CArchiveBase* found = nullptr;
  EXPECT_TRUE(map.bFind(u"ARCHIVE", &found));
  EXPECT_EQ(found, one);
  // Inserting under an equal key replaces the value instead of adding a second entry: the count
  // stays 1 and the older spelling now finds `two`.
  map.Insert(u"ARCHIVE", two);
  EXPECT_EQ(map.nCount(), 1u);
  EXPECT_TRUE(map.bFind(u"archivé", &found));
  EXPECT_EQ(found, two);
  // A miss also clears the out parameter, which still held `two` from the lookup before.
  EXPECT_FALSE(map.bFind(u"other", &found));
  EXPECT_EQ(found, nullptr);
  // The miss just above does not get in the way of the removal: the single entry goes and the walk
  // then finds nothing.
  map.RemoveCurrent();
  EXPECT_EQ(map.pFirst(), nullptr);
  // Eleven distinct keys, namea to namek, share one value, so the walk has to count entries and
  // not values.
  for (int i = 0; i < 11; ++i) map.Insert(u"name" + std::u16string(1, char16_t(u'a' + i)), one);
  int visited = 0;
  for (const CStringKeyMap::Entry* e = map.pFirst(); e; e = map.pNext()) ++visited;
  EXPECT_EQ(visited, 11);
}

TEST_F(ArchiveManagerTest, TheKindComesFromTheOptionsTheContentAndTheExtension) {
  MakeRar("a.rar", "'x=1'");
  WriteHost("rar-named.zip", ReadHost("a.rar"));
  // The reverse mismatch: zip content under a .rar name.
  ASSERT_EQ(Run("python3 -c \"import zipfile; zipfile.ZipFile('z.rar','w').writestr('x','1')\""), 0);
  struct Case {
    const char* path;
    uint32_t options;
    int32_t kind;
  };
  // Kind 3 is RAR and 1 is zip. An existing file is judged by its content, so rar-named.zip gives
  // 3 and z.rar gives 1. Without a file the extension decides, and a name without one gives 1. The
  // options 0x200 and 0x800 override even the content, to 1 and 3.
  const Case cases[] = {{"a.rar", 0, 3},       {"rar-named.zip", 0, 3}, {"z.rar", 0, 1},      {"new.rar", 0, 3},
                        {"new.zip", 0, 1},     {"new", 0, 1},           {"a.rar", 0x200, 1}, {"z.rar", 0x800, 3}};
  for (const Case& c : cases) EXPECT_EQ(nDetectArchiveKind(Device(c.path), c.options), c.kind) << c.path;
}

TEST_F(ArchiveManagerTest, ArchivesAreCreatedOpenedAndClosedByName) {
  CArchiveManager* manager = new CArchiveManager;
  // The test holds the one reference, which is why the final Release must return 0.
  manager->AddRef();
  EXPECT_EQ(manager->nCreate(u"Mine", Device("m.zip"), 0), 0);
  // The name alone decides: MINE collides with Mine although the path is a different one. The RAR
  // refusal below comes from the kind, since RAR archives cannot be written.
  EXPECT_EQ(manager->nCreate(u"MINE", Device("other.zip"), 0), 104);
  EXPECT_EQ(manager->nCreate(u"rar", Device("r.rar"), 0), 31);
  // nWith hands back whatever the callback returns; 105 comes from the manager itself when no
  // archive has the name.
  EXPECT_EQ(manager->nWith(u"mine", [](CArchiveBase& a) { return a.nAddBuffer("data", u"d.txt", 0, true); }), 0);
  EXPECT_EQ(manager->nWith(u"none", [](CArchiveBase&) { return 0; }), 105);
  EXPECT_EQ(manager->nClose(u"mIne"), 0);
  EXPECT_EQ(manager->nClose(u"mine"), 105);
  EXPECT_EQ(Run("unzip -t m.zip"), 0);
  EXPECT_EQ(manager->nOpen(0, u"again", Device("m.zip"), 0), 0);
  EXPECT_EQ(manager->nWith(u"AGAIN", [](CArchiveBase& a) { return int32_t(a.nGetFileCount()); }), 1);
  EXPECT_EQ(manager->nOpen(0, u"made", Device("made.zip"), kOptionCreateMissing), 0);
  EXPECT_TRUE(manager->bExists(u"made"));
  std::vector<std::u16string> reported;
  uint64_t estimate = 0;
  manager->Report([&](const CStringKeyMap::Entry& e) {
    reported.push_back(e.key);
    estimate += e.value->nDirectorySizeEstimate();
  });
  // The order of the map's walk is not part of its contract here, so the names are sorted before
  // they are compared.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::u16string>{u"again", u"made"}));
  // The empty archive accounts for 4 and the other for 4 + 5 + 59 = 68, where 5 is the length of
  // "d.txt"; together 72.
  EXPECT_EQ(estimate, (4 + 5 + 59) + 4u) << "d.txt in one archive, the other empty";
  EXPECT_EQ(manager->Release(), 0) << "destroys the manager and its archives";
}

TEST_F(ArchiveManagerTest, RarArchivesReadOnlyAndConfined) {
  MakeRar("r.rar", "'../../escape.txt=out' 'inner/ok.txt=in' 'plain.txt=plain' '/abs/root.txt=root' "
                   "'ok/../../up.txt=up'");
  CRarArchive archive;
  ASSERT_EQ(archive.nOpen(Device("r.rar"), 0, 0), 0);
  ASSERT_EQ(archive.nGetFileCount(), 5u);
  std::string data;
  EXPECT_EQ(archive.nExtractToBuffer(u"PLAIN.TXT", &data, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(data, "plain");
  std::filesystem::create_directories(Host("t"));
  // Parent steps are dropped, not resolved: ok/../../up.txt lands in t/ok/up.txt, while resolving
  // it would climb out of t. The leading slash of /abs/root.txt goes the same way.
  EXPECT_EQ(archive.nExtractAll(Device("t"), nullptr, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(ReadHost("t/escape.txt"), "out");
  EXPECT_EQ(ReadHost("t/inner/ok.txt"), "in");
  EXPECT_EQ(ReadHost("t/abs/root.txt"), "root");
  EXPECT_EQ(ReadHost("t/ok/up.txt"), "up");
  EXPECT_FALSE(std::filesystem::exists(Host("escape.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host("up.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host("abs")));
  // Each changing operation answers 31, whether or not its arguments name something that exists.
  EXPECT_EQ(archive.nAddBuffer("x", u"x", 0, true), 31);
  EXPECT_EQ(archive.nDeleteEntry(u"plain.txt"), 31);
  EXPECT_EQ(archive.nRenameEntry(1, u"y"), 31);
  EXPECT_EQ(archive.nCreate(Device("new.rar")), 31);
  EXPECT_EQ(archive.pszVolumeExtension(0), u".rar");
  EXPECT_EQ(archive.pszVolumeExtension(2), u".rar");
}

TEST_F(ArchiveManagerTest, SplittingWritesEveryVolumeAndMergingJoinsThem) {
  CArchive archive;
  ASSERT_EQ(archive.nCreate(Device("s.zip")), 0);
  ASSERT_EQ(archive.nOpen(Device("s.zip"), 1, 0), 0);
  // Level 0 stores the data, so the volume count can be worked out: 700000 / 307200 is about 2.3,
  // hence three volumes.
  archive.nSetLevel(0);
  ASSERT_EQ(archive.nAddBuffer(MixedBytes(700000, 1), u"one", 0, true), 0);
  // A volume size of 4 GB answers 108, an empty target 1, and one byte under the minimum of 307200
  // answers 103. These refusals come before anything is written, so the folder v does not exist
  // afterwards.
  EXPECT_EQ(nSplit(archive, nullptr, u"s", Device("v/x"), 1ull << 32, nullptr, 0, false, 0), 108);
  EXPECT_EQ(nSplit(archive, nullptr, u"s", u"", 307200, nullptr, 0, false, 0), 1);
  EXPECT_EQ(nSplit(archive, nullptr, u"s", Device("v/x"), 307199, nullptr, 0, false, 0), 103);
  EXPECT_FALSE(std::filesystem::exists(Host("v")));
  ASSERT_EQ(nSplit(archive, nullptr, u"s", Device("v/x"), 307200, nullptr, 0, true, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(Host("s.zip"))) << "the close flag deletes the source";
  for (const char* volume : {"v/x.z01", "v/x.z02", "v/x.zip"}) EXPECT_TRUE(std::filesystem::exists(Host(volume)));
  CArchive spanned;
  // A split set is opened through its .zip volume, the last one, where the directory lies.
  ASSERT_EQ(spanned.nOpen(Device("v/x.zip"), 0, 0), 0);
  ASSERT_EQ(nMerge(spanned, Device("merged.zip"), nullptr, 0), 0);
  EXPECT_EQ(Run("unzip -t merged.zip"), 0);
}

// A split onto the archive's own file leaves the volumes under its base
// name and no temporary file; a read-only archive refuses it.
TEST_F(ArchiveManagerTest, SplittingOntoItsOwnFileReplacesItByTheVolumes) {
  {
    // The inner scopes destroy each archive object before the next one opens the same file.
    CArchive archive;
    ASSERT_EQ(archive.nCreate(Device("own.zip")), 0);
    ASSERT_EQ(archive.nOpen(Device("own.zip"), 1, 0), 0);
    archive.nSetLevel(0);
    ASSERT_EQ(archive.nAddBuffer(MixedBytes(700000, 2), u"one", 0, true), 0);
  }
  {
    CArchive readOnly;
    ASSERT_EQ(readOnly.nOpen(Device("own.zip"), 0, 0), 0);
    EXPECT_EQ(nSplit(readOnly, nullptr, u"own", Device("own"), 307200, nullptr, 0, false, 0), 2);
  }
  CArchive archive;
  ASSERT_EQ(archive.nOpen(Device("own.zip"), 1, 0), 0);
  // OWN differs from own.zip only in case and still counts as the archive's own file.
  ASSERT_EQ(nSplit(archive, nullptr, u"own", Device("OWN"), 307200, nullptr, 0, false, 0), 0);
  // `grep -c` prints 0 but exits with an error when nothing matches; the second grep turns that
  // printed 0 into a successful exit status.
  EXPECT_EQ(Run("ls | grep -i -c '^kvz' | grep -qx 0"), 0) << "no temporary volume is left";
  CArchive spanned;
  ASSERT_EQ(spanned.nOpen(Device("own.zip"), 1, 0), 0);
  EXPECT_TRUE(spanned.bIsSpanned());
  EXPECT_EQ(spanned.nGetDiskCount(), 3u);
  ASSERT_EQ(nMerge(spanned, Device("joined.zip"), nullptr, 0), 0);
  EXPECT_EQ(Run("unzip -tqq joined.zip"), 0);
}

}  // namespace
