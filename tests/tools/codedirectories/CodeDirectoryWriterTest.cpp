#include <gtest/gtest.h>

#include "tools/fixturekit/CodeDirectoryWriter.h"

namespace {

using fixture::Bytes;

// Written by hand from the layouts.
TEST(CodeDirectoryWriter, MatchesHandWrittenDirectories) {
  fixture::CodeDirectorySpec v6;
  v6.version = 6;
  v6.entries.push_back({});
  v6.entries[0].objectId = 0x0102030405060708ull;
  v6.entries[0].codeId = 0x000B0001;
  v6.entries[0].codeSize = 2;
  v6.codeData = {0xCA, 0xFE};
  const Bytes expected6 = {0xC0, 0xDE, 6, 0, 1, 0, 0, 0, 22, 0, 0, 0,     // header
                           8, 7, 6, 5, 4, 3, 2, 1, 0x01, 0, 0x0B, 0,      // identifiers
                           0, 0, 0, 0, 0, 0, 2, 0, 0, 0,                  // texts, offset, size
                           0xCA, 0xFE};
  EXPECT_EQ(fixture::WriteCodeDirectory(v6), expected6);

  fixture::CodeDirectorySpec v9 = v6;
  v9.version = 9;
  v9.libraryWord = 0x11;
  v9.extra = {0x55};
  const Bytes expected9 = {0xC0, 0xDE, 9, 0, 0x11, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0,
                           66, 0, 0, 0,  // end of the entry
                           8, 7, 6, 5, 4, 3, 2, 1, 0x01, 0, 0x0B, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                           0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // settings 2-6
                           0, 0, 0, 0,   // flags
                           1, 0, 0, 0, 0x55, 0xCA, 0xFE};
  EXPECT_EQ(fixture::WriteCodeDirectory(v9), expected9);
}

TEST(CodeDirectoryWriter, MatchesHandWrittenDeclarationsBlock) {
  fixture::DeclarationsSpec spec;
  spec.version = 1;
  spec.sourceName = u"";
  spec.sourceKind = 2;
  spec.declarations = {{u"", 36, {0xAB}}};
  const Bytes expected = {12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // chunk header
                          33, 0, 0, 0, 0xE1, 0xE1, 0xE1, 0xE1,
                          9, 0, 0, 0, 0, 2, 0, 0, 0,             // name block
                          0xE2, 0xE2, 0xE2, 0xE2, 1, 0, 0, 0,
                          8, 0, 0, 0, 0, 36, 0, 0xAB};
  EXPECT_EQ(fixture::WriteDeclarationsBlock(spec), expected);
}

}  // namespace
