/*
 * Fills in three drawing interfaces with entries that ignore their arguments and return at once.
 * No class here keeps state or calls another, so calls may come in any order and leave no trace.
 * Output arguments keep whatever the caller put in them, and queries answer zero, false or null,
 * apart from the fixed use counts, the component number and the identity entries. Methods that
 * create something return null, so a test whose code needs a surface, font or picture has to
 * override them.
 */
#pragma once
// Stand-ins for the drawing component's gate, surfaces and pictures in the suites of
// components that call them: every entry answers nothing and draws nothing;
// a test overrides the entries it watches.
#include <cstdint>

#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "drawing/pictures/PictureInterface.h"

// Derive from this and override the entries under test. Since each method is marked override, a
// changed signature in ISurface stops the build instead of leaving a stub that is no longer
// called.
class CSurfaceStub : public ISurface {
 public:
  int32_t AddRef() noexcept override { return 1; }
  // The answer is 1 however often it is called, so a caller waiting for 0 does not see a last
  // release. Nothing is deleted either: the test owns the object and may keep it on the stack.
  int32_t Release() noexcept override { return 1; }
  // Reports that the target was not attached and does not keep it, which agrees with GetTarget
  // returning null.
  bool bAttach(ITargetOwner*) noexcept override { return false; }
  void DrawLine(const PenDesc&, DrawPoint, DrawPoint) noexcept override {}
  void DrawRectangleOutline(const PenDesc&, const DrawRect&) noexcept override {}
  void DrawRectangle(const BrushDesc&, const PenDesc*, const DrawRect&) noexcept override {}
  void FillGradient(const GradientDesc&, const DrawRect&) noexcept override {}
  void DrawPolygonOutline(const PenDesc&, const DrawPoint*, int32_t) noexcept override {}
  void DrawPolygon(const BrushDesc&, const PenDesc*, const DrawPoint*, int32_t) noexcept override {}
  void FillTriangleGradient(const DrawPoint*, const uint32_t*) noexcept override {}
  void DrawEllipseOutline(const PenDesc&, const DrawRect&) noexcept override {}
  void DrawEllipse(const BrushDesc&, const PenDesc*, const DrawRect&) noexcept override {}
  void DrawSegmentOutline(const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawShapeDefault(const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawShape(const BrushDesc&, const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawStyledTextInRect(IDrawingFont*, const TextFormatDesc&, const char16_t*, const DrawRect&) noexcept override {}
  void DrawStyledTextAt(IDrawingFont*, const TextFormatDesc&, const char16_t*, DrawPoint,
                        const DrawRect*) noexcept override {}
  void Clip(const DrawRect&, int32_t) noexcept override {}
  // No state is stacked, so unbalanced calls pass unnoticed. A test of the pairing has to override
  // both this and RestoreState.
  void SaveState() noexcept override {}
  void RestoreState() noexcept override {}
  // The size is left unwritten and nothing tells the caller so. A test of layout has to override
  // this, or the code reads whatever the size held before the call.
  void MeasureStyledText(IDrawingFont*, const char16_t*, platform::gdi::Size*) noexcept override {}
  ITargetOwner* GetTarget() noexcept override { return nullptr; }
  IDrawingFont* CreateFont() noexcept override { return nullptr; }
  IPicture* CreatePicture() noexcept override { return nullptr; }
  void DrawPictureAt(IPicture*, const DrawRect*) noexcept override {}
  void DrawPixel(const PenDesc&, DrawPoint) noexcept override {}
  void DrawFilledSegment(const BrushDesc&, const PenDesc&, const DrawRect&, DrawPoint, DrawPoint) noexcept override {}
  void DrawRoundRectOutline(const PenDesc&, const DrawRect&, int32_t) noexcept override {}
  void DrawRoundRect(const BrushDesc&, const PenDesc*, const DrawRect&, int32_t) noexcept override {}
  void DrawPictureParts(IPicture*, CImageSettings*, const DrawRect*, const DrawRect&,
                        const DrawRect*) noexcept override {}
  void DrawPicturePart(IPicture*, CImageSettings*, const DrawRect&, const DrawRect&) noexcept override {}
  void DrawPictureWith(IPicture*, CImageSettings*, const DrawRect&) noexcept override {}
  void CopyAreaDefault(ITargetOwner*, DrawPoint, const DrawRect&, uint32_t) noexcept override {}
  void SetBrush(const BrushDesc&) noexcept override {}
  void SetPen(const PenDesc&) noexcept override {}
  void DrawStyledTextEx(IDrawingFont*, const TextFormatDesc&, uintptr_t, uintptr_t, uintptr_t,
                        uintptr_t) noexcept override {}
  int32_t bQueryA() noexcept override { return 0; }
  void DrawTextInRect(IDrawingFont*, const TextFormatDesc&, const char16_t*, const DrawRect&) noexcept override {}
  void DrawTextAt(IDrawingFont*, const TextFormatDesc&, const char16_t*, DrawPoint, const DrawRect*) noexcept override {
  }
  void MeasureText(IDrawingFont*, const char16_t*, platform::gdi::Size*) noexcept override {}
  void DrawTextEx(IDrawingFont*, const TextFormatDesc&, uintptr_t, uintptr_t, uintptr_t, uintptr_t) noexcept override {}
  void DrawPolyline(const PenDesc&, const DrawPoint*, int32_t) noexcept override {}
  // Every colour becomes 0, so two different colours can't be told apart after this call.
  uint32_t ToDeviceColour(uint32_t) noexcept override { return 0; }
  // Null, not an empty text, so code that walks the string needs an override.
  const char16_t* GetImageFilterText() noexcept override { return nullptr; }
  int32_t nQueryB() noexcept override { return 0; }
  const char16_t* GetImageExtensionList() noexcept override { return nullptr; }
  void DrawPictureFrame(IPicture*, CImageSettings*, const FrameDesc&, const DrawRect&,
                        const DrawRect*) noexcept override {}
  void CopyArea(ITargetOwner*, DrawPoint, const DrawRect&, const BlendDesc&) noexcept override {}
  // With a scale of 0 every length turns into 0 pixels, and dividing by it gives infinity or NaN.
  // A test that converts lengths should return a real scale: 96 dots per inch is 96 / 25.4, about
  // 3.78.
  double dPixelsPerMillimetre(int32_t) noexcept override { return 0; }
  void SetFont(IDrawingFont*) noexcept override {}
  void DrawCurve(const PenDesc&, const DrawPoint*, int32_t) noexcept override {}
  // False comes with the colour bytes unwritten, so they mean nothing after the call.
  bool bGetPixel(DrawPoint, uint8_t*) noexcept override { return false; }
  void SetCompanionTarget(ITargetOwner*) noexcept override {}
  void DrawPictureAt2(IPicture*, const DrawRect*) noexcept override {}
};

// Stands where code expects the factory for surfaces, fonts and pictures. A test usually overrides
// one creating method to hand out its own stub; because the stubs ignore Release, the same object
// can be handed out again and again.
class CDrawingGateStub : public IDrawingObjectFactory {
 public:
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return 1; }
  // A real answer, unlike the other numbers here, so a caller that compares the component number
  // finds the one it expects.
  int32_t nComponent() noexcept override { return int32_t(kDrawingComponentNumber); }
  // The three identity entries return this same object and add no use. Overrides in a derived
  // class are therefore reached whichever identity the caller asks for.
  IDrawingObjectFactory* pIdentity4() noexcept override { return this; }
  IDrawingObjectFactory* pIdentity5() noexcept override { return this; }
  IDrawingObjectFactory* pIdentity6() noexcept override { return this; }
  // Frees nothing, so the object can still be used after the call and goes only when its owner
  // lets it go.
  void Destroy() noexcept override {}
  ISurface* pCreateSurfaceOnDc(uint32_t, uint32_t) noexcept override { return nullptr; }
  ISurface* pCreateSurfaceOnBitmap(const int32_t*, int32_t, uint32_t) noexcept override { return nullptr; }
  ITargetOwner* pCreateDcTarget(uint32_t, uint32_t) noexcept override { return nullptr; }
  ITargetOwner* pCreateBitmapTarget(const int32_t*, int32_t, uint32_t) noexcept override { return nullptr; }
  IPicture* pCreatePicture() noexcept override { return nullptr; }
  // The image is neither kept nor released, so the caller's hold on it is the same after the call
  // as before.
  IPicture* pCreatePictureFromImage(CImageInterface*) noexcept override { return nullptr; }
  IPicture* pCreateDefaultMultiFormatPicture() noexcept override { return nullptr; }
  IPicture* pCreateMultiFormatPicture(ISurface*, uint32_t) noexcept override { return nullptr; }
  // The colour is not read through the pointer, so even null is accepted here.
  uint32_t nDeviceColour(const uint32_t*) noexcept override { return 0; }
  ISurface* pCreateSurfaceWithMeasuring(uint32_t, uint32_t, uint32_t) noexcept override { return nullptr; }
  IDrawingFont* pCreateFont() noexcept override { return nullptr; }
};

// A picture that loads nothing, holds no image and counts nothing.
class CPictureStub : public IPicture {
 public:
  // Both counts are 0 here, where the surface and gate stubs answer 1. A caller that takes 0 from
  // Release as the end of the picture may drop its pointer, but the object itself remains.
  int32_t AddRef() noexcept override { return 0; }
  int32_t Release() noexcept override { return 0; }
  // All saving and loading entries fail in this way: they return false and leave the CXError
  // untouched. A test that expects an error code has to override the entry and set the code
  // itself.
  bool bSaveToFile(const char16_t*, int32_t, CXError*) noexcept override { return false; }
  bool bSaveToNamedSource(void*, const char16_t*, const char16_t*, CXError*) noexcept override { return false; }
  bool bSaveToStream(IXStream*, const void*, CXError*) noexcept override { return false; }
  bool bSaveToStreamEx(IXStream*, const void*, CImageSettings*, const PictureRect*, const PictureRect*,
                       CXError*) noexcept override {
    return false;
  }
  bool bLoadFromFile(const char16_t*, uintptr_t, CXError*) noexcept override { return false; }
  bool bLoadFromProvider(CImageDataProvider*, const char16_t*, uintptr_t, CXError*) noexcept override { return false; }
  bool bLoadCached(CImageDataProvider*, const char16_t*, uintptr_t, CXError*) noexcept override { return false; }
  bool bLoadFromStream(IXStream*, int32_t, CXError*) noexcept override { return false; }
  bool bLoadFromNamedSource(ITextSourceOwner*, const char16_t*, const char16_t*, CXError*) noexcept override {
    return false;
  }
  bool bLoadFromItemProvider(CImageItemProvider*, const char16_t*, CXError*) noexcept override { return false; }
  bool bLoadFromItemProviderCached(CImageItemProvider*, const char16_t*, CXError*) noexcept override {
    return false;
  }
  bool bLoadFromImageValue(void*, CXError*) noexcept override { return false; }
  bool bLoadFromResource(void*, const char16_t*, const char16_t*, CXError*) noexcept override { return false; }
  // Width and height are both 0, so code that scales by the cell size must cope with a zero
  // divisor or be given an override.
  int32_t nCellWidth() noexcept override { return 0; }
  int32_t nCellHeight() noexcept override { return 0; }
  int32_t nSettingsValue() noexcept override { return 0; }
  CImageInterface* GetImage() noexcept override { return nullptr; }
  bool bIsTransparent() noexcept override { return false; }
  bool bSecondTest() noexcept override { return false; }
  // Agrees with the null image and with bSelectImage refusing every index: the picture looks empty
  // from each side. An override of one of these usually calls for the others too.
  int32_t nImageCount() noexcept override { return 0; }
  int32_t nSelectedImage() noexcept override { return 0; }
  bool bSelectImage(int32_t) noexcept override { return false; }
  int32_t nColourTableValue() noexcept override { return 0; }
  const char16_t* GetDescription() noexcept override { return nullptr; }
  int32_t nPictureQueryA() noexcept override { return 0; }
  int32_t nPictureQueryB() noexcept override { return 0; }
  int32_t nBitsPerPixel() noexcept override { return 0; }
  IPicture* ConvertForIcon(CDrawingSurface*, const PictureSize*, int32_t) noexcept override { return nullptr; }
  // Null means that no lock was made, so there is nothing to release afterwards.
  IPictureLock* LockPixels(const int32_t*, int32_t) noexcept override { return nullptr; }
  IPicture* GetCellRect(CImageSettings*, PictureRect*, const PictureRect*) noexcept override { return nullptr; }
  int32_t nFormatClass(int32_t, int32_t) noexcept override { return 0; }
  bool bSaveToBuffer(void*, const void*, CXError*) noexcept override { return false; }
  bool bLoadFromMemory(const PictureMemory*, uintptr_t, CXError*) noexcept override { return false; }
  const char16_t* GetFormatName() noexcept override { return nullptr; }
  bool bLoadFromResourceIdDefault(void*, uint32_t, const char16_t*, CXError*) noexcept override { return false; }
  bool bLoadFromResourceId(uintptr_t, void*, uint32_t, const char16_t*, CXError*) noexcept override { return false; }
  int32_t nPictureQueryC(int32_t, int32_t) noexcept override { return 0; }
  int32_t nPictureQueryD(int32_t, int32_t, int32_t, int32_t) noexcept override { return 0; }
  // Returns null and leaves the caller's count unwritten. As nothing is allocated, FreeNumbers has
  // nothing to free.
  int32_t* GetInfoNumbers(int32_t*, int32_t) noexcept override { return nullptr; }
  IPicture* FreeNumbers(int32_t, int32_t*) noexcept override { return nullptr; }
  IPicture* ConvertForIconAuto(int32_t, int32_t) noexcept override { return nullptr; }
  IPicture* ConvertForIconAuto2(int32_t, int32_t) noexcept override { return nullptr; }
  // The rectangle to fill is left as it was, and with no return value the caller can't tell.
  // bGetPhysicalSize also writes nothing but says so by returning false.
  void GetPlacement(PictureRect*, CImageSettings*, const PictureRect*, const PictureRect*,
                    const PictureSize*) noexcept override {}
  bool bGetPhysicalSize(PictureSize*) noexcept override { return false; }
  bool bLoadFromListProviderB(CImageListProvider*, const char16_t*, int32_t, CXError*) noexcept override { return false; }
  int32_t nGetReduction() noexcept override { return 0; }
  bool bLoadFromListProvider(CImageListProvider*, const char16_t*, int32_t, CXError*) noexcept override { return false; }
  // Despite the name nothing is freed, so a stub on the stack or inside a test object survives the
  // call.
  void DestroyAndFree() noexcept override {}
  IPicture* DrawWithSettings(CDrawingSurface*, CImageSettings*, const PictureRect*, const PictureRect*,
                             const PictureRect*) noexcept override {
    return nullptr;
  }
  IPicture* DrawAt(CDrawingSurface*, const PictureRect*, int32_t) noexcept override { return nullptr; }
  // A refusal: the image is not taken over, and its ownership does not move to the picture.
  bool AdoptImage(CImageInterface*, CXError*) noexcept override { return false; }
  // Neither the pointer nor the number is written, so both may be read only when an override
  // returns true.
  bool GetBitmapLayout(void**, uintptr_t, int32_t*) noexcept override { return false; }
  bool bQuery() noexcept override { return false; }
  void ResetDestination() noexcept override {}
  bool bSaveToStreamPlain(IXStream*, const void*, CXError*) noexcept override { return false; }
  bool bSaveWithExtra(IXStream*, const void*, CXError*) noexcept override { return false; }
  bool bSaveMultiPage(IXStream*, const void*, CXError*) noexcept override { return false; }
};
