// The zip archive object on real files: created, filled from files, folders
// and buffers, listed, extracted to files and buffers, changed in place,
// split into volumes that Info-ZIP joins and joined from volumes that
// Info-ZIP split; bulk extraction keeps hostile entry names inside the
// target; the listed size bounds what an entry may produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "archives/objects/Archive.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using archives::CArchive;

class ArchiveObjectTest : public ArchiveTest {
 protected:
  // A new archive at `relative`, open for writing.
  void Create(CArchive& archive, const std::string& relative) {
    // nCreate makes the file and nOpen with 1 makes it writable; an archive opened with 0 answers
    // 102 to additions.
    ASSERT_EQ(archive.nCreate(Device(relative)), 0);
    ASSERT_EQ(archive.nOpen(Device(relative), 1, 0), 0);
  }
  // The buffer is returned even when the extraction fails and may then hold cut data, so `result`
  // has to be checked as well.
  Bytes Extract(CArchive& archive, const std::u16string& name, int32_t* result) {
    std::string buffer;
    *result = archive.nExtractToBuffer(name, &buffer, nullptr, 0, 0, 0);
    return buffer;
  }
};

TEST_F(ArchiveObjectTest, FilesFoldersAndBuffersGoInAndComeOutAsTheyWere) {
  WriteHost("src/a.txt", MixedBytes(100000, 1));
  WriteHost("src/b.bin", MixedBytes(600000, 2));
  std::filesystem::create_directories(Host("src/folder"));
  CArchive archive;
  Create(archive, "a.zip");
  // The leading backslash is dropped: the entry is listed as docs\a.txt.
  EXPECT_EQ(archive.nAddFile(Device("src/a.txt"), u"\\docs\\a.txt", 0, true), 0);
  EXPECT_EQ(archive.nAddFile(Device("src/b.bin"), u"b.bin", 0, true), 0);
  // The trailing backslash makes this a folder entry, which the entry count includes and the file
  // count leaves out.
  EXPECT_EQ(archive.nAddFile(Device("src/folder"), u"folder\\", 0, true), 0);
  EXPECT_EQ(archive.nAddBuffer("from memory", u"mem.txt", 0, true), 0);
  struct Refusal {
    const char* what;
    std::u16string source, name;
    int32_t code;
  };
  // The refused additions must leave the archive as it was, which the counts of 3 files and 4
  // entries check afterwards. The first row differs from the stored name only in case.
  const Refusal refusals[] = {{"listed name", Device("src/a.txt"), u"DOCS\\A.TXT", 7},
                              {"the archive itself", Device("a.zip"), u"self", 8},
                              {"missing source", Device("src/none"), u"none", 1},
                              {"empty source", u"", u"empty", 1}};
  for (const Refusal& r : refusals) EXPECT_EQ(archive.nAddFile(r.source, r.name, 0, true), r.code) << r.what;
  EXPECT_EQ(archive.nGetFileCount(), 3u);
  EXPECT_EQ(archive.nGetEntryCount(), 4u);
  EXPECT_EQ(archive.Name(0), u"docs\\a.txt");
  // The archive is still open here, so outside tools can read it only if each addition leaves a
  // complete file on disk.
  EXPECT_EQ(Run("unzip -t a.zip"), 0);
  EXPECT_EQ(PythonTest("a.zip"), 0);

  int32_t result = -1;
  // Lookup treats a slash like a backslash and ignores case.
  EXPECT_TRUE(Extract(archive, u"DOCS/A.TXT", &result) == ReadHost("src/a.txt"));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(Extract(archive, u"mem.txt", &result) == "from memory");
  // Extracting a file does not create the target's folder, but extracting a folder entry, as
  // further down, creates the whole path it is given.
  EXPECT_EQ(archive.nExtractToFile(u"b.bin", Device("out/b.bin"), nullptr, 0, 0, 0, 0), 2) << "no folder";
  std::filesystem::create_directories(Host("out"));
  EXPECT_EQ(archive.nExtractToFile(u"b.bin", Device("out/b.bin"), nullptr, 0, 0, 0, 0), 0);
  EXPECT_TRUE(ReadHost("out/b.bin") == ReadHost("src/b.bin"));
  EXPECT_EQ(archive.nExtractToFile(u"nothing", Device("out/x"), nullptr, 0, 0, 0, 0), 1);
  EXPECT_EQ(archive.nExtractToFile(u"folder\\", Device("out/made/deep"), nullptr, 0, 0, 0, 0), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Host("out/made/deep")));

  std::u16string line;
  // Positions are 0-based here, unlike in the manager's functions: index 1 is b.bin. The 13
  // characters compared are the name (5), a tab, the size (6) and a tab.
  ASSERT_EQ(archive.nGetInfoLine(1, &line), 0);
  EXPECT_EQ(line.substr(0, 13), u"b.bin\t600000\t");
  EXPECT_EQ(line.substr(line.size() - 2), u"\tN");
  // Index 3 is refused although there are four entries, because the index runs over the three
  // files and skips the folder.
  EXPECT_EQ(archive.nGetInfoLine(3, &line), 1);
}

