/*
 * Keeps one image of the image component and answers loads, queries, conversions and draws through
 * it. A load first drops the held image, then asks the factory for a new one and passes the answer
 * to bTake, so a failed load leaves the picture empty. Queries and conversions read m_image and
 * fall back to fixed answers when it is null. Draws borrow the surface's device context, set the
 * rectangles on the image and put its own settings back afterwards. The picture owns one reference
 * to the factory and one to the image.
 */
#include "drawing/pictures/Picture.h"

#include <new>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/PictureLock.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"

using platform::gdi::Rect;

namespace {

// Kind numbers compared with the image's nKind(). JPEG and GIF each have two (2 and 101, 3 and
// 100), so a test for either format must check both.
constexpr int32_t kKindBmp = 1;
constexpr int32_t kKindJpeg = 2;
constexpr int32_t kKindGif = 3;
constexpr int32_t kKindPng = 8;
constexpr int32_t kKindIcon = 9;
constexpr int32_t kKindEmf = 10;
constexpr int32_t kKindVector = 11;
constexpr int32_t kKindJpegSaved = 101;
constexpr int32_t kKindGifSaved = 100;
constexpr int32_t kAccessTrueColour = 2;

// From position and size to edges: {10, 20, 30, 40} becomes left 10, top 20, right 40, bottom 60.
Rect ToRect(const PictureRect& r) noexcept { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// Settings that ask for the drawing through the picture's pixels (printers
// and metafiles), or a mode word whose transparency the picture cannot
// give itself.
constexpr uint32_t kDrawThroughPixels = 4;
// Without settings the answer is false, so DrawAt, which passes none, goes to the image's plain
// bDraw.
bool bDrawsThroughPixels(CImageSettings* settings, CImageInterface& image) noexcept {
  if (!settings) return false;
  if (settings->nFlags() & kDrawThroughPixels) return true;
  // This tests a bit, not a mode number: display mode 5 passes (5 & 4 = 4), mode 3 does not (3 & 4
  // = 0).
  return (settings->nDisplayMode() & kDrawThroughPixels) && settings->nTransparencyMode() != 1 &&
         !image.bHasTransparency();
}

// The save options record: 32-bit words, the first its size in bytes, the
// eighth the format (0 BMP, 1 PNG, 3 JPEG, 4 GIF, 5 multi-page).
constexpr int32_t kFormatMultiPage = 5;
constexpr size_t kFormatWord = 7;

// The record's own size is checked before the format word is read: word 7 ends at byte 32, so a
// record that gives 28 bytes answers -1, as does a null one. -1 equals none of the formats.
int32_t nSaveFormat(const void* options) noexcept {
  const auto* words = static_cast<const int32_t*>(options);
  if (!words || words[0] < int32_t((kFormatWord + 1) * sizeof(int32_t))) return -1;
  return words[kFormatWord];
}

}  // namespace

CPicture::CPicture(CImageFactory* factory) noexcept : m_factory(factory) {
  if (m_factory) m_factory->AddRef();
}

CPicture::~CPicture() {
  // The image goes first, while the picture's reference still holds the factory.
  DropImage();
  if (m_factory) m_factory->Release();
}

// The new picture starts with one reference, which belongs to the caller; null when memory runs
// out.
CPicture* CPicture::pCreate(CImageFactory* factory) noexcept { return new (std::nothrow) CPicture(factory); }

int32_t CPicture::AddRef() noexcept { return ++m_references; }

int32_t CPicture::Release() noexcept {
  // The count is kept in a local because DestroyAndFree deletes this object, and m_references may
  // not be read after that.
  const int32_t count = --m_references;
  if (count == 0) DestroyAndFree();
  return count;
}

void CPicture::DestroyAndFree() noexcept { delete this; }

// Clearing the pointer makes a second call harmless and leaves the picture validly empty if the
// load that follows fails.
void CPicture::DropImage() noexcept {
  if (m_image) m_image->Release();
  m_image = nullptr;
}

// Takes over the caller's reference, whereas AdoptImage adds one of its own. No settings are given
// to the image here.
void CPicture::SetBitmapImage(CImageInterface* image) noexcept {
  DropImage();
  m_image = image;
}

// The caller owns the reference and must release it; null without a factory.
CImageSettings* CPicture::pNewSettings() noexcept { return m_factory ? m_factory->CreateSettings() : nullptr; }

// Takes over the reference the factory answered. The old image is not released here, so callers
// must have called DropImage before, or it would leak. Without new settings the image is still
// kept and the load counts as done.
bool CPicture::bTake(CImageInterface* image) noexcept {
  if (!image) return false;
  m_image = image;
  if (CImageSettings* settings = pNewSettings()) {
    image->ShareSettings(settings);
    settings->Release();
  }
  return true;
}

// Saves to files and named sources are not offered by the image
// component: they answer 0. Streams: PictureSaving.cpp.
bool CPicture::bSaveToFile(const char16_t*, int32_t, CXError*) noexcept { return false; }
bool CPicture::bSaveToNamedSource(void*, const char16_t*, const char16_t*, CXError*) noexcept { return false; }
bool CPicture::bSaveToStreamEx(IXStream*, const void*, CImageSettings*, const PictureRect*, const PictureRect*,
                               CXError*) noexcept {
  return false;
}
bool CPicture::bSaveWithExtra(IXStream*, const void*, CXError*) noexcept { return false; }
// Formats other than the multi-page one have nothing to add; the pages of
// that one go to a factory operation that the image component reserves.
bool CPicture::bSaveMultiPage(IXStream*, const void* options, CXError*) noexcept {
  // Null or short options give -1, which is not 5, so they answer true as well.
  return nSaveFormat(options) != kFormatMultiPage;
}

bool CPicture::bSaveToStream(IXStream* stream, const void* options, CXError* error) noexcept {
  return bSaveToStreamPlain(stream, options, error);
}

bool CPicture::bLoadFromFile(const char16_t* path, uintptr_t, CXError* error) noexcept {
  DropImage();
  // The checks run left to right, so the factory is asked only when both it and the path are
  // there. The old image is gone in either case.
  return m_factory && path && bTake(m_factory->LoadFromFileI(path, error));
}

bool CPicture::bLoadFromProvider(CImageDataProvider* provider, const char16_t* name, uintptr_t, CXError* error) noexcept {
  // Without a provider the name is taken as a file path.
  if (!provider) return bLoadFromFile(name, 0, error);
  DropImage();
  return m_factory && bTake(m_factory->LoadFromProviderI(provider, nullptr, name, error));
}

// Frame of the cached loads. The factory is checked before the callback runs because the callbacks
// use m_factory unchecked. The key may be null and lives until bTake is done; the loaded image is
// then given another new settings object, not the key.
template <typename Load>
bool CPicture::bLoadKeyed(Load load) noexcept {
  DropImage();
  if (!m_factory) return false;
  CImageSettings* key = pNewSettings();
  const bool loaded = bTake(load(key));
  if (key) key->Release();
  return loaded;
}

bool CPicture::bLoadCached(CImageDataProvider* provider, const char16_t* name, uintptr_t, CXError* error) noexcept {
  return bLoadKeyed([&](CImageSettings* key) {
    return provider ? m_factory->LoadFromProviderCachedI(provider, nullptr, name, key, error)
                    : m_factory->LoadFromFileCachedI(name, key, error);
  });
}

bool CPicture::bLoadFromStream(IXStream* stream, int32_t type, CXError* error) noexcept {
  DropImage();
  // Stream types 0 to 3 become modes 1 to 4, and other types become 0. A load from memory, for
  // example, arrives with type 3 and is passed on as mode 4.
  const uint32_t mode = type >= 0 && type <= 3 ? uint32_t(type) + 1 : 0;
  return m_factory && stream && bTake(m_factory->LoadFromStreamI(stream, mode, error));
}

bool CPicture::bLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name, const char16_t* second,
                                    CXError* error) noexcept {
  DropImage();
  return m_factory && bTake(m_factory->LoadFromNamedSourceI(source, name, second, error));
}

