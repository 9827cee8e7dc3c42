// kp200barc.so reached as other components reach it: the machine's own
// kp200vm.so is up, its component manager loads component 40 by number on
// the first request for the gate "CodeBarre", and every request gives a
// fresh barcode object; the C interface is bound by name from the loaded
// library. Barcodes paint on a device context through the loaded drawing
// component (kp200pnt.so), and the pixels are read back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/object/BarcodeInterface.h"
#include "barcodes/symbologies/BarcodeCodes.h"
#include "common/component/ComponentBase.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "vm/startup/components/ComponentManager.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

constexpr uint32_t kBarcodeComponent = 40;
// Bars are black and the background is white, so this third colour marks the pixels that painting
// has not touched.
constexpr uint32_t kGrey = 0x808080;

using namespace platform::gdi;

// A 32-bit bitmap of one colour selected into a headless memory device context.
class DeviceBitmap {
 public:
  // A positive height in the header makes the rows run from the bottom up, which is why At turns y
  // round: in a bitmap 120 high, y = 0 reads row 119 of the memory.
  DeviceBitmap(int32_t width, int32_t height, uint32_t colour = kGrey) : m_width(width), m_height(height) {
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = width;
    info.header.height = height;
    info.header.planes = 1;
    info.header.bitCount = 32;
    dc = CreateMemoryDc(0);
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap, so the pointer stored from here is good until the
    // bitmap is deleted.
    m_bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
    m_pixels = static_cast<uint32_t*>(bits);
    m_previous = SelectObject(dc, m_bitmap);
    std::fill_n(m_pixels, size_t(width) * height, colour);
  }
  ~DeviceBitmap() {
    // The order matters: a bitmap still selected into a context must not be deleted, so the
    // previous one is put back first, and the context goes last.
    SelectObject(dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDc(dc);
  }
  // The handle is a number here, while the barcode interface takes a pointer, so it is widened to
  // pointer size before the cast.
  void* Context() const { return reinterpret_cast<void*>(uintptr_t(dc)); }
  // 0x00RRGGBB of (x, y), y from the top.
  uint32_t At(int32_t x, int32_t y) const { return m_pixels[size_t(m_height - 1 - y) * m_width + x] & 0xFFFFFF; }
  // Row after row from the top, as the reader takes them.
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < m_height; ++y)
      for (int32_t x = 0; x < m_width; ++x) rows.push_back(int32_t(At(x, y)));
    return rows;
  }
  // At drops the top byte, so the colour to count must be given without one, as 0x00RRGGBB.
  size_t Count(uint32_t colour) const {
    size_t n = 0;
    for (int32_t y = 0; y < m_height; ++y)
      for (int32_t x = 0; x < m_width; ++x) n += At(x, y) == colour;
    return n;
  }

  Hdc dc = 0;

 private:
  int32_t m_width, m_height;
  Hgdi m_bitmap = 0, m_previous = 0;
  uint32_t* m_pixels = nullptr;
};

class BarcodeThroughTheManager : public MachineComponentManagerTest {
 protected:
  template <typename F>
  F Export(const char* name) {
    // The component must be loaded before this lookup finds its module, so each test creates a
    // barcode first. The caller's type F is taken on trust: a signature that differs from the
    // library's would compile and fail at the call.
    platform::ModuleHandle module = m_manager->hGetLoadedModule(kBarcodeComponent);
    return module ? reinterpret_cast<F>(platform::GetModuleExport(module, name)) : nullptr;
  }
};

