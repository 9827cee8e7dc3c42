/*
 * Builds program files in memory with the fixture kit's writer and reads them back in two steps:
 * the trailer at the end of the file tells where the directory starts, and the directory gives the
 * entries that a lookup then searches. The good file is the base for the other cases, which change
 * one byte of it or pass only a part of it, and expect a refusal. The offsets in the tests follow
 * from the sizes of the two sample resources, so a change to these moves the expected numbers too.
 */
#include "launcher/resources/ResourceDirectory.h"

#include <gtest/gtest.h>

#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

constexpr uint64_t kImageSize = 100;

// The second block is 10 bytes long: the four characters of the text and a terminator, two bytes
// each. With the 7 bytes before it, the data fills offsets 100 to 116.
std::vector<fixture::LauncherResource> TwoResources() {
  return {{"INFOEXE", 124, fixture::Bytes(7, 0xAB)}, {"FILEPATH", 109, fixture::Utf16TextResource(u"\\App")}};
}

// The whole file: an image of kImageSize bytes, then the resources.
fixture::Bytes ProgramFile(const std::vector<fixture::LauncherResource>& resources) {
  fixture::Bytes file(kImageSize, 0x7F);
  // The writer is told the image size because entry offsets count from the start of the file, not
  // from the start of the tail.
  const fixture::Bytes tail = fixture::WriteLauncherResources(kImageSize, resources);
  file.insert(file.end(), tail.begin(), tail.end());
  return file;
}

// The trailer must be read first, as it holds the directory's offset. The directory reader then
// gets the bytes from there to the end of the file, trailer included.
bool bRead(const fixture::Bytes& file, std::vector<launcher::ResourceEntry>* entries) {
  launcher::ResourceTrailer trailer;
  if (!launcher::bReadResourceTrailer(file.data(), file.size(), file.size(), &trailer)) return false;
  const size_t start = size_t(trailer.directoryOffset);
  return launcher::bReadResourceDirectory(file.data() + start, file.size() - start, file.size(), entries);
}

TEST(ResourceDirectory, FindsEachResourceTheKitAppended) {
  const fixture::Bytes file = ProgramFile(TwoResources());
  std::vector<launcher::ResourceEntry> entries;
  ASSERT_TRUE(bRead(file, &entries));
  ASSERT_EQ(entries.size(), 2u);
  // The lookup ignores case in the name, but the number and the whole name must match, as the two
  // null results below show.
  const launcher::ResourceEntry* record = launcher::FindResourceEntry(entries, "infoexe", 124);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->offset, kImageSize);
  EXPECT_EQ(record->size, 7u);
  const launcher::ResourceEntry* folder = launcher::FindResourceEntry(entries, "FILEPATH", 109);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->offset, kImageSize + 7);
  EXPECT_EQ(folder->size, 10u);
  EXPECT_EQ(launcher::FindResourceEntry(entries, "INFOEXE", 125), nullptr);
  EXPECT_EQ(launcher::FindResourceEntry(entries, "INFOEX", 124), nullptr);
}

TEST(ResourceDirectory, AnEmptyDirectoryIsRead) {
  const fixture::Bytes file = ProgramFile({});
  // Starts with a stale entry, so the test also proves that a successful read clears the list.
  std::vector<launcher::ResourceEntry> entries{{"X", 1, 0, 0}};
  ASSERT_TRUE(bRead(file, &entries));
  EXPECT_TRUE(entries.empty());
}

// Each row damages one field of a good file and must be refused.
TEST(ResourceDirectory, RefusesDamagedFiles) {
  const fixture::Bytes good = ProgramFile(TwoResources());
  // The good file has 205 bytes: 100 of image, 17 of data, two 32-byte entries from 117 and a
  // 24-byte trailer from 181. A count of 1 would end the directory at 149, a count of 3 at 213,
  // and neither meets the trailer. The second resource starts at 107, so 11 bytes would reach 118,
  // one past the directory's start.
  const size_t trailer = good.size() - launcher::kResourceTrailerSize;
  const size_t directory = trailer - 2 * launcher::kResourceEntrySize;
  struct Case {
    const char* reason;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"marker", trailer + 0, 'k'},
      {"marker's last byte", trailer + 7, 'T'},
      {"layout version 2", trailer + 8, 2},
      {"one entry fewer than the directory holds", trailer + 12, 1},
      {"one entry more than the directory holds", trailer + 12, 3},
      {"a count above the limit", trailer + 13, 1},
      {"directory offset one byte early", trailer + 16, uint8_t(good[trailer + 16] - 1)},
      {"directory offset one byte late", trailer + 16, uint8_t(good[trailer + 16] + 1)},
      {"directory offset past the file", trailer + 23, 1},
      {"second entry one byte longer than the room before the directory", directory + 32 + 28, 11},
      {"second entry starting past the directory", directory + 32 + 20, 0xFF},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row keeps the damage to one byte.
    fixture::Bytes file = good;
    file[c.at] = c.value;
    std::vector<launcher::ResourceEntry> entries;
    EXPECT_FALSE(bRead(file, &entries)) << c.reason;
  }
}

TEST(ResourceDirectory, RefusesShortInput) {
  const fixture::Bytes good = ProgramFile(TwoResources());
  const size_t directory = good.size() - launcher::kResourceTrailerSize - 2 * launcher::kResourceEntrySize;
  std::vector<launcher::ResourceEntry> entries;
  // The directory and trailer one byte short: the trailer is then misplaced.
  EXPECT_FALSE(launcher::bReadResourceDirectory(good.data() + directory + 1, good.size() - directory - 1,
                                                good.size(), &entries));
  // The trailer alone, one byte short of it, and nothing.
  launcher::ResourceTrailer trailer;
  const uint8_t* end = good.data() + good.size();
  EXPECT_TRUE(launcher::bReadResourceTrailer(end - 24, 24, good.size(), &trailer));
  EXPECT_FALSE(launcher::bReadResourceTrailer(end - 23, 23, good.size(), &trailer));
  EXPECT_FALSE(launcher::bReadResourceTrailer(end, 0, good.size(), &trailer));
  // A file size smaller than the trailer.
  EXPECT_FALSE(launcher::bReadResourceTrailer(end - 24, 24, 23, &trailer));
}

}  // namespace