bool CPicture::bLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept {
  if (!provider) return bLoadFromFile(name, 0, nullptr);
  DropImage();
  return m_factory && bTake(m_factory->LoadFromItemProviderI(provider, nullptr, name, error));
}

bool CPicture::bLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept {
  return bLoadKeyed([&](CImageSettings* key) {
    return provider ? m_factory->LoadFromItemProviderCachedI(provider, nullptr, name, key, error)
                    : m_factory->LoadFromFileCachedI(name, key, error);
  });
}

bool CPicture::bLoadFromImageValue(void*, CXError*) noexcept {
  DropImage();  // the runtime's image value record is not handed to pictures yet
  return false;
}

bool CPicture::bLoadFromResource(void*, const char16_t*, const char16_t*, CXError*) noexcept {
  DropImage();  // the factory offers no resource load yet
  return false;
}

bool CPicture::bLoadFromResourceId(uintptr_t, void* module, uint32_t identifier, const char16_t* type,
                                   CXError* error) noexcept {
  // Windows convention for resources named by number: the low 16 bits travel in the pointer
  // itself, so 0x10065 becomes 0x0065. Such a name must not be read as text.
  const auto name = reinterpret_cast<const char16_t*>(uintptr_t(identifier & 0xFFFF));
  return bLoadFromResource(module, name, type, error);
}

