// The two forms of the archive functions agree: the same steps made in the
// name form (the manager, on an archive found by its name) and in the
// object form (a zipArchive variable) answer the same codes and values and
// leave archives with the same entries; the object form's own rules (no
// archive, paths that are not absolute, the pending password).
#include <gtest/gtest.h>

#include <filesystem>

#include "archives/language/ArchiveVariable.h"
#include "archives/language/ArchivedFileVariable.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/objects/ArchiveBase.h"
#include "common/errors/CXError.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

// Makes each step twice, once through the manager on an archive it knows as "named" and once
// through a CArchiveVariable, and compares the codes and values of the two. The archives lie in
// files of their own, so neither form sees the other's changes, and later steps depend on the
// state left by earlier ones. Once both are closed, unzip judges the files. Further tests use the
// variable alone, for volumes and for values bound to its entries.
class CallFormsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    // Called by hand because the override replaces the base's set-up; the same goes for TearDown,
    // where the manager is released before the base cleans up.
    ArchiveTest::SetUp();
    WriteHost("src/a.txt", MixedBytes(4000, 1));
    WriteHost("src/sub/b.bin", MixedBytes(9000, 2));
    WriteHost("src/sub/c.txt", MixedBytes(100, 3));
    manager = new CArchiveManager;
    // The manager is counted by references: this one is the fixture's own, and TearDown gives it
    // back with Release instead of delete.
    manager->AddRef();
  }
  void TearDown() override {
    manager->Release();
    ArchiveTest::TearDown();
  }
  CArchiveManager* manager = nullptr;
};

TEST_F(CallFormsTest, TheNameFormAndTheObjectFormAnswerAlike) {
  CArchiveVariable variable;
  ASSERT_EQ(manager->nCreate(u"named", Device("named.zip"), 0), 0);
  ASSERT_EQ(variable.nCreate(Device("object.zip"), 0), 0);
  // One file to a line, with an optional stored name after a tab: a.txt goes in as first.txt. The
  // second line names c.txt, which the folder step has already stored, and the final list shows no
  // second one.
  const std::u16string list = Device("src/a.txt") + u"\tfirst.txt\r\n" + Device("src/sub/c.txt");
  struct Step {
    const char* what;
    int32_t named, object;
  };
  // The calls run while this array is built. Braced lists are evaluated from left to right, so the
  // steps happen in the order written, named before object; as plain function arguments they would
  // have no such order.
  const Step steps[] = {
      {"add folder", manager->nAddFolder(u"named", Device("src/sub"), true, 0x12, 0, Device("src/sub"), {}),
       variable.nAddFolder(Device("src/sub"), true, 0x12, 0)},
      {"add file", manager->nAddFile(u"named", Device("src/a.txt"), 0, 0, true, u"", 0),
       variable.nAddFile(Device("src/a.txt"), 0, 0)},
      {"add a stored name again", manager->nAddFile(u"named", Device("src/a.txt"), 0, 0, true, u"", 0),
       variable.nAddFile(Device("src/a.txt"), 0, 0)},
      {"add list", manager->nAddList(u"named", list, 0, 0x80), variable.nAddList(list, 0, 0x80)},
      {"rename", manager->nRenameAt(u"named", 1, u"renamed.bin"), variable.nRenameAt(1, u"renamed.bin")},
      {"delete", manager->nDeleteAt(u"named", 2), variable.nDeleteAt(2)},
      {"delete out of range", manager->nDeleteAt(u"named", 9), variable.nDeleteAt(9)},
  };
  // Nothing is called here any more; the loop compares codes that were gathered above.
  for (const Step& s : steps) EXPECT_EQ(s.named, s.object) << s.what;

  EXPECT_EQ(manager->nGetFileCount(u"named"), variable.nGetFileCount());
  std::u16string namedList, objectList;
  EXPECT_EQ(manager->nGetNameList(u"named", &namedList), variable.nGetNameList(&objectList));
  EXPECT_EQ(namedList, objectList);
  // Places count from 1: b.bin at 1 was renamed, c.txt at 2 deleted, and a.txt and first.txt moved
  // up. Adding a.txt a second time left one entry.
  EXPECT_EQ(namedList, u"renamed.bin\r\na.txt\r\nfirst.txt");
  // Runs from 0 to one past the last file, here 0 to 4 for three files, so the two forms have to
  // agree on their refusals too.
  for (uint32_t index = 0; index <= variable.nGetFileCount() + 1; ++index) {
    std::u16string namedLine, objectLine;
    EXPECT_EQ(manager->nGetInfoAt(u"named", index, &namedLine), variable.nGetInfoAt(index, &objectLine)) << index;
    EXPECT_EQ(namedLine, objectLine) << index;
    uint64_t namedSize = 0, objectSize = 0;
    EXPECT_EQ(manager->nGetSizeAt(u"named", index, true, &namedSize), variable.nGetSizeAt(index, true, &objectSize));
    EXPECT_EQ(namedSize, objectSize);
    std::u16string namedPart, objectPart;
    EXPECT_EQ(manager->nGetPathPart(u"named", index, 0x0C, &namedPart), variable.nGetPathPart(index, 0x0C, &objectPart));
    EXPECT_EQ(namedPart, objectPart);
  }
  int32_t namedIndex = 0, objectIndex = 0;
  EXPECT_EQ(manager->nFind(u"named", u"TXT", false, 1, &namedIndex), variable.nFind(u"TXT", false, 1, &objectIndex));
  EXPECT_EQ(namedIndex, objectIndex);
  // The search starts at place 1, ignores case and matches part of a name: renamed.bin does not
  // hold TXT, a.txt at place 2 does.
  EXPECT_EQ(namedIndex, 2);
  uint64_t namedTotal = 0, objectTotal = 0;
  EXPECT_EQ(manager->nGetArchiveSize(u"named", false, &namedTotal), variable.nGetArchiveSize(false, &objectTotal));
  EXPECT_EQ(namedTotal, objectTotal);
  // Two targets, so that the second extraction cannot cover up a failure of the first.
  std::filesystem::create_directories(Host("out-named"));
  std::filesystem::create_directories(Host("out-object"));
  EXPECT_EQ(manager->nExtractAt(u"named", 1, Device("out-named"), 0, nullptr, 0, 0),
            variable.nExtractAt(1, Device("out-object"), 0, 0));
  EXPECT_TRUE(ReadHost("out-named/renamed.bin") == ReadHost("out-object/renamed.bin"));
  EXPECT_TRUE(ReadHost("out-named/renamed.bin") == ReadHost("src/sub/b.bin"));
  // Both archives are closed before unzip reads their files.
  EXPECT_EQ(manager->nClose(u"named"), 0);
  variable.Close();
  EXPECT_EQ(Run("unzip -t named.zip"), 0);
  EXPECT_EQ(Run("unzip -t object.zip"), 0);
  // Without an archive the two forms answer alike as well.
  EXPECT_EQ(manager->nDeleteAt(u"named", 1), variable.nDeleteAt(1));
  EXPECT_EQ(variable.nDeleteAt(1), 105);
}

