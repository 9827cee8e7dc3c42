// How far the splitter may move before a field attached to it would get
// smaller than it may be, or would meet the frame's edge or a field that
// follows the window: the room of each field on a side, the least of them
// bounding the splitter's limit on that side.
#include <algorithm>
#include <cstdint>

#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/layout/Scaling.h"

namespace {

// A field whose room sets no bound, and the room of a side without any.
constexpr int32_t kNoConstraint = -9999, kUnbounded = 4000;
constexpr uint32_t kImageKind = 8;

int32_t NearEdge(const CField& field, bool vertical) { return vertical ? field.nX : field.nY; }

int32_t FarEdge(const CField& field, bool vertical) {
  return Saturated(vertical ? int64_t(field.nX) + field.nWidth : int64_t(field.nY) + field.nHeight);
}

}  // namespace

// The frame's extent and growth: the splitter's owner field's, else the
// window's client size and its growth since its description.
CSavedPositionField28::SRoomFrame CSavedPositionField28::RoomFrame() noexcept {
  SRoomFrame frame{};
  if (pContainer) pContainer->GetGrowth(&frame.growthX, &frame.growthY);
  CField* owner = pContainer ? pContainer->pOwnerField() : nullptr;
  if (owner && owner != pWindow) {
    const uint16_t anchors = owner->nAnchorFlags();
    frame.growthX = (anchors & kAnchorGrowWidth) ? nScaleByRate(frame.growthX, owner->nAnchorRateWidth) : 0;
    frame.growthY = (anchors & kAnchorGrowHeight) ? nScaleByRate(frame.growthY, owner->nAnchorRateHeight) : 0;
    frame.width = Saturated(int64_t(owner->nBaseWidth) + frame.growthX);
    frame.height = Saturated(int64_t(owner->nBaseHeight) + frame.growthY);
  } else if (pWindow) {
    frame.width = pWindow->nClientWidth ? pWindow->nClientWidth : pWindow->nWidth;
    frame.height = pWindow->nClientHeight ? pWindow->nClientHeight : pWindow->nHeight;
  }
  return frame;
}

// The near edge of the first field after the splitter that follows the
// window and lies beside the field across the splitter's direction.
int32_t CSavedPositionField28::nFollowingEdgeBeside(CField& field, int32_t extent) noexcept {
  const uint16_t moves = vertical ? kAnchorMoveX : kAnchorMoveY;
  for (CField* other : fieldsAfter) {
    if (other == &field || !other->hWnd() || !other->bIsVisibleInPlane() || !(other->nAnchorFlags() & moves)) continue;
    const uint32_t kind = other->nGetControlType();
    if (kind == kControlType || kind == kImageKind) continue;
    const bool beside = vertical ? other->nY < FarEdge(field, false) && field.nY < FarEdge(*other, false)
                                 : other->nX < FarEdge(field, true) && field.nX < FarEdge(*other, true);
    if (beside) extent = std::min(extent, NearEdge(*other, vertical));
  }
  return extent;
}

int32_t CSavedPositionField28::nRoomOfField(uint32_t flags, CField& field, const SRoomFrame& frame) noexcept {
  const bool before = flags & kRoomBefore;
  const uint16_t anchors = field.nAnchorFlags();
  const bool moves = anchors & (vertical ? kAnchorMoveX : kAnchorMoveY);
  const bool grows = anchors & (vertical ? kAnchorGrowWidth : kAnchorGrowHeight);
  const int64_t home = vertical ? field.nBaseX : field.nBaseY, size = vertical ? field.nBaseWidth : field.nBaseHeight;
  int32_t growth = vertical ? frame.growthX : frame.growthY;
  if (CField* far = vertical ? field.pSepEndX : field.pSepEndY; !before && far) growth = far->nSeparatorOffset(growth, !vertical);
  if (grows) {
    const int32_t border = std::max(vertical ? field.nWidth - field.nClientWidth : field.nHeight - field.nClientHeight, 0);
    const int64_t smallest = std::max(vertical ? field.nMinWidth : field.nMinHeight, border);
    int32_t factor = vertical ? field.nAnchorRateWidth : field.nAnchorRateHeight;
    if (factor == 0) {
      if (vertical) return kNoConstraint;
      factor = 1;
    }
    const int64_t room = (size - smallest) * kFullAnchorRate / factor;
    return Saturated(before ? room : room + growth);
  }
  const int64_t splitterHome = nHomePosition(), thickness = vertical ? nWidth : nHeight;
  if (before) {
    if (!moves) return Saturated(splitterHome - (home + size));
    CField* near = vertical ? field.pSepStartX : field.pSepStartY;
    return Saturated(home - (near ? FarEdge(*near, vertical) : 0));
  }
  if (moves) return Saturated(home - splitterHome - thickness + growth);
  int32_t extent = vertical ? frame.width : frame.height;
  if (!(flags & kRoomKeepingLimits)) extent = nFollowingEdgeBeside(field, extent);
  const int64_t room = extent - (home + size);
  return room <= -2 ? kNoConstraint : Saturated(room);
}

// The least room of a side's fields; a field held by another splitter on
// that side, and splitters, image fields and fields not shown, set none.
int32_t CSavedPositionField28::nRoomOfSide(uint32_t flags) noexcept {
  const bool before = flags & kRoomBefore;
  const SRoomFrame frame = RoomFrame();
  int32_t room = kUnbounded;
  for (CField* field : before ? fieldsBefore : fieldsAfter) {
    const uint32_t kind = field->nGetControlType();
    if (kind == kControlType || kind == kImageKind || !field->hWnd() || !field->bIsVisibleInPlane()) continue;
    CField* link = before ? (vertical ? field->pSepEndX : field->pSepEndY) : (vertical ? field->pSepStartX : field->pSepStartY);
    if (link && link != this) continue;
    const int32_t own = nRoomOfField(flags, *field, frame);
    if (own != kNoConstraint) room = std::min(room, own);
  }
  return room;
}
