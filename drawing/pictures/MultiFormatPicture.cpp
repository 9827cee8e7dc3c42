/*
 * Wraps an inner picture, created by a load, and forwards the picture interface to it. Until a
 * load succeeds there is no inner picture, and calls answer fixed defaults or fail.
 * ConvertForIconAuto2 makes a second wrapper over the same inner picture and marks both as sharing
 * it; MakePrivate later swaps in a separate copy ahead of the calls grouped as modifying. The
 * wrapper is reference counted and holds one reference each on its factory and its inner picture.
 */
#include "drawing/pictures/MultiFormatPicture.h"

#include <new>

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/Picture.h"

namespace {

// The picture kinds a load tries, in order. The document kind of the PDF
// component would come last; that component is not part of this system.
constexpr int kRasterCandidates = 2;

}  // namespace

// Takes its own reference on the factory, because later loads create their pictures with it. A
// null factory is accepted here and passed on to CPicture::pCreate as it is.
CMultiFormatPicture::CMultiFormatPicture(CImageFactory* factory, bool vector) noexcept
    : m_vector(vector), m_factory(factory) {
  if (m_factory) m_factory->AddRef();
}

CMultiFormatPicture::~CMultiFormatPicture() {
  if (m_inner) m_inner->Release();
  if (m_factory) m_factory->Release();
}

CMultiFormatPicture* CMultiFormatPicture::pCreate(CImageFactory* factory, bool vector) noexcept {
  // Out of memory gives null instead of an exception, so callers have to test the result.
  return new (std::nothrow) CMultiFormatPicture(factory, vector);
}

// The new count is kept in a local, since the object's own members must not be read after
// DestroyAndFree.
int32_t CMultiFormatPicture::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) DestroyAndFree();
  return count;
}

// The common path of the loads: the given function is run on a fresh CPicture, at most
// kRasterCandidates times, until one attempt succeeds. The former inner picture is given up first,
// so a load that fails leaves the wrapper empty and does not bring the old picture back.
template <typename Load>
bool CMultiFormatPicture::bLoadWith(Load load) noexcept {
  if (m_inner) m_inner->Release();
  m_inner = nullptr;
  // Whatever gets loaded next belongs to this wrapper alone. A wrapper that shared the old inner
  // picture keeps it through its own reference.
  m_shared = false;
  for (int candidate = 0; candidate < kRasterCandidates; ++candidate) {
    IPicture* picture = CPicture::pCreate(m_factory);
    // A picture that cannot be created counts as a failed attempt, and the loop goes on.
    if (!picture) continue;
    if (load(*picture)) {
      // The reference from pCreate passes to m_inner, so there is no AddRef here and no Release; a
      // failed attempt is released below instead.
      m_inner = picture;
      return true;
    }
    picture->Release();
  }
  return false;
}

// Gives this wrapper an inner picture of its own if it is still sharing one. Callers must read
// m_inner after this call, not before, as the pointer may have changed. The other wrapper's flag
// is not cleared, so that one also takes a copy at its first modifying call, even if it is by then
// the only holder.
void CMultiFormatPicture::MakePrivate() noexcept {
  if (!m_shared || !m_inner) return;
  // A picture that cannot be copied stays shared rather than being lost.
  IPicture* own = m_inner->ConvertForIconAuto(0, 0);
  // The copy is obtained before the shared picture is released, so a failure here leaves m_inner
  // valid.
  if (!own) return;
  m_inner->Release();
  m_inner = own;
  m_shared = false;
}

// A cheap copy: the new wrapper points at the same inner picture and no pixels are duplicated
// until MakePrivate runs. Both size arguments are ignored.
IPicture* CMultiFormatPicture::ConvertForIconAuto2(int32_t, int32_t) noexcept {
  CMultiFormatPicture* copy = pCreate(m_factory, m_vector);
  if (!copy) return nullptr;
  copy->m_reduction = m_reduction;
  copy->m_inner = m_inner;
  // Each wrapper releases the inner picture in its own destructor or next load, so the second one
  // needs its own reference.
  if (m_inner) m_inner->AddRef();
  // Both sides now share the inner picture: whichever changes it first
  // takes a copy of its own, so neither sees the other's changes.
  copy->m_shared = m_shared = m_inner != nullptr;
  return copy;
}

