/*
 * Passes calls made on the factory interface on to the one library behind it and hands back what
 * the library returns. The factory keeps no image, stream or error state, and its references are
 * counted by the library too. A few methods do more than forward: one fills in a kind and options,
 * two share a single library call, and the deleting one tells the library before the object goes.
 * The library pointer is used without a check, so a live library must stand behind the factory for
 * each forwarded call.
 */
#include "images/library/ImageFactory.h"

#include "images/library/ImageLibrary.h"

// Passing 1 sets the bit that DeletingDestructor tests, so this call frees the object; the factory
// pointer is dead once it returns.
void CImageFactoryObject::Destroy() noexcept { DeletingDestructor(1); }

// The factory has no count of its own: a reference taken here is one on the library, and the
// number returned is the library's.
int32_t CImageFactoryObject::AddRef() noexcept { return m_library->AddRef(); }

// Gives back a reference on the library and does not itself delete the factory, which is what
// Destroy does. References taken here and on the library directly share one count.
int32_t CImageFactoryObject::Release() noexcept { return m_library->Release(); }

// The pointer becomes a plain void*, so it must be cast back to exactly CImageLibrary*; a cast
// straight to one of its bases could give a wrong address. No reference is added for the caller.
void* CImageFactoryObject::pLibrary() noexcept { return m_library; }

// name, data and size pass through untouched, so a null or a zero is for the library to judge. The
// same goes for the other loaders here.
CImageInterface* CImageFactoryObject::LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                                      CXError* error) noexcept {
  return m_library->LoadFromMemoryI(name, data, size, error);
}

CImageInterface* CImageFactoryObject::LoadFromFileI(const char16_t* path, CXError* error) noexcept {
  return m_library->LoadFromFileI(path, error);
}

CImageSettings* CImageFactoryObject::CreateSettings() noexcept { return m_library->CreateSettings(); }

CImageInterface* CImageFactoryObject::LoadFromFileCachedI(const char16_t* path, CImageSettings* settings,
                                                          CXError* error) noexcept {
  return m_library->LoadFromFileCachedI(path, settings, error);
}

// name and secondName share a type, so swapping them would still compile; the order must match the
// library's.
CImageInterface* CImageFactoryObject::LoadFromProviderI(CImageDataProvider* provider, const char16_t* name,
                                                        const char16_t* secondName, CXError* error) noexcept {
  return m_library->LoadFromProviderI(provider, name, secondName, error);
}

CImageInterface* CImageFactoryObject::LoadFromProviderCachedI(CImageDataProvider* provider, const char16_t* name,
                                                              const char16_t* secondName, CImageSettings* settings,
                                                              CXError* error) noexcept {
  return m_library->LoadFromProviderCachedI(provider, name, secondName, settings, error);
}

CImageInterface* CImageFactoryObject::LoadFromItemProviderI(CImageItemProvider* provider, const char16_t* name,
                                                            const char16_t* secondName, CXError* error) noexcept {
  return m_library->LoadFromItemProviderI(provider, name, secondName, error);
}

CImageInterface* CImageFactoryObject::LoadFromItemProviderCachedI(CImageItemProvider* provider,
                                                                  const char16_t* name, const char16_t* secondName,
                                                                  CImageSettings* settings,
                                                                  CXError* error) noexcept {
  return m_library->LoadFromItemProviderCachedI(provider, name, secondName, settings, error);
}

bool CImageFactoryObject::GetInfoTextOfItemProviderH(CRefString* text, CImageItemProvider* provider,
                                                     const char16_t* name, const char16_t* secondName,
                                                     CXError* error) noexcept {
  return m_library->GetInfoTextOfItemProviderH(text, provider, name, secondName, error);
}

CImageInterface* CImageFactoryObject::LoadFromNamedSourceI(ITextSourceOwner* source, const char16_t* name,
                                                           const char16_t* secondName, CXError* error) noexcept {
  return m_library->LoadFromNamedSourceI(source, name, secondName, error);
}

bool CImageFactoryObject::SaveBitmapAsBmp(platform::gdi::Hgdi bitmap, ITextSourceOwner* source, const char16_t* name,
                                          const char16_t* secondName, CXError* error) noexcept {
  return m_library->SaveBitmapAsBmp(bitmap, source, name, secondName, error);
}

bool CImageFactoryObject::GetInfoTextOfNamedSourceH(CRefString* text, ITextSourceOwner* source,
                                                    const char16_t* name, const char16_t* secondName,
                                                    CXError* error) noexcept {
  return m_library->GetInfoTextOfNamedSourceH(text, source, name, secondName, error);
}

