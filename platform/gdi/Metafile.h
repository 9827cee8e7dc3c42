#pragma once
// Metafile device contexts: a memory DC over a white page of its own that,
// besides drawing each call on the page, records it as a shape, a text run
// or the pixels a blit left, in device coordinates with the clip in force.
// Writers of page formats (EMF, PDF) play the records back; the page itself
// is the raster of the same drawing.
//
//   CreateEnhMetaFileW / CloseEnhMetaFile     CreateMetafileDc, TakeMetafile, DeleteDc
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Surface.h"

namespace platform::gdi {

enum class MetaKind : uint8_t { kRectangle, kRoundRect, kEllipse, kPolyline, kPolygon, kFill, kText, kImage };

struct MetaPen {
  bool none = true;
  ColourRef colour = 0;
  int32_t width = 1;
  uint32_t style = 0;
};

struct MetaBrush {
  bool none = true;
  ColourRef colour = 0;
};

// One text run: characters placed along the baseline from its left end.
struct MetaText {
  LogFont font{};
  std::string fontFile;   // the face file the run was drawn with (empty: built-in)
  int32_t emPixels = 0;   // the em height in device units
  int32_t ascent = 0;
  int32_t descent = 0;
  ColourRef colour = 0;
  bool opaque = false;
  ColourRef backColour = 0xFFFFFF;
  Point origin;           // left end of the baseline
  int32_t width = 0;      // the run's advance
  std::u16string text;
  std::vector<int32_t> offsets;  // each character's offset from the origin
};

struct MetaRecord {
  MetaKind kind = MetaKind::kFill;
  bool clipped = false;
  std::vector<Rect> clip;  // the clip in force, device coordinates
  MetaPen pen;
  MetaBrush brush;
  Rect rect;               // shapes, fills, images
  Point corner;            // a round rectangle's corner ellipse
  std::vector<Point> points;
  MetaText text;
  std::vector<uint32_t> pixels;  // images: 0x00RRGGBB, top row first, rect's size
};

struct Metafile {
  int32_t width = 0;
  int32_t height = 0;
  int32_t dpi = 96;
  std::vector<MetaRecord> records;
};

// A metafile DC over a white page of width x height device units at the
// given resolution (dots per inch); 0 when the page cannot be made.
KP_PLATFORM_API Hdc CreateMetafileDc(int32_t width, int32_t height, int32_t dpi) noexcept;
// Moves the records drawn so far into *out (the DC records on, from none);
// false for a DC that records nothing.
KP_PLATFORM_API bool TakeMetafile(Hdc dc, Metafile* out) noexcept;
// The page the DC draws on (null for a DC that is no metafile DC).
KP_PLATFORM_API std::shared_ptr<Surface> MetafilePage(Hdc dc) noexcept;

}  // namespace platform::gdi
