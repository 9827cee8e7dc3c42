#include "controls/objectmodel/drawingtarget/DrawingTarget.h"

#include "controls/objectmodel/fields/Field.h"
#include "platform/Clock.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

CDrawingTarget::~CDrawingTarget() {
  if (drawing_) drawing_->Release();
  SetTargetField(nullptr);
}

void CDrawingTarget::SetTargetField(CField* field) noexcept {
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
    count_ = 1;
  } else if (count_ >= kBurstCount && now - firstTick_ < kBurstMilliseconds) {
    field_->InvalidateField(nullptr, 0);
    stopped_ = true;
    return;
  }
  ++count_;
  if (device_) return;
  if (!rect || !field_->FieldsBelow().empty()) {
    field_->InvalidateField(rect, 0);
  } else if (field_->hWnd()) {
    ui::InvalidateRect(field_->hWnd(), rect, true);
    field_->nLastInvalidateFlags = kDirectInvalidateFlags;
  }
}

void CDrawingTarget::AttachDrawing(IDrawingObject* object, uint32_t argument) noexcept {
  if (drawing_ && drawing_ != object) drawing_->Release();
  drawing_ = object;
  if (drawing_) drawing_->Attach(argument);
}

void CDrawingTarget::DetachDrawing(bool releaseImage) noexcept {
  if (drawing_) drawing_->Release();
  drawing_ = nullptr;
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