int32_t CImageFactoryObject::SetOutputWords(int32_t first, int32_t second) noexcept {
  return m_library->SetOutputWords(first, second);
}

// The library's method has another name, nPaletteFlag, so a search for GetPaletteFlag does not
// lead to it.
uint32_t CImageFactoryObject::GetPaletteFlag() noexcept { return m_library->nPaletteFlag(); }

bool CImageFactoryObject::GetInfoTextOfMemoryH(CRefString* text, const char16_t* name, const void* data,
                                               uint32_t size, CXError* error) noexcept {
  return m_library->GetInfoTextOfMemoryH(text, name, data, size, error);
}

bool CImageFactoryObject::GetInfoTextOfFileH(CRefString* text, const char16_t* path, CXError* error) noexcept {
  return m_library->GetInfoTextOfFileH(text, path, error);
}

void CImageFactoryObject::DeletingDestructor(uint32_t flags) noexcept {
  // Without bit 0 nothing happens at all: 0 or 2 leaves the object and the library's link to it as
  // they are, while 1 or 3 deletes.
  if (!(flags & 1)) return;
  // The library keeps no pointer to a factory that is gone.
  m_library->ForgetFactory();
  // This must stay last: m_library lives in the object being freed, so ForgetFactory has to be
  // called before it. The object has to come from new, and no member may be touched from here on,
  // by callers either.
  delete this;
}

// options is an integer as wide as a pointer, and it can carry an address, as it does when
// ComposeImages makes a PNG. Keep uintptr_t all the way down, because a 32-bit type would cut such
// an address in a 64-bit build.
bool CImageFactoryObject::SaveDibToFile(const void* dib, const char16_t* path, int32_t kind, uintptr_t options,
                                        CXError* error) noexcept {
  return m_library->SaveDibToFile(dib, path, kind, options, error);
}

bool CImageFactoryObject::SaveDibToStream(const void* dib, IXStream* stream, int32_t kind, uintptr_t options,
                                          CXError* error) noexcept {
  return m_library->SaveDibToStream(dib, stream, kind, options, error);
}

// The short form of CreateImageFromBitmap: the kind is fixed to kSaveBmp and the options to 0.
// Both end in the same library call, so a change there reaches both.
CImageInterface* CImageFactoryObject::CreateImageFromBitmapI(platform::gdi::Hgdi bitmap,
                                                            CImageSettings* settings) noexcept {
  return m_library->CreateImageFromBitmap(bitmap, settings, kSaveBmp, 0);
}

CImageInterface* CImageFactoryObject::CreateImageFromBitmap(platform::gdi::Hgdi bitmap, CImageSettings* settings,
                                                           int32_t kind, uintptr_t options) noexcept {
  return m_library->CreateImageFromBitmap(bitmap, settings, kind, options);
}

CImageInterface* CImageFactoryObject::LoadFromStreamI(IXStream* stream, uint32_t mode, CXError* error) noexcept {
  return m_library->LoadFromStreamI(stream, mode, error);
}

// Returns the library's pointer without copying the text, so how long it stays valid depends on
// the library. The title and the extension list work the same way.
const char16_t* CImageFactoryObject::GetOpenFilterText() noexcept { return m_library->GetOpenFilterText(); }

const char16_t* CImageFactoryObject::GetFilterTitle() noexcept { return m_library->GetFilterTitle(); }

const char16_t* CImageFactoryObject::GetExtensionList() noexcept { return m_library->GetExtensionList(); }

// This form has no background parameter; a caller that needs a particular colour uses
// SaveImageToFile instead.
bool CImageFactoryObject::SaveImageToFileOnWhite(CImageInterface* image, const char16_t* path, int32_t kind,
                                                 uintptr_t options, CXError* error) noexcept {
  return m_library->SaveImageToFileOnWhite(image, path, kind, options, error);
}

bool CImageFactoryObject::SaveImageToStreamDefault(CImageInterface* image, IXStream* stream, int32_t kind,
                                                   uintptr_t options, CXError* error) noexcept {
  return m_library->SaveImageToStreamDefault(image, stream, kind, options, error);
}

bool CImageFactoryObject::SaveImageToFile(CImageInterface* image, const char16_t* path, int32_t kind,
                                          uintptr_t options, CXError* error, uint32_t background) noexcept {
  return m_library->SaveImageToFile(image, path, kind, options, error, background);
}

bool CImageFactoryObject::SaveImageToStream(CImageInterface* image, IXStream* stream, int32_t kind,
                                            uintptr_t options, CXError* error, uint32_t background) noexcept {
  return m_library->SaveImageToStream(image, stream, kind, options, error, background);
}

