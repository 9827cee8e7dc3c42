// The list painters' paint context, the application's image loads and the
// tab images reach the drawing component as other components do: the gate
// "MainPnt" of the loaded kp200pnt.so (bound by the machine's own manager),
// in the gate's own order of operations, and its pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/component/DrawingSurfaceInterface.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/FieldImages.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/images/ImageComponentHarness.h"

namespace {

namespace gdi = platform::gdi;

class PaintGateTest : public testkinds::KindsTest {
 protected:
  void SetUp() override {
    images_.Start("kp-paintgate");
    KindsTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
  }
  void TearDown() override {
    pTheApplication()->SetComponentManager(nullptr);
    KindsTest::TearDown();
    images_.Stop();
  }
  imagetest::CImageComponentHarness images_;
};

// A white 32-bit bitmap in a memory device context.
struct WhiteBitmap {
  WhiteBitmap() {
    gdi::BitmapInfo info{};
    info.header.size = 40;
    info.header.width = 8;
    info.header.height = 8;
    info.header.planes = 1;
    info.header.bitCount = 32;
    dc = gdi::CreateMemoryDc(0);
    void* bits = nullptr;
    bitmap = gdi::CreateDibSection(dc, &info, gdi::DIB_RGB_COLORS, &bits);
    old = gdi::SelectObject(dc, bitmap);
    std::fill_n(static_cast<uint32_t*>(bits), 64, 0xFFFFFFu);
  }
  ~WhiteBitmap() {
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDc(dc);
  }
  gdi::Hdc dc = 0;
  gdi::Hgdi bitmap = 0, old = 0;
};

// The paint context's surfaces come from the drawing component's own gate:
// over two device contexts (the second for measuring) and off-screen.
TEST_F(PaintGateTest, ThePaintContextsSurfacesComeFromTheRealGate) {
  WhiteBitmap target, measuring;
  const DrawRect dot{2, 3, 1, 1};
  uint8_t bgra[4] = {};
  {
    CPaintContext context;
    context.dc = target.dc;
    context.secondDc = measuring.dc;
    ISurface* surface = context.pGetDrawingInterface();
    ASSERT_NE(surface, nullptr);
    surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, 0x0000FF, 255}, nullptr, dot);
    EXPECT_EQ(gdi::GetPixel(target.dc, 2, 3) & 0xFFFFFF, 0x0000FFu) << "drawn into the first context";
    EXPECT_EQ(gdi::GetPixel(measuring.dc, 2, 3) & 0xFFFFFF, 0xFFFFFFu) << "the second one only measures";
    ASSERT_TRUE(surface->bGetPixel({2, 3}, bgra));
    EXPECT_EQ(bgra[2], 0xFF);

    ISurface* buffer = context.pCreateBufferSurface({6, 4}, 2, 0);
    ASSERT_NE(buffer, nullptr);
    CPaintContext offscreen;
    offscreen.borrowed = buffer;
    offscreen.FillColour(0x00FF00, {0, 0, 6, 4});
    ASSERT_TRUE(buffer->bGetPixel({5, 3}, bgra));
    EXPECT_EQ(bgra[1], 0xFF) << "the buffer's own bitmap";
    EXPECT_FALSE(buffer->bGetPixel({6, 3}, bgra)) << "6 x 4 pixels";
    EXPECT_EQ(buffer->Release(), 0);
  }
}

// A named image loads as a picture of the drawing component, its size read
// back from the picture's image; a tab loads its image the same way.
TEST_F(PaintGateTest, ApplicationAndTabImagesArePicturesOfTheRealGate) {
  images_.WriteBmp("logo.bmp", 6, 4, imagetest::kRed);
  IPicture* picture = nullptr;
  ImageSize size;
  ASSERT_TRUE(pTheApplication()->bLoadImage(nullptr, u"logo.bmp", nullptr, &picture, &size, 0));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(size.width, 6);
  EXPECT_EQ(size.height, 4);
  EXPECT_FALSE(pTheApplication()->bLoadImage(nullptr, u"missing.bmp", nullptr, &picture, &size, 0));
  EXPECT_EQ(picture, nullptr) << "the picture held is given back";

  const std::vector<uint8_t> bytes = imagetest::Bmp(3, 5, [](int32_t, int32_t) { return imagetest::kBlue; });
  ASSERT_TRUE(pLoadImageFromBlock(bytes.data(), uint32_t(bytes.size()), 0, &picture, &size));
  EXPECT_EQ(size.width, 3);
  EXPECT_EQ(size.height, 5);
  EXPECT_EQ(picture->Release(), 0);

  testkinds::CPlainField* owner = Make();
  {
    CTabAppearance look;
    look.LoadTabImage(owner, u"logo.bmp");
    ASSERT_NE(look.pTabImage, nullptr);
    EXPECT_EQ(look.TabImageSize.width, 6);
    EXPECT_EQ(look.TabImageSize.height, 4);
    look.LoadTabImage(owner, u"missing.bmp");
    EXPECT_EQ(look.pTabImage, nullptr);
    look.LoadTabImage(owner, u"logo.bmp");
  }
  owner->nReleaseReference();
}

}  // namespace
