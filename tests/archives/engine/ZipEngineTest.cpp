// The zip engine on real files: archives it writes pass the outside
// archivers' tests (levels, passwords, UTF-8 names, Zip64), archives the
// outside archivers make read back byte for byte, damaged and hostile
// archives are refused with their codes, and in-place deletions and new
// names leave archives that the outside tools still accept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archives/engine/ZipEngine.h"
#include "common/streams/FileStream.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using zip::CZipEngine;

// Writes entries with the engine, or has outside programs make archives, then opens the file again
// with a fresh engine and compares what comes back. An Entry is what Write takes in and what the
// result of Read is checked against. The engine works on a CFileStream owned by the test, so the
// stream is opened first, handed over by SetStream and has to stay alive while the engine works.
// Tests of damage patch a sound archive at known header offsets and expect a given code from
// opening the archive or the entry.
struct Entry {
  std::u16string name;
  Bytes data;
};

// Device gives a path in the form the stream and the engine take, Host the path for the machine's
// own file calls; both name the same file, so a test can write through one and check through the
// other.
class ZipEngineTest : public ArchiveTest {
 protected:
  // CREATE_ALWAYS empties a file left by an earlier round, which the level loop relies on when it
  // writes a.zip again; OPEN_EXISTING fails on a missing file instead of making an empty one.
  // Write access is asked for in both cases, since renaming and deleting work through the same
  // stream.
  bool OpenFile(CFileStream& file, const std::string& relative, bool create) {
    return file.bOpen(Device(relative).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                      create ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
  }
  // Returns void because the ASSERT macros need it. A failed ASSERT leaves this method but not the
  // test that called it, so the caller goes on and fails later on a broken archive.
  void Write(const std::string& relative, const std::vector<Entry>& entries, int level = 6,
             const std::u16string& password = u"", bool utf8 = false, bool zip64 = false) {
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, relative, true));
    // Declared after the stream so that it is destroyed before it; the engine holds a pointer to
    // that stream.
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device(relative), true), 0);
    engine.SetLevel(level);
    engine.SetPassword(password);
    engine.SetUtf8Names(utf8);
    engine.SetZip64(zip64);
    for (const Entry& e : entries) {
      ASSERT_EQ(engine.nOpenNewEntry(nullptr, e.name, e.data.size()), 0);
      // Feeds the data in pieces of at most 100000 bytes: 300000 bytes make three calls, 70000
      // one, and an empty entry none, so that it is just opened and closed.
      for (size_t at = 0; at < e.data.size(); at += 100000) {
        const size_t n = std::min<size_t>(100000, e.data.size() - at);
        ASSERT_TRUE(engine.bWriteEntry(reinterpret_cast<const uint8_t*>(e.data.data() + at), uint32_t(n)));
      }
      ASSERT_EQ(engine.nCloseEntry(false, true), 0);
    }
    // The directory comes last, when the entries it lists are complete. With no entries this call
    // still writes the end record, which the empty archive test relies on.
    ASSERT_EQ(engine.nWriteCentralDirectory(false), 0);
  }
  // Reads one entry whole: the open result, the data, the close result.
  struct ReadResult {
    // Stays -1 when the name is not found, which keeps that case apart from a code answered by
    // nOpenEntry.
    int32_t open = -1;
    Bytes data;
    bool readFailed = false;  // a read answered false before the entry's end
    // Stays -1 when the entry was not opened, so a test that expects 0 here also fails on an entry
    // that was never reached.
    int32_t close = -1;
  };
  // Takes the password from the engine's present state, so SetPassword has to come before this
  // call. The lookup with false ignores case: PLAIN.TXT finds plain.txt.
  static ReadResult Read(CZipEngine& engine, const std::u16string& name) {
    ReadResult result;
    if (engine.nLocate(name, false) != 0) return result;
    result.open = engine.nOpenEntry();
    if (result.open != 0) return result;
    // bReadEntry is given no buffer length, so the buffer must have the size the engine itself
    // names for its output.
    std::vector<uint8_t> buffer(zip::kReadOutputSize);
    uint32_t count = 0;
    bool read = false;
    // Two things end the loop: true with a count of 0 is the regular end, false is a failure. On
    // false the && stops before count is looked at, so nothing from the failed call is appended.
    while ((read = engine.bReadEntry(buffer.data(), &count)) && count > 0)
      result.data.append(reinterpret_cast<char*>(buffer.data()), count);
    result.readFailed = !read;
    // Closed even after a failed read, so the caller sees both results. The checksum's verdict
    // comes from this call: a flipped data byte reads without complaint and is answered here with
    // 13.
    result.close = engine.nCloseEntry(true, false);
    return result;
  }
};

