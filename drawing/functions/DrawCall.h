#pragma once
// One drawing call of the language on the current destination: its
// settings, its surface (one reference, given back at the end of the call)
// and its device context set to the stored raster mode.
#include <cstdint>

class CDrawingLibrary;
class CDrawingSettings;
class CDrawingSurface;
class IDrawingDestination;

class DrawCall {
 public:
  explicit DrawCall(CDrawingLibrary& library) noexcept;
  ~DrawCall();
  DrawCall(const DrawCall&) = delete;
  DrawCall& operator=(const DrawCall&) = delete;

  // False without a destination, its settings or a surface: nothing to draw.
  bool bReady() const noexcept { return m_surface != nullptr; }
  CDrawingSurface& Surface() const noexcept { return *m_surface; }
  CDrawingSettings& Settings() const noexcept { return *m_settings; }
  IDrawingDestination& Destination() const noexcept { return *m_destination; }
  // Asks the destination to redraw {left, top, right, bottom}.
  void Refresh(int64_t left, int64_t top, int64_t right, int64_t bottom) const noexcept;
  void RefreshAll() const noexcept;

 private:
  IDrawingDestination* m_destination;
  CDrawingSettings* m_settings = nullptr;
  CDrawingSurface* m_surface = nullptr;
};
