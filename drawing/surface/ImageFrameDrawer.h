#pragma once
// A picture drawn into a rectangle as a nine-part frame: the corners keep
// their size (or are scaled by the description's scales), the edges and
// the centre are stretched or repeated. The drawer lives for one call.
#include <cstdint>

#include "drawing/surface/DrawingDescriptors.h"

class CDrawingSurface;
class CImageSettings;
class IPicture;

// The frame description, in order.
struct FrameDesc {
  int32_t left, right, top, bottom;  // margins of the source picture
  int32_t horizontalRepeat;          // top and bottom edges repeated instead of stretched
  int32_t verticalRepeat;            // left and right edges
  int32_t centreRepeat;
  // Top-left, top, top-right, left, centre, right, bottom-left, bottom,
  // bottom-right; 0: the part is not drawn.
  int32_t parts[9];
  int32_t unused;
  int32_t scaleMarker;  // negative: the two scales apply
  double horizontalScale;
  double verticalScale;
};

class CImageFrameDrawer {
 public:
  // The picture (a reference of its own) and the caller's settings, whose
  // display word is put back after the drawing.
  CImageFrameDrawer(IPicture* picture, CImageSettings* settings, const FrameDesc& frame,
                    const DrawRect* cell) noexcept;
  CImageFrameDrawer(const CImageFrameDrawer&) = delete;
  CImageFrameDrawer& operator=(const CImageFrameDrawer&) = delete;
  ~CImageFrameDrawer();

  void Draw(CDrawingSurface& surface, const DrawRect& destination) noexcept;

 private:
  struct Margins {
    int32_t left, right, top, bottom;
  };
  // The part at `column`, `row` (0 to 2) of a w x h area with the margins.
  static DrawRect Part(int32_t column, int32_t row, int32_t w, int32_t h, const Margins& m) noexcept;
  DrawRect SourceCell() const noexcept;
  uint32_t nPartMode(int32_t column, int32_t row) const noexcept;
  void DrawPart(CDrawingSurface& surface, DrawRect source, const DrawRect& target, uint32_t mode) noexcept;
  void DrawRepeatedDown(CDrawingSurface& surface, const DrawRect& source, const DrawRect& target) noexcept;

  IPicture* m_picture;
  CImageSettings* m_settings;
  uint32_t m_savedWord = 0;
  Margins m_source;
  Margins m_destination;
  int32_t m_repeat[3];  // horizontal edges, vertical edges, centre
  int32_t m_parts[9];
  uint32_t m_marginMode = 1;
  DrawRect m_cell{};
  bool m_hasCell = false;
};