// The three entries cover a backslash in a name, an entry without data, and data longer than one
// write piece. Tests refer to them by place, so a change of order breaks the checks on [0] and
// [2].
const std::vector<Entry>& SampleEntries() {
  // Built once and kept for the whole run, so the returned reference and references to its
  // elements stay valid.
  static const std::vector<Entry> entries = {
      {u"docs\\readme.txt", MixedBytes(70000, 1)}, {u"empty.bin", ""}, {u"data/random.bin", MixedBytes(300000, 2)}};
  return entries;
}

TEST_F(ZipEngineTest, WrittenArchivesPassTheOutsideTestsAtEveryLevelAndWithAPassword) {
  struct Case {
    int level;
    std::u16string password;
    uint16_t flags;
  };
  // The expected flags follow the ZIP format: bits 1 and 2 tell the deflate level (1 gives 6, 2
  // gives 4, 9 gives 2, 6 gives 0), a password adds bit 0 for encryption and bit 3 for sizes that
  // follow the data. Level 9 with a password is therefore 2 + 1 + 8 = 11, and level 6 with one is
  // 9.
  const Case cases[] = {{0, u"", 0}, {1, u"", 6}, {2, u"", 4}, {6, u"", 0}, {9, u"", 2}, {9, u"s3cret", 11},
                        {6, u"s3cret", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Write("a.zip", SampleEntries(), c.level, c.password);
    const std::string pw = Utf16ToUtf8(c.password);
    // unzip takes the password as a separate word after -P, 7z takes it joined to -p. Without a
    // password the option is left out altogether.
    EXPECT_EQ(Run("unzip -t " + (pw.empty() ? "" : "-P " + pw + " ") + "a.zip"), 0);
    EXPECT_EQ(Run("7z t " + (pw.empty() ? "" : "-p" + pw + " ") + "a.zip"), 0);
    EXPECT_EQ(PythonTest("a.zip", pw), 0);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "a.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("a.zip"), false), 0);
    ASSERT_EQ(engine.Entries().size(), 3u);
    // The entry was given as docs\readme.txt; the archive stores a slash. The loop below still
    // asks for it with the backslash, so the lookup has to accept both spellings.
    EXPECT_EQ(engine.Entries()[0].name, u"docs/readme.txt");
    EXPECT_EQ(engine.Entries()[0].flags, c.flags);
    // Set after nOpen on purpose: the directory is not encrypted, so names and flags are there
    // before a password is known.
    engine.SetPassword(c.password);
    for (const Entry& e : SampleEntries()) {
      const ReadResult r = Read(engine, e.name);
      EXPECT_EQ(r.open, 0);
      EXPECT_EQ(r.close, 0);
      EXPECT_TRUE(r.data == e.data);
    }
  }
}

TEST_F(ZipEngineTest, Utf8NamesAreStoredWithTheirFlagAndOemNamesWithout) {
  Write("u.zip", {{u"\u00e9.txt", "x"}}, 6, u"", true);
  Write("o.zip", {{u"\u00e9.txt", "x"}}, 6, u"", false);
  EXPECT_EQ(Run("unzip -t u.zip"), 0);
  // Python takes a name without the UTF-8 flag as code page 437 and would show the two bytes of
  // the accented letter as two other characters, so this checks the flag as well as the bytes.
  EXPECT_EQ(Run("python3 -c \"import zipfile,sys; n=zipfile.ZipFile('u.zip').namelist(); "
                "sys.exit(0 if n==['\\u00e9.txt'] else 1)\""),
            0);
  for (const char* name : {"u.zip", "o.zip"}) {
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, name, false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device(name), false), 0);
    const bool utf8 = name[0] == 'u';
    // The accented letter takes two bytes in UTF-8 and one in the OEM code page, and .txt adds
    // four: 6 or 5.
    EXPECT_EQ(engine.Entries()[0].nameLength, utf8 ? 6 : 5);
    // 0x800 is bit 11 of the flags, the format's mark for a UTF-8 name.
    EXPECT_EQ((engine.Entries()[0].flags & 0x800) != 0, utf8);
    EXPECT_EQ(engine.Entries()[0].name, u"\u00e9.txt");
  }
}

