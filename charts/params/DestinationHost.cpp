/*
 * Lets a chart draw into a drawing destination by presenting it as a chart host. The host keeps
 * one reference on the destination from construction to destruction, and deletes itself when its
 * own last reference is released.
 */
#include "charts/params/DestinationHost.h"

#include <new>

#include "common/component/DrawingInterfaces.h"

namespace charts {

CDestinationHost* CDestinationHost::pCreate(IDrawingDestination* destination) noexcept {
  return destination ? new (std::nothrow) CDestinationHost(destination) : nullptr;
}

CDestinationHost::CDestinationHost(IDrawingDestination* destination) noexcept : m_destination(destination) {
  m_destination->AddRef();
}

CDestinationHost::~CDestinationHost() { m_destination->Release(); }

// The count is kept in a local because the member no longer exists after the delete.
int32_t CDestinationHost::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

void CDestinationHost::Redraw(int32_t) noexcept { m_destination->Refresh(nullptr, 1); }

// Both sizes are written even when the answer is false.
bool CDestinationHost::bClientSize(int32_t* width, int32_t* height) noexcept {
  *width = m_destination->nWidth();
  *height = m_destination->nHeight();
  return *width > 0 && *height > 0;
}

// Hands out a device context and no surface, so EndPaint has no surface to use and only refreshes.
ISurface* CDestinationHost::pBeginPaint(uint32_t* dc) noexcept {
  *dc = m_destination->hGetDc(0, 0);
  return nullptr;
}

void CDestinationHost::EndPaint(ISurface*, int32_t) noexcept { m_destination->Refresh(nullptr, 1); }

}  // namespace charts
