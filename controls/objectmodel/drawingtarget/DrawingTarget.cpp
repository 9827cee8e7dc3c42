/*
 * Connects a drawing object to the field that displays it, passing on its redraw requests and
 * lending it a surface to draw on. The target holds a counted reference to the field and keeps one
 * surface, reused as long as the device context stays the same. Redraw requests are counted from
 * the first, and a rapid burst stops them after one last full redraw.
 */
#include "controls/objectmodel/drawingtarget/DrawingTarget.h"

#include "common/component/ComponentManager.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/Clock.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kPlainMode = 0, kTargetFlagMode = 2;

// A new surface over the device context through the drawing gate.
ISurface* pNewSurface(IComponentManager* manager, ui::Hdc dc, uint32_t mode) noexcept {
  if (!manager) return nullptr;
  auto* gate = static_cast<IDrawingObjectFactory*>(
      manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, nullptr));
  if (!gate) return nullptr;
  ISurface* surface = gate->pCreateSurfaceOnDc(uint32_t(dc), mode);
  // The factory is needed only to create the surface, which outlives it.
  gate->Destroy();
  return surface;
}

}  // namespace

CDrawingTarget::~CDrawingTarget() {
  if (drawing_) drawing_->Release();
  ReleaseSurface();
  SetTargetField(nullptr);
}

void CDrawingTarget::SetTargetField(CField* field) noexcept {
  // The new field is referenced before the old one is released, so setting the same field again
  // can't drop its last reference.
  if (field) field->nAddReference();
  CField* old = field_;
  field_ = field;
  if (old) old->nReleaseReference();
}

void CDrawingTarget::InvalidateTarget(const ui::Rect* rect) noexcept {
  if (!field_ || stopped_) return;
  const uint32_t now = platform::TickCount();
  if (count_ == 0) {
    firstTick_ = now;
    // With the increment below, the nth request finds n in the count, so the limit takes effect at
    // request number kBurstCount. The unsigned difference stays right when the tick count wraps
    // round.
    count_ = 1;
  } else if (count_ >= kBurstCount && now - firstTick_ < kBurstMilliseconds) {
    field_->InvalidateField(nullptr, 0);
    stopped_ = true;
    return;
  }
  ++count_;
  // While a device is set, requests are counted but invalidate nothing.
  if (device_) return;
  // The window is invalidated directly only for a given rectangle and a field with none below it;
  // otherwise the field does the work.
  if (!rect || !field_->FieldsBelow().empty()) {
    field_->InvalidateField(rect, 0);
  } else if (field_->hWnd()) {
    ui::InvalidateRect(field_->hWnd(), rect, true);
    field_->nLastInvalidateFlags = kDirectInvalidateFlags;
  }
}

ISurface* CDrawingTarget::pGetSurface(IComponentManager* manager, ui::Hdc dc) noexcept {
  if (!dc) return nullptr;
  // The surface stays the target's own, so callers must not release it. The mode flag is read only
  // when a new one is made.
  if (surface_ && surfaceDevice_ == dc) return surface_;
  ReleaseSurface();
  surface_ = pNewSurface(manager, dc, bTargetFlag() ? kTargetFlagMode : kPlainMode);
  if (surface_) surfaceDevice_ = dc;
  return surface_;
}

void CDrawingTarget::ReleaseSurface() noexcept {
  if (surface_) surface_->Release();
  surface_ = nullptr;
  surfaceDevice_ = 0;
}

void CDrawingTarget::AttachDrawing(IDrawingObject* object, uint32_t argument) noexcept {
  // Attaching the object already held must not release it, as it is used again right below.
  if (drawing_ && drawing_ != object) drawing_->Release();
  drawing_ = object;
  if (drawing_) drawing_->Attach(argument);
}

void CDrawingTarget::DetachDrawing(bool releaseImage) noexcept {
  if (drawing_) drawing_->Release();
  drawing_ = nullptr;
  ReleaseSurface();
  // The counters are reset only when no field is set; otherwise the field is redrawn if asked,
  // then let go.
  if (!field_) {
    stopped_ = false;
    count_ = 0;
    firstTick_ = 0;
    device_ = 0;
    return;
  }
  if (releaseImage) field_->InvalidateField(nullptr, 0);
  SetTargetField(nullptr);
}

CDrawingTarget& TheDrawingTarget() noexcept {
  static CDrawingTarget target;
  return target;
}