bool CPicture::bLoadFromListProvider(CImageListProvider* provider, const char16_t* name, int32_t mode,
                                     CXError* error) noexcept {
  DropImage();
  if (!m_factory || !provider) return false;
  if (mode == 0) {
    // The provider's bytes, read as memory; a provider of several items
    // also gives the reduction of the picture.
    std::vector<uint8_t> bytes;
    // The provider may also set m_reduction, which GetPlacement later uses to scale the natural
    // size.
    const bool filled = provider->bFillChosen(name, bytes, &m_reduction, error);
    const PictureMemory memory{0, bytes.data(), uint32_t(bytes.size())};
    // The size is checked against 32 bits before the record built above is used. bLoadFromMemory
    // wraps the bytes in a stream and comes back to this class through bLoadFromStream; the vector
    // outlives that call.
    return filled && !bytes.empty() && bytes.size() <= UINT32_MAX && bLoadFromMemory(&memory, 0, error);
  }
  CImageSettings* key = pNewSettings();
  const bool loaded = bTake(m_factory->LoadFromListProviderI(provider, name, key, error));
  if (key) key->Release();
  return loaded;
}

int32_t CPicture::nCellWidth() noexcept { return m_image ? m_image->nCellWidth() : 0; }
int32_t CPicture::nCellHeight() noexcept { return m_image ? m_image->nCellHeight() : 0; }
// pSettings() hands out a reference, so it is released once the mode has been read.
int32_t CPicture::nSettingsValue() noexcept {
  CImageSettings* settings = m_image ? m_image->pSettings() : nullptr;
  const int32_t value = settings ? int32_t(settings->nDisplayMode()) : 0;
  if (settings) settings->Release();
  return value;
}
// An empty picture counts as transparent.
bool CPicture::bIsTransparent() noexcept { return !m_image || m_image->bHasAlpha(); }
bool CPicture::bSecondTest() noexcept { return true; }
int32_t CPicture::nImageCount() noexcept { return m_image ? m_image->nImageCount() : 1; }
int32_t CPicture::nSelectedImage() noexcept { return m_image ? m_image->nSelectedImage() : 0; }
bool CPicture::bSelectImage(int32_t index) noexcept { return m_image && m_image->SelectImage(index) != 0; }
int32_t CPicture::nBitsPerPixel() noexcept { return m_image ? m_image->nBitsPerPixel() : 0; }

