// The splitter in its container: the fields it attaches on each side, the
// limits it keeps within, and its moves, which the attached fields follow
// through the field base's anchoring to separators.
#include <algorithm>
#include <cstdint>

#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/layout/DeferredLayout.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kFarAway = 30000;
// Without a live layout the limits leave the splitter free.
constexpr int32_t kUnboundedLargest = 4000;
// Fields that no splitter attaches: the tables' cell kind.
constexpr uint32_t kNeverAttachedKind = 22;

ui::Rect RectOf(const CField& field) {
  return {field.nX, field.nY, Saturated(int64_t(field.nX) + field.nWidth), Saturated(int64_t(field.nY) + field.nHeight)};
}

bool bIntersects(const ui::Rect& a, const ui::Rect& b) { return !a.Intersect(b).IsEmpty(); }

uint16_t AttachedBit(bool vertical) {
  return vertical ? CField::kAnchorSeparatorsX : CField::kAnchorSeparatorsY;
}

// The link of a field to the splitter on its far side (before) or near
// side (after).
CField*& LinkOf(CField& field, bool vertical, bool before) {
  if (vertical) return before ? field.pSepEndX : field.pSepStartX;
  return before ? field.pSepEndY : field.pSepStartY;
}

// Fields on disjoint sets of planes never meet; plane 0 is every plane.
bool bSharesPlane(CField& a, CField& b) {
  if (a.nPlane == 0 || b.nPlane == 0 || b.bExistsInPlane(a.nPlane, 1)) return true;
  return std::any_of(a.pExtraPlanes.begin(), a.pExtraPlanes.end(),
                     [&](int32_t plane) { return b.bExistsInPlane(plane, 1); });
}

}  // namespace

bool CSavedPositionField28::bHasLiveLayout() noexcept { return pWindow && hWnd(); }

// An attached field is held while it is attached: its link to the
// splitter never outlives either.

// The distance of the splitter from its home position.
int32_t CSavedPositionField28::nSeparatorPosition(bool alongY) const noexcept {
  return alongY ? Saturated(int64_t(nBaseY) - homeY_) : Saturated(int64_t(nBaseX) - homeX_);
}

// The fields are attached again whenever the splitter takes its place:
// once every field of the window has its own (the window's first layout),
// and after its container's layout changed.
CField* CSavedPositionField28::UpdateLayoutFromParent() noexcept {
  CField* parent = CField::UpdateLayoutFromParent();
  if (!homeSet_) {
    homeX_ = nBaseX, homeY_ = nBaseY;
    homeSet_ = true;
  }
  AttachSides();
  KeepWithinLimits();
  return parent;
}

void CSavedPositionField28::KeepWithinLimits() noexcept {
  RecomputeLimits(kRoomKeepingLimits);
  if (!bHasLiveLayout() || (nAnchorFlags() & kAnchorSeparatorNoOwnPosition) || largestPosition < smallestPosition) return;
  const int32_t position = std::clamp(nPosition(), smallestPosition, largestPosition);
  if (position != nPosition()) MoveSplitter(vertical ? position : nX, vertical ? nY : position);
}

void CSavedPositionField28::OnFirstLayout(uint32_t stage) noexcept {
  if (stage == kAfterFirstLayout) UpdateLayoutFromParent();
}

ui::Rect CSavedPositionField28::Region(bool before) noexcept {
  const ui::Rect own = RectOf(*this);
  ui::Rect region;
  if (vertical) region = before ? ui::Rect{-kFarAway, own.top, own.left, own.bottom} : ui::Rect{own.left, own.top, kFarAway, own.bottom};
  else region = before ? ui::Rect{own.left, -kFarAway, own.right, own.top + nHeight / 2}
                       : ui::Rect{own.left, own.top + nHeight / 2, own.right, kFarAway};
  if (!pContainer) return region;
  for (uint32_t i = 0; i < pContainer->nCount(); ++i) {
    auto* other = dynamic_cast<CSavedPositionField28*>(pContainer->pFieldAt(i));
    if (!other || other == this || other->vertical != vertical || !bSharesPlane(*this, *other)) continue;
    const ui::Rect bar = RectOf(*other);
    if (!bIntersects(bar, region)) continue;
    int32_t& edge = vertical ? (before ? region.left : region.right) : (before ? region.top : region.bottom);
    edge = vertical ? (before ? bar.right : bar.left) : (before ? bar.bottom : bar.top);
  }
  return region;
}

// A field of one side lies in its region and not across the splitter into
// the other side.
bool CSavedPositionField28::bAttachable(CField* field, const ui::Rect& side, const ui::Rect& other) noexcept {
  if (!field || field == this || field->nGetControlType() == kNeverAttachedKind) return false;
  if (auto* splitter = dynamic_cast<CSavedPositionField28*>(field); splitter && splitter->vertical == vertical) return false;
  if (!bSharesPlane(*this, *field)) return false;
  const ui::Rect rect = RectOf(*field);
  const int32_t thickness = vertical ? nWidth : nHeight;
  const ui::Rect beyond = vertical ? other.Inflate(-thickness, 0) : other.Inflate(0, -thickness);
  return bIntersects(rect, side) && !bIntersects(rect, beyond);
}

