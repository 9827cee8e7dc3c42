#include <gtest/gtest.h>

#include <fstream>

#include "common/containers/ByteBuffer.h"
#include "controls/objectmodel/files/FileUtilities.h"
#include "platform/Files.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

using FileUtilitiesTest = TemporaryDeviceRoot;

TEST_F(FileUtilitiesTest, FolderPathsCreateEveryMissingLevel) {
  EXPECT_TRUE(bCreateFolderPath(u"\\a\\b\\c\\"));
  EXPECT_NE(platform::GetFileAttributes(u"\\a\\b") & platform::kFileAttributeDirectory, 0u);
  EXPECT_TRUE(bCreateFolderPath(u"\\a\\b\\c"));  // exists already
  std::ofstream(Host("a/file")) << "x";
  EXPECT_FALSE(bCreateFolderPath(u"\\a\\file"));  // a file of that name
  EXPECT_FALSE(bCreateFolderPath(u""));
  EXPECT_FALSE(bCreateFolderPath(u"\\\\server"));  // a network path without a share
}

TEST_F(FileUtilitiesTest, TemporaryFilesAreNewAndDistinct) {
  std::u16string first, second;
  ASSERT_TRUE(bMakeTempFile(&first));
  ASSERT_TRUE(bMakeTempFile(&second));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(u"\\Temp\\cpt", 0), 0u);
  EXPECT_NE(platform::GetFileAttributes(first), platform::kInvalidFileAttributes);
}

TEST_F(FileUtilitiesTest, WholeFilesAreRead) {
  std::ofstream(Host("data.bin"), std::ios::binary) << "abc";
  std::ofstream(Host("empty.bin"), std::ios::binary);
  CByteBuffer buffer;
  ASSERT_TRUE(bReadWholeFile(&buffer, u"\\data.bin"));
  ASSERT_EQ(buffer.nSize(), 3u);
  EXPECT_EQ(buffer.pData()[2], 'c');
  EXPECT_TRUE(bReadWholeFile(&buffer, u"\\empty.bin"));
  EXPECT_EQ(buffer.nSize(), 0u);
  buffer.bSetSize(2);
  EXPECT_FALSE(bReadWholeFile(&buffer, u"\\missing.bin"));
  EXPECT_EQ(buffer.nSize(), 2u);  // unchanged
}

}  // namespace