TEST_F(ZipEngineTest, Zip64ModeWritesTheZip64RecordsThatOutsideToolsAccept) {
  // The entries are far too small to need Zip64; the last argument forces its records, so the test
  // needs no huge file.
  Write("z.zip", SampleEntries(), 6, u"", false, true);
  EXPECT_EQ(Run("unzip -t z.zip"), 0);
  EXPECT_EQ(Run("7z t z.zip"), 0);
  EXPECT_EQ(PythonTest("z.zip"), 0);
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "z.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("z.zip"), false), 0);
  EXPECT_TRUE(engine.bZip64());
  // 45 stands for version 4.5 of the format, the first with Zip64.
  EXPECT_EQ(engine.Entries()[2].versionNeeded, 45);
  EXPECT_TRUE(Read(engine, u"data/random.bin").data == SampleEntries()[2].data);
}

TEST_F(ZipEngineTest, ArchivesOfInfoZipAnd7ZipReadByteForByte) {
  WriteHost("src/plain.txt", MixedBytes(50000, 3));
  WriteHost("src/\xc3\xa9t\xc3\xa9.txt", MixedBytes(1000, 4));
  ASSERT_EQ(Run("cd src && zip -q -P pw ../info.zip plain.txt '\xc3\xa9t\xc3\xa9.txt'"), 0);
  ASSERT_EQ(Run("cd src && 7z a -tzip ../seven.zip plain.txt"), 0);
  ASSERT_EQ(Run("cd src && zip -q -0 ../stored.zip plain.txt"), 0);
  struct Case {
    const char* archive;
    std::u16string password;
  };
  for (const Case& c : {Case{"info.zip", u"pw"}, Case{"seven.zip", u""}, Case{"stored.zip", u""}}) {
    SCOPED_TRACE(c.archive);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, c.archive, false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device(c.archive), false), 0);
    engine.SetPassword(c.password);
    // Upper case on purpose: the stored name is plain.txt.
    const ReadResult r = Read(engine, u"PLAIN.TXT");
    EXPECT_EQ(r.open, 0);
    EXPECT_EQ(r.close, 0);
    EXPECT_TRUE(r.data == ReadHost("src/plain.txt"));
    // The accented file is in info.zip alone. The std::string makes this a comparison of text; two
    // const char pointers would be compared by address.
    if (c.archive == std::string("info.zip")) {
      const ReadResult accented = Read(engine, u"\u00e9t\u00e9.txt");
      EXPECT_EQ(accented.close, 0);
      EXPECT_TRUE(accented.data == ReadHost("src/\xc3\xa9t\xc3\xa9.txt"));
    }
  }
}

TEST_F(ZipEngineTest, SevenZipZip64WithTheSixtyFiveThousandFiveHundredThirtySixthEntryReads) {
  std::filesystem::create_directories(Host("many"));
  // The temporary stream creates an empty file and closes it at the end of the statement, so no
  // more than one is open at a time.
  for (int i = 0; i < 65536; ++i) std::ofstream(Host("many/" + std::to_string(i)));
  ASSERT_EQ(Run("cd many && 7z a -tzip -mx=0 ../many.zip ."), 0);
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "many.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("many.zip"), false), 0);
  // The plain end record counts entries in 16 bits, at most 65535, so 65536 can only come from the
  // Zip64 end record.
  EXPECT_EQ(engine.nTotalEntries(), 65536u);
  EXPECT_EQ(engine.Entries().size(), 65536u);
  EXPECT_EQ(engine.nLocate(u"65535", true), 0);
  // nLocate makes the entry it finds the current one. The files are named from 0, so 65535 is the
  // name with the highest number.
  EXPECT_EQ(engine.pCurrent()->name, u"65535");
}

