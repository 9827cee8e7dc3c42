#pragma once
// The raster picture: one image of the image component, loaded through its
// factory (gate "MainIMG"), drawn on a surface and locked for pixel access.
// Without the image component every operation answers its default.
#include "drawing/pictures/PictureBase.h"

class CImageFactory;

class CPicture final : public CPictureBase {
 public:
  // Over the factory (a reference of its own; null: no image component).
  static CPicture* pCreate(CImageFactory* factory) noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  bool bSaveToFile(const char16_t* path, int32_t format, CXError* error) noexcept override;
  bool bSaveToNamedSource(void* source, const char16_t* name, const char16_t* second,
                          CXError* error) noexcept override;
  bool bSaveToStream(IXStream* stream, const void* options, CXError* error) noexcept override;
  bool bSaveToStreamEx(IXStream* stream, const void* options, CImageSettings* settings,
                       const PictureRect* destination, const PictureRect* source, CXError* error) noexcept override;
  bool bLoadFromFile(const char16_t* path, uintptr_t ignored, CXError* error) noexcept override;
  bool bLoadFromProvider(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored, CXError* error) noexcept override;
  bool bLoadCached(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored, CXError* error) noexcept override;
  bool bLoadFromStream(IXStream* stream, int32_t type, CXError* error) noexcept override;
  bool bLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name, const char16_t* second,
                            CXError* error) noexcept override;
  bool bLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept override;
  bool bLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept override;
  bool bLoadFromImageValue(void* value, CXError* error) noexcept override;
  bool bLoadFromResource(void* module, const char16_t* name, const char16_t* type, CXError* error) noexcept override;
  int32_t nCellWidth() noexcept override;
  int32_t nCellHeight() noexcept override;
  int32_t nSettingsValue() noexcept override;
  CImageInterface* GetImage() noexcept override { return m_image; }
  bool bIsTransparent() noexcept override;
  bool bSecondTest() noexcept override;
  int32_t nImageCount() noexcept override;
  int32_t nSelectedImage() noexcept override;
  bool bSelectImage(int32_t index) noexcept override;
  int32_t nColourTableValue() noexcept override { return 0; }
  const char16_t* GetDescription() noexcept override { return u""; }
  int32_t nPictureQueryA() noexcept override { return 0; }
  int32_t nPictureQueryB() noexcept override { return 0; }
  int32_t nBitsPerPixel() noexcept override;
  IPicture* ConvertForIcon(CDrawingSurface* surface, const PictureSize* size, int32_t depth) noexcept override;
  IPictureLock* LockPixels(const int32_t* access, int32_t count) noexcept override;
  int32_t nFormatClass(int32_t a, int32_t b) noexcept override;
  const char16_t* GetFormatName() noexcept override;
  bool bLoadFromResourceId(uintptr_t ignored, void* module, uint32_t identifier, const char16_t* type,
                           CXError* error) noexcept override;
  int32_t nPictureQueryC(int32_t, int32_t) noexcept override { return 0; }
  int32_t nPictureQueryD(int32_t, int32_t, int32_t, int32_t) noexcept override { return 0; }
  int32_t* GetInfoNumbers(int32_t* count, int32_t a) noexcept override;
  IPicture* FreeNumbers(int32_t a, int32_t* numbers) noexcept override;
  bool bGetPhysicalSize(PictureSize* out) noexcept override;
  bool bLoadFromListProvider(CImageListProvider* provider, const char16_t* name, int32_t mode, CXError* error) noexcept override;
  void DestroyAndFree() noexcept override;
  IPicture* DrawWithSettings(CDrawingSurface* surface, CImageSettings* settings, const PictureRect* destination,
                             const PictureRect* source, const PictureRect* clip) noexcept override;
  IPicture* DrawAt(CDrawingSurface* surface, const PictureRect* destination, int32_t flag) noexcept override;
  bool AdoptImage(CImageInterface* image, CXError* error) noexcept override;
  bool GetBitmapLayout(void** pixels, uintptr_t ignored, int32_t* rowSize) noexcept override;
  bool bQuery() noexcept override { return true; }
  void ResetDestination() noexcept override;
  bool bSaveToStreamPlain(IXStream* stream, const void* options, CXError* error) noexcept override;
  bool bSaveWithExtra(IXStream* stream, const void* options, CXError* error) noexcept override;
  bool bSaveMultiPage(IXStream* stream, const void* options, CXError* error) noexcept override;

  // Hands the pixels back after a lock (they are written in place): 1.
  bool bUnlockPixels(void* pixels) noexcept;
  // The image made of a bitmap target's pixels, its reference taken over
  // (null: none).
  void SetBitmapImage(CImageInterface* image) noexcept;
  CImageFactory* pFactory() const noexcept { return m_factory; }

 private:
  explicit CPicture(CImageFactory* factory) noexcept;
  ~CPicture();
  // The end of every load: the image the factory answered, with new
  // settings of the factory; false (and no image) for none.
  bool bTake(CImageInterface* image) noexcept;
  void DropImage() noexcept;
  CImageSettings* pNewSettings() noexcept;
  // A cached load keyed by a new settings object of the factory.
  template <typename Load>
  bool bLoadKeyed(Load load) noexcept;
  bool bDraw(CDrawingSurface* surface, CImageSettings* settings, const PictureRect& destination,
             const PictureRect* source, const PictureRect* clip) noexcept;

  int32_t m_references = 1;
  CImageFactory* m_factory = nullptr;
  CImageInterface* m_image = nullptr;
};
