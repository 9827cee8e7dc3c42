// The reading of an image into a language array as the machine calls it:
// the element table of the loaded kp200pnt.so hands out the handler of a
// syntax, which runs on a real execution context, reads a bitmap file or
// buffer and fills an integer array through the machine's array face.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/DevicePaths.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/componenttypes/ArrayArguments.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

// The tests start from a small integer array, run a syntax of the element on it and then compare
// elements, sizes or the error code. The fixture writes a bitmap as a.bmp under a temporary device
// root, so the names in the tests are relative to that directory. NewArray has to come before
// Call, because Call takes the array from m_slot and Values reads it back through m_array. Call
// builds the stack entries and argument block by hand and leaves the error code in m_callError.
constexpr uint32_t kComponent = 61;
constexpr uint32_t kImageToPixels = 0;  // element index
constexpr uint32_t kFromName = 0, kFromNameWithOptions = 1, kFromBytesWithOptions = 2;
constexpr uint16_t kInteger = 8;

// A 2 x 2 24-bit bitmap: top row red, green; bottom row white, (16, 32, 48).
std::string Bitmap() {
  std::string bmp(70, '\0');
  // The 13 words fill bytes 2 to 53, so the pixel rows start at 54 and the size is 54 + 2 * 8 =
  // 70. The seventh word packs two 16-bit fields: one plane in the low half, 24 bits per pixel in
  // the high half.
  const int32_t header[13] = {70, 0, 54, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0};
  bmp[0] = 'B';
  bmp[1] = 'M';
  std::memcpy(&bmp[2], header, sizeof header);
  // Rows bottom-up, blue green red, each padded to 8 bytes.
  const unsigned char rows[16] = {0xFF, 0xFF, 0xFF, 48, 32, 16, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
  std::memcpy(&bmp[54], rows, sizeof rows);
  return bmp;
}

class PixelArrayLanguageTest : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    // The table reads from the source, so the source is made first and TearDown resets them in the
    // opposite order.
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    m_root = std::filesystem::temp_directory_path() / ("kp-pixels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_root);
    platform::SetDeviceRoot(m_root.string());
    const std::string bmp = Bitmap();
    std::ofstream(m_root / "a.bmp", std::ios::binary).write(bmp.data(), std::streamsize(bmp.size()));
  }
  void TearDown() override {
    if (m_array) m_array->Release(nullptr);
    m_table.reset();
    m_source.reset();
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(m_root);
    MachineComponentManagerTest::TearDown();
  }

  // A new integer array of the sizes, held by m_slot.
  void NewArray(std::vector<int32_t> sizes) {
    m_array = pNewArray(kArrayWorkingCopy, CValueType(kInteger, 0));
    ASSERT_TRUE(m_array->bInitDimensions(uint32_t(sizes.size()), sizes.data(), kArrayWorkingCopy, nullptr,
                                         &m_harness.context, nullptr));
    // The slot is given the bytes of the pointer, not the elements, so the test and the handler
    // work on the same array.
    m_slot.SetRaw(kVtDynamicArray, &m_array, sizeof m_array, 0);
  }
  // Runs the syntax with the image's name (or bytes), the array and, for
  // the syntaxes that take them, the options.
  void Call(uint32_t syntax, const CTypedValue& source, int32_t options = 0) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    ASSERT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), kImageToPixels, &library, &record, &error))
        << error.nCode;
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    ASSERT_NE(overload.handler, 0u);
    CExecContext& c = m_harness.context;
    const bool withOptions = syntax != kFromName;
    const uint32_t count = withOptions ? 3 : 2;
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    // An empty entry, the source and a placeholder 0 for the array go on the stack, in that order.
    // The array itself travels as a face in block[1]. block[0] stays null, so the source reaches
    // the handler through the stack alone.
    ASSERT_TRUE(c.bPushEmpty(nullptr) && c.bPushTypedValue(source, nullptr) && c.bPushInt32(0, nullptr));
    block[1] = pArrayArgumentFace(&c, kComponent, m_slot, &error);
    ASSERT_NE(block[1], nullptr) << error.nCode;
    if (withOptions) {
      ASSERT_TRUE(c.bPushInt32(options, nullptr));
      block[2] = &options;
    }
    CElementCallRecord call{&c, kComponent, kImageToPixels, syntax, count, 0, 0};
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    // What the machine takes as the call's error.
    m_callError = library->pGetError()->nCode;
    library->pGetError()->Reset();
    // The extra one is the empty entry pushed first: 3 entries without options, 4 with them.
    c.PopN(count + 1);
    c.ReleaseCallTemporaries();
  }
  static CTypedValue Name(const char16_t* name) {
    CTypedValue value;
    // The size is in bytes and includes the terminating zero: "\a.bmp" has 6 characters, so (6 +
    // 1) * 2 = 14.
    EXPECT_EQ(value.nSetFromBytes(name, uint32_t((std::char_traits<char16_t>::length(name) + 1) * 2), kTypeString), 0);
    return value;
  }
  std::vector<uint32_t> Values() const {
    std::vector<uint32_t> values(m_array->nCount());
    // Elements are copied out as unsigned 32-bit values in linear order, whatever the number of
    // dimensions, so a test states the expected layout as one flat list.
    for (uint32_t i = 0; i < values.size(); ++i) std::memcpy(&values[i], m_array->pElementAtLinear(i), 4);
    return values;
  }

  CInterpreterHarness m_harness;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
  std::filesystem::path m_root;
  // Owned by the fixture. The call may resize the array in place, so nCount and nSize are asked
  // again after it.
  CArray* m_array = nullptr;
  CStackEntry m_slot{};
  int32_t m_callError = 0;
};