TEST_F(ZipEngineTest, AWrongPasswordFailsBeforeAnyDataAndAFlippedByteFailsTheCrc) {
  Write("p.zip", SampleEntries(), 6, u"right");
  {
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "p.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("p.zip"), false), 0);
    // The header's check byte stops a wrong password before any data,
    // except one time in 256, when the data then fails to inflate or fails
    // its CRC: never is the entry given as read.
    int stoppedAtOpen = 0;
    // Near misses of the true password: another case, a trailing space, swapped letters, a missing
    // first letter.
    for (const char16_t* wrong : {u"wrong", u"Right", u"right ", u"rihgt", u"x", u"wrong2", u"r", u"ight"}) {
      SCOPED_TRACE(Utf16ToUtf8(wrong));
      engine.SetPassword(wrong);
      const ReadResult r = Read(engine, u"docs/readme.txt");
      // 14 is the answer when the check byte already refuses the password; there is then no data
      // to judge.
      if (r.open == 14) {
        ++stoppedAtOpen;
        continue;
      }
      EXPECT_EQ(r.open, 0);
      EXPECT_TRUE(r.readFailed || r.close != 0) << "a wrong password's data is refused by the read or the close";
      EXPECT_NE(r.data, SampleEntries()[0].data);
    }
    // Asks for one refusal, not eight, because a single wrong password may match the check byte by
    // chance; the branch above deals with that one.
    EXPECT_GE(stoppedAtOpen, 1);
  }
  WriteHost("src/plain.txt", MixedBytes(5000, 5));
  ASSERT_EQ(Run("cd src && zip -q -0 ../stored.zip plain.txt"), 0);
  Bytes bytes = ReadHost("stored.zip");
  // 30 is the fixed part of a local header and 9 the length of plain.txt. The 100 steps over the
  // extra field that zip writes there and lands well inside the 5000 data bytes.
  bytes[30 + 9 + 100] ^= 0x01;  // a data byte of the only entry
  WriteHost("stored.zip", bytes);
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "stored.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("stored.zip"), false), 0);
  const ReadResult r = Read(engine, u"plain.txt");
  EXPECT_EQ(r.open, 0);
  // A stored entry has no compressed stream to upset, so the full length comes back and the damage
  // shows in the checksum alone.
  EXPECT_EQ(r.data.size(), 5000u);
  EXPECT_EQ(r.close, 13);
}

TEST_F(ZipEngineTest, AStubInFrontIsSkippedAndTheRefusedMarkerIsNotAnArchive) {
  Write("a.zip", SampleEntries());
  // 2 + 39998 = 40000 bytes in front. The offsets inside the archive are left as they were, so the
  // engine has to find the shift itself and add it to each offset it follows.
  WriteHost("stub.zip", Bytes("MZ") + Bytes(40000 - 2, '\x90') + ReadHost("a.zip"));
  WriteHost("marked.zip", Bytes("KVZIP10") + ReadHost("a.zip"));
  {
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "stub.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("stub.zip"), false), 0);
    EXPECT_EQ(engine.nBytesInFront(), 40000u);
    EXPECT_TRUE(Read(engine, u"data/random.bin").data == SampleEntries()[2].data);
  }
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "marked.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  EXPECT_EQ(engine.nOpen(Device("marked.zip"), false), 3);
}

TEST_F(ZipEngineTest, AnEntryOfAnotherMethodIsListedButNotOpened) {
  // 7-Zip's AES entries carry method 99, which this engine does not read.
  WriteHost("src/plain.txt", MixedBytes(3000, 9));
  ASSERT_EQ(Run("cd src && 7z a -tzip -pX -mem=AES256 ../aes.zip plain.txt"), 0);
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "aes.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("aes.zip"), false), 0);
  ASSERT_EQ(engine.Entries().size(), 1u);
  EXPECT_EQ(engine.Entries()[0].method, 99);
  // The password is the right one, so the 3 below is about the method and not about the password,
  // which would answer 14.
  engine.SetPassword(u"X");
  EXPECT_EQ(Read(engine, u"plain.txt").open, 3);
}

TEST_F(ZipEngineTest, AnEmptyArchiveIsTheTwentyTwoByteEndRecord) {
  Write("e.zip", {});
  // Four signature bytes and 18 zeros: no entries, a directory of size 0 at offset 0, and no
  // comment.
  EXPECT_EQ(ReadHost("e.zip"), Bytes("PK\x05\x06", 4) + Bytes(18, '\0'));
}