// Two objects live at once so that the test can show they are separate: the first keeps its EAN-13
// through all the work on the second and is drawn again near the end.
TEST_F(BarcodeThroughTheManager, TheGateHandsOutFreshBarcodesThatEncodeAndDraw) {
  CXError error;
  auto* first = static_cast<IBarcode*>(m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error));
  ASSERT_NE(first, nullptr) << error.nCode;
  auto* second = static_cast<IBarcode*>(m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);

  // Left, top, right, bottom, with the right and bottom edges outside: 230 by 100 pixels.
  const int32_t rect[4] = {10, 10, 240, 110};
  ASSERT_EQ(first->Init(kTypeEan13, u"400638133393", rect, 0, 0, 0), 0);
  // Weights 1 and 3 alternate over the twelve digits and sum to 89, so 1 is needed to reach the
  // next multiple of ten.
  EXPECT_EQ(Utf16ToUtf8(first->GetCheckDigitText()), "1");
  DeviceBitmap device(250, 120);
  ASSERT_EQ(first->Paint(device.Context(), 0.0f), 0) << Utf16ToUtf8(first->GetLastErrorMessage());
  EXPECT_EQ(device.At(9, 9), kGrey) << "outside the rectangle";
  EXPECT_EQ(device.At(10, 10), 0xFFFFFFu) << "the background from the rectangle's corner";
  EXPECT_EQ(device.At(245, 115), kGrey);
  EXPECT_GT(device.Count(0), 2000u) << "black bars";
  // 30000 pixels less the 23000 of the rectangle leave 7000 grey ones. A fill one pixel too wide
  // or too narrow would change that count, which the single points above could miss.
  EXPECT_EQ(device.Count(kGrey), size_t(250 * 120 - 230 * 100)) << "the fill covers the rectangle exactly";

  // The human-readable text through the surface's fonts: the bars end
  // higher and the text is drawn below them.
  ASSERT_EQ(second->Init(kTypeCode128, u"KP2027", rect, 0, 0, 0), 0);
  DeviceBitmap barsOnly(250, 120);
  ASSERT_EQ(second->Paint(barsOnly.Context(), 0.0f), 0) << Utf16ToUtf8(second->GetLastErrorMessage());
  // Init is called again on the same object, with the same text and rectangle, so the option is
  // the one difference between the two pictures.
  ASSERT_EQ(second->Init(kTypeCode128, u"KP2027", rect, kOptionHumanReadable, 0, 0), 0);
  DeviceBitmap withText(250, 120);
  ASSERT_EQ(second->Paint(withText.Context(), 0.0f), 0) << Utf16ToUtf8(second->GetLastErrorMessage());
  EXPECT_NE(withText.Rows(), barsOnly.Rows());
  EXPECT_LT(withText.Count(0), barsOnly.Count(0)) << "shorter bars leave room for the text";

  // Slot 33 on a surface the caller made with the drawing gate.
  CXError gateError;
  auto* gate = static_cast<IDrawingObjectFactory*>(
      m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &gateError));
  ASSERT_NE(gate, nullptr) << gateError.nCode;
  DeviceBitmap drawn(250, 120);
  // The surface draws on a context the test owns, so the bitmap has to outlive it. It is released
  // before the gate that made it is destroyed.
  ISurface* surface = gate->pCreateSurfaceOnDc(drawn.dc, 0);
  ASSERT_NE(surface, nullptr);
  // The first barcode is not initialised again: it must still hold the EAN-13 painted earlier,
  // since the pixels are compared with that picture.
  EXPECT_EQ(first->Draw(surface, 0.0f), 0);
  EXPECT_EQ(surface->Release(), 0);
  gate->Destroy();
  EXPECT_EQ(drawn.Rows(), device.Rows()) << "the same pixels as painting on the context";

  auto release = Export<void (*)(IBarcode*)>("Release");
  ASSERT_NE(release, nullptr);
  // One barcode is released by its method and the other by the exported function, so both ways are
  // covered. Both must be gone before the manager is ended.
  first->Release();
  release(second);
  EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
}

