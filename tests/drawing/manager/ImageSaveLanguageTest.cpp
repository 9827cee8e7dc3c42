// The whole-image functions as the machine calls them: the element table
// of the loaded kp200pnt.so hands out the handler of a syntax, which runs
// on a real execution context and saves the working picture of a
// destination (a picture of the loaded component) to memory or to a file,
// or copies it into another destination.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/component/DrawingInterfaces.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "drawing/pictures/PictureInterface.h"
#include "platform/DevicePaths.h"
#include "tests/drawing/DrawingDestination.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/components/ComponentManager.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

using drawing_fixtures::Destination;

// Calls the save and copy handlers directly, on a stack frame the fixture builds by hand, and
// checks what they answer and write. SetUp puts a small bitmap under a temporary device root and
// loads it into m_picture, which the tests lend to a Destination. Call and Copy look up a handler,
// push a result slot and the arguments, run it, read the slot and pop the frame. Bytes and Boolean
// then make the result comparable, and JpegSize lets libjpeg judge encoded bytes. References to
// m_picture must balance, because TearDown expects its release to be the last.
constexpr uint32_t kComponent = 61;
constexpr uint32_t kSaveBitmap = 24, kSaveJpeg = 25, kSaveGif = 26, kSavePng = 27, kCopyImage = 43;  // element indexes

