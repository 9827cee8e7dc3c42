/*
 * Prepares one drawing operation on the library's current destination: it gets the settings and
 * surface, and applies the raster mode to the device context. The surface is held for the object's
 * lifetime and released by the destructor. After drawing, the caller reports the changed area, or
 * the whole destination, through the refresh methods.
 */
#include "drawing/functions/DrawCall.h"

#include "common/component/DrawingInterfaces.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "platform/gdi/Dc.h"

namespace {

constexpr uint32_t kSurfaceBits = 32;
constexpr int32_t kRefreshed = 1;

}  // namespace

DrawCall::DrawCall(CDrawingLibrary& library) noexcept : m_destination(library.pDestination()) {
  if (!m_destination) return;
  m_settings = pSettingsOf(*m_destination);
  if (!m_settings) return;
  m_surface = static_cast<CDrawingSurface*>(m_destination->pGetSurface(m_settings->nFlags(), kSurfaceBits));
  const uint32_t dc = m_destination->hGetDc(m_settings->nFlags(), kSurfaceBits);
  // The mode is set only when it differs from plain copying and a device context was obtained.
  if (library.nRasterMode() != kRasterCopy && dc) platform::gdi::SetRop2(dc, library.nRasterMode());
}

DrawCall::~DrawCall() {
  if (m_surface) m_surface->Release();
}

void DrawCall::Refresh(int64_t left, int64_t top, int64_t right, int64_t bottom) const noexcept {
  // The 64-bit edges are narrowed to 32 bits, so they must already fit. A destination is required
  // here, as it is not tested.
  const int32_t rect[4] = {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
  m_destination->Refresh(rect, kRefreshed);
}

void DrawCall::RefreshAll() const noexcept { m_destination->Refresh(nullptr, kRefreshed); }