TEST_F(ZipEngineTest, TheZip64BlockCountsOnlyAtTheStartOfTheCentralExtraField) {
  const Bytes data = MixedBytes(1000, 4);
  Write("a.zip", {{u"a.txt", data}});
  const Bytes good = ReadHost("a.zip");
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end. Low byte first, e8 03 is 0x03E8 = 1000.
  const Bytes size64 = Bytes("\xe8\x03\x00\x00\x00\x00\x00\x00", 8);  // 1000
  // Block tag 1, then the length 8, then one 64-bit value: the uncompressed size, the one field
  // that is set to all ones below.
  const Bytes zip64Block = Bytes("\x01\x00\x08\x00", 4) + size64;
  const Bytes otherBlock = Bytes("\x0a\x00\x04\x00\x00\x00\x00\x00", 8);
  struct Case {
    const char* what;
    Bytes extra;
    bool zip64;
    uint64_t uncompressed;
  };
  const Case cases[] = {
      {"Zip64 block first", zip64Block + otherBlock, true, 1000},
      {"another block first", otherBlock + zip64Block, false, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Version needed 45, uncompressed size all ones, the extra field after the name.
    Bytes bytes = good;
    const size_t directory = bytes.find(Bytes("PK\x01\x02", 4));
    bytes.replace(directory + 6, 2, Bytes("\x2d\x00", 2));
    bytes.replace(directory + 24, 4, Bytes("\xff\xff\xff\xff", 4));
    // Both cases add 12 + 8 = 20 bytes, which fits the low byte of the length field.
    bytes[directory + 30] = char(c.extra.size());
    // The fixed part of a central header is 46 bytes and the name a.txt takes 5; the extra field
    // comes right after.
    bytes.insert(directory + 46 + 5, c.extra);
    // Looked up after the insertion, which has moved the end record 20 bytes on.
    const size_t end = bytes.rfind(Bytes("PK\x05\x06", 4));
    // The directory's size grows with the extra field, from 46 + 5 = 51 to 71, so nothing carries
    // into the next byte. Its offset stays, as the bytes went in behind its start.
    bytes[end + 12] = char(uint8_t(bytes[end + 12]) + c.extra.size());
    WriteHost("x.zip", bytes);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "x.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("x.zip"), false), 0);
    EXPECT_EQ(engine.bZip64(), c.zip64);
    EXPECT_EQ(engine.Entries()[0].uncompressedSize, c.uncompressed);
    // Where the block is ignored, the size stays 0xFFFFFFFF and does not match the data, so that
    // entry is not read.
    if (c.zip64) EXPECT_TRUE(Read(engine, u"a.txt").data == data);
  }
}

TEST_F(ZipEngineTest, AnEntryWhoseHeaderCannotBeWrittenLeavesTheCountsAsTheyWere) {
  Write("a.zip", SampleEntries());
  CFileStream file;
  // Opened here without GENERIC_WRITE, unlike OpenFile, so that the engine's writing of a header
  // fails with 5.
  ASSERT_TRUE(file.bOpen(Device("a.zip").c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, nullptr));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("a.zip"), false), 0);
  EXPECT_EQ(engine.nOpenNewEntry(nullptr, u"new.txt", 10), 5);
  EXPECT_EQ(engine.nAddFolderEntry(nullptr, u"folder/"), 5);
  // A count that had grown before the failed write would leave the list with an entry that is not
  // in the file.
  EXPECT_EQ(engine.Entries().size(), 3u);
  EXPECT_EQ(engine.nTotalEntries(), 3u);
}