class ImageSaveLanguageTest : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    // The base goes first: the lines below use its m_vm and m_manager.
    MachineComponentManagerTest::SetUp();
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    // The process id keeps test processes that run at the same time out of each other's folder.
    m_root = std::filesystem::temp_directory_path() / ("kp-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_root);
    // Must come before the load below, which finds \a.bmp under this root.
    platform::SetDeviceRoot(m_root.string());
    // A 2 x 2 24-bit picture: rows of 6 bytes and 2 of padding.
    std::string bmp(70, '\0');
    // These 13 integers fill bytes 2 to 53, the rest of the file header and the 40-byte info
    // header. On a little-endian machine 1 | 24 << 16 lays down two 16-bit fields, one plane and
    // then 24 bits per pixel.
    const int32_t header[13] = {70, 0, 54, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0};
    bmp[0] = 'B';
    bmp[1] = 'M';
    std::memcpy(&bmp[2], header, sizeof header);
    // Pixel data starts at 54, and 54 % 8 is 6, so the pattern is out of step with the 8-byte
    // rows. Bytes 54 to 56 are 0 (black), 57 to 59 are 0x40, 0x80, 0xC0 (blue, green, red), and 60
    // and 61 are padding. The row at 62 repeats this, so both rows look the same.
    for (int i = 54; i < 70; ++i) bmp[size_t(i)] = char(i % 8 < 6 ? 0x40 * (i % 4) : 0);
    std::ofstream(m_root / "a.bmp", std::ios::binary).write(bmp.data(), std::streamsize(bmp.size()));
    CXError error;
    m_gate = static_cast<IDrawingObjectFactory*>(
        m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &error));
    ASSERT_NE(m_gate, nullptr) << error.nCode;
    m_picture = m_gate->pCreatePicture();
    ASSERT_NE(m_picture, nullptr);
    ASSERT_TRUE(m_picture->bLoadFromFile(u"\\a.bmp", 0, &error));
  }
  void TearDown() override {
    // Zero proves that no handler or destination still holds a reference to the picture.
    if (m_picture) EXPECT_EQ(m_picture->Release(), 0);
    if (m_gate) m_gate->Destroy();
    // The table was built on *m_source, so it goes before the source, and both go before the base
    // takes down the machine.
    m_table.reset();
    m_source.reset();
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(m_root);
    MachineComponentManagerTest::TearDown();
  }

  // Runs the syntax with a destination, an output name and integers; the
  // call's result.
  CTypedValue Call(uint32_t element, uint32_t syntax, IDrawingDestination* destination, const std::u16string& name,
                   std::vector<int32_t> numbers = {}) {
    CTypedValue result;
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), element, &library, &record, &error)) << error.nCode;
    if (!record) return result;
    // The syntax is a plain index into the element's overloads, with no bounds check here.
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    EXPECT_NE(overload.handler, 0u);
    if (!overload.handler) return result;
    CExecContext& c = m_harness.context;
    // This empty slot, below the arguments, is where the handler leaves its result.
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    EXPECT_TRUE(c.bPushInt32(0, nullptr));
    // The block holds addresses of arguments, so a null destination is still passed as a valid
    // address that holds null.
    block[0] = &destination;
    // The name travels on the stack alone: block[1] stays null.
    EXPECT_TRUE(c.bPushString(name.c_str(), nullptr));
    for (size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_TRUE(c.bPushInt32(numbers[i], nullptr));
      // The addresses hold through the call because numbers is a local copy that no longer grows.
      block[2 + i] = &numbers[i];
    }
    const uint32_t count = uint32_t(2 + numbers.size());
    CElementCallRecord call{&c, kComponent, element, syntax, count, 0, 0};
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    CXError read;
    // The stack top is one past the last argument. With one number, count is 3 and the result is
    // at top[-4]; popping count + 1 slots then leaves the context as it was for the next call.
    c.m_pStackTop[-int32_t(count) - 1].bGetValueInto(&result, 0, &c, &read);
    c.PopN(count + 1);
    return result;
  }
  // The copy of the source's image into the target with the integers.
  int32_t Copy(IDrawingDestination* source, IDrawingDestination* target, std::vector<int32_t> numbers) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), kCopyImage, &library, &record, &error));
    if (!record) return -1;
    // The number of integers also picks the syntax: none gives syntax 0, eight give syntax 8.
    const SOverloadEntry& overload = pElementSyntaxes(*record)[numbers.size()];
    CExecContext& c = m_harness.context;
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    EXPECT_TRUE(c.bPushInt32(0, nullptr) && c.bPushInt32(0, nullptr));
    block[0] = &source;
    block[1] = &target;
    for (size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_TRUE(c.bPushInt32(numbers[i], nullptr));
      block[2 + i] = &numbers[i];
    }
    const uint32_t count = uint32_t(2 + numbers.size());
    CElementCallRecord call{&c, kComponent, kCopyImage, uint32_t(numbers.size()), count, 0, 0};
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    CTypedValue result;
    CXError read;
    c.m_pStackTop[-int32_t(count) - 1].bGetValueInto(&result, 0, &c, &read);
    c.PopN(count + 1);
    return Boolean(result);
  }
  static std::string Bytes(CTypedValue value) {
    const void* content = nullptr;
    uint32_t size = 0;
    // Failures give an empty string, on which the callers' substr(0, n) still works, so the
    // comparison fails instead of throwing.
    if (value.nType() != kTypeBuffer || IsFailure(value.nGetContentPtr(&content)) ||
        IsFailure(value.nGetDataSize(&size)) || !content)
      return {};
    return std::string(static_cast<const char*>(content), size);
  }
  static int32_t Boolean(const CTypedValue& value) {
    // Stays -1 for a result that is not a boolean, so a buffer or an empty result can't pass for
    // false.
    int32_t answer = -1;
    if (value.nType() == kTypeBoolean) value.nGetInt32(&answer);
    return answer;
  }

  CInterpreterHarness m_harness;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
  std::filesystem::path m_root;
  IDrawingObjectFactory* m_gate = nullptr;
  IPicture* m_picture = nullptr;
};

// Width and height that libjpeg reads from the bytes' header (0, 0 when it cannot).
std::pair<int, int> JpegSize(const std::string& bytes) {
  // An empty string, which Bytes gives on failure, never gets to libjpeg.
  if (bytes.size() < 4) return {0, 0};
  jpeg_decompress_struct info{};
  jpeg_error_mgr manager{};
  // The error manager has to be in place before jpeg_create_decompress, which already reports
  // through it.
  info.err = jpeg_std_error(&manager);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
  const std::pair<int, int> size = read ? std::pair<int, int>(int(info.image_width), int(info.image_height))
                                        : std::pair<int, int>(0, 0);
  jpeg_destroy_decompress(&info);
  return size;
}

