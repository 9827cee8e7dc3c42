#include <gtest/gtest.h>

#include "tests/tools/classblocks/ClassBlockGolden.h"
#include "tools/fixturekit/ClassBlockWriter.h"

namespace {

TEST(ClassBlockWriter, MatchesHandWrittenBlocks) {
  fixture::ClassBlock v81;
  v81.version = 81;
  v81.name = u"A";
  v81.codeId = 0x0102;
  v81.variables = {{u"x", 0x02, {8, 0}, fixture::SameLayout(4), {}}};
  EXPECT_EQ(fixture::ClassBlockBytes(v81), golden::kVersion81);

  fixture::ClassBlock v95;
  v95.version = 95;
  v95.requiredReader = 95;
  v95.instanceSizes = fixture::SameLayout(12);
  EXPECT_EQ(fixture::ClassBlockBytes(v95), golden::Version95());
}

// Every end offset points just behind its part: the next tag or the end tag.
TEST(ClassBlockWriter, EndOffsetsPointBehindTheirParts) {
  fixture::ClassBlock b;
  b.version = 95;
  b.name = u"C";
  b.paddingBeforeEnds = 2;
  const fixture::Bytes bytes = fixture::ClassBlockBytes(b);
  const uint32_t classEnd = bytes[6] | bytes[7] << 8 | bytes[8] << 16 | uint32_t(bytes[9]) << 24;
  ASSERT_EQ(classEnd, bytes.size() - 2);
  EXPECT_EQ(bytes[classEnd], 0x1A);
  EXPECT_EQ(bytes[classEnd - 1], 0xEE);
  const uint32_t headerEnd = bytes[20] | bytes[21] << 8 | bytes[22] << 16 | uint32_t(bytes[23]) << 24;
  EXPECT_EQ(bytes[headerEnd], 0xC1);
  EXPECT_EQ(bytes[headerEnd + 1], 0xA3);
}

}  // namespace