TEST_F(ZipEngineTest, DamagedDirectoriesAreRefused) {
  Write("a.zip", SampleEntries());
  const Bytes good = ReadHost("a.zip");
  const size_t end = good.rfind(Bytes("PK\x05\x06", 4));
  // The first central header belongs to docs/readme.txt, whose local header is at offset 0. Both
  // cases that get past nOpen damage this entry, which is why the loop reads it.
  const size_t directory = good.find(Bytes("PK\x01\x02", 4));
  // What opening the archive answers and, when it opens, what opening the
  // damaged entry answers: the directory's faults are format errors (3),
  // a local header that cannot be read an I/O error (5), one that differs
  // from its central record a format error.
  struct Case {
    const char* what;
    size_t at;
    Bytes bytes;
    // entry counts only when open is 0; elsewhere it is a filler.
    int32_t open, entry;
  };
  const Case cases[] = {
      {"count beyond the directory", end + 10, Bytes("\xff\x00", 2), 3, 0},
      {"directory size beyond the end record", end + 12, Bytes("\xff\xff\x00\x00", 4), 3, 0},
      {"directory offset past the end", end + 16, Bytes("\xff\xff\xff\x7f", 4), 3, 0},
      {"bad central signature", directory, Bytes("PK\x01\x03", 4), 3, 0},
      {"name length past the directory", directory + 28, Bytes("\xff\xff", 2), 3, 0},
      {"extra length past the directory", directory + 30, Bytes("\xff\xff", 2), 3, 0},
      {"comment length past the directory", directory + 32, Bytes("\xff\xff", 2), 3, 0},
      {"local offset outside the file", directory + 42, Bytes("\x00\x00\x00\x70", 4), 0, 5},
      {"local method 12", 8, Bytes("\x0c\x00", 2), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    // Replaces as many bytes as it puts in, so nothing moves and the one field is the sole
    // difference from the good archive.
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    WriteHost("d.zip", bytes);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "d.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("d.zip"), false), c.open);
    if (c.open == 0) EXPECT_EQ(Read(engine, u"docs/readme.txt").open, c.entry);
  }
  // The last central header's variable fields one byte longer than the
  // directory holds.
  const size_t last = good.rfind(Bytes("PK\x01\x02", 4));
  // Offsets of the name, extra and comment lengths in a central header. For the name, 15 becomes
  // 16, so the header claims one byte that already belongs to the end record.
  for (size_t field : {size_t{28}, size_t{30}, size_t{32}}) {
    SCOPED_TRACE(field);
    Bytes bytes = good;
    bytes[last + field] = char(uint8_t(bytes[last + field]) + 1);
    WriteHost("d.zip", bytes);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "d.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    EXPECT_EQ(engine.nOpen(Device("d.zip"), false), 3);
  }
  // One byte short of the end record, and one byte short of a central header.
  // (The signature still found with fewer than 22 bytes behind it is a short read.)
  const std::pair<size_t, int32_t> cuts[] = {{good.size() - 1, 5}, {end - 1, 3}};
  for (const auto& [cut, code] : cuts) {
    WriteHost("d.zip", good.substr(0, cut));
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "d.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    EXPECT_EQ(engine.nOpen(Device("d.zip"), false), code);
  }
}

TEST_F(ZipEngineTest, DeletingAndRenamingInPlaceKeepTheArchiveSound) {
  WriteHost("src/a.txt", MixedBytes(40000, 6));
  WriteHost("src/b.txt", MixedBytes(30000, 7));
  WriteHost("src/c.txt", MixedBytes(20000, 8));
  ASSERT_EQ(Run("cd src && zip -q ../edit.zip a.txt b.txt c.txt"), 0);
  struct Step {
    const char* what;
    bool rename;
    std::u16string name, newName;
    std::vector<std::u16string> names;
  };
  // The steps build on one another: each starts from the archive the step before has left, and
  // names lists the entries expected after it. Taking one out or changing the order makes the
  // later ones fail.
  const Step steps[] = {
      {"longer name", true, u"a.txt", u"folder/a-much-longer-name.txt", {u"folder/a-much-longer-name.txt", u"b.txt", u"c.txt"}},
      {"shorter name", true, u"B.TXT", u"b", {u"folder/a-much-longer-name.txt", u"b", u"c.txt"}},
      {"middle entry", false, u"b", u"", {u"folder/a-much-longer-name.txt", u"c.txt"}},
      {"last entry", false, u"c.txt", u"", {u"folder/a-much-longer-name.txt"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    {
      CFileStream file;
      ASSERT_TRUE(OpenFile(file, "edit.zip", false));
      CZipEngine engine;
      engine.SetStream(&file);
      ASSERT_EQ(engine.nOpen(Device("edit.zip"), false), 0);
      // The first name grows from 5 to 29 bytes, so what lies behind it has to make room for 24
      // more; the later steps shrink the file.
      if (s.rename) EXPECT_EQ(engine.nRenameEntry(s.name, s.newName), 0);
      else EXPECT_TRUE(engine.bDeleteEntry(s.name));
    }
    // Run after the block above has ended, so the engine and its stream are gone before unzip
    // looks at the file.
    EXPECT_EQ(Run("unzip -t edit.zip"), 0);
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "edit.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("edit.zip"), false), 0);
    ASSERT_EQ(engine.Entries().size(), s.names.size());
    for (size_t i = 0; i < s.names.size(); ++i) EXPECT_EQ(engine.Entries()[i].name, s.names[i]);
    // The first entry is renamed but never deleted, so its data has to be that of a.txt after each
    // step.
    EXPECT_TRUE(Read(engine, s.names[0]).data == ReadHost("src/a.txt"));
  }
}

TEST_F(ZipEngineTest, TheEntryLimitHoldsWithoutZip64Mode) {
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "l.zip", true));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("l.zip"), true), 0);
  engine.SetLevel(0);
  // Fills the 16-bit count to its highest value, 65535. The entries are empty, which keeps the
  // file small.
  for (int i = 0; i < 65535; ++i) {
    ASSERT_EQ(engine.nOpenNewEntry(nullptr, Utf8ToUtf16(std::to_string(i)), 0), 0);
    ASSERT_EQ(engine.nCloseEntry(false, true), 0);
  }
  EXPECT_EQ(engine.nOpenNewEntry(nullptr, u"one-more", 0), 107);
  // Zip64 may be switched on while the archive is being written. The same name is then accepted,
  // so the refusal before left nothing behind.
  engine.SetZip64(true);
  EXPECT_EQ(engine.nOpenNewEntry(nullptr, u"one-more", 0), 0);
}