// The order of the tests matters: PNG (8) also lies in the range 4 to 17. With b not 0 it answers
// 1; with b = 0 it falls through to the range test and answers 3 for a = 0, otherwise 0. An empty
// picture answers 2.
int32_t CPicture::nFormatClass(int32_t a, int32_t b) noexcept {
  if (!m_image) return 2;
  const int32_t kind = m_image->nKind();
  if (kind == kKindJpeg || kind == kKindJpegSaved) return 3;
  if (kind == kKindGif || kind == kKindGifSaved) return 4;
  if (kind == kKindPng && b != 0) return 1;
  if (kind == kKindBmp || (kind >= 4 && kind <= 17)) return a == 0 ? 3 : 0;
  return 0;
}

const char16_t* CPicture::GetFormatName() noexcept {
  switch (m_image ? m_image->nKind() : 0) {
    case kKindBmp: return u"BMP";
    case kKindJpeg:
    case kKindJpegSaved: return u"JPG";
    case kKindGif:
    case kKindGifSaved: return u"GIF";
    case kKindPng: return u"PNG";
    case kKindIcon: return u"ICO";
    case kKindEmf: return u"EMF";
    default: return u"";
  }
}

// The image's information text is not offered by the image component yet.
int32_t* CPicture::GetInfoNumbers(int32_t* count, int32_t) noexcept {
  if (count) *count = 0;
  return nullptr;
}

// The array must come from new[]; the null that GetInfoNumbers answers is harmless here.
IPicture* CPicture::FreeNumbers(int32_t, int32_t* numbers) noexcept {
  delete[] numbers;
  return this;
}

// The image's resolution is not offered by the image component yet.
bool CPicture::bGetPhysicalSize(PictureSize*) noexcept { return false; }

// Answers a new picture that the caller owns, or null for an empty picture, a vector kind or a
// failed copy. Surface and size play no part; depth 1 asks for 24 bits, any other value for 32.
IPicture* CPicture::ConvertForIcon(CDrawingSurface*, const PictureSize*, int32_t depth) noexcept {
  if (!m_image) return nullptr;
  const int32_t kind = m_image->nKind();
  if (kind == 0 || kind == kKindEmf || kind == kKindVector) return nullptr;  // vector forms need a bitmap target
  const int32_t wanted = depth == 1 ? 24 : 32;
  CImageInterface* copy = nullptr;
  CImageSettings* settings = pNewSettings();
  if (settings) settings->SetDisplayMode(1);  // the copy draws at its natural size
  // An 8-bit GIF asked for with depth 2 wants 32 bits, so it is rebuilt as a PNG with alpha. Icons
  // are copied whatever their depth, and so are images that already have the wanted one.
  if (m_image->nBitsPerPixel() != wanted && kind != kKindIcon) {
    // Another depth: the device bitmap made a PNG image (with alpha for 32 bits).
    const int32_t options[4] = {1, 0, 0, depth == 1 ? 0 : 1};
    const auto bitmap = platform::gdi::Hgdi(m_image->hDeviceBitmap());
    if (m_factory && bitmap && settings)
      copy = m_factory->CreateImageFromBitmap(bitmap, settings, kKindPng, reinterpret_cast<uintptr_t>(options));
  } else {
    copy = m_image->pCopyImage();
    if (copy && settings) copy->ShareSettings(settings);
  }
  if (settings) settings->Release();
  if (!copy) return nullptr;
  CPicture* picture = pCreate(m_factory);
  // AdoptImage adds its own reference, so the one held here is released next, also when no picture
  // could be made. Settings the copy already has are kept.
  if (picture) picture->AdoptImage(copy, nullptr);
  copy->Release();
  return picture;
}

IPictureLock* CPicture::LockPixels(const int32_t* access, int32_t count) noexcept {
  if (!m_image) return nullptr;
  const int32_t kind = m_image->nKind();
  if (kind == kKindEmf || kind == kKindVector) return nullptr;
  // An entry asking for true colour needs at least 24 bits per pixel: an 8-bit image with access
  // {2} is refused. A null list sets no such demand.
  for (int32_t i = 0; access && i < count; ++i)
    if (access[i] == kAccessTrueColour && nBitsPerPixel() < 24) return nullptr;
  return CPictureLock::pCreate(this);
}