TEST_F(BarcodeThroughTheManager, TheCInterfaceAndTheComponentsAnswers) {
  CXError error;
  auto* barcode = static_cast<IBarcode*>(m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error));
  ASSERT_NE(barcode, nullptr) << error.nCode;
  auto info = Export<uintptr_t (*)(uint32_t, uint32_t)>("InfoComposante");
  ASSERT_NE(info, nullptr);
  // Answers 1 and 2 are the component number and the element count, which the library object must
  // repeat below. An unknown question such as 99 gives 0.
  EXPECT_EQ(info(0, 0), 13u);
  EXPECT_EQ(info(1, 0), 40u);
  EXPECT_EQ(info(2, 0), 79u);
  EXPECT_EQ(info(3, 0), 1u);
  EXPECT_EQ(info(99, 0), 0u);
  EXPECT_NE(Export<void*>("bInitKSConvFromVM"), nullptr);
  EXPECT_EQ(Export<void*>("bInitKSCalcFromVM"), nullptr) << "the component binds no arithmetic";
  auto query = Export<void* (*)(uint32_t)>("pQueryProxy");
  ASSERT_NE(query, nullptr);
  // Kind 60 hands out the library object, which the test gives back with Release; a kind the
  // component does not know gives null.
  auto* library = static_cast<CComponentBase*>(query(60));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->ComponentNumber(), 40u);
  EXPECT_EQ(library->ElementCount(), 79u);
  library->Release();
  EXPECT_EQ(query(2), nullptr) << "an unknown kind";

  auto nInit = Export<int32_t (*)(IBarcode**, int32_t, const char16_t*, const int32_t*, uint32_t, int32_t, int32_t)>(
      "nInit");
  auto nPaint = Export<int32_t (*)(IBarcode*, void*, float)>("nPaint");
  auto last = Export<const char16_t* (*)(IBarcode*)>("pszGetLastErrorMessage");
  auto release = Export<void (*)(IBarcode*)>("Release");
  auto mask = Export<uint32_t (*)(int32_t)>("nGetTypeOptionsMask");
  auto dimensions = Export<int32_t (*)(char16_t*, int32_t)>("nGetTypePossibleMatrixDimensions");
  auto unpack = Export<int32_t (*)(uint8_t*, int32_t*, const uint8_t*, int32_t)>("nStringDeCompress");
  // All the functions are checked before the first is called, as a call through a missing one
  // would crash the test program.
  ASSERT_TRUE(nInit && nPaint && last && release && mask && dimensions && unpack);

  IBarcode* unknown = nullptr;
  const int32_t rect[4] = {0, 0, 200, 80};
  // The barcode is made even though its type is refused, because the error message is read from
  // it. The caller therefore has to release it after a failed call too.
  EXPECT_EQ(nInit(&unknown, 7, u"1", rect, 0, 0, 0), kBarcodeUnknownType);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(Utf16ToUtf8(last(unknown)), "Unknown barcode type.");
  DeviceBitmap untouched(8, 8);
  // Painting after the refused type answers 0 and draws nothing, so the result alone does not tell
  // that a barcode appeared; the 8 x 8 grey pixels do.
  EXPECT_EQ(nPaint(unknown, untouched.Context(), 0.0f), 0) << "nothing to paint";
  EXPECT_EQ(untouched.Count(kGrey), 64u) << "the context is left as it was";
  release(unknown);

  EXPECT_EQ(mask(kTypeCode39), 0x7fd88000u);
  EXPECT_EQ(mask(7), 1u);
  // The leading x tells two outcomes apart: a known type without matrix sizes writes an empty
  // string over it, while an unknown type leaves it in place.
  char16_t buffer[8] = {u'x', 0};
  EXPECT_EQ(dimensions(buffer, kTypeCode128), 0);
  EXPECT_EQ(buffer[0], 0) << "linear kinds have no matrix sizes";
  buffer[0] = u'x';
  EXPECT_EQ(dimensions(buffer, 7), 1);
  EXPECT_EQ(buffer[0], u'x') << "left untouched for an unknown type";

  // "ABC" in set 0 is 8+6, 8+7, 8+8 = 14, 15, 16: V = 14 x 1600 + 15 x 40 + 16.
  const int32_t v = 14 * 1600 + 15 * 40 + 16;
  // V is 23016, which is 90 x 255 + 66. One is added to each part, so the packed bytes are 91 and
  // 67.
  const uint8_t packed[2] = {uint8_t(v / 255 + 1), uint8_t(v % 255 + 1)};
  uint8_t out[8] = {};
  // The length goes in as the size of the buffer and comes back as the number of bytes unpacked.
  // The buffer starts zeroed, so the text compared below ends after its third letter.
  int32_t length = sizeof out;
  EXPECT_EQ(unpack(out, &length, packed, 2), 0);
  EXPECT_EQ(length, 3);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "ABC");
  release(barcode);
}

