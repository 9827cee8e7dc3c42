// Blits, stretch blits, DIB bits and gradients (declared in Draw.h).
#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RasterOps.h"

namespace platform::gdi {

namespace {

// Turns stored source values into stored target values.
class SourceConverter {
 public:
  // Keeps references, so both surfaces must outlive the converter. The cases are tried in order:
  // equal formats first, then a one-bit source, then a one-bit target, then conversion through
  // colours.
  SourceConverter(const Surface& source, ColourRef sourceBack, const Surface& target, const DcState& targetState)
      : source_(source), target_(target) {
    // Below 16 bits a stored value is an index, which means the same colour on both sides when the
    // tables agree.
    if (source.BitsPerPixel() == target.BitsPerPixel() &&
        (source.BitsPerPixel() >= 16 || source.Palette() == target.Palette())) {
      kind_ = Kind::kSame;
    } else if (source.BitsPerPixel() == 1) {
      kind_ = Kind::kFromMono;
      // 0 bits take the target DC's text colour and 1 bits its background colour; the source's own
      // colour table plays no part.
      zero_ = target.ValueOfColour(targetState.textColour);
      one_ = target.ValueOfColour(targetState.backColour);
    } else if (target.BitsPerPixel() == 1) {
      kind_ = Kind::kToMono;
      // Pixels of the source's background colour become 1, the rest 0.
      back_ = source.ValueOfColour(sourceBack);
    } else {
      kind_ = Kind::kByColour;
    }
  }
  bool Same() const { return kind_ == Kind::kSame; }
  uint32_t operator()(uint32_t v) const {
    switch (kind_) {
      case Kind::kSame: return v;
      case Kind::kFromMono: return v ? one_ : zero_;
      case Kind::kToMono: return v == back_ ? 1 : 0;
      default: return target_.ValueOfColour(source_.ColourOfValue(v));
    }
  }

 private:
  enum class Kind { kSame, kFromMono, kToMono, kByColour };
  const Surface& source_;
  const Surface& target_;
  Kind kind_;
  uint32_t zero_ = 0, one_ = 0, back_ = 0;
};

// Maps target pixel i of n to a source pixel of m (nearest at the centre).
int32_t Sample(int32_t i, int32_t n, int32_t m, bool mirror) {
  // The centre of pixel i, (i + 0.5) / n, scaled to m and rounded down. With n = 2 and m = 5 the
  // pixels 0 and 1 read 1 and 3; mirrored they read 3 and 1. For i from 0 to n - 1 the result
  // stays within 0 to m - 1.
  int32_t u = static_cast<int32_t>((static_cast<int64_t>(2 * i + 1) * m) / (2 * static_cast<int64_t>(n)));
  return mirror ? m - 1 - u : u;
}

// Copies rows of equal formats within the clip (SRCCOPY).
void CopyRows(Surface& target, const Region& area, const Surface& source, int32_t dx, int32_t dy) {
  // Pixels must fill whole bytes, and area must already lie inside the source moved by (dx, dy);
  // BlitPixels sees to both.
  int32_t bytes = target.BitsPerPixel() / 8;
  bool same = &target == &source;
  for (const Rect& r : area.Rects()) {
    int32_t w = r.Width();
    bool fastPixman = bytes == 4 && !same && target.Stride() > 0 && source.Stride() > 0;
    if (fastPixman) {
      pixman_blt(reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(source.Row(0))),
                 reinterpret_cast<uint32_t*>(target.Row(0)), source.Stride() / 4, target.Stride() / 4, 32, 32,
                 r.left - dx, r.top - dy, r.left, r.top, w, r.Height());
      continue;
    }
    bool upward = same && dy < 0;  // source below target: copy top rows first
    // On one surface a row must be read before it is overwritten. With dy = -2, row 10 takes row
    // 12, so going down the rows reads 12 before it is written; with dy = 2 the order is reversed.
    // memmove covers the overlap within a row when dy is 0.
    for (int32_t k = 0; k < r.Height(); ++k) {
      int32_t y = upward || !same ? r.top + k : r.bottom - 1 - k;
      std::memmove(target.Row(y) + r.left * bytes, source.Row(y - dy) + (r.left - dx) * bytes,
                   static_cast<size_t>(w * bytes));
    }
  }
}

// A blit from `source` (with its background colour for mono conversion)
// into the target rectangle (surface coordinates), sampling through
// `sourceX/Y(i)`.
template <typename SampleX, typename SampleY>
void BlitSamples(DrawTarget& target, const Rect& rect, const Surface& source, ColourRef sourceBack, uint8_t rop3,
                 SampleX sampleX, SampleY sampleY) {
  Surface& dest = target.Target();
  Region area(rect);
  area.Intersect(target.Clip());
  SourceConverter convert(source, sourceBack, dest, target.Dc().state);
  // The brush is fetched just for operations that combine it; a null brush counts as 0 in the
  // loop.
  Paint brush = Rop3UsesPattern(rop3) ? BrushPaint(target) : Paint{};
  // Operations that invert can set bits above the pixel's depth; the mask takes them off before
  // the write.
  uint32_t mask = dest.ValueMask();
  // A copy of the source keeps overlapping blits on one surface exact.
  std::unique_ptr<Surface> copy;
  const Surface* from = &source;
  if (&source == &dest) {
    copy = std::make_unique<Surface>(source);
    from = copy.get();
  }
  for (const Rect& r : area.Rects()) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      // Offsets count from the whole rectangle, not from the clipped piece, so clipping does not
      // shift or rescale the picture. Samples outside the source leave the target pixel as it was.
      int32_t sy = sampleY(y - rect.top);
      if (sy < 0 || sy >= from->Height()) continue;
      for (int32_t x = r.left; x < r.right; ++x) {
        int32_t sx = sampleX(x - rect.left);
        if (sx < 0 || sx >= from->Width()) continue;
        uint32_t s = convert(from->Read(sx, sy));
        if (rop3 == Rop3Byte(SRCCOPY)) {
          dest.Write(x, y, s);
          continue;
        }
        uint32_t p = brush.none ? 0 : brush.ValueAt(dest, x, y);
        dest.Write(x, y, ApplyRop3(rop3, p, s, dest.Read(x, y)) & mask);
      }
    }
  }
  NoteDrawn(target, area.Bounds());
}