// Loads.
bool CMultiFormatPicture::bLoadFromFile(const char16_t* path, uintptr_t ignored, CXError* error) noexcept {
  // The lambda may capture the arguments by reference because bLoadWith runs it before returning
  // and does not keep it. The same holds for the loads below.
  return bLoadWith([&](IPicture& p) { return p.bLoadFromFile(path, ignored, error); });
}
bool CMultiFormatPicture::bLoadFromProvider(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored,
                                            CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromProvider(provider, name, ignored, error); });
}
bool CMultiFormatPicture::bLoadCached(CImageDataProvider* provider, const char16_t* name, uintptr_t ignored,
                                      CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadCached(provider, name, ignored, error); });
}
bool CMultiFormatPicture::bLoadFromStream(IXStream* stream, int32_t type, CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromStream(stream, type, error); });
}
bool CMultiFormatPicture::bLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name, const char16_t* second,
                                               CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromNamedSource(source, name, second, error); });
}
bool CMultiFormatPicture::bLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name, CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromItemProvider(provider, name, error); });
}
bool CMultiFormatPicture::bLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name,
                                                      CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromItemProviderCached(provider, name, error); });
}
bool CMultiFormatPicture::bLoadFromImageValue(void* value, CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromImageValue(value, error); });
}
bool CMultiFormatPicture::bLoadFromResource(void* module, const char16_t* name, const char16_t* type,
                                            CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromResource(module, name, type, error); });
}
bool CMultiFormatPicture::bLoadFromMemory(const PictureMemory* memory, uintptr_t ignored, CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromMemory(memory, ignored, error); });
}
bool CMultiFormatPicture::bLoadFromResourceId(uintptr_t ignored, void* module, uint32_t identifier,
                                              const char16_t* type, CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromResourceId(ignored, module, identifier, type, error); });
}
bool CMultiFormatPicture::bLoadFromListProvider(CImageListProvider* provider, const char16_t* name, int32_t mode,
                                                CXError* error) noexcept {
  return bLoadWith([&](IPicture& p) { return p.bLoadFromListProvider(provider, name, mode, error); });
}

// Saves.
bool CMultiFormatPicture::bSaveToFile(const char16_t* path, int32_t format, CXError* error) noexcept {
  // With no inner picture a save answers false without touching the error object, so a caller
  // cannot count on finding a reason there.
  return m_inner && m_inner->bSaveToFile(path, format, error);
}
bool CMultiFormatPicture::bSaveToNamedSource(void* source, const char16_t* name, const char16_t* second,
                                             CXError* error) noexcept {
  return m_inner && m_inner->bSaveToNamedSource(source, name, second, error);
}
bool CMultiFormatPicture::bSaveToStream(IXStream* stream, const void* options, CXError* error) noexcept {
  IPicture* inner = GetInner();
  return inner && inner->bSaveToStream(stream, options, error);
}
bool CMultiFormatPicture::bSaveToStreamEx(IXStream* stream, const void* options, CImageSettings* settings,
                                          const PictureRect* destination, const PictureRect* source,
                                          CXError* error) noexcept {
  return m_inner && m_inner->bSaveToStreamEx(stream, options, settings, destination, source, error);
}
bool CMultiFormatPicture::bSaveToBuffer(void* buffer, const void* options, CXError* error) noexcept {
  return m_inner && m_inner->bSaveToBuffer(buffer, options, error);
}
bool CMultiFormatPicture::bSaveToStreamPlain(IXStream* stream, const void* options, CXError* error) noexcept {
  return m_inner && m_inner->bSaveToStreamPlain(stream, options, error);
}
bool CMultiFormatPicture::bSaveWithExtra(IXStream* stream, const void* options, CXError* error) noexcept {
  return m_inner && m_inner->bSaveWithExtra(stream, options, error);
}
bool CMultiFormatPicture::bSaveMultiPage(IXStream* stream, const void* options, CXError* error) noexcept {
  return m_inner && m_inner->bSaveMultiPage(stream, options, error);
}

// Queries; without an inner picture the defaults of an empty picture.
int32_t CMultiFormatPicture::nCellWidth() noexcept { return m_inner ? m_inner->nCellWidth() : 0; }
int32_t CMultiFormatPicture::nCellHeight() noexcept { return m_inner ? m_inner->nCellHeight() : 0; }
// Zero here can be the inner picture's answer or the sign of an empty wrapper; the two cannot be
// told apart from the value.
int32_t CMultiFormatPicture::nSettingsValue() noexcept { return m_inner ? m_inner->nSettingsValue() : 0; }
CImageInterface* CMultiFormatPicture::GetImage() noexcept { return m_inner ? m_inner->GetImage() : nullptr; }
// An empty wrapper answers true, because the missing inner picture is tested first.
bool CMultiFormatPicture::bIsTransparent() noexcept { return !m_inner || m_inner->bIsTransparent(); }
bool CMultiFormatPicture::bSecondTest() noexcept { return !m_inner || m_inner->bSecondTest(); }
// An empty wrapper reports one image with index 0 selected, so the count and the index agree with
// each other even before a load.
int32_t CMultiFormatPicture::nImageCount() noexcept { return m_inner ? m_inner->nImageCount() : 1; }
int32_t CMultiFormatPicture::nSelectedImage() noexcept { return m_inner ? m_inner->nSelectedImage() : 0; }
int32_t CMultiFormatPicture::nColourTableValue() noexcept { return m_inner ? m_inner->nColourTableValue() : 0; }
// The default is null, unlike GetFormatName below, which falls back to an empty string.
const char16_t* CMultiFormatPicture::GetDescription() noexcept {
  return m_inner ? m_inner->GetDescription() : nullptr;
}
int32_t CMultiFormatPicture::nPictureQueryA() noexcept { return m_inner ? m_inner->nPictureQueryA() : 1; }
int32_t CMultiFormatPicture::nPictureQueryB() noexcept { return m_inner ? m_inner->nPictureQueryB() : 1; }
// An empty wrapper reports 32 bits, not 0.
int32_t CMultiFormatPicture::nBitsPerPixel() noexcept { return m_inner ? m_inner->nBitsPerPixel() : 32; }
int32_t CMultiFormatPicture::nFormatClass(int32_t a, int32_t b) noexcept {
  return m_inner ? m_inner->nFormatClass(a, b) : 2;
}
const char16_t* CMultiFormatPicture::GetFormatName() noexcept { return m_inner ? m_inner->GetFormatName() : u""; }
int32_t CMultiFormatPicture::nPictureQueryC(int32_t a, int32_t b) noexcept {
  return m_inner ? m_inner->nPictureQueryC(a, b) : 0;
}
// Without an inner picture null is returned and count is not written, so the caller has to test
// the pointer before reading the count.
int32_t* CMultiFormatPicture::GetInfoNumbers(int32_t* count, int32_t a) noexcept {
  return m_inner ? m_inner->GetInfoNumbers(count, a) : nullptr;
}
// On an empty wrapper the answer is false and out keeps its former contents.
bool CMultiFormatPicture::bGetPhysicalSize(PictureSize* out) noexcept {
  return m_inner && m_inner->bGetPhysicalSize(out);
}
IPicture* CMultiFormatPicture::ConvertForIcon(CDrawingSurface* surface, const PictureSize* size,
                                              int32_t depth) noexcept {
  return m_inner ? m_inner->ConvertForIcon(surface, size, depth) : nullptr;
}
// The result comes straight from the inner picture and is not put into a new wrapper, unlike that
// of ConvertForIconAuto2. MakePrivate uses the inner picture's version of this call to get its
// copy.
IPicture* CMultiFormatPicture::ConvertForIconAuto(int32_t a, int32_t b) noexcept {
  return m_inner ? m_inner->ConvertForIconAuto(a, b) : nullptr;
}

