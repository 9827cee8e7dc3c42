#pragma once
// What the drawing calls of the layer tell a metafile DC: each records the
// call it drew, in surface coordinates (a metafile DC's device origin is
// the page's corner), with the DC's clip. A DC without a recorder ignores
// them.
#include <cstdint>
#include <vector>

#include "platform/gdi/Metafile.h"

namespace platform::font {
class FontInstance;
}

namespace platform::gdi {

class DrawTarget;

struct MetafileRecorder {
  Metafile page;
};

// A closed shape (rectangle, rounded rectangle, ellipse) over `rect`.
void RecordShape(DrawTarget& target, MetaKind kind, const Rect& rect, Point corner = {});
// A polyline or a polygon through the points.
void RecordPath(DrawTarget& target, MetaKind kind, const std::vector<Point>& points);
// A rectangle filled with one colour.
void RecordFill(DrawTarget& target, const Rect& rect, ColourRef colour);
// A text run: the characters and their offsets along the baseline.
void RecordText(DrawTarget& target, font::FontInstance& font, const std::u16string& text,
                const std::vector<int32_t>& offsets, int32_t width, Point origin, const Rect* extraClip, bool opaque);
// The pixels a blit left in `rect` (clipped to the page).
void RecordImage(DrawTarget& target, const Rect& rect);

}  // namespace platform::gdi