// A DataMatrix symbol drawn by a barcode of the gate is read back through the
// C interface into the listing of its codewords.
TEST_F(BarcodeThroughTheManager, TheCInterfaceReadsBackADrawnDataMatrix) {
  CXError error;
  auto* writer = static_cast<IBarcode*>(m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error));
  ASSERT_NE(writer, nullptr) << error.nCode;
  // The 30 x 30 rectangle leaves white on every side of the 44 x 44 bitmap, 6 pixels at the left
  // and top and 8 at the right and bottom. The bitmap starts white, not grey, so the symbol has a
  // light margin for reading.
  const int32_t rect[4] = {6, 6, 36, 36};
  ASSERT_EQ(writer->Init(kTypeDataMatrix, u"123456", rect, kOptionAlignLeft | kOptionAlignTop, 0, 0), 0);
  DeviceBitmap device(44, 44, 0xFFFFFF);
  auto nPaint = Export<int32_t (*)(IBarcode*, void*, float)>("nPaint");
  ASSERT_NE(nPaint, nullptr);
  ASSERT_EQ(nPaint(writer, device.Context(), 0.0f), 0) << Utf16ToUtf8(writer->GetLastErrorMessage());
  // The writer is gone before the reading starts, so the listing can come from nothing but the
  // pixels.
  writer->Release();
  auto read = Export<const char16_t* (*)(IBarcode**, int32_t, const int32_t*, int32_t, int32_t, uint32_t, int32_t)>(
      "pszLire");
  auto release = Export<void (*)(IBarcode*)>("Release");
  ASSERT_TRUE(read && release);
  const std::vector<int32_t> pixels = device.Rows();
  // Reading starts from a null pointer and the call makes the barcode, as nInit does. The listing
  // is compared before that barcode is released, since the test holds a pointer and no copy.
  IBarcode* reader = nullptr;
  const char16_t* listing = read(&reader, kTypeDataMatrix, pixels.data(), 44, 44, 0, 1);
  ASSERT_NE(listing, nullptr) << Utf16ToUtf8(reader->GetLastErrorMessage());
  // DataMatrix packs two digits into one codeword as their value plus 130: 12, 34 and 56 become
  // 142, 164 and 186. With the five correction codewords that makes the 8 given as Data, and no
  // padding is needed.
  EXPECT_EQ(Utf16ToUtf8(listing),
            "<142><164><186><ECC_1=114><ECC_2=25><ECC_3=5><ECC_4=88><ECC_5=102>\r\nData=8, PAD=0, ECC=5");
  release(reader);
}

}  // namespace

namespace {

// A value made by a barcode of the gate flows back into a description
// through the same gate's barcode, as the report engine's control gives it.
TEST_F(BarcodeThroughTheManager, ValuesMadeByTheGatesBarcodesFillDescriptions) {
  CXError error;
  auto* barcode = static_cast<IBarcode*>(m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error));
  ASSERT_NE(barcode, nullptr) << error.nCode;
  auto* made = static_cast<IValueInterface*>(barcode->CreateValue(nullptr, u"SMS:+3312?body=Hi", 23));
  ASSERT_NE(made, nullptr);
  {
    // The inner block ends the value and the description before the barcode is released and the
    // manager is ended; a value still alive there would hold an object of a component being
    // unloaded.
    CTypedValue value;
    // The type is set before the pointer is written, because the raw copy says nothing to the
    // value about what it now stores.
    value.SetType(111);
    std::memcpy(value.pData(), &made, sizeof made);  // the value holds the one reference
    CBarcodeDescription description;
    EXPECT_EQ(barcode->SetDescriptionValue(&description, &value, 1), 0);
    EXPECT_EQ(description.GetType(), 23);
    EXPECT_EQ(description.GetContentKind(), 3);
    EXPECT_EQ(description.GetErrorCorrectionLevel(), -1);
    // The prefix of the SMS address is gone, and number and body stand on separate lines, joined
    // by a carriage return and a line feed.
    EXPECT_EQ(Utf16ToUtf8(description.GetText()), "+3312\r\nHi");
  }
  barcode->Release();
  EXPECT_TRUE(m_vm->bEndComponentManager());
}

}  // namespace
