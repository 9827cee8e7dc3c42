/*
 * Declares the object through which a CImageLibrary is reached by way of the CImageFactory
 * interface. A single library pointer is all the state it adds to its base. The reserved entries
 * are answered right here with fixed values or that pointer, while the working ones call into the
 * library. The pointer is set in the constructor and has to stay valid until DeletingDestructor
 * has run, since that method still calls the library.
 */
#pragma once
// The image factory: the restricted interface of an image library that
// other components call; each operation forwards to the library.
#include "common/component/ImageInterfaces.h"

// A forward declaration is enough, since the inline bodies only store or return the pointer; one
// that called the library would need its full definition here.
class CImageLibrary;

// Being final, the class can be deleted through this in DeletingDestructor with no derived part
// left behind. The order of the overrides below has no effect on callers: their virtual table
// slots come from CImageFactory.
class CImageFactoryObject final : public CImageFactory {
 public:
  // Stores the pointer without taking a reference or telling the library about the factory.
  // library must not be null, as the methods use it unchecked.
  explicit CImageFactoryObject(CImageLibrary* library) noexcept : m_library(library) {}

  void Destroy() noexcept override;
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  void* pLibrary() noexcept override;
  CImageInterface* LoadFromStreamI(IXStream* stream, uint32_t mode, CXError* error) noexcept override;
  CImageInterface* LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                   CXError* error) noexcept override;
  CImageInterface* LoadFromFileI(const char16_t* path, CXError* error) noexcept override;
  CImageInterface* LoadFromProviderI(CImageDataProvider* provider, const char16_t* name, const char16_t* secondName,
                                     CXError* error) noexcept override;
  CImageSettings* CreateSettings() noexcept override;
  const char16_t* GetOpenFilterText() noexcept override;
  const char16_t* GetFilterTitle() noexcept override;
  const char16_t* GetExtensionList() noexcept override;
  CImageInterface* LoadFromFileCachedI(const char16_t* path, CImageSettings* settings,
                                       CXError* error) noexcept override;
  CImageInterface* LoadFromNamedSourceI(ITextSourceOwner* source, const char16_t* name, const char16_t* secondName,
                                        CXError* error) noexcept override;
  CImageInterface* LoadFromProviderCachedI(CImageDataProvider* provider, const char16_t* name,
                                           const char16_t* secondName, CImageSettings* settings,
                                           CXError* error) noexcept override;
  CImageInterface* LoadFromItemProviderI(CImageItemProvider* provider, const char16_t* name,
                                         const char16_t* secondName, CXError* error) noexcept override;
  CImageInterface* LoadFromItemProviderCachedI(CImageItemProvider* provider, const char16_t* name,
                                               const char16_t* secondName, CImageSettings* settings,
                                               CXError* error) noexcept override;
  bool SaveDibToFile(const void* dib, const char16_t* path, int32_t kind, uintptr_t options,
                     CXError* error) noexcept override;
  bool SaveDibToStream(const void* dib, IXStream* stream, int32_t kind, uintptr_t options,
                       CXError* error) noexcept override;
  CImageInterface* CreateImageFromBitmapI(platform::gdi::Hgdi bitmap, CImageSettings* settings) noexcept override;
  int32_t SetOutputWords(int32_t first, int32_t second) noexcept override;
  CImageInterface* CreateImageFromBitmap(platform::gdi::Hgdi bitmap, CImageSettings* settings, int32_t kind,
                                         uintptr_t options) noexcept override;
  // The reserved entries take no arguments and change nothing. Removing one would put the base's
  // version in its place, or make the class abstract if that one is pure.
  uintptr_t Reserved38() noexcept override { return 0; }
  uintptr_t Reserved39() noexcept override { return 0; }
  uintptr_t Reserved43() noexcept override { return 0; }
  // These three give the same address as pLibrary, with no reference added; the caller must know
  // the type to cast it back.
  void* Reserved44() noexcept override { return m_library; }
  void* Reserved45() noexcept override { return m_library; }
  void* Reserved46() noexcept override { return m_library; }
  // The one reserved entry that answers 1, so a caller that tests the result can tell it from the
  // zeros around it.
  uintptr_t Reserved47() noexcept override { return 1; }
  uintptr_t Reserved48() noexcept override { return 0; }
  bool SaveBitmapAsBmp(platform::gdi::Hgdi bitmap, ITextSourceOwner* source, const char16_t* name,
                       const char16_t* secondName, CXError* error) noexcept override;
  uint32_t GetPaletteFlag() noexcept override;
  bool GetInfoTextOfMemoryH(CRefString* text, const char16_t* name, const void* data, uint32_t size,
                            CXError* error) noexcept override;
  bool GetInfoTextOfNamedSourceH(CRefString* text, ITextSourceOwner* source, const char16_t* name,
                                 const char16_t* secondName, CXError* error) noexcept override;
  bool GetInfoTextOfFileH(CRefString* text, const char16_t* path, CXError* error) noexcept override;
  bool GetInfoTextOfItemProviderH(CRefString* text, CImageItemProvider* provider, const char16_t* name,
                                  const char16_t* secondName, CXError* error) noexcept override;
  uintptr_t Reserved58() noexcept override { return 0; }
  uintptr_t Reserved59() noexcept override { return 0; }
  // The image savers come in two forms: this one and SaveImageToStreamDefault take no background,
  // while SaveImageToFile and SaveImageToStream take it as the last argument, after error.
  bool SaveImageToFileOnWhite(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                              CXError* error) noexcept override;
  bool SaveImageToStreamDefault(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options,
                                CXError* error) noexcept override;
  bool SaveImageToFile(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options, CXError* error,
                       uint32_t background) noexcept override;
  bool SaveImageToStream(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options, CXError* error,
                         uint32_t background) noexcept override;
  bool MakeThumbnail(CImageInterface* image, int32_t* size, uint32_t mode, int32_t defaultKind, IXStream** stream,
                     CXError* error) noexcept override;
  bool SaveToBuffer(CImageInterface* image, int32_t kind, uintptr_t options, std::vector<uint8_t>* buffer,
                    CXError* error) noexcept override;
  CImageInterface* LoadFromProviderByKeyI(CImageDataProvider* provider, const char16_t* name,
                                          const char16_t* secondName, CImageKeyObject* key,
                                          CXError* error) noexcept override;
  // For files and item providers the ByKey and Match loaders have equal parameter lists, so the
  // compiler will not catch one standing in for the other.
  CImageInterface* LoadFromFileByKeyI(const char16_t* path, CImageKeyObject* key, CXError* error) noexcept override;
  CImageInterface* LoadFromItemProviderByKeyI(CImageItemProvider* provider, const char16_t* name,
                                              const char16_t* secondName, CImageKeyObject* key,
                                              CXError* error) noexcept override;
  CImageInterface* LoadFromItemProviderMatchI(CImageItemProvider* provider, const char16_t* name,
                                              const char16_t* secondName, CImageKeyObject* key,
                                              CXError* error) noexcept override;
  CImageInterface* LoadFromListProviderI(CImageListProvider* provider, const char16_t* name, CImageSettings* settings,
                                         CXError* error) noexcept override;
  CImageInterface* LoadFromListProviderI2(CImageListProvider* provider, const char16_t* name,
                                          CImageSettings* settings, CXError* error) noexcept override;
  CImageInterface* LoadFromFileMatchI(const char16_t* path, CImageKeyObject* key, CXError* error) noexcept override;
  CImageInterface* LoadFromRecordI(const ImageRecord* record, CImageKeyObject* key, CXError* error) noexcept override;
  CImageInterface* LoadFromRecordI2(const ImageRecord* record, CImageKeyObject* key,
                                    CXError* error) noexcept override;
  bool SaveBitmapToFile(platform::gdi::Hgdi bitmap, const char16_t* path, int32_t kind, uintptr_t options,
                        CXError* error) noexcept override;
  bool SaveBitmapToStream(platform::gdi::Hgdi bitmap, IXStream* stream, int32_t kind, uintptr_t options,
                          CXError* error) noexcept override;
  // images has to hold count entries, none of them null, or the result is null. The first one also
  // decides the kind of the composed image, so their order matters for more than the layout.
  CImageInterface* ComposeImages(CImageSettings* settings, CImageInterface* const* images, int32_t count,
                                 int32_t vertical, const platform::gdi::Rect* rect) noexcept override;
  void SetPaletteSource(uint32_t flag, platform::gdi::Hdc dc) noexcept override;
  // Bit 0 of flags asks for the delete; Destroy is the same call with flags set to 1.
  void DeletingDestructor(uint32_t flags) noexcept override;

  // Does nothing to the library, so ending the object without DeletingDestructor would leave the
  // library's pointer to it in place. Destroy has that pointer dropped first.
  ~CImageFactoryObject() = default;

 private:
  // Not owned: no code in this class deletes it or takes a reference on its own account, and it is
  // not reassigned after construction.
  CImageLibrary* m_library;
};