TEST_F(PixelArrayLanguageTest, AFileFillsAOneDimensionArrayRowByRow) {
  NewArray({1});
  Call(kFromName, Name(u"\\a.bmp"));
  // Values hold red in the low byte: (16, 32, 48) becomes 0x302010. The image is read from its top
  // row, although the file stores the bottom row first, and the array has grown from 1 element to
  // 4.
  EXPECT_EQ(Values(), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFFFFFF, 0x302010}));
  Call(kFromNameWithOptions, Name(u"\\a.bmp"), 3);
  EXPECT_EQ(Values()[2], 0x00FFFFu) << "white with red and green only";
}

TEST_F(PixelArrayLanguageTest, ABufferFillsATwoDimensionArrayByPixelPosition) {
  NewArray({1, 1});
  const std::string bmp = Bitmap();
  CTypedValue bytes;
  ASSERT_EQ(bytes.nSetFromBytes(bmp.data(), uint32_t(bmp.size()), kTypeBuffer), 0);
  Call(kFromBytesWithOptions, bytes, 7);
  ASSERT_EQ(m_array->nSize(0), 2) << "sized (width, height)";
  ASSERT_EQ(m_array->nSize(1), 2);
  // Element (x, y) is at x * height + y.
  EXPECT_EQ(Values(), (std::vector<uint32_t>{0x0000FF, 0xFFFFFF, 0x00FF00, 0x302010}));
}

TEST_F(PixelArrayLanguageTest, AOneBitImageGivesAWordPerRow) {
  // Five elements are more than needed, so the count of 2 shows that the array is also made
  // smaller.
  NewArray({5});
  Call(kFromNameWithOptions, Name(u"\\a.bmp"), 0x2000);
  EXPECT_EQ(m_array->nCount(), 2u) << "ceil(2 / 32) words for each of two rows";
  EXPECT_EQ(m_callError, 0);
}

TEST_F(PixelArrayLanguageTest, AnArrayThatCannotTakeTheValuesKeepsItsSizeAndTheCallFailsWithItsError) {
  NewArray({1, 1});
  Call(kFromNameWithOptions, Name(u"\\a.bmp"), 0x1000);
  EXPECT_EQ(m_callError, int32_t(kErrArrayRedimCount)) << "one-bit words go to a one-dimension array only";
  EXPECT_EQ(m_array->nCount(), 1u);
}

TEST_F(PixelArrayLanguageTest, AnImageThatCannotBeReadLeavesTheArrayAsItWas) {
  NewArray({3});
  Call(kFromName, Name(u"\\missing.bmp"));
  EXPECT_EQ(m_array->nCount(), 3u);
  CTypedValue bytes;
  // Two bytes carry the signature but no header, so this source fails while being read, unlike the
  // missing file above. The three zeros at the end cover both calls.
  ASSERT_EQ(bytes.nSetFromBytes("BM", 2, kTypeBuffer), 0);
  Call(kFromBytesWithOptions, bytes, 7);
  EXPECT_EQ(Values(), (std::vector<uint32_t>{0, 0, 0}));
}

}  // namespace
