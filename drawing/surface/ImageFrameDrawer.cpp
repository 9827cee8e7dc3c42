/*
 * Cuts one cell of a picture and a destination rectangle into matching grids of three by three
 * parts and draws each part that is switched on through the surface's DrawPicturePart. The
 * constructor fixes the margins and saves the settings' display word, DrawPart overwrites that
 * word for each piece, and the destructor puts it back. The settings are held without a reference
 * of their own, so they must outlive the drawer.
 */
#include "drawing/surface/ImageFrameDrawer.h"

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/surface/DrawingSurface.h"

namespace {

constexpr uint32_t kUnscaled = 1, kStretched = 3, kRepeated = 4;
constexpr uint32_t kPartOfPicture = 0x200000, kPartOfFrame = 0x800000;

bool bEmpty(const DrawRect& r) { return r.width <= 0 || r.height <= 0; }

}  // namespace

CImageFrameDrawer::CImageFrameDrawer(IPicture* picture, CImageSettings* settings, const FrameDesc& frame,
                                     const DrawRect* cell) noexcept
    : m_picture(picture),
      m_settings(settings),
      m_source{frame.left, frame.right, frame.top, frame.bottom},
      m_destination(m_source),
      m_repeat{frame.horizontalRepeat, frame.verticalRepeat, frame.centreRepeat} {
  std::copy(frame.parts, frame.parts + 9, m_parts);
  if (m_picture) m_picture->AddRef();
  if (m_settings) m_savedWord = m_settings->nDisplayMode();
  if (cell) m_cell = *cell, m_hasCell = true;
  // Scales apply only when marked, and only when neither is 1.
  const bool scaled = frame.scaleMarker < 0 && frame.horizontalScale != 1.0 && frame.verticalScale != 1.0;
  if (!scaled) return;
  // Only the destination margins are scaled; m_source goes on cutting the picture at its own
  // pixels. The casts drop the fraction: a margin of 5 at scale 1.5 becomes 7. Corners then differ
  // in size from their source, so their mode changes to stretched.
  m_destination = {int32_t(m_source.left * frame.horizontalScale), int32_t(m_source.right * frame.horizontalScale),
                   int32_t(m_source.top * frame.verticalScale), int32_t(m_source.bottom * frame.verticalScale)};
  m_marginMode = kStretched;
}

CImageFrameDrawer::~CImageFrameDrawer() {
  if (m_settings) m_settings->SetDisplayMode(m_savedWord);
  if (m_picture) m_picture->Release();
}

DrawRect CImageFrameDrawer::Part(int32_t column, int32_t row, int32_t w, int32_t h, const Margins& m) noexcept {
  // Too narrow for both margins: the far parts start where the near margin ends, cut at the edge.
  const int32_t farX = w < m.left + m.right ? m.left : w - m.right;
  const int32_t farY = h < m.top + m.bottom ? m.top : h - m.bottom;
  // With w = 100, left = 10 and right = 20 the columns are 0-10, 10-80 and 80-100. With w = 25 the
  // middle one is empty and the far one is 10-25.
  const int32_t xs[4] = {0, m.left, farX, w}, ys[4] = {0, m.top, farY, h};
  // When even the near margin is wider than the area, each start is held at the edge, so the later
  // parts come out with size 0 instead of a negative one; DrawPart skips those.
  const int32_t x = std::min(xs[column], w), y = std::min(ys[row], h);
  return {x, y, std::max(0, std::min(xs[column + 1], w) - x), std::max(0, std::min(ys[row + 1], h) - y)};
}

DrawRect CImageFrameDrawer::SourceCell() const noexcept {
  if (m_hasCell) return m_cell;
  // Without a cell from the caller the first cell of the grid is taken; a count of 0 or less is
  // read as 1, which also keeps the divisions below from dividing by zero.
  const int32_t columns = m_settings ? std::max(1, m_settings->nFirstCellCount()) : 1;
  const int32_t rows = m_settings ? std::max(1, m_settings->nSecondCellCount()) : 1;
  return {0, 0, m_picture->nCellWidth() / columns, m_picture->nCellHeight() / rows};
}

uint32_t CImageFrameDrawer::nPartMode(int32_t column, int32_t row) const noexcept {
  const bool middleColumn = column == 1, middleRow = row == 1;
  if (middleColumn && middleRow) return m_repeat[2] ? kRepeated : kStretched;
  if (middleColumn) return m_repeat[0] ? kRepeated : kStretched;
  if (middleRow) return m_repeat[1] ? kRepeated : kStretched;
  return m_marginMode;
}

void CImageFrameDrawer::Draw(CDrawingSurface& surface, const DrawRect& destination) noexcept {
  if (!m_picture) return;
  const DrawRect cell = SourceCell();
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) {
      const int32_t index = row * 3 + column;
      DrawRect source = Part(column, row, cell.width, cell.height, m_source);
      source.x += cell.x;
      source.y += cell.y;
      DrawRect target = Part(column, row, destination.width, destination.height, m_destination);
      target.x += destination.x;
      target.y += destination.y;
      // Parts switched off get the background, which is transparent here.
      if (!m_parts[index]) continue;
      const uint32_t mode = nPartMode(column, row);
      // Only the left and right edges are repeated here, slice by slice. Top, bottom and centre
      // are handed over whole, with the repeat mode in the display word.
      if (row == 1 && column != 1 && mode == kRepeated)
        DrawRepeatedDown(surface, source, target);
      else
        DrawPart(surface, source, target, mode);
    }
}

void CImageFrameDrawer::DrawPart(CDrawingSurface& surface, DrawRect source, const DrawRect& target,
                                 uint32_t mode) noexcept {
  source.x = std::max(0, source.x);
  source.y = std::max(0, source.y);
  if (bEmpty(target) || bEmpty(source)) return;
  // The mode replaces the whole display word, so the picture flag has to be carried over from the
  // saved one; without it the frame flag is set.
  const uint32_t flag = (m_savedWord & kPartOfPicture) ? kPartOfPicture : kPartOfFrame;
  if (m_settings) m_settings->SetDisplayMode(mode | flag);
  surface.DrawPicturePart(m_picture, m_settings, source, target);
}

// The left and right edges repeated: the top square of the source part in
// each slice of the destination, down to its end.
void CImageFrameDrawer::DrawRepeatedDown(CDrawingSurface& surface, const DrawRect& source,
                                         const DrawRect& target) noexcept {
  // A step of 0 would keep the loop below from ever advancing.
  const int32_t step = std::min(source.width, source.height);
  if (step <= 0) return;
  // A target 50 high with a step of 20 gets slices of 20, 20 and 10; the last is cut by its
  // destination height while the source square stays whole.
  for (int32_t y = 0; y < target.height; y += step) {
    const DrawRect slice{target.x, target.y + y, target.width, std::min(step, target.height - y)};
    DrawPart(surface, {source.x, source.y, step, step}, slice, kUnscaled);
  }
}