bool BlitPixels(DrawTarget& target, Rect rect, const Surface& source, ColourRef sourceBack, int32_t sourceX,
                int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t rop, bool mirrorX,
                bool mirrorY) {
  uint8_t code = Rop3Byte(rop);
  int32_t w = rect.Width(), h = rect.Height();
  if (w <= 0 || h <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return true;
  bool plain = w == sourceWidth && h == sourceHeight && !mirrorX && !mirrorY;
  if (plain && code == Rop3Byte(SRCCOPY)) {
    SourceConverter convert(source, sourceBack, target.Target(), target.Dc().state);
    // Whole rows can be moved when the stored values need no conversion and a pixel fills at least
    // a byte; at 1 or 4 bits neighbours share one.
    if (convert.Same() && source.BitsPerPixel() >= 8) {
      Region area(rect);
      area.Intersect(target.Clip());
      // The offset from source to target. For rect.left 100 and sourceX 5 it is 95, so a source 10
      // wide covers target columns 95 to 104, and the intersection leaves the columns from 105 on
      // unpainted.
      int32_t dx = rect.left - sourceX, dy = rect.top - sourceY;
      Region inside(source.Bounds());
      inside.Offset(dx, dy);
      area.Intersect(inside);
      CopyRows(target.Target(), area, source, dx, dy);
      NoteDrawn(target, area.Bounds());
      return true;
    }
  }
  BlitSamples(
      target, rect, source, sourceBack, code,
      [&](int32_t i) { return sourceX + (plain ? i : Sample(i, w, sourceWidth, mirrorX)); },
      [&](int32_t i) { return sourceY + (plain ? i : Sample(i, h, sourceHeight, mirrorY)); });
  return true;
}

// The blit, recorded as the pixels it left when the target records.
bool BlitFromSurface(DrawTarget& target, Rect rect, const Surface& source, ColourRef sourceBack, int32_t sourceX,
                     int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t rop, bool mirrorX,
                     bool mirrorY) {
  const bool done = BlitPixels(target, rect, source, sourceBack, sourceX, sourceY, sourceWidth, sourceHeight, rop,
                               mirrorX, mirrorY);
  if (done) RecordImage(target, rect.Intersect(target.Clip().Bounds()));
  return done;
}

// Hits both ends exactly: i = 0 gives a and i = n - 1 gives b. From 0 to 4096 over n = 5, i = 2
// gives 2048. A single step gives a and avoids a division by zero; the signed difference allows
// falling ramps.
uint16_t Lerp16(uint16_t a, uint16_t b, int64_t i, int64_t n) {
  if (n <= 1) return a;
  return static_cast<uint16_t>(a + (static_cast<int64_t>(b) - a) * i / (n - 1));
}

ColourRef ColourOfChannels(uint16_t r, uint16_t g, uint16_t b) {
  return Rgb(static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(g >> 8), static_cast<uint8_t>(b >> 8));
}

void GradientRectangle(DrawTarget& target, const TriVertex& a, const TriVertex& b, bool vertical) {
  Rect r = target.ToSurface(Rect{a.x, a.y, b.x, b.y}.Normalized());
  // The vertices may come in either order: the one with the smaller coordinate along the ramp
  // gives the starting colour.
  const TriVertex& first = vertical ? (a.y <= b.y ? a : b) : (a.x <= b.x ? a : b);
  const TriVertex& last = &first == &a ? b : a;
  int32_t n = vertical ? r.Height() : r.Width();
  for (int32_t i = 0; i < n; ++i) {
    ColourRef c = ColourOfChannels(Lerp16(first.red, last.red, i, n), Lerp16(first.green, last.green, i, n),
                                   Lerp16(first.blue, last.blue, i, n));
    Paint paint = PaintOfColour(target.Target(), c);
    std::vector<Span> spans;
    if (vertical) {
      spans.push_back({r.top + i, r.left, r.right});
    } else {
      for (int32_t y = r.top; y < r.bottom; ++y) spans.push_back({y, r.left + i, r.left + i + 1});
    }
    PaintSpans(target, spans, paint, R2_COPYPEN);
  }
}

void GradientTriangleFill(DrawTarget& target, const TriVertex& a, const TriVertex& b, const TriVertex& c) {
  std::vector<Point> points{{target.X(a.x), target.Y(a.y)}, {target.X(b.x), target.Y(b.y)},
                            {target.X(c.x), target.Y(c.y)}};
  // Twice the signed area. Its sign cancels in the weights below, so the vertices may run either
  // way round. Points on one line give 0 and draw nothing, which also avoids dividing by zero.
  double area = static_cast<double>(points[1].x - points[0].x) * (points[2].y - points[0].y) -
                static_cast<double>(points[2].x - points[0].x) * (points[1].y - points[0].y);
  if (area == 0) return;
  for (const Span& span : PolygonCoverage(points, ALTERNATE).Spans()) {
    for (int32_t x = span.x0; x < span.x1; ++x) {
      double px = x + 0.5, py = span.y + 0.5;
      // wa, wb and wc are the shares of the three vertices at the pixel's centre and add up to 1.
      // For (0, 0), (10, 0), (0, 10) the area is 100; pixel (2, 3) has its centre at (2.5, 3.5)
      // and gets wb 0.25, wc 0.35 and wa 0.4.
      double wb = ((px - points[0].x) * (points[2].y - points[0].y) - (points[2].x - points[0].x) * (py - points[0].y)) /
                  area;
      double wc = ((points[1].x - points[0].x) * (py - points[0].y) - (px - points[0].x) * (points[1].y - points[0].y)) /
                  area;
      double wa = 1 - wb - wc;
      auto mix = [&](uint16_t va, uint16_t vb, uint16_t vc) {
        double v = wa * va + wb * vb + wc * vc;
        return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
      };
      Paint paint = PaintOfColour(target.Target(), ColourOfChannels(mix(a.red, b.red, c.red),
                                                                    mix(a.green, b.green, c.green),
                                                                    mix(a.blue, b.blue, c.blue)));
      PaintSpans(target, {{span.y, x, x + 1}}, paint, R2_COPYPEN);
    }
  }
}

// The pixels an origin and a signed extent cover: a negative extent runs
// from the origin back, the origin included.
Rect ExtentRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  // x = 10 with width -4 gives left 7 and right 11, the pixels 7 to 10.
  int32_t left = width < 0 ? x + width + 1 : x, top = height < 0 ? y + height + 1 : y;
  return {left, top, left + (width < 0 ? -width : width), top + (height < 0 ? -height : height)};
}

}  // namespace

