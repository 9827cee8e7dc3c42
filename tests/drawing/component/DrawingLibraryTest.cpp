// The library object's own rules: the output names of the image saves
// (an extension by format, the exact memory name), its start state, and
// the gate object ending drawing on a destination.
#include <gtest/gtest.h>

#include "drawing/component/DrawingFactory.h"
#include "drawing/component/DrawingGate.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/pictures/MultiFormatPicture.h"
#include "tests/drawing/DrawingDestination.h"

namespace {

TEST(DrawingLibraryTest, OutputNamesGetTheirFormatsExtension) {
  struct Row {
    const char16_t* name;
    int32_t format;
    const char16_t* built;
  } const rows[] = {
      {u"\\photo", 0, u"\\photo.bmp"},      {u"\\photo", 1, u"\\photo.png"},  {u"\\photo", 2, u"\\photo"},
      {u"\\photo", 3, u"\\photo.jpg"},      {u"\\photo", 4, u"\\photo.gif"},  {u"\\photo", 5, u"\\photo.ico"},
      {u"\\photo", 6, u"\\photo.tif"},      {u"\\photo", 7, u"\\photo"},      {u"\\photo.jpeg", 1, u"\\photo.jpeg"},
      {u"\\a.b\\photo", 3, u"\\a.b\\photo.jpg"},
  };
  for (const Row& row : rows) EXPECT_EQ(ImageOutputName(row.name, row.format), row.built) << int(row.format);
  EXPECT_TRUE(bIsMemoryOutput(u"*EN MEMOIRE*"));
  EXPECT_FALSE(bIsMemoryOutput(u"*en memoire*")) << "letter case counts";
  EXPECT_FALSE(bIsMemoryOutput(u"*EN MEMOIRE* "));
}

TEST(DrawingLibraryTest, StartStateAndTheCurrentLibrary) {
  CDrawingLibrary* library = CDrawingLibrary::pCreate();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->nRasterMode(), 13);
  EXPECT_EQ(library->nPenFlag(), 0);
  EXPECT_EQ(library->pDestination(), nullptr);
  EXPECT_EQ(library->pImageFactory(), nullptr) << "no manager, no image component";
  EXPECT_EQ(CDrawingLibrary::pCurrent(), nullptr);
  library->bInit(0, 0);
  EXPECT_EQ(CDrawingLibrary::pCurrent(), library);
  // The gate's end of drawing on a destination that is not current does nothing here.
  auto* gate = static_cast<KelscriptPNT*>(pQueryDrawingObject(48));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(pQueryDrawingObject(46), nullptr);
  gate->EndDrawingOn(nullptr);
  gate->Destroy();
  library->Term(0, 0);
  EXPECT_EQ(CDrawingLibrary::pCurrent(), nullptr);
  library->Release();
}

// The gate object ends drawing on a destination that goes away: nothing
// while no library object is current; else a whole refresh and the drawing
// switch 1, and the current library object lets the destination go when it
// is its current one.
TEST(DrawingLibraryTest, TheGateEndsDrawingOnTheDestinationThatGoesAway) {
  using Calls = std::vector<std::vector<int32_t>>;
  drawing_fixtures::Destination current, other;
  auto* gate = static_cast<KelscriptPNT*>(pQueryDrawingObject(kEndDrawingGateClass));
  ASSERT_NE(gate, nullptr);
  gate->EndDrawingOn(&current);
  EXPECT_TRUE(current.refreshes.empty()) << "no library object is current";
  EXPECT_TRUE(current.switches.empty());

  CDrawingLibrary* library = CDrawingLibrary::pCreate();
  ASSERT_NE(library, nullptr);
  library->bInit(0, 0);
  library->BeginDrawing(&current, 0);
  ASSERT_EQ(current.references, 1);
  current.refreshes.clear(), current.switches.clear();

  gate->EndDrawingOn(&other);
  EXPECT_EQ(other.refreshes, Calls{{0}});
  EXPECT_EQ(other.switches, std::vector<int32_t>{1});
  EXPECT_EQ(library->pDestination(), &current) << "another destination leaves the current one";
  EXPECT_EQ(other.references, 0);

  gate->EndDrawingOn(&current);
  EXPECT_EQ(current.refreshes, Calls{{0}});
  EXPECT_EQ(current.switches, std::vector<int32_t>{1});
  EXPECT_EQ(library->pDestination(), nullptr);
  EXPECT_EQ(current.references, 0) << "the library object's reference is given back";
  gate->Destroy();
  library->Term(0, 0);
  library->Release();
}

TEST(DrawingLibraryTest, TheMainPntGateMakesPictures) {
  auto* gate = static_cast<IDrawingObjectFactory*>(pQueryDrawingObject(kDrawingFactoryClass));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->nComponent(), 61);
  EXPECT_EQ(gate->AddRef(), 1);
  EXPECT_EQ(gate->pCreatePictureFromImage(nullptr), nullptr);
  // Without a current library there is no image component: the pictures
  // are made but load nothing.
  auto* picture = static_cast<CMultiFormatPicture*>(gate->pCreateMultiFormatPicture(nullptr, 1));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->bVector());
  EXPECT_FALSE(picture->bLoadFromFile(u"\\none.bmp", 0, nullptr));
  EXPECT_EQ(picture->nBitsPerPixel(), 32);
  picture->Release();
  IPicture* empty = gate->pCreatePicture();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->nBitsPerPixel(), 0);
  empty->Release();
  EXPECT_EQ(static_cast<CMultiFormatPicture*>(gate->pCreateDefaultMultiFormatPicture())->Release(), 0);
  gate->Destroy();
}

}  // namespace