TEST_F(CallFormsTest, TheObjectFormRefusesRelativePathsAndKeepsThePasswordUntilCreate) {
  CArchiveVariable variable;
  // 20 is the answer to a path that is not absolute, for the archive here and for the file to add
  // further down.
  EXPECT_EQ(variable.nCreate(u"relative.zip", 0), 20);
  EXPECT_EQ(variable.nSetPassword(u"early"), 0);
  // With no archive yet, the variable keeps the password itself. nCreate passes it on to the new
  // archive and clears it, as the next checks show.
  EXPECT_EQ(variable.PendingPassword(), u"early");
  ASSERT_EQ(variable.nCreate(Device("p.zip"), 0), 0);
  EXPECT_TRUE(variable.PendingPassword().empty());
  std::u16string password;
  variable.pArchive()->nGetPassword(&password);
  EXPECT_EQ(password, u"early");
  EXPECT_EQ(variable.nAddFile(u"src\\a.txt", 0, 0), 20);
  ASSERT_EQ(variable.nAddFile(Device("src/a.txt"), 0, 0), 0);
  EXPECT_EQ(Run("unzip -t -P early p.zip"), 0);

  CArchiveVariable opened;
  EXPECT_EQ(opened.nSetPassword(u"ignored"), 0);
  ASSERT_EQ(opened.nOpen(Device("p.zip"), 0), 0);
  opened.pArchive()->nGetPassword(&password);
  EXPECT_TRUE(password.empty()) << "open does not take the pending password";
  // A failed open does not bring back the archive that was open before: the variable ends up with
  // none.
  EXPECT_EQ(opened.nOpen(Device("missing.zip"), 0), 1);
  EXPECT_EQ(opened.pArchive(), nullptr);
}

