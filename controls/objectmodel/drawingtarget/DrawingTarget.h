#pragma once
// CDrawingTarget: the field (or device context) the language's drawing
// functions draw on, and the drawing object attached for it. It passes the
// invalidations of the drawing on to the field, but once a burst of them
// arrives (an eleventh within 20 ms of the first) it repaints the field
// once and lets no further invalidation through until the drawing is
// detached.
#include <cstdint>

#include "platform/ui/Types.h"

class ISurface;
class CField;
class IComponentManager;

// The drawing object attached to the target: its first operation receives
// the attachment's argument; the target holds it until it is detached.
class IDrawingObject {
 public:
  virtual void Attach(uint32_t argument) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IDrawingObject() = default;
};

class CDrawingTarget {
 public:
  static constexpr uint32_t kBurstCount = 11;
  static constexpr uint32_t kBurstMilliseconds = 20;
  // The last invalidation flags of a field its window invalidates directly.
  static constexpr uint32_t kDirectInvalidateFlags = 0x100000;

  CDrawingTarget() = default;
  CDrawingTarget(const CDrawingTarget&) = delete;
  CDrawingTarget& operator=(const CDrawingTarget&) = delete;
  ~CDrawingTarget();

  // Holds one reference on the field.
  void SetTargetField(CField* field) noexcept;
  void SetTargetDevice(platform::ui::Hdc dc) noexcept { device_ = dc; }
  bool bIsDrawing() const noexcept { return field_ || device_ || drawing_ || surface_; }
  // The target device; 0 without one (a field's own images are the kinds').
  platform::ui::Hdc pGetSurfaceDevice() const noexcept { return device_; }
  // The target field exists and is being drawn on through an attached object.
  bool bTargetFlag() const noexcept { return field_ && drawing_; }
  bool bIsTarget(const CField* field) const noexcept { return field && field == field_; }
  void InvalidateTarget(const platform::ui::Rect* rect) noexcept;
  // The drawing component's surface over `dc`, kept with one reference: the
  // kept one while it was made for `dc`, else the old one is released and a
  // new one made through the drawing gate (mode 2 while bTargetFlag holds).
  // Null without a device, a gate or a surface.
  ISurface* pGetSurface(IComponentManager* manager, platform::ui::Hdc dc) noexcept;
  // Keeps the object and gives it the argument.
  void AttachDrawing(IDrawingObject* object, uint32_t argument) noexcept;
  // Ends the drawing: releases the drawing object and the surface; without a target field
  // the burst guard and the target device are reset, with one the field
  // is repainted when its drawing is to be dropped, released and forgotten.
  void DetachDrawing(bool releaseImage) noexcept;
  bool bStopped() const noexcept { return stopped_; }

 private:
  void ReleaseSurface() noexcept;

  CField* field_ = nullptr;
  IDrawingObject* drawing_ = nullptr;
  ISurface* surface_ = nullptr;
  platform::ui::Hdc surfaceDevice_ = 0;
  platform::ui::Hdc device_ = 0;
  bool stopped_ = false;
  uint32_t count_ = 0;
  uint32_t firstTick_ = 0;
};

// The application's drawing target (the gate hands it to the drawing
// component).
CDrawingTarget& TheDrawingTarget() noexcept;
