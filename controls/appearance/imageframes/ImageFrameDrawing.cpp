// The drawing of image frames: the nine parts of the current state image,
// each drawn by the image itself (corners as they are, edges and centre
// stretched or tiled), or filled in the background colour.
#include <algorithm>
#include <cstdint>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/colours/SolidFill.h"
#include "controls/appearance/imageframes/ImageFrame.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kModeNormal = 1;
constexpr uint32_t kModeStretched = 3;
constexpr uint32_t kModeTiled = 4;

// Sizes come from descriptions: sums are formed in 64 bits and kept in 32.
int32_t Clamp(int64_t value) noexcept {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

Rect Shifted(const Rect& r, int64_t x, int64_t y) noexcept {
  return {Clamp(r.left + x), Clamp(r.top + y), Clamp(r.right + x), Clamp(r.bottom + y)};
}

bool bIsEmpty(const Rect& r) noexcept { return r.right <= r.left || r.bottom <= r.top; }

// Slices of a damaged description can put a part millions of pixels away;
// such a part is never seen and is not drawn.
constexpr int32_t kFarthest = 1 << 20;
bool bIsFarOff(const Rect& r) noexcept {
  for (int32_t edge : {r.left, r.top, r.right, r.bottom})
    if (edge < -kFarthest || edge > kFarthest) return true;
  return false;
}

}  // namespace

CImageFrame::~CImageFrame() { SetImageObject(nullptr); }

void CImageFrame::SetImageObject(CImageInterface* image) noexcept {
  if (image) image->AddRef();
  if (pImage) pImage->Release();
  pImage = image;
}

bool CImageFrame::bIsTransparent() const noexcept {
  return (pImage && pImage->bHasAlpha()) || Settings.nSecondMode != kOpaqueSecondMode;
}

void CImageFrame::DrawAt(const SPaintTarget& paint, int32_t x, int32_t y, int32_t width, int32_t height,
                         uint32_t background) noexcept {
  nOriginX = x, nOriginY = y;
  Draw(paint, width, height, background);
  nOriginX = 0, nOriginY = 0;
}

void CImageFrame::Draw(const SPaintTarget& paint, int32_t W, int32_t H, uint32_t background) noexcept {
  if (!pImage) return;
  nBackground = background;
  int32_t size[2] = {0, 0};
  pImage->GetSize(size);
  const int64_t columns = std::max(nStateColumns, 1), rows = std::max(nStateRows, 1);
  int64_t cw = size[0] / columns, ch = size[1] / rows;
  int64_t dx = cw * nCurrentColumn, dy = ch * nCurrentRow;
  if (nSubLeft || nSubTop || nSubRight || nSubBottom) {
    dx = nSubLeft + cw * nCurrentColumn;
    dy = nSubTop;
    cw = int64_t(nSubRight) - nSubLeft;
    ch = int64_t(nSubBottom) - nSubTop;
  }
  const int64_t L = nLeft, R = nRight, T = nTop, B = nBottom;
  const int64_t l = nDrawnLeft, r = nDrawnRight, t = nDrawnTop, b = nDrawnBottom;
  const uint32_t corner = uint32_t(nCornerMode);
  const uint32_t topBottom = bTileEdgesTopBottom ? kModeTiled : kModeStretched;
  const uint32_t leftRight = bTileEdgesLeftRight ? kModeTiled : kModeStretched;
  const uint32_t centre = bTileCentre ? kModeTiled : kModeStretched;
  struct Piece {
    int64_t sl, st, sr, sb, dl, dt, dr, db;
    uint32_t mode;
  };
  const Piece pieces[kPartCount] = {
      {0, 0, L, T, 0, 0, l, t, corner},
      {L, 0, cw - R, T, l, 0, W - r, t, topBottom},
      {cw - R, 0, cw, T, W - r, 0, W, t, corner},
      {0, T, L, ch - B, 0, t, l, H - b, leftRight},
      {L, T, cw - R, ch - B, l, t, W - r, H - b, centre},
      {cw - R, T, cw, ch - B, W - r, t, W, H - b, leftRight},
      {0, ch - B, L, ch, 0, H - b, l, H, corner},
      {L, ch - B, cw - R, ch, l, H - b, W - r, H, topBottom},
      {cw - R, ch - B, cw, ch, W - r, H - b, W, H, corner}};
  for (int32_t part = 0; part < kPartCount; ++part) {
    const Piece& p = pieces[part];
    Rect source{Clamp(p.sl), Clamp(p.st), Clamp(p.sr), Clamp(p.sb)};
    if (dx > 0 || dy > 0) source = Shifted(source, dx, dy);
    Rect destination{Clamp(p.dl), Clamp(p.dt), Clamp(p.dr), Clamp(p.db)};
    // The right column starts no further left than the left slice, the
    // bottom row no higher than the top slice.
    if (part % 3 == 2) destination.left = std::max(destination.left, Clamp(l));
    if (part >= 6) destination.top = std::max(destination.top, Clamp(t));
    DrawPart(paint, part, source, destination, p.mode);
  }
}

void CImageFrame::DrawPart(const SPaintTarget& paint, int32_t part, Rect source, Rect destination,
                           uint32_t mode) noexcept {
  source.left = std::max(source.left, 0);
  source.top = std::max(source.top, 0);
  if (bIsEmpty(destination)) return;
  destination = Shifted(destination, int64_t(nOriginX) + paint.x, int64_t(nOriginY) + paint.y);
  if (bIsFarOff(destination)) return;
  const bool smaller = source.right - int64_t(source.left) < destination.right - int64_t(destination.left) ||
                       source.bottom - int64_t(source.top) < destination.bottom - int64_t(destination.top);
  if (!Parts[part] || bIsEmpty(source) || (mode == kModeNormal && smaller)) {
    FillSolidRect(paint.dc, destination, nBackground);
    if (!Parts[part] || bIsEmpty(source)) return;
  }
  CImageSettings* settings = pImage->pSettings();  // a reference added
  if (!settings) return;
  const uint32_t previous = settings->SetDisplayMode(mode);
  pImage->SetSourceRect(&source);
  pImage->SetDestRect(&destination);
  pImage->bDraw(paint.dc);
  settings->SetDisplayMode(previous);
  settings->Release();
}