TEST_F(ImageSaveLanguageTest, AnInMemorySaveAnswersTheFileBytesAndAFileSaveTrue) {
  Destination destination;
  destination.working = m_picture;
  const std::string jpeg = Bytes(Call(kSaveJpeg, 1, &destination, u"*EN MEMOIRE*", {90}));
  EXPECT_EQ(JpegSize(jpeg), (std::pair<int, int>(2, 2))) << "JPEG bytes that libjpeg reads";
  EXPECT_EQ(Bytes(Call(kSaveBitmap, 0, &destination, u"*EN MEMOIRE*")).substr(0, 2), "BM");
  EXPECT_EQ(Bytes(Call(kSaveGif, 1, &destination, u"*EN MEMOIRE*", {16})).substr(0, 4), "GIF8");
  EXPECT_EQ(Bytes(Call(kSavePng, 1, &destination, u"*EN MEMOIRE*", {0xFFFFFF})).substr(0, 4), "\x89PNG");
  EXPECT_EQ(Boolean(Call(kSaveJpeg, 0, &destination, u"\\out")), 1) << "a file: true";
  std::ifstream file(m_root / "out.jpg", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(JpegSize(written), (std::pair<int, int>(2, 2))) << "the format's extension is added";
}

TEST_F(ImageSaveLanguageTest, SavesWithoutADestinationOrPictureOrOfAnotherKindAnswerFalse) {
  Destination destination;
  EXPECT_EQ(Boolean(Call(kSaveJpeg, 0, &destination, u"*EN MEMOIRE*")), 0) << "no picture";
  EXPECT_EQ(Boolean(Call(kSaveJpeg, 0, nullptr, u"*EN MEMOIRE*")), 0) << "no destination";
  destination.working = m_picture;
  destination.width = 0;
  EXPECT_EQ(Boolean(Call(kSavePng, 0, &destination, u"*EN MEMOIRE*")), 0) << "no width";
  EXPECT_EQ(Boolean(Call(kSaveJpeg, 5, &destination, u"*EN MEMOIRE*")), 0) << "another kind of object";
  EXPECT_EQ(Boolean(Call(kSaveBitmap, 0, &destination, u"\\no-folder\\a")), 0) << "the file does not open";
}

TEST_F(ImageSaveLanguageTest, ACopyDrawsTheSourcePictureAtItsSizeOrStretchedIntoTheTarget) {
  Destination source, target;
  source.working = m_picture;
  // The picture's top row: black, then blue 0x40, green 0x80, red 0xC0.
  EXPECT_EQ(Copy(&source, &target, {0, 0, -1, -1, 0, 0, 2, 2}), 1) << "the same whole picture: at its size";
  EXPECT_EQ(target.At(0, 0), 0u);
  // Colours read as 0xBBGGRR: blue 0x40 is the high byte and red 0xC0 the low one.
  EXPECT_EQ(target.At(1, 0), 0x4080C0u);
  // Checked before the next copy, which paints over the white.
  EXPECT_EQ(target.At(2, 0), 0xFFFFFFu) << "nothing beyond it";
  EXPECT_EQ(target.refreshes.back(), (std::vector<int32_t>{1}));
  EXPECT_EQ(Copy(&source, &target, {}), 1) << "the target's whole size: stretched";
  // Stretched from 2 x 2 to 10 x 10, each source pixel covers 5 x 5: columns 0 to 4 are black and
  // 5 to 9 coloured.
  EXPECT_EQ(target.At(4, 4), 0u);
  EXPECT_EQ(target.At(5, 0), 0x4080C0u);
  EXPECT_EQ(target.At(9, 0), 0x4080C0u);
  Destination empty;
  EXPECT_EQ(Copy(&empty, &target, {}), 0) << "no source picture";
  EXPECT_EQ(Copy(&source, nullptr, {}), 0) << "no target";
}

}  // namespace