void CSavedPositionField28::Attach(std::vector<CField*>& list, bool before) noexcept {
  if (!pContainer || !pWindow) return;
  const ui::Rect side = Region(before), other = Region(!before);
  for (uint32_t i = 0; i < pContainer->nCount(); ++i) {
    CField* field = pContainer->pFieldAt(i);
    if (!bAttachable(field, side, other)) continue;
    try {
      list.push_back(field);
    } catch (...) {
      return;
    }
    field->nAddReference();
    LinkOf(*field, vertical, before) = this;
    field->wAnchorFlags |= AttachedBit(vertical);
  }
}

void CSavedPositionField28::AttachSides() noexcept {
  DetachAll();
  Attach(fieldsBefore, true);
  Attach(fieldsAfter, false);
}

void CSavedPositionField28::DetachAll() noexcept {
  for (bool before : {true, false}) {
    for (CField* field : before ? fieldsBefore : fieldsAfter) {
      CField*& link = LinkOf(*field, vertical, before);
      if (link == this) link = nullptr;
      field->wAnchorFlags &= uint16_t(~AttachedBit(vertical));
      field->nReleaseReference();
    }
  }
  fieldsBefore.clear();
  fieldsAfter.clear();
}

// The limits: a setting given, else the nearest splitters and the edges of
// the splitter's frame (its container's owner, else its window).
int32_t CSavedPositionField28::nLargestPosition(uint32_t flags) noexcept {
  if (largestSetting != kComputed) return largestSetting;
  if (!bHasLiveLayout()) return kUnboundedLargest;
  CField* frame = pContainer && pContainer->pOwnerField() ? pContainer->pOwnerField() : pWindow;
  const int32_t width = frame->nClientWidth ? frame->nClientWidth : frame->nWidth;
  const int32_t height = frame->nClientHeight ? frame->nClientHeight : frame->nHeight;
  const ui::Rect region = Region(false);
  int32_t largest = vertical ? std::min(region.right, width) - nWidth : std::min(region.bottom, height) - nHeight;
  if (!fieldsAfter.empty())
    largest = std::min(largest, Saturated(int64_t(nRoomOfSide(flags & ~kRoomBefore)) + nHomePosition()));
  return smallestSetting != kComputed && largest < smallestSetting ? smallestSetting : largest;
}

int32_t CSavedPositionField28::nSmallestPosition(uint32_t flags) noexcept {
  if (smallestSetting != kComputed) return smallestSetting;
  if (!bHasLiveLayout()) return 0;
  const ui::Rect region = Region(true);
  int32_t smallest = std::max(vertical ? region.left : region.top, 0);
  if (!fieldsBefore.empty())
    smallest = std::max(smallest, Saturated(int64_t(nHomePosition()) - nRoomOfSide(flags | kRoomBefore)));
  return smallest;
}

void CSavedPositionField28::RecomputeLimits(uint32_t flags) noexcept {
  largestPosition = nLargestPosition(flags);
  smallestPosition = nSmallestPosition(flags);
}

void CSavedPositionField28::MoveClamped(int32_t position) noexcept {
  position = std::max(std::min(position, largestPosition), smallestPosition);
  MoveSplitter(vertical ? position : nX, vertical ? nY : position);
}

void CSavedPositionField28::MoveWithinLimits(int32_t position) noexcept {
  RecomputeLimits();
  MoveClamped(position);
}

// The home position stays: the distance moved is the displacement the
// attached fields follow.
void CSavedPositionField28::MoveSplitter(int32_t x, int32_t y) noexcept {
  if (!bHasLiveLayout()) {
    nX = x, nY = y;
    return;
  }
  if (x == nX && y == nY) return;
  nBaseX = Saturated(int64_t(nBaseX) + x - nX);
  nBaseY = Saturated(int64_t(nBaseY) + y - nY);
  MoveTo(x, y);
  LayOutAttachedFields();
}

void CSavedPositionField28::LayOutAttachedFields() noexcept {
  if (!pContainer) return;
  int32_t dx = 0, dy = 0;
  pContainer->GetGrowth(&dx, &dy);
  const ui::Hwnd parent = ui::ParentOf(hWnd());
  CDeferredLayout areas;
  ui::DeferredPositions batch = ui::BeginDeferredPositions(int32_t(fieldsBefore.size() + fieldsAfter.size() + 1));
  for (const std::vector<CField*>* list : {&fieldsBefore, &fieldsAfter})
    for (CField* field : *list) field->AnchorToParent(batch ? &batch : nullptr, parent, dx, dy, &areas);
  if (batch) ui::EndDeferredPositions(batch);
  pContainer->RefreshOrderAndOverlaps(false);
  areas.Apply();
}

// A splitter beyond a limit first lets the neighbour on that side take its
// own saved place, which may move the limit.
void CSavedPositionField28::ApplyRestoredPosition() noexcept {
  if (!restored || applying || !bHasLiveLayout()) return;
  applying = 1;
  RecomputeLimits();
  const int32_t target = vertical ? restoredX : restoredY;
  const bool beyond = target > largestPosition, below = target < smallestPosition;
  if (beyond || below) {
    const ui::Rect region = Region(!beyond);
    for (uint32_t i = 0; pContainer && i < pContainer->nCount(); ++i) {
      auto* other = dynamic_cast<CSavedPositionField28*>(pContainer->pFieldAt(i));
      if (other && other != this && other->vertical == vertical && other->savePosition &&
          bIntersects(RectOf(*other), region.Inflate(1, 1)))
        other->ApplyRestoredPosition();
    }
    RecomputeLimits();
  }
  MoveClamped(target);
  applying = 0;
}