TEST_F(ArchiveObjectTest, PasswordsLevelsAndTheirErrors) {
  CArchive archive;
  Create(archive, "p.zip");
  // The refusal comes before any level was set, so the 6 read back is the default.
  EXPECT_EQ(archive.nSetLevel(10), 28);
  int32_t level = -1;
  archive.nGetLevel(&level);
  EXPECT_EQ(level, 6);
  // Levels 0 to 9 are taken; a level refused leaves the one set before.
  const struct {
    // The rows build on each other: `kept` is the level left by the last accepted row. So -1 keeps
    // the default 6, while 10 after 9 keeps 9.
    int32_t level, result, kept;
  } levels[] = {{INT32_MIN, 28, 6}, {-1, 28, 6}, {0, 0, 0}, {1, 0, 1}, {8, 0, 8}, {9, 0, 9}, {10, 28, 9}, {INT32_MAX, 28, 9}};
  for (const auto& row : levels) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(archive.nSetLevel(row.level), row.result);
    archive.nGetLevel(&level);
    EXPECT_EQ(level, row.kept);
  }
  ASSERT_EQ(archive.nSetLevel(9), 0);
  const std::u16string password = u"open sesame";
  archive.nSetPassword(&password);
  ASSERT_EQ(archive.nAddBuffer(MixedBytes(50000, 3), u"secret.bin", 0, true), 0);
  EXPECT_TRUE(archive.nIsEncrypted(0));
  EXPECT_EQ(Run("unzip -t -P 'open sesame' p.zip"), 0);
  EXPECT_EQ(Run("7z t '-popen sesame' p.zip"), 0);
  // Renaming counts from 1, unlike nIsEncrypted above: index 1 is the encrypted entry, which
  // answers 25, and index 0 lies before the first entry and answers 6.
  EXPECT_EQ(archive.nRenameEntry(1, u"other"), 25);
  EXPECT_EQ(archive.nRenameEntry(0, u"other"), 6);

  CArchive reader;
  // A second object reads the same file while the first still has it open for writing.
  ASSERT_EQ(reader.nOpen(Device("p.zip"), 0, 0), 0);
  const std::u16string wrong = u"closed";
  reader.nSetPassword(&wrong);
  int32_t result = -1;
  // A wrong password gives 21 and no data at all. Setting the right one afterwards works on the
  // same object, without reopening.
  EXPECT_TRUE(Extract(reader, u"secret.bin", &result).empty());
  EXPECT_EQ(result, 21);
  reader.nSetPassword(&password);
  EXPECT_TRUE(Extract(reader, u"secret.bin", &result) == MixedBytes(50000, 3));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reader.nAddBuffer("x", u"x", 0, true), 102) << "opened read-only";
}