// The operations the object form reaches by stored name and on lists
// answer as the name form does and leave archives with the same entries.
TEST_F(CallFormsTest, ByNameListAndVolumeOperationsAgree) {
  CArchiveVariable variable;
  ASSERT_EQ(manager->nCreate(u"named", Device("named.zip"), 0), 0);
  ASSERT_EQ(variable.nCreate(Device("object.zip"), 0), 0);
  for (const char* file : {"src/a.txt", "src/sub/b.bin", "src/sub/c.txt"}) {
    ASSERT_EQ(manager->nAddFile(u"named", Device(file), 0, 0, true, u"", 0), 0);
    ASSERT_EQ(variable.nAddFile(Device(file), 0, 0), 0);
  }
  struct Step {
    const char* what;
    int32_t named, object;
  };
  // The order within the braces matters here as well: B.BIN becomes moved.bin first, and the
  // extraction and the list deletion then ask for it by its new name. The relative target is a
  // rule of the object form, so its row compares 1 with whether the answer was 20.
  const Step steps[] = {
      {"rename by name", manager->nRename(u"named", u"B.BIN", u"moved.bin"), variable.nRename(u"B.BIN", u"moved.bin")},
      {"rename a name not there", manager->nRename(u"named", u"none", u"x"), variable.nRename(u"none", u"x")},
      {"extract a list", manager->nExtractListInto(u"named", Device("ln"), u"a.txt\r\nmoved.bin", 0, nullptr, 0, {}),
       variable.nExtractListInto(u"a.txt\r\nmoved.bin", Device("lo"), 0, {})},
      {"extract into a relative target", 1, variable.nExtractListInto(u"a.txt", u"lo", 0, {}) == 20 ? 1 : 0},
      {"delete by name", manager->nDelete(u"named", u"c.txt"), variable.nDelete(u"c.txt")},
      {"delete a list", manager->nDeleteList(u"named", u"moved.bin\r\nnone"), variable.nDeleteList(u"moved.bin\r\nnone")},
      {"delete a list of nothing", manager->nDeleteList(u"named", u"none"), variable.nDeleteList(u"none")},
      {"level", manager->nSetLevel(u"named", 10), variable.nSetLevel(10)},
  };
  for (const Step& st : steps) EXPECT_EQ(st.named, st.object) << st.what;
  // The steps compare codes alone; these two lines check that the extraction also wrote the right
  // bytes.
  EXPECT_TRUE(ReadHost("ln/moved.bin") == ReadHost("lo/moved.bin"));
  EXPECT_TRUE(ReadHost("lo/moved.bin") == ReadHost("src/sub/b.bin"));
  std::u16string namedList, objectList;
  manager->nGetNameList(u"named", &namedList);
  variable.nGetNameList(&objectList);
  EXPECT_EQ(namedList, objectList);
  // c.txt went by its name and moved.bin through the list, whose second name, none, did not keep
  // the first from being deleted.
  EXPECT_EQ(objectList, u"a.txt");
  std::u16string namedLine, objectLine;
  EXPECT_EQ(manager->nGetInfo(u"named", u"a.txt", &namedLine), variable.nGetInfo(u"a.txt", &objectLine));
  EXPECT_EQ(namedLine, objectLine);
  uint64_t namedSize = 0, objectSize = 0;
  EXPECT_EQ(manager->nGetSize(u"named", u"A.TXT", false, &namedSize), variable.nGetSize(u"A.TXT", false, &objectSize));
  // A.TXT finds a.txt, and false asks for the size before compression, the 4000 bytes written in
  // SetUp.
  EXPECT_EQ(objectSize, 4000u);
  EXPECT_EQ(variable.nGetSize(u"none", false, &objectSize), 1);
  EXPECT_EQ(manager->nMakeSelfExtracting(u"named"), variable.nMakeSelfExtracting(Device("o.exe")));
  EXPECT_EQ(variable.nMakeSelfExtracting(u"o.exe"), 20);
  EXPECT_EQ(manager->nDeleteAll(u"named"), variable.nDeleteAll());
  EXPECT_EQ(variable.nGetFileCount(), 0u);
  EXPECT_EQ(manager->nClose(u"named"), 0);
  variable.Close();
  // Run gives the exit code, not the listing. unzip does not answer 0 for an empty archive, so the
  // two codes are compared with each other.
  EXPECT_EQ(Run("unzip -l named.zip"), Run("unzip -l object.zip")) << "both emptied alike";
  // Starts at 7 so that the 0 below proves the call sets the count even when it refuses.
  uint32_t count = 7;
  EXPECT_EQ(variable.nGetVolumeCount(&count), 105);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(variable.bIsSpanned());
  EXPECT_EQ(variable.CurrentFile(), u"");
}