// A sparse archive whose entries end just below 4 GiB and whose directory
// ends above: the second entry "b" (data "hi") lies below 4 GiB.
constexpr const char* kNearFourGiBArchive = R"(python3 -c "
import struct, zlib
f = open('near4g.zip', 'wb')
d = (1 << 32) - 50
n = d - 64
def local(name, size, crc):
    return struct.pack('<IHHHHHIIIHH', 0x04034b50, 10, 0, 0, 0, 0x21, crc, size, size, len(name), 0) + name
def central(name, size, crc, offset):
    return struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 10, 0, 0, 0, 0x21, crc, size, size, len(name),
                       0, 0, 0, 0, 0, offset) + name
f.write(local(b'a', n, 0))
f.seek(31 + n)
f.write(local(b'b', 2, zlib.crc32(b'hi')) + b'hi')
directory = central(b'a', n, 0, 0) + central(b'b', 2, zlib.crc32(b'hi'), 31 + n)
f.write(directory + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 2, 2, len(directory), d, 0))
")";

// The script puts the directory at 4 GiB - 50. Its two headers of 47 bytes take 94, so it ends 44
// bytes above 4 GiB. One more letter in the name moves its start to 4 GiB - 49, still within 32
// bits. A check on the file's length instead of the directory's start would refuse this rename.
// The entry a has no true checksum and is not read.
TEST_F(ZipEngineTest, ANameMayGrowWhenTheDataEndsBelowFourGiB) {
  ASSERT_EQ(Run(kNearFourGiBArchive), 0);
  {
    CFileStream file;
    ASSERT_TRUE(OpenFile(file, "near4g.zip", false));
    CZipEngine engine;
    engine.SetStream(&file);
    ASSERT_EQ(engine.nOpen(Device("near4g.zip"), false), 0);
    ASSERT_GE(uint64_t(file.nGetLength()), 1ull << 32) << "the directory ends above 4 GiB";
    EXPECT_EQ(engine.nRenameEntry(u"b", u"bb"), 0) << "the data and its directory start stay below 4 GiB";
  }
  CFileStream file;
  ASSERT_TRUE(OpenFile(file, "near4g.zip", false));
  CZipEngine engine;
  engine.SetStream(&file);
  ASSERT_EQ(engine.nOpen(Device("near4g.zip"), false), 0);
  ASSERT_EQ(engine.Entries().size(), 2u);
  EXPECT_EQ(engine.Entries()[1].name, u"bb");
  EXPECT_EQ(Read(engine, u"bb").data, "hi");
}

}  // namespace
