// The services given to the printing kit: the port they open by name, the
// writes that append to it, and failures left in the driver's error object.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/errors/CXError.h"
#include "pcl/component/PclMessages.h"
#include "pcl/kit/PclSystemServices.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

// Exercises the service object through which the printing kit reaches its output, memory and
// arithmetic. The fixture joins it to an error object, and a failed call is judged both by its
// result and by what it leaves there. Files land in a temporary device root and are read back
// after the port is closed.
class PclSystemServicesTest : public TemporaryDeviceRoot {
 protected:
  // The count goes in as the bytes to write and must come back as 0 after success; after a failure
  // it is not checked.
  int32_t Write(const std::string& bytes) {
    uint32_t count = uint32_t(bytes.size());
    const int32_t result = services_.nToDevice(reinterpret_cast<const uint8_t*>(bytes.data()), &count);
    if (result == 0) {
      EXPECT_EQ(count, 0u);
    }
    return result;
  }
  // Members are built in the order they are declared, so the error object exists before the
  // services take its address, and it is destroyed after them.
  CXError error_{PclModuleInfo()};
  CPclSystemServices services_{&error_};
};

TEST_F(PclSystemServicesTest, WritesAppendToTheOpenFile) {
  ASSERT_TRUE(services_.OpenPort(u"\\out.prn"));
  EXPECT_EQ(Write("\x1b" "E"), 0);
  // The explicit length keeps the NUL byte, which would otherwise end the string at once.
  EXPECT_EQ(Write(std::string("\0\xff", 2)), 0);
  ASSERT_TRUE(services_.OpenPort(nullptr)) << "an empty name closes the port";
  std::ifstream file(Host("out.prn"), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, std::string("\x1b" "E\0\xff", 4));
  EXPECT_EQ(Write("x"), 2) << "closed";
  EXPECT_EQ(error_.nCode, int32_t(kErrorNoPortOpen));
}

TEST_F(PclSystemServicesTest, FailuresReachTheDriversError) {
  EXPECT_FALSE(services_.OpenPort(u"irda:printer")) << "the infrared port, with no device in range";
  EXPECT_TRUE(error_.bIsError());
  // Without this the error left by the infrared attempt would satisfy the last check by itself.
  error_.Reset();
  EXPECT_FALSE(services_.OpenPort(u"\\no\\such\\folder\\out.prn"));
  EXPECT_TRUE(error_.bIsError());
}

TEST_F(PclSystemServicesTest, AnswersTheKitsOtherQuestions) {
  EXPECT_EQ(services_.nConstructorResult(), 0);
  EXPECT_EQ(services_.nPrinterIsAlive(), 1);
  uint32_t count = 5;
  uint8_t byte = 0;
  // Reading from the printer gives result 22 and takes the count from 5 to 0, so no bytes are
  // reported as read.
  EXPECT_EQ(services_.nFromDevice(&byte, &count), 22);
  EXPECT_EQ(count, 0u);
  EXPECT_FLOAT_EQ(services_.fPower(2.0f, 10.0f), 1024.0f);
  void* block = services_.pAllocate(16, 0);
  ASSERT_NE(block, nullptr);
  services_.Free(block, 0);
}

}  // namespace
