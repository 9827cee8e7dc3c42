#pragma once
// The picture the "MainPnt" gate hands out: it holds an inner picture and
// forwards every operation to it; a load tries the picture kinds in turn
// and keeps the first that reads the source. Copies share the inner
// picture until one of them changes it.
#include "drawing/pictures/PictureBase.h"

class CImageFactory;

class CMultiFormatPicture final : public CPictureBase {
 public:
  // Candidates are raster pictures over the factory (a reference of its
  // own; null: none can load).
  static CMultiFormatPicture* pCreate(CImageFactory* factory, bool vector) noexcept;

  // The inner picture (no reference added), or null.
  IPicture* GetInner() noexcept { return m_inner; }
  bool bShared() const noexcept { return m_shared; }
  bool bVector() const noexcept { return m_vector; }

  int32_t AddRef() noexcept override { return ++m_references; }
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
  CImageInterface* GetImage() noexcept override;
  bool bIsTransparent() noexcept override;
  bool bSecondTest() noexcept override;
  int32_t nImageCount() noexcept override;
  int32_t nSelectedImage() noexcept override;
  bool bSelectImage(int32_t index) noexcept override;
  int32_t nColourTableValue() noexcept override;
  const char16_t* GetDescription() noexcept override;
  int32_t nPictureQueryA() noexcept override;
  int32_t nPictureQueryB() noexcept override;
  int32_t nBitsPerPixel() noexcept override;
  IPicture* ConvertForIcon(CDrawingSurface* surface, const PictureSize* size, int32_t depth) noexcept override;
  IPictureLock* LockPixels(const int32_t* access, int32_t count) noexcept override;
  IPicture* GetCellRect(CImageSettings* settings, PictureRect* out, const PictureRect* part) noexcept override;
  int32_t nFormatClass(int32_t a, int32_t b) noexcept override;
  bool bSaveToBuffer(void* buffer, const void* options, CXError* error) noexcept override;
  bool bLoadFromMemory(const PictureMemory* memory, uintptr_t ignored, CXError* error) noexcept override;
  const char16_t* GetFormatName() noexcept override;
  bool bLoadFromResourceId(uintptr_t ignored, void* module, uint32_t identifier, const char16_t* type,
                           CXError* error) noexcept override;
  int32_t nPictureQueryC(int32_t a, int32_t b) noexcept override;
  int32_t nPictureQueryD(int32_t a, int32_t b, int32_t c, int32_t d) noexcept override;
  int32_t* GetInfoNumbers(int32_t* count, int32_t a) noexcept override;
  IPicture* FreeNumbers(int32_t a, int32_t* numbers) noexcept override;
  IPicture* ConvertForIconAuto(int32_t a, int32_t b) noexcept override;
  // A copy sharing the inner picture.
  IPicture* ConvertForIconAuto2(int32_t a, int32_t b) noexcept override;
  bool bGetPhysicalSize(PictureSize* out) noexcept override;
  bool bLoadFromListProvider(CImageListProvider* provider, const char16_t* name, int32_t mode, CXError* error) noexcept override;
  void DestroyAndFree() noexcept override { delete this; }
  IPicture* DrawWithSettings(CDrawingSurface* surface, CImageSettings* settings, const PictureRect* destination,
                             const PictureRect* source, const PictureRect* clip) noexcept override;
  IPicture* DrawAt(CDrawingSurface* surface, const PictureRect* destination, int32_t flag) noexcept override;
  bool AdoptImage(CImageInterface* image, CXError* error) noexcept override;
  bool GetBitmapLayout(void** pixels, uintptr_t ignored, int32_t* rowSize) noexcept override;
  bool bQuery() noexcept override;
  void ResetDestination() noexcept override;
  bool bSaveToStreamPlain(IXStream* stream, const void* options, CXError* error) noexcept override;
  bool bSaveWithExtra(IXStream* stream, const void* options, CXError* error) noexcept override;
  bool bSaveMultiPage(IXStream* stream, const void* options, CXError* error) noexcept override;

 private:
  CMultiFormatPicture(CImageFactory* factory, bool vector) noexcept;
  ~CMultiFormatPicture();
  // Drops the inner picture, then offers the load to each candidate.
  template <typename Load>
  bool bLoadWith(Load load) noexcept;
  // Copy on write: a shared inner picture is replaced by its own copy.
  void MakePrivate() noexcept;

  int32_t m_references = 1;
  IPicture* m_inner = nullptr;
  bool m_vector;  // recorded for the vector forms; no operation reads it
  bool m_shared = false;
  CImageFactory* m_factory;
};