// Operations that answer the picture itself.
IPicture* CMultiFormatPicture::GetCellRect(CImageSettings* settings, PictureRect* out,
                                           const PictureRect* part) noexcept {
  // The inner picture's answer is returned unchanged, so the pointer need not be this wrapper. An
  // empty wrapper returns itself without adding a reference and leaves out unwritten.
  if (m_inner) return m_inner->GetCellRect(settings, out, part);
  return this;
}
IPicture* CMultiFormatPicture::FreeNumbers(int32_t a, int32_t* numbers) noexcept {
  if (m_inner) return m_inner->FreeNumbers(a, numbers);
  return this;
}
IPicture* CMultiFormatPicture::DrawWithSettings(CDrawingSurface* surface, CImageSettings* settings,
                                                const PictureRect* destination, const PictureRect* source,
                                                const PictureRect* clip) noexcept {
  // Drawing an empty wrapper paints nothing and still answers a usable picture, so the return
  // value does not show whether anything was drawn.
  if (m_inner) return m_inner->DrawWithSettings(surface, settings, destination, source, clip);
  return this;
}
IPicture* CMultiFormatPicture::DrawAt(CDrawingSurface* surface, const PictureRect* destination,
                                      int32_t flag) noexcept {
  if (m_inner) return m_inner->DrawAt(surface, destination, flag);
  return this;
}

bool CMultiFormatPicture::AdoptImage(CImageInterface* image, CXError* error) noexcept {
  return m_inner && m_inner->AdoptImage(image, error);
}
void CMultiFormatPicture::ResetDestination() noexcept {
  if (m_inner) m_inner->ResetDestination();
}

// Modifying calls: the inner picture is made private first.
bool CMultiFormatPicture::bSelectImage(int32_t index) noexcept {
  // The selected image is state of the inner picture. Selecting without a private copy would also
  // change the selection seen through a wrapper that shares it.
  MakePrivate();
  return m_inner && m_inner->bSelectImage(index);
}
// The copy is taken whatever access is asked for, because the lock is handed out by the inner
// picture itself. An image fetched earlier through GetImage may come from the shared picture that
// this call gives up.
IPictureLock* CMultiFormatPicture::LockPixels(const int32_t* access, int32_t count) noexcept {
  MakePrivate();
  return m_inner ? m_inner->LockPixels(access, count) : nullptr;
}
bool CMultiFormatPicture::GetBitmapLayout(void** pixels, uintptr_t ignored, int32_t* rowSize) noexcept {
  // The pixel address has to come from the private picture, or writing through it would reach the
  // other wrapper's pixels as well.
  MakePrivate();
  return m_inner && m_inner->GetBitmapLayout(pixels, ignored, rowSize);
}
// Despite its name this is handled as a modifying call, so on a shared picture it can cost a full
// copy.
bool CMultiFormatPicture::bQuery() noexcept {
  MakePrivate();
  return m_inner && m_inner->bQuery();
}
int32_t CMultiFormatPicture::nPictureQueryD(int32_t a, int32_t b, int32_t c, int32_t d) noexcept {
  // This query also makes the picture private first, unlike nPictureQueryA to nPictureQueryC,
  // which read the inner picture as it is.
  MakePrivate();
  return m_inner ? m_inner->nPictureQueryD(a, b, c, d) : 0;
}
