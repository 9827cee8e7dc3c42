/*
 * Checks the reader of the library list by writing blocks with the fixture kit and reading them
 * back. The same three entries go through each accepted version, then through refused versions,
 * truncated blocks and a damaged signature.
 */
#include "launcher/resources/LibraryListBlock.h"

#include <gtest/gtest.h>

#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

std::vector<fixture::LibraryBlockEntry> Entries() {
  // Byte E9 is é in code page 1252. The escape ends at the dot; a hex digit straight after it
  // would become part of it.
  return {{0x07, "kp200vm.dll", 0, 0}, {0x05, "monobj\xE9.dll", 1, 1}, {0x00, "", 8, 0}};
}

TEST(LibraryListBlock, ReadsTheEntriesOfEveryVersion) {
  for (uint16_t version : {0x5800, 0x5801, 0x5900, 0x5901}) {
    SCOPED_TRACE(version);
    const fixture::Bytes block = fixture::WriteLibraryListBlock(version, 0, Entries());
    std::vector<launcher::LibraryListEntry> entries;
    ASSERT_TRUE(launcher::bReadLibraryListEntries(block.data(), block.size(), &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].flags, 0x07);
    EXPECT_EQ(entries[0].name, u"kp200vm.dll");
    EXPECT_EQ(entries[1].name, u"monobj\u00e9.dll") << "names are code page 1252";
    EXPECT_EQ(entries[1].component, 1u);
    EXPECT_EQ(entries[2].name, u"");
    EXPECT_EQ(entries[2].component, 8u);
  }
}

TEST(LibraryListBlock, RefusesOtherVersionsAndDamagedBlocks) {
  std::vector<launcher::LibraryListEntry> entries;
  // These values lie just below the lowest and just above the highest accepted version.
  for (uint16_t version : {0x57FF, 0x5902}) {
    const fixture::Bytes block = fixture::WriteLibraryListBlock(version, 0, Entries());
    EXPECT_FALSE(launcher::bReadLibraryListEntries(block.data(), block.size(), &entries)) << version;
  }
  fixture::Bytes block = fixture::WriteLibraryListBlock(0x5901, 0, Entries());
  for (size_t size = 0; size < block.size(); ++size)
    EXPECT_FALSE(launcher::bReadLibraryListEntries(block.data(), size, &entries)) << "cut to " << size;
  // The block is whole again here, so the changed byte is the only reason for refusal.
  block[3] = 'x';
  EXPECT_FALSE(launcher::bReadLibraryListEntries(block.data(), block.size(), &entries)) << "signature";
  // A list without entries is valid: the read succeeds and leaves the vector empty.
  const fixture::Bytes empty = fixture::WriteLibraryListBlock(0x5901, 0, {});
  ASSERT_TRUE(launcher::bReadLibraryListEntries(empty.data(), empty.size(), &entries));
  EXPECT_TRUE(entries.empty());
}

}  // namespace