// size and stream are handed on as pointers, so anything the library writes through them lands
// straight in the caller's variables. No reference is added to a stream on the way.
bool CImageFactoryObject::MakeThumbnail(CImageInterface* image, int32_t* size, uint32_t mode, int32_t defaultKind,
                                        IXStream** stream, CXError* error) noexcept {
  return m_library->MakeThumbnail(image, size, mode, defaultKind, stream, error);
}

// The caller owns the vector and the library gets it by address, so both sides must be built with
// the same standard library layout.
bool CImageFactoryObject::SaveToBuffer(CImageInterface* image, int32_t kind, uintptr_t options,
                                       std::vector<uint8_t>* buffer, CXError* error) noexcept {
  return m_library->SaveToBuffer(image, kind, options, buffer, error);
}

CImageInterface* CImageFactoryObject::LoadFromProviderByKeyI(CImageDataProvider* provider, const char16_t* name,
                                                             const char16_t* secondName, CImageKeyObject* key,
                                                             CXError* error) noexcept {
  return m_library->LoadFromProviderByKeyI(provider, name, secondName, key, error);
}

CImageInterface* CImageFactoryObject::LoadFromFileByKeyI(const char16_t* path, CImageKeyObject* key,
                                                         CXError* error) noexcept {
  return m_library->LoadFromFileByKeyI(path, key, error);
}

CImageInterface* CImageFactoryObject::LoadFromItemProviderByKeyI(CImageItemProvider* provider, const char16_t* name,
                                                                 const char16_t* secondName, CImageKeyObject* key,
                                                                 CXError* error) noexcept {
  return m_library->LoadFromItemProviderByKeyI(provider, name, secondName, key, error);
}

CImageInterface* CImageFactoryObject::LoadFromItemProviderMatchI(CImageItemProvider* provider, const char16_t* name,
                                                                 const char16_t* secondName, CImageKeyObject* key,
                                                                 CXError* error) noexcept {
  return m_library->LoadFromItemProviderMatchI(provider, name, secondName, key, error);
}

CImageInterface* CImageFactoryObject::LoadFromListProviderI(CImageListProvider* provider, const char16_t* name,
                                                            CImageSettings* settings, CXError* error) noexcept {
  return m_library->LoadFromListProviderI(provider, name, settings, error);
}

CImageInterface* CImageFactoryObject::LoadFromListProviderI2(CImageListProvider* provider, const char16_t* name,
                                                             CImageSettings* settings, CXError* error) noexcept {
  return m_library->LoadFromListProviderI2(provider, name, settings, error);
}

CImageInterface* CImageFactoryObject::LoadFromFileMatchI(const char16_t* path, CImageKeyObject* key,
                                                         CXError* error) noexcept {
  return m_library->LoadFromFileMatchI(path, key, error);
}

CImageInterface* CImageFactoryObject::LoadFromRecordI(const ImageRecord* record, CImageKeyObject* key,
                                                      CXError* error) noexcept {
  return m_library->LoadFromRecordI(record, key, error);
}

// Calls LoadFromRecordI, not a second library method, so both entries behave alike for the same
// record and key.
CImageInterface* CImageFactoryObject::LoadFromRecordI2(const ImageRecord* record, CImageKeyObject* key,
                                                       CXError* error) noexcept {
  return m_library->LoadFromRecordI(record, key, error);
}

bool CImageFactoryObject::SaveBitmapToFile(platform::gdi::Hgdi bitmap, const char16_t* path, int32_t kind,
                                           uintptr_t options, CXError* error) noexcept {
  return m_library->SaveBitmapToFile(bitmap, path, kind, options, error);
}

bool CImageFactoryObject::SaveBitmapToStream(platform::gdi::Hgdi bitmap, IXStream* stream, int32_t kind,
                                             uintptr_t options, CXError* error) noexcept {
  return m_library->SaveBitmapToStream(bitmap, stream, kind, options, error);
}

// vertical is an int32_t that the library tests against zero, so 2 or -1 stacks downwards just
// like 1. rect may be null, and the canvas is then as large as the cells need. Null comes back for
// a rectangle that is too small as well as for a bitmap that cannot be made.
CImageInterface* CImageFactoryObject::ComposeImages(CImageSettings* settings, CImageInterface* const* images,
                                                    int32_t count, int32_t vertical,
                                                    const platform::gdi::Rect* rect) noexcept {
  return m_library->ComposeImages(settings, images, count, vertical, rect);
}

// dc is passed on as a bare handle: this layer neither selects anything into it nor deletes it.
void CImageFactoryObject::SetPaletteSource(uint32_t flag, platform::gdi::Hdc dc) noexcept {
  m_library->SetPaletteSource(flag, dc);
}
