// The device files memos are taken from and written to: a source another
// program still writes, a source of 4 GiB, and a write that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "database/foundation/EngineError.h"
#include "database/records/MemoFileTransfer.h"
#include "platform/FileSystemFaults.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

using MemoFileTransferTest = DeviceRootTest;

// The writer handle shares reading and writing and stays open until both functions have run, so
// each of them meets a file that already has a writer.
TEST_F(MemoFileTransferTest, ASourceStillOpenForWritingIsRead) {
  WriteHost("App/photo.bin", "abc");
  const platform::FileHandle writer =
      platform::OpenFile(u"\\App\\photo.bin", platform::kFileAccessRead | platform::kFileAccessWrite,
                         platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
  ASSERT_NE(writer, platform::kInvalidFileHandle);
  uint32_t time = 0;
  std::vector<uint8_t> content;
  EXPECT_NO_THROW(content = ReadMemoSourceFile(u"\\App\\photo.bin", &time));
  EXPECT_EQ(content, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_NO_THROW(CheckMemoSourceFile(u"\\App\\photo.bin"));
  platform::CloseFile(writer);
}

TEST_F(MemoFileTransferTest, ASourceOf4GiBIsRefusedWithItsPath) {
  WriteHost("App/huge.bin", "");
  // 1 << 32 is 4294967296, one more than a 32-bit length can hold; the cast to uint64_t comes
  // first because shifting a 32-bit value by 32 is undefined.
  std::filesystem::resize_file(root_ + "/App/huge.bin", uint64_t(1) << 32);  // sparse
  uint32_t time = 0;
  try {
    ReadMemoSourceFile(u"\\App\\huge.bin", &time);
    // Reached when the read returns normally; FAIL leaves the test at once, so a missing exception
    // cannot pass unnoticed.
    FAIL() << "read";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, 71401);
  }
}

TEST_F(MemoFileTransferTest, AWriteThatFailsLeavesNoFileBehind) {
  const uint8_t bytes[] = {1, 2, 3};
  {
    // The injector lives in this inner block, because the same write further down has to succeed
    // once the faults are gone.
    platform::FileSystemFaultInjector faults;
    faults.FailWrites(0);
    EXPECT_THROW(WriteMemoTargetFile(u"\\App\\out.bin", bytes, 3, nullptr), _CXErrorModule7);
  }
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/out.bin"));
  WriteMemoTargetFile(u"\\App\\out.bin", bytes, 3, nullptr);
  // The length is given explicitly so that the comparison covers exactly three bytes.
  EXPECT_EQ(ReadHost("App/out.bin"), std::string("\x01\x02\x03", 3));
}

}  // namespace