bool Blit(Hdc targetDc, int32_t x, int32_t y, int32_t width, int32_t height, Hdc sourceDc, int32_t sourceX,
          int32_t sourceY, uint32_t rop) noexcept {
  // Without a source in the operation, sourceDc is not looked at.
  if (!Rop3UsesSource(Rop3Byte(rop))) return PatternBlit(targetDc, x, y, width, height, rop);
  return StretchBlit(targetDc, x, y, width, height, sourceDc, sourceX, sourceY, width, height, rop);
}

bool StretchBlit(Hdc targetDc, int32_t x, int32_t y, int32_t width, int32_t height, Hdc sourceDc, int32_t sourceX,
                 int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t rop) noexcept {
  if (!Rop3UsesSource(Rop3Byte(rop))) return PatternBlit(targetDc, x, y, width, height, rop);
  DrawTarget target(targetDc);
  DrawTarget source(sourceDc);
  if (!target.Valid() || !source.Valid()) return false;
  // Two negative extents cancel out; the image is mirrored when just one is negative. The signs
  // are read here because ExtentRect gives rectangles without them.
  bool mirrorX = (width < 0) != (sourceWidth < 0), mirrorY = (height < 0) != (sourceHeight < 0);
  Rect rect = target.ToSurface(ExtentRect(x, y, width, height));
  Rect from = source.ToSurface(ExtentRect(sourceX, sourceY, sourceWidth, sourceHeight));
  return BlitFromSurface(target, rect, source.Target(), source.Dc().state.backColour, from.left, from.top,
                         from.Width(), from.Height(), rop, mirrorX, mirrorY);
}