bool CPicture::GetBitmapLayout(void** pixels, uintptr_t, int32_t* rowSize) noexcept {
  ImageBitmapDescription description;
  // Nothing is written to the outputs on failure; on success either pointer may be null.
  if (!m_image || !m_image->bBitmapDescription(&description)) return false;
  if (pixels) *pixels = description.bits;
  if (rowSize) *rowSize = description.rowSize;
  return true;
}

bool CPicture::bUnlockPixels(void*) noexcept { return true; }

// The new reference is added before the old image is dropped, so passing the image already held
// does not destroy it. Null empties the picture and still answers true.
bool CPicture::AdoptImage(CImageInterface* image, CXError*) noexcept {
  if (image) image->AddRef();
  DropImage();
  m_image = image;
  // Only asks whether the image has settings, so the reference is given back at once. New ones are
  // made only for an image without any.
  CImageSettings* own = image ? image->pSettings() : nullptr;
  if (own) {
    own->Release();
  } else if (CImageSettings* settings = image ? pNewSettings() : nullptr) {
    image->ShareSettings(settings);
    settings->Release();
  }
  return true;
}

void CPicture::ResetDestination() noexcept {
  if (!m_image) return;
  // A draw leaves its destination set on the image; this puts it back to one cell at the origin.
  const Rect cell{0, 0, m_image->nCellWidth(), m_image->nCellHeight()};
  m_image->SetDestRect(&cell);
}

// False means that no device context was to be had. An empty picture still answers true, having
// drawn nothing. Once the context is obtained, the path must reach ReleaseDrawDC.
bool CPicture::bDraw(CDrawingSurface* surface, CImageSettings* settings, const PictureRect& destination,
                     const PictureRect* source, const PictureRect* clip) noexcept {
  IDrawingTarget* target = surface ? surface->pTarget() : nullptr;
  const platform::gdi::Hdc dc = target ? target->GetDrawDC() : 0;
  if (!dc) return false;
  if (m_image) {
    if (source) {
      const Rect rect = ToRect(*source);
      m_image->SetSourceRect(&rect);
    }
    const Rect rect = ToRect(destination);
    m_image->SetDestRect(&rect);
    if (clip) {
      const Rect limit = ToRect(*clip);
      m_image->SetClipRectOwnerless(&limit);
    }
    // The given settings hold for this draw only: the image's own are kept here and shared back
    // afterwards, before their reference is released.
    CImageSettings* previous = m_image->pSettings();  // with a reference
    if (settings) m_image->ShareSettings(settings);
    if (bDrawsThroughPixels(settings, *m_image))
      m_image->DrawToDevice(dc);
    else
      m_image->bDraw(dc);
    m_image->ShareSettings(previous);
    if (previous) previous->Release();
  }
  target->ReleaseDrawDC(dc);
  return true;
}

IPicture* CPicture::DrawWithSettings(CDrawingSurface* surface, CImageSettings* settings,
                                     const PictureRect* destination, const PictureRect* source,
                                     const PictureRect* clip) noexcept {
  // Without a destination nothing is drawn. The answer is this picture, with no reference added,
  // and does not tell whether the draw succeeded.
  if (destination) bDraw(surface, settings, *destination, source, clip);
  return this;
}

// Without a destination the picture goes to the origin at the size the image reports. Null
// settings leave the image's own in force.
IPicture* CPicture::DrawAt(CDrawingSurface* surface, const PictureRect* destination, int32_t) noexcept {
  int32_t size[2] = {0, 0};
  if (m_image) m_image->GetSize(size);
  bDraw(surface, nullptr, destination ? *destination : PictureRect{0, 0, size[0], size[1]}, nullptr, nullptr);
  return this;
}
