/*
 * Keeps a font description without zoom together with a GDI handle made from it at the current
 * zoom. bSetLogFont replaces both and drops the cached face name. The measuring methods select the
 * handle, or the system font while there is none, into a borrowed device context and put the
 * previous font back before that context is returned.
 */
#include "drawing/targets/DrawingFont.h"

#include <new>

#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"

using namespace platform::gdi;

namespace {

constexpr int32_t kCharSizeMode = 800000;

// A device context to measure on: the surface's target's (the target
// held meanwhile), or the screen's.
class MeasuringDc {
 public:
  MeasuringDc(ISurface* surface, bool screenWithout) noexcept
      : m_owner(surface ? surface->GetTarget() : nullptr) {
    // The screen is used only when the surface has no target or there is no surface. A target that
    // gives no device context leaves dc() null, which callers must check.
    if (m_owner) m_dc = m_owner->QueryTarget()->GetDrawDC();
    else if (screenWithout) m_dc = platform::ui::ClientDc(0);
  }
  ~MeasuringDc() {
    // The device context goes back before the owner is released, since that reference keeps the
    // target alive.
    if (m_dc && m_owner) m_owner->QueryTarget()->ReleaseDrawDC(m_dc);
    else if (m_dc) platform::ui::ReleaseDc(0, m_dc);
    if (m_owner) m_owner->Release();
  }
  // A copy would return the device context and release the owner twice.
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  Hdc dc() const noexcept { return m_dc; }

 private:
  ITargetOwner* m_owner;
  Hdc m_dc = 0;
};

}  // namespace

CDrawingFont* CDrawingFont::pCreate() noexcept { return new (std::nothrow) CDrawingFont; }

CDrawingFont::~CDrawingFont() {
  if (m_handle) DeleteObject(m_handle);
}

int32_t CDrawingFont::Release() noexcept {
  // The count is kept in a local because the object's members must not be read after
  // DestroyAndFree.
  const int32_t count = --m_references;
  if (count == 0) DestroyAndFree();
  return count;
}

bool CDrawingFont::bMakeHandle() noexcept {
  LogFont zoomed = m_font;
  // The product is made in 64 bits; a height of -12 at 150 percent gives -18. m_font keeps the
  // height without zoom, so repeated calls do not scale it twice.
  zoomed.height = int32_t(int64_t(m_font.height) * m_zoomPercent / 100);
  const Hgdi handle = CreateFont(zoomed);
  // The old handle is deleted only once the new one exists, so after a failure the font goes on
  // drawing with the old one.
  if (!handle) return false;
  if (m_handle) DeleteObject(m_handle);
  m_handle = handle;
  return true;
}

int32_t CDrawingFont::bSetLogFont(const LogFont* font) noexcept {
  // The cached face name is dropped even when the call then fails for a null description.
  m_faceValid = false;
  if (!font) return 0;
  BeforeLogFont();
  m_font = *font;
  m_hasFont = true;
  m_zoomPercent = int32_t(dGetZoom() * 100);
  return bMakeHandle() ? 1 : 0;
}

void CDrawingFont::GetLogFont(LogFont* out) noexcept {
  if (out) *out = m_font;
}

void CDrawingFont::GetColour(uint32_t* out) noexcept {
  if (out) *out = m_colour;
}

int32_t CDrawingFont::GetTextMetrics(TextMetric* out, ISurface* surface) noexcept {
  const MeasuringDc measuring(surface, true);
  if (!out || !measuring.dc()) return 0;
  const Hgdi previous = SelectObject(measuring.dc(), m_handle ? m_handle : StockObject(SYSTEM_FONT));
  const bool read = TextMetrics(measuring.dc(), out);
  SelectObject(measuring.dc(), previous);
  return read ? 1 : 0;
}

// The name is read once and kept until bSetLogFont. The returned pointer leads into m_faceName, so
// its text can change when the name is read again.
const char16_t* CDrawingFont::GetFaceName() noexcept {
  if (m_faceValid) return m_faceName.c_str();
  m_faceName.clear();
  const Hdc dc = CreateMemoryDc(0);
  // The empty name returned here is not marked valid, so the next call tries again.
  if (!dc) return m_faceName.c_str();
  const Hgdi previous = SelectObject(dc, m_handle ? m_handle : StockObject(SYSTEM_FONT));
  ++m_faceQueries;
  // The first call asks only for the length, which counts the closing null: 6 for "Arial". The
  // loop below trims nulls from the end, leaving 5 characters.
  const int32_t length = TextFace(dc, 0, nullptr);
  if (length > 0) {
    m_faceName.assign(size_t(length), u'\0');
    const int32_t copied = TextFace(dc, length, m_faceName.data());
    m_faceName.resize(copied > 0 ? size_t(copied) : 0);
    while (!m_faceName.empty() && m_faceName.back() == u'\0') m_faceName.pop_back();
  }
  SelectObject(dc, previous);
  DeleteDc(dc);
  m_faceValid = true;
  return m_faceName.c_str();
}

void CDrawingFont::GetCharInfo(ISurface* surface, uint32_t character, int32_t mode, CharInfo* out) noexcept {
  if (!out || !surface) return;
  // Unlike GetTextMetrics there is no fallback to the screen; without a target's device context
  // the result is left untouched.
  const MeasuringDc measuring(surface, false);
  if (!measuring.dc()) return;
  const Hgdi previous = SelectObject(measuring.dc(), m_handle ? m_handle : StockObject(SYSTEM_FONT));
  TextMetric metrics{};
  out->character = character;
  // Available means within the font's first to last character, not that a glyph was looked up.
  // Outside that range only the character and the flag are written, and the sizes keep their old
  // values.
  if (TextMetrics(measuring.dc(), &metrics) && character >= metrics.firstChar && character <= metrics.lastChar) {
    out->available = 1;
    Size size{};
    const char16_t text = char16_t(character);
    if (mode == kCharSizeMode && TextExtent(measuring.dc(), &text, 1, &size)) {
      out->width = size.cx;
      out->height = size.cy;
    } else {
      out->width = out->height = 0;
    }
  } else {
    out->available = 0;
  }
  SelectObject(measuring.dc(), previous);
}