// A variable split into volumes and joined back gives an archive that
// unzip passes, as the name form does.
TEST_F(CallFormsTest, AVariableSplitsAndJoinsItsArchive) {
  WriteHost("src/big.bin", MixedBytes(700000, 4));
  CArchiveVariable variable;
  ASSERT_EQ(variable.nCreate(Device("whole.zip"), 1), 0) << "stored, so the volumes are many";
  ASSERT_EQ(variable.nAddFile(Device("src/big.bin"), 0, 0), 0);
  uint32_t volumes = 0;
  ASSERT_EQ(variable.nCountVolumesFor(307200, 0, &volumes), 0);
  // 700000 stored bytes at 307200 to a volume fill two and part of a third.
  EXPECT_GE(volumes, 3u);
  EXPECT_EQ(variable.nSplit(u"split.zip", 307200, false, 0), 20);
  // The first split leaves the archive open, so the second can split it again; the second sets the
  // close flag, which also removes whole.zip.
  ASSERT_EQ(variable.nSplit(Device("split.zip"), 307200, false, 0), 0);
  ASSERT_EQ(variable.nSplit(Device("closed.zip"), 307200, true, 0), 0);
  uint32_t left = 0;
  EXPECT_EQ(variable.nGetVolumeCount(&left), 105) << "the close flag lets the archive go";
  EXPECT_FALSE(std::filesystem::exists(Host("whole.zip"))) << "with its file";
  EXPECT_TRUE(std::filesystem::exists(Host("closed.zip")));
  // Opened with 0 for reading and further down with 1 for writing; joining onto the archive's own
  // file needs the second.
  ASSERT_EQ(variable.nOpen(Device("split.zip"), 0), 0);
  EXPECT_TRUE(variable.bIsSpanned());
  uint32_t disks = 0;
  EXPECT_EQ(variable.nGetVolumeCount(&disks), 0);
  // The count worked out before the split has to match the number of volumes really made.
  EXPECT_EQ(disks, volumes);
  ASSERT_EQ(variable.nMerge(Device("joined.zip")), 0);
  EXPECT_TRUE(variable.bIsSpanned()) << "a join elsewhere keeps the spanned archive";
  // The name differs in case but is taken as the archive's own file, so the join is refused with
  // 102 instead of writing a new one.
  EXPECT_EQ(variable.nMerge(Device("SPLIT.ZIP")), 102) << "opened read-only";
  ASSERT_EQ(variable.nOpen(Device("split.zip"), 1), 0);
  ASSERT_EQ(variable.nMerge(Device("split.zip")), 0) << "onto its own file";
  EXPECT_FALSE(variable.bIsSpanned()) << "open again on the joined file";
  EXPECT_EQ(variable.nGetFileCount(), 1u);
  // After a join onto its own file the volumes are used up and have to be gone.
  EXPECT_FALSE(std::filesystem::exists(Host("split.z01")));
  variable.Close();
  // The last part counts leftover temporary files. grep -c prints the count but fails on 0, so the
  // second grep turns a count of exactly 0 into success.
  EXPECT_EQ(Run("unzip -tqq joined.zip && unzip -tqq split.zip && ls | grep -c -i '^zip.*tmp$' | grep -qx 0"), 0);
}

// zipFichierArchivé values added to a variable: a free value gives its
// name and content, a value of another variable its entry's, a value of
// the same variable nothing.
TEST_F(CallFormsTest, ArchivedFileValuesAddedToAVariable) {
  // Held by a shared_ptr because Bind takes one: a bound value refers to the variable itself and
  // not to a copy of its entry.
  auto source = std::make_shared<CArchiveVariable>();
  ASSERT_EQ(source->nCreate(Device("source.zip"), 0), 0);
  ASSERT_EQ(source->nAddBuffer("from the source", u"kept.txt", 0), 0);
  auto target = std::make_shared<CArchiveVariable>();
  CArchivedFileVariable free;
  free.nSetName(u"free.txt");
  free.nSetContent(std::make_shared<const std::string>("free bytes"));
  CArchivedFileVariable other, own;
  // Bind counts places from 0, unlike nDeleteAt and its kind, which count from 1.
  other.Bind(source, 0);
  EXPECT_EQ(target->nAddArchivedFile(free, 0), 105) << "no archive yet";
  ASSERT_EQ(target->nCreate(Device("target.zip"), 0), 0);
  ASSERT_EQ(target->nAddArchivedFile(free, 0), 0);
  ASSERT_EQ(target->nAddArchivedFile(other, 0), 0);
  // Bound after free.txt was added, so place 0 is a real entry of the target. Adding it answers 0
  // and changes nothing.
  own.Bind(target, 0);
  EXPECT_EQ(target->nAddArchivedFile(own, 0), 0);
  std::u16string names;
  target->nGetNameList(&names);
  EXPECT_EQ(names, u"free.txt\r\nkept.txt") << "the value of the same variable adds nothing";
  CArchivedFileVariable gone;
  // The source has one file, at place 0. Binding to place 5 is not refused; the 1 comes when the
  // value is used.
  gone.Bind(source, 5);
  EXPECT_EQ(target->nAddArchivedFile(gone, 0), 1) << "a place beyond the source's files";
  target->Close();
  source->Close();
  // grep -x wants the whole line to match, so extra or missing bytes in the copied content fail
  // the check.
  EXPECT_EQ(Run("unzip -p target.zip kept.txt | grep -qx 'from the source'"), 0);
  EXPECT_EQ(Run("unzip -tqq target.zip"), 0);
}

}  // namespace
