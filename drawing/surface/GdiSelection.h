#pragma once
// A GDI object a surface made and selected into a device context, with
// the object that was selected before it: released by selecting that one
// back and deleting the made object.
#include "drawing/surface/DrawingDescriptors.h"
#include "platform/gdi/Records.h"

class GdiSelection {
 public:
  GdiSelection() noexcept = default;
  GdiSelection(const GdiSelection&) = delete;
  GdiSelection& operator=(const GdiSelection&) = delete;
  ~GdiSelection() { Release(); }

  // The device context the next selection goes into.
  void SetDc(platform::gdi::Hdc dc) noexcept { m_dc = dc; }
  // The null brush for a transparent colour or the hollow style, a solid
  // brush for style 0, no brush for any other style.
  void SelectBrush(const BrushDesc& brush) noexcept;
  // The null pen for the style none; else a dashed, invisible or solid pen
  // of the width and colour.
  void SelectPen(const PenDesc& pen) noexcept;
  // A font the surface does not own: selected, and later selected out
  // without being deleted.
  void SelectFont(platform::gdi::Hgdi font) noexcept;
  void Release() noexcept;

 private:
  void Select(platform::gdi::Hgdi made, bool owned) noexcept;

  platform::gdi::Hgdi m_made = 0;
  platform::gdi::Hgdi m_previous = 0;
  platform::gdi::Hdc m_dc = 0;
  bool m_owned = false;
};