int32_t StretchDibBits(Hdc targetDc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                       int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                       const BitmapInfo* info, uint32_t usage, uint32_t rop) noexcept {
  DibLayout layout;
  size_t size = info ? sizeof(BitmapInfoHeader) + 12 + 256 * 4 : 0;
  if (!bits || !ReadDibLayout(info, size, usage, &layout)) return 0;
  DrawTarget target(targetDc);
  if (!target.Valid()) return 0;
  std::shared_ptr<Surface> source = SurfaceOfDib(layout, bits);
  bool mirrorX = (width < 0) != (sourceWidth < 0), mirrorY = (height < 0) != (sourceHeight < 0);
  Rect rect = target.ToSurface(ExtentRect(x, y, width, height));
  // Source coordinates are image pixels and need no mapping through a DC. For a bottom-up image of
  // 100 rows, a source from 0 to 10 becomes 90 to 100 counted from the top.
  Rect from = ExtentRect(sourceX, sourceY, sourceWidth, sourceHeight);
  // DIB source rectangles count rows from the bottom of a bottom-up image.
  if (layout.bottomUp) from = {from.left, layout.height - from.bottom, from.right, layout.height - from.top};
  // There is no source DC to supply a background colour, so white is passed: on a one-bit target
  // the white pixels of a deeper image become 1.
  BlitFromSurface(target, rect, *source, 0xFFFFFF, from.left, from.top, from.Width(), from.Height(), rop, mirrorX,
                  mirrorY);
  return from.Height();
}

bool GradientFill(Hdc dc, const TriVertex* vertices, uint32_t vertexCount, const void* meshes, uint32_t meshCount,
                  uint32_t mode) noexcept {
  DrawTarget target(dc);
  if (!target.Valid() || !vertices || !meshes || mode > GRADIENT_FILL_TRIANGLE) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  for (uint32_t i = 0; i < meshCount; ++i) {
    // The mode decides which record type the untyped meshes pointer is read as.
    if (mode == GRADIENT_FILL_TRIANGLE) {
      const auto& t = static_cast<const GradientTriangle*>(meshes)[i];
      // Indices are checked mesh by mesh, so a bad one ends the call with false after the earlier
      // meshes have been drawn.
      if (t.vertex1 >= vertexCount || t.vertex2 >= vertexCount || t.vertex3 >= vertexCount) return false;
      GradientTriangleFill(target, vertices[t.vertex1], vertices[t.vertex2], vertices[t.vertex3]);
    } else {
      const auto& g = static_cast<const GradientRect*>(meshes)[i];
      if (g.upperLeft >= vertexCount || g.lowerRight >= vertexCount) return false;
      GradientRectangle(target, vertices[g.upperLeft], vertices[g.lowerRight], mode == GRADIENT_FILL_RECT_V);
    }
  }
  return true;
}

}  // namespace platform::gdi