TEST_F(ArchiveObjectTest, DeletingRenamingAndEmptyingKeepTheArchiveSound) {
  CArchive archive;
  Create(archive, "e.zip");
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(archive.nAddBuffer(MixedBytes(20000, i), u"f" + std::u16string(1, char16_t(u'0' + i)), 0, true), 0);
  // This leaves f0, f2 and f3. The rename's index 1 is the first of them, f0, which is why the
  // content made from seed 0 is expected under renamed\zero.
  EXPECT_EQ(archive.nDeleteEntry(u"F1"), 0);
  EXPECT_EQ(archive.nRenameEntry(1, u"renamed\\zero"), 0);
  // A list answers 4 only when none of its names is found; one hit is enough for 0, and the
  // unknown names are passed over.
  EXPECT_EQ(archive.nDeleteList(u"nothing\r\nnone"), 4);
  EXPECT_EQ(archive.nDeleteList(u"f3\r\nnone"), 0);
  EXPECT_EQ(Run("unzip -t e.zip"), 0);
  {
    // Reopening from disk shows that the changes reached the file and not just the list in memory.
    CArchive again;
    ASSERT_EQ(again.nOpen(Device("e.zip"), 0, 0), 0);
    ASSERT_EQ(again.nGetFileCount(), 2u);
    EXPECT_EQ(again.Name(0), u"renamed\\zero");
    EXPECT_EQ(again.Name(1), u"f2");
    int32_t result = -1;
    EXPECT_TRUE(Extract(again, u"renamed/zero", &result) == MixedBytes(20000, 0));
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(archive.nDeleteAll(), 0);
  EXPECT_EQ(archive.nGetFileCount(), 0u);
  // An empty zip file consists of its end record alone, which is 22 bytes without a comment.
  EXPECT_EQ(ReadHost("e.zip").size(), 22u);
}

TEST_F(ArchiveObjectTest, SplitVolumesInteroperateWithInfoZip) {
  CArchive archive;
  Create(archive, "big.zip");
  // Stored, the three parts make about 1200000 bytes, and 1200000 / 307200 is about 3.9, hence
  // four volumes.
  ASSERT_EQ(archive.nSetLevel(0), 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(archive.nAddBuffer(MixedBytes(400000, 10 + i), u"part" + std::u16string(1, char16_t(u'0' + i)), 0, true),
              0);
  uint32_t count = 0;
  EXPECT_EQ(archive.nGetVolumeCount(307199, &count, 0), 103);
  ASSERT_EQ(archive.nGetVolumeCount(307200, &count, 0), 0);
  ASSERT_EQ(count, 4u);
  // Volumes are written from the highest index down, so none needs the lower ones on disk first.
  // Testing before decrementing ends the loop after volume 0 without the unsigned counter wrapping
  // into another pass.
  for (uint32_t v = count; v-- > 0;) ASSERT_EQ(archive.nWriteVolume(Device("vol/split.zip"), 307200, v, 0), 0) << v;
  for (const char* name : {"vol/split.z01", "vol/split.z02", "vol/split.z03"})
    EXPECT_LE(std::filesystem::file_size(Host(name)), 307200u) << name;
  ASSERT_EQ(Run("zip -q -s 0 vol/split.zip --out joined.zip"), 0);
  EXPECT_EQ(Run("unzip -t joined.zip"), 0);

  CArchive spanned;
  ASSERT_EQ(spanned.nOpen(Device("vol/split.zip"), 0, 0), 0);
  EXPECT_TRUE(spanned.bIsSpanned());
  EXPECT_EQ(spanned.nGetDiskCount(), 4u);
  int32_t result = -1;
  // part1 covers roughly bytes 400000 to 800000 and so crosses the volume boundary near 614400:
  // reading it has to switch volumes in the middle of an entry.
  EXPECT_TRUE(Extract(spanned, u"part1", &result) == MixedBytes(400000, 11));
  EXPECT_EQ(result, 0);
  // A spanned archive cannot be added to (101), and one that is not split cannot be joined (100).
  EXPECT_EQ(spanned.nAddBuffer("x", u"x", 0, true), 101);
  EXPECT_EQ(spanned.nJoinVolumes(Device("ours.zip"), nullptr, 0), 0);
  EXPECT_EQ(Run("unzip -t ours.zip"), 0);
  EXPECT_EQ(archive.nJoinVolumes(Device("no.zip"), nullptr, 0), 100);

  WriteHost("src/one.bin", MixedBytes(500000, 20));
  WriteHost("src/two.bin", MixedBytes(300000, 21));
  // The other direction: volumes of 200k, or 204800 bytes, made by Info-ZIP. The stored data of
  // two.bin starts after about 500000 bytes, in the third volume, and runs into the fourth.
  ASSERT_EQ(Run("cd src && zip -q -0 -s 200k ../info.zip one.bin two.bin"), 0);
  CArchive info;
  ASSERT_EQ(info.nOpen(Device("info.zip"), 0, 0), 0);
  EXPECT_TRUE(info.bIsSpanned());
  EXPECT_TRUE(Extract(info, u"two.bin", &result) == ReadHost("src/two.bin"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info.nJoinVolumes(Device("info-joined.zip"), nullptr, 0), 0);
  EXPECT_EQ(Run("unzip -t info-joined.zip"), 0);
}

TEST_F(ArchiveObjectTest, VolumesWithoutTheSplitMarkerJoinWithTheirOffsetsKept) {
  WriteHost("src/one.bin", MixedBytes(500000, 20));
  WriteHost("src/two.bin", MixedBytes(300000, 21));
  ASSERT_EQ(Run("cd src && zip -q -0 -s 200k ../info.zip one.bin two.bin"), 0);
  // The first volume without its marker; the entries on disk 0 then begin 4 bytes earlier.
  const Bytes first = ReadHost("info.z01");
  // Makes sure Info-ZIP did write the marker; otherwise cutting four bytes would destroy the first
  // entry's header.
  ASSERT_EQ(first.substr(0, 4), Bytes("PK\x07\x08", 4));
  WriteHost("info.z01", first.substr(4));
  Bytes last = ReadHost("info.zip");
  // Searched from the back, because the end record closes the file and the same bytes could occur
  // earlier in stored data.
  const size_t end = last.rfind(Bytes("PK\x05\x06", 4));
  ASSERT_NE(end, Bytes::npos);
  // Zip numbers are little-endian. The readers go through uint8_t so that bytes from 0x80 up are
  // not sign-extended, and they capture `last` by reference.
  const auto u16 = [&](size_t at) { return uint32_t(uint8_t(last[at])) | uint32_t(uint8_t(last[at + 1])) << 8; };
  const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  ASSERT_EQ(u16(end + 6), u16(end + 4));  // the directory lies in the last volume
  size_t at = u32(end + 16);
  // Walks the directory records: 46 fixed bytes plus the lengths of name, extra field and comment.
  // The step also runs after the `continue` below.
  for (uint32_t n = u16(end + 10); n-- > 0; at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32)) {
    ASSERT_EQ(last.substr(at, 4), Bytes("PK\x01\x02", 4));
    // An entry's offset counts from the start of its own volume, so only entries that begin on
    // disk 0 move. one.bin goes from offset 4, right behind the marker, to 0.
    if (u16(at + 34) != 0) continue;
    const uint32_t offset = u32(at + 42) - 4;
    for (int i = 0; i < 4; ++i) last[at + 42 + i] = char(offset >> (8 * i));
  }
  WriteHost("info.zip", last);
  CArchive info;
  ASSERT_EQ(info.nOpen(Device("info.zip"), 0, 0), 0);
  int32_t result = -1;
  // With offsets off by four bytes the entry's header would not be found, so this extraction
  // checks both the patched directory and the reader.
  EXPECT_TRUE(Extract(info, u"one.bin", &result) == ReadHost("src/one.bin"));
  EXPECT_EQ(result, 0);
  ASSERT_EQ(info.nJoinVolumes(Device("joined.zip"), nullptr, 0), 0);
  EXPECT_EQ(Run("unzip -t joined.zip"), 0);
}

// The prompt of the volume test: puts the missing volume back on its second call.
std::string gMissingVolume, gVolumeKept;
int gPromptCalls = 0;
// Answering 1 means look again, 0 means give up. The first call answers 1 without restoring
// anything, which forces a second prompt.
int32_t RestoringPrompt(CXError*, const archives::VolumePromptInfo* info) {
  ++gPromptCalls;
  if (gPromptCalls < 2) return 1;  // asked again while the volume is still missing
  std::filesystem::rename(gVolumeKept, gMissingVolume);
  return 1;
}
uint32_t gPromptMessage = 0, gPromptVolume = 0;
// Records what it was shown for the test to check; either pointer may be null and then counts as
// 0.
int32_t GivingUpPrompt(CXError* error, const archives::VolumePromptInfo* info) {
  gPromptMessage = error ? error->nCode : 0;
  gPromptVolume = info ? info->volumeNumber : 0;
  return 0;
}

TEST_F(ArchiveObjectTest, AMissingVolumeIsAskedForUntilItIsThereOrThePromptGivesUp) {
  WriteHost("src/one.bin", MixedBytes(500000, 30));
  ASSERT_EQ(Run("cd src && zip -q -0 -s 200k ../v.zip one.bin"), 0);
  gMissingVolume = Host("v.z02");
  gVolumeKept = Host("kept.z02");
  // Moved away before the archive is opened: opening needs the last volume only, and the gap shows
  // once extraction reaches it.
  std::filesystem::rename(gMissingVolume, gVolumeKept);
  CArchive archive;
  ASSERT_EQ(archive.nOpen(Device("v.zip"), 0, 0), 0);
  EXPECT_EQ(archive.nExtractToFile(u"one.bin", Device("a.bin"), GivingUpPrompt, 0, 0, 0, 0), 4);
  EXPECT_EQ(gPromptMessage, 420126u) << "the prompt's message asks for the volume";
  EXPECT_EQ(gPromptVolume, 3u) << "v.z02 is disk index 1, shown as 1 + 2";
  // The counter is global, so it is reset before the extraction that uses it.
  gPromptCalls = 0;
  EXPECT_EQ(archive.nExtractToFile(u"one.bin", Device("b.bin"), RestoringPrompt, 0, 0, 0, 0), 0);
  EXPECT_EQ(gPromptCalls, 2);
  EXPECT_TRUE(ReadHost("b.bin") == ReadHost("src/one.bin"));
}

TEST_F(ArchiveObjectTest, TheErrorProcedureRetriesStopsOrGoesOn) {
  CArchive archive;
  Create(archive, "r.zip");
  ASSERT_EQ(archive.nAddBuffer("one", u"one.txt", 0, true), 0);
  ASSERT_EQ(archive.nAddBuffer("two", u"two.txt", 0, true), 0);
  std::filesystem::create_directories(Host("t/one.txt"));  // a folder stands where the first file goes
  struct Case {
    const char* what;
    std::vector<int32_t> answers;
    int32_t result;
    int calls;
  };
  // The answers are 0 to retry, 1 to go on and 2 to stop. Retrying meets the same folder again, so
  // the second row takes two calls. Without a procedure the first error ends the extraction with
  // 2.
  const Case cases[] = {{"no procedure", {}, 2, 0}, {"retry, then go on", {0, 1}, 0, 2}, {"stop", {2}, 2, 1}};
  for (const Case& c : cases) {
    int calls = 0;
    archives::ErrorProcedure onError;
    if (!c.answers.empty())
      onError = [&](int32_t, const std::u16string& entry) {
        EXPECT_EQ(entry, u"one.txt");
        // Past the end of the list the last answer repeats, so a surplus call shows up as a wrong
        // count and not as a read out of bounds.
        return c.answers[size_t(std::min<int>(calls++, int(c.answers.size()) - 1))];
      };
    EXPECT_EQ(archive.nExtractAll(Device("t"), nullptr, 0, 0, 0, onError), c.result) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
  }
  EXPECT_EQ(ReadHost("t/two.txt"), "two") << "the procedure let the extraction go on";
}

// The progress window of the test: notes each percentage and closes itself
// when it is told 100 or `gCloseAt`.
std::vector<uint32_t> gPercents;
// Percentages end at 100, so 1000 keeps the window open for the whole operation.
uint32_t gCloseAt = 1000;
int32_t ProgressProcedure(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == archives::kProgressMessage) {
    // Noted before the window may be destroyed, so the percentage that closes it is recorded too.
    gPercents.push_back(wParam);
    if (wParam >= gCloseAt) platform::ui::DestroyWindow(window);
    return 0;
  }
  return platform::ui::DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(ArchiveObjectTest, ProgressGoesToTheWindowAndItsClosingStopsTheOperation) {
  const platform::ui::WindowClassSpec spec{0, ProgressProcedure, 0, 0, nullptr, 0, 0, 0, nullptr, u"KVZipProgress"};
  // The class has to be registered before a window can be created from its name.
  platform::ui::RegisterWindowClass(spec);
  CArchive archive;
  Create(archive, "g.zip");
  ASSERT_EQ(archive.nSetLevel(0), 0);
  ASSERT_EQ(archive.nAddBuffer(MixedBytes(200000, 40), u"big", 0, true), 0);
  const platform::ui::Hwnd window =
      platform::ui::CreateWindow(0, u"KVZipProgress", u"", 0x80000000u, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
  ASSERT_TRUE(platform::ui::IsWindow(window));
  gPercents.clear();
  gCloseAt = 1000;
  archive.SetProgressValue(7);
  ASSERT_EQ(archive.nExtractToFile(u"big", Device("whole.bin"), nullptr, 0, window, 7, 0), 0);
  ASSERT_FALSE(gPercents.empty());
  // The last report must be exactly 100 and none may be lower than the one before it.
  EXPECT_EQ(gPercents.back(), 100u);
  EXPECT_TRUE(std::is_sorted(gPercents.begin(), gPercents.end()));
  // Both globals are set anew for the second run. Closing the window from inside its own procedure
  // is what the extraction notices, and it answers 106.
  gPercents.clear();
  gCloseAt = 1;  // closed at the first block
  EXPECT_EQ(archive.nExtractToFile(u"big", Device("part.bin"), nullptr, 0, window, 7, 0), 106);
  EXPECT_FALSE(platform::ui::IsWindow(window));
  ASSERT_TRUE(std::filesystem::exists(Host("part.bin"))) << "the user's stop keeps what was written";
  const Bytes part = ReadHost("part.bin");
  EXPECT_GT(part.size(), 0u);
  EXPECT_LT(part.size(), 200000u) << "the partly written file stays";
  // Comparing with the entry's own beginning shows that the blocks written before the stop are
  // intact and in order.
  EXPECT_TRUE(part == MixedBytes(200000, 40).substr(0, part.size())) << "what was written is the entry's start";
}

TEST_F(ArchiveObjectTest, BulkExtractionKeepsHostileNamesInsideTheTarget) {
  // Python's zipfile stores these names as given, which most zip tools would refuse to do.
  ASSERT_EQ(Run("python3 -c \"import zipfile; z=zipfile.ZipFile('evil.zip','w'); "
                "[z.writestr(n, 'x') for n in ['../../escape.txt', '/abs/root.txt', 'ok/../../up.txt', 'C:/drive.txt', "
                "'fine/inner.txt']]\""),
            0);
  CArchive archive;
  ASSERT_EQ(archive.nOpen(Device("evil.zip"), 0, 0), 0);
  std::filesystem::create_directories(Host("target"));
  EXPECT_EQ(archive.nExtractAll(Device("target"), nullptr, 0, 0, 0, nullptr), 0);
  // Each name keeps its ordinary parts and loses the rest: C:/drive.txt becomes drive.txt, and
  // ok/../../up.txt becomes ok/up.txt.
  for (const char* inside : {"target/escape.txt", "target/abs/root.txt", "target/ok/up.txt", "target/drive.txt",
                             "target/fine/inner.txt"})
    EXPECT_TRUE(std::filesystem::exists(Host(inside))) << inside;
  EXPECT_FALSE(std::filesystem::exists(Host("escape.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host("abs")));
}

TEST_F(ArchiveObjectTest, AnEntryNeverProducesMoreThanItsListedSize) {
  // A deflated entry whose directory claims 100 bytes holds a megabyte.
  ASSERT_EQ(Run("python3 -c \"import zipfile; z=zipfile.ZipFile('bomb.zip','w',zipfile.ZIP_DEFLATED); "
                "z.writestr('bomb', b'\\0'*1000000)\""),
            0);
  Bytes bytes = ReadHost("bomb.zip");
  const size_t central = bytes.find(Bytes("PK\x01\x02", 4));
  // The listed size stands at offset 24 of the directory record and at 22 of the local header,
  // which starts the file. Both become 0x64, or 100, so that they agree. The explicit length 4 is
  // needed because the text contains zero bytes.
  bytes.replace(central + 24, 4, Bytes("\x64\x00\x00\x00", 4));
  bytes.replace(22, 4, Bytes("\x64\x00\x00\x00", 4));
  WriteHost("bomb.zip", bytes);
  CArchive archive;
  ASSERT_EQ(archive.nOpen(Device("bomb.zip"), 0, 0), 0);
  int32_t result = -1;
  EXPECT_EQ(Extract(archive, u"bomb", &result).size(), 100u);
  // The stored CRC still covers the full 1000000 bytes, so the first 100 cannot match it. The
  // buffer keeps them all the same, while extraction to a file leaves nothing behind.
  EXPECT_EQ(result, 30) << "the CRC of the cut data does not match";
  EXPECT_EQ(archive.nExtractToFile(u"bomb", Device("bomb.out"), nullptr, 0, 0, 0, 0), 30);
  EXPECT_FALSE(std::filesystem::exists(Host("bomb.out"))) << "data that failed its check is not kept";
}

// Every operation that writes a file writes it under a temporary name and
// gives it its name only once the entry is known good: a failure leaves a
// file already there byte for byte as it was, makes no new one and leaves
// nothing else in the folder.
TEST_F(ArchiveObjectTest, AFileIsWrittenOnlyOnceItsEntryIsKnownGood) {
  WriteHost("src/one.bin", MixedBytes(500000, 30));
  ASSERT_EQ(Run("cd src && zip -q -P right ../locked.zip one.bin"), 0);
  ASSERT_EQ(Run("cd src && zip -q -0 -s 200k ../v.zip one.bin && mv ../v.z02 ../v.kept"), 0);
  ASSERT_EQ(Run("python3 -c \"import zipfile; z=zipfile.ZipFile('bad.zip','w'); z.writestr('one.bin', b'x'*5000)\""), 0);
  Bytes bad = ReadHost("bad.zip");
  // 30 bytes of local header, 7 of the name one.bin, then 100 bytes into the data: offset 137,
  // where an x becomes a y.
  bad[30 + 7 + 100] = 'y';  // a stored byte: the CRC no longer matches
  WriteHost("bad.zip", bad);

  CArchive locked, volumes, damaged;
  ASSERT_EQ(locked.nOpen(Device("locked.zip"), 0, 0), 0);
  ASSERT_EQ(volumes.nOpen(Device("v.zip"), 0, 0), 0);
  ASSERT_EQ(damaged.nOpen(Device("bad.zip"), 0, 0), 0);
  const std::u16string wrong = u"wrong", right = u"right";
  struct Row {
    const char* what;
    // The rows run in order and share the three archives: "no password" must come before the row
    // that sets a wrong one, since a password stays set on its object.
    std::function<int32_t(const std::u16string&)> write;
    int32_t code;
  };
  const Row rows[] = {
      {"no password", [&](const std::u16string& t) { return locked.nExtractToFile(u"one.bin", t, nullptr, 0, 0, 0, 0); }, 21},
      {"a wrong password", [&](const std::u16string& t) {
         locked.nSetPassword(&wrong);
         return locked.nExtractToFile(u"one.bin", t, nullptr, 0, 0, 0, archives::kOptionReplace);
       }, 21},
      {"data failing its check", [&](const std::u16string& t) { return damaged.nExtractToFile(u"one.bin", t, nullptr, 0, 0, 0, 0); }, 30},
      {"a volume missing", [&](const std::u16string& t) { return volumes.nExtractToFile(u"one.bin", t, GivingUpPrompt, 0, 0, 0, 0); }, 4},
      {"volumes joined with one missing", [&](const std::u16string& t) { return volumes.nJoinVolumes(t, GivingUpPrompt, 0); }, 4},
  };
  for (const Row& row : rows) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (existing ? ", over a file" : ", no file there"));
      // The folder is emptied for each run, so the entry count below sees only what this run left
      // behind.
      std::filesystem::remove_all(Host("out"));
      std::filesystem::create_directories(Host("out"));
      if (existing) WriteHost("out/one.bin", "twenty-six bytes kept here");
      EXPECT_EQ(row.write(Device("out/one.bin")), row.code);
      if (existing) EXPECT_EQ(ReadHost("out/one.bin"), "twenty-six bytes kept here");
      // One entry when the old file was there and none otherwise: a leftover temporary file would
      // raise the number.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("out")), {}), existing ? 1 : 0);
    }
  }
  // Known good, the entry takes the name, over a read-only file only when
  // asked to replace it.
  locked.nSetPassword(&right);
  // The last run above had no file in place, so the folder out exists and is empty here.
  WriteHost("out/one.bin", "twenty-six bytes kept here");
  std::filesystem::permissions(Host("out/one.bin"), std::filesystem::perms::owner_read);
  // The password is right this time, so 2 comes from the read-only target alone, and the old
  // content must survive. The same call with kOptionReplace then succeeds.
  EXPECT_EQ(locked.nExtractToFile(u"one.bin", Device("out/one.bin"), nullptr, 0, 0, 0, 0), 2);
  EXPECT_EQ(ReadHost("out/one.bin"), "twenty-six bytes kept here");
  EXPECT_EQ(locked.nExtractToFile(u"one.bin", Device("out/one.bin"), nullptr, 0, 0, 0, archives::kOptionReplace), 0);
  EXPECT_TRUE(ReadHost("out/one.bin") == ReadHost("src/one.bin"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("out")), {}), 1);
}

}  // namespace
