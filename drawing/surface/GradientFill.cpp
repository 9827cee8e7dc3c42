/*
 * Fills a rectangle with a gradient through the platform's gradient entry, or by simpler drawing
 * when there is none. FillGradient picks the way: two colours at angle 0 go to FillVertical, other
 * multiples of 90 to FillLinear with its middle stops, and slanted angles to FillAngled, which
 * shades two triangles between four corner colours. Without an entry the result is one-pixel bands
 * or the plain first colour, drawn through the surface.
 */
#include "drawing/surface/GradientFill.h"

#include <algorithm>
#include <cmath>

#include "drawing/colour/ColourValues.h"
#include "drawing/surface/DrawingSurface.h"
#include "platform/gdi/Clip.h"

using namespace platform::gdi;

namespace {

constexpr double kPi = 3.14159265358981;
constexpr uint32_t kBandScale = 0x1000000;

TriVertex Vertex(int32_t x, int32_t y, uint32_t colour, uint16_t alpha = 0xFFFF) {
  return {x, y, uint16_t((colour & 0xFF) << 8), uint16_t((colour >> 8 & 0xFF) << 8),
          uint16_t((colour >> 16 & 0xFF) << 8), alpha};
}

void FillVertical(CDrawingSurface& surface, Hdc dc, GradientFillFn gradientFill, const GradientDesc& g,
                  const DrawRect& r) {
  const uint32_t first = nColourToRgb(g.colour1), second = nColourToRgb(g.colour2);
  if (gradientFill && g.noHardware == 0) {
    const TriVertex vertices[2] = {Vertex(r.x, r.y, first), Vertex(r.x + r.width, r.y + r.height, second)};
    const GradientRect mesh{0, 1};
    gradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    return;
  }
  if (r.height <= 0) return;
  // Rows are weighted in 24-bit fixed point; a channel's sum is at most 0x1000000 * 255, which
  // fits 32 bits. With height 4, row 1 has t = 0x400000, so a channel going from 0 to 200 gets 50.
  const uint32_t step = kBandScale / uint32_t(r.height);
  for (int32_t k = 0; k < r.height; ++k) {
    const double t = double(uint32_t(k) * step), rest = double(kBandScale) - t;
    uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double channel = t * (second >> shift & 0xFF) + rest * (first >> shift & 0xFF);
      colour |= (uint32_t(channel) >> 24) << shift;
    }
    const int32_t y0 = r.y + k;
    const DrawPoint band[4] = {{r.x, y0}, {r.x + r.width, y0}, {r.x + r.width, y0 + 1}, {r.x, y0 + 1}};
    const PenDesc pen{56, kPenSolid, 1, colour};
    surface.DrawPolygon({nullptr, 24, kBrushSolid, 6, colour, 255}, &pen, band, 4);
  }
}

// The middle stops of a linear fill: their colours and positions in percent.
struct Stop {
  uint32_t colour;
  int32_t position;
};

// Gives the middle stops in drawing order, kept within 1 to 99. Forward, a stop is pushed past the
// one before: 60 and 40 become 60 and 61. Backward, order and positions are mirrored: 30 and 70
// put colour4 at 30 and colour3 at 70. The caller keeps n at 3 or 4, as stops holds two.
int32_t nStops(const GradientDesc& g, int32_t n, Stop* stops, bool forward) {
  const int32_t count = n - 2;
  const uint32_t colours[2] = {nColourToRgb(g.colour3), nColourToRgb(g.colour4)};
  const int32_t positions[2] = {int32_t(g.position3), int32_t(g.position4)};
  int32_t previous = 0, bound = 99;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t source = !forward && n == 4 ? 1 - i : i;
    int32_t p = positions[source];
    if (forward) {
      p = std::min(std::max(p, i == 0 ? 1 : previous + 1), 99);
      previous = p;
    } else {
      // The lower limit leaves room for the stop still to come: of two, the first is at least 2
      // and the second at least 1.
      const int32_t raised = std::min(std::min(std::max(p, count - i), 99), bound);
      bound = raised - 1;
      p = std::min(100 - raised, 99);
    }
    stops[i] = {colours[source], p};
  }
  return count;
}

void FillLinear(Hdc dc, GradientFillFn gradientFill, const GradientDesc& g, const Rect& r, int32_t angle) {
  int32_t n = int32_t(g.colourCount);
  if (n == 4 && ((g.position3 < 1 && g.position4 < 1) || (g.position3 > 99 && g.position4 > 99))) n = 2;
  const bool forward = angle < 180;
  const bool vertical = angle == 90 || angle == 270;
  const uint32_t a = nColourToRgb(g.colour1), b = nColourToRgb(g.colour2);
  // For 180 and 270 the end colours change places, not the corners.
  TriVertex vertices[6] = {Vertex(r.left, r.top, forward ? a : b), Vertex(r.right, r.bottom, forward ? b : a)};
  GradientRect meshes[3] = {{0, 1}};
  uint32_t vertexCount = 2, meshCount = 1;
  Stop stops[2];
  const int32_t count = n >= 3 && n <= 4 ? nStops(g, n, stops, forward) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t p = stops[i].position;
    if (vertical) {
      // Computed in 64 bits, as a coordinate times 100 can exceed 32. Top 10, bottom 210 and
      // position 25 give 60.
      const int32_t c = int32_t(((100 - int64_t(p)) * r.top + int64_t(p) * r.bottom) / 100);
      vertices[vertexCount++] = Vertex(r.left, c, stops[i].colour);
      vertices[vertexCount++] = Vertex(r.right, c, stops[i].colour);
    } else {
      const int32_t c = int32_t(((100 - int64_t(p)) * r.left + int64_t(p) * r.right) / 100);
      vertices[vertexCount++] = Vertex(c, r.top, stops[i].colour);
      vertices[vertexCount++] = Vertex(c, r.bottom, stops[i].colour);
    }
    // Mesh i ends at the stop's far vertex; the next one runs from its near vertex to the end.
    meshes[i].lowerRight = uint32_t(2 * i + 3);
    meshes[i + 1] = {uint32_t(2 * i + 2), 1};
    meshCount = uint32_t(i + 2);
  }
  gradientFill(dc, vertices, vertexCount, meshes, meshCount, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Finds the colour of the corner named by the signs of sx and sy. From 180 on the colours swap;
// past a quarter turn the pure corners move from top-left and bottom-right to top-right and
// bottom-left. The other two blend by s: at 60 degrees s is about 0.34, so top-right takes 34
// percent of b and bottom-left 65.
uint32_t nMixCornerColour(int32_t angle, uint32_t a, uint32_t b, int32_t sx, int32_t sy) {
  int32_t h = angle < 0 || angle > 360 ? 0 : angle;
  uint32_t p = a, q = b;
  if (h >= 180) {
    h -= 180;
    p = b;
    q = a;
  }
  const bool turned = h > 90;
  if (turned) h -= 90;
  double s;
  if (h > 44) {
    const double x = h * kPi * (1.0 / 180);
    s = (std::cos(x) + std::sin(x)) * std::cos(x) * 0.5;
  } else {
    const double y = (90 - h) * kPi * (1.0 / 180);
    s = 1 - (std::cos(y) + std::sin(y)) * std::cos(y) * 0.5;
  }
  s = std::clamp(s, 0.0, 1.0);
  const bool topLeft = sx < 0 && sy < 0, bottomRight = sx > 0 && sy > 0;
  const bool topRight = sx > 0 && sy < 0, bottomLeft = sx < 0 && sy > 0;
  if (turned) {
    if (topRight) return p;
    if (bottomLeft) return q;
    return nBlendColour(q, p, int32_t((topLeft ? 1 - s : s) * 100));
  }
  if (topLeft) return p;
  if (bottomRight) return q;
  return nBlendColour(q, p, int32_t((topRight ? s : 1 - s) * 100));
}

// Only the first two colours count here; middle stops are not used.
void FillAngled(Hdc dc, GradientFillFn gradientFill, const GradientDesc& g, const Rect& r, int32_t angle) {
  const uint32_t a = nColourToRgb(g.colour1), b = nColourToRgb(g.colour2);
  uint32_t corners[4];  // top-left, bottom-left, top-right, bottom-right
  if (angle == 0) {
    corners[0] = corners[1] = a;
    corners[2] = corners[3] = b;
  } else if (angle == 90) {
    corners[0] = corners[2] = a;
    corners[1] = corners[3] = b;
  } else if (angle == 45) {
    corners[0] = a;
    corners[3] = b;
    corners[1] = corners[2] = nBlendColour(b, a, 50);
  } else {
    corners[0] = nMixCornerColour(angle, a, b, -1, -1);
    corners[1] = nMixCornerColour(angle, a, b, -1, 1);
    corners[2] = nMixCornerColour(angle, a, b, 1, -1);
    corners[3] = nMixCornerColour(angle, a, b, 1, 1);
  }
  const TriVertex vertices[4] = {Vertex(r.left, r.top, corners[0]), Vertex(r.left, r.bottom, corners[1]),
                                 Vertex(r.right, r.top, corners[2]), Vertex(r.right, r.bottom, corners[3])};
  // The triangles share the diagonal from top-left to bottom-right.
  const GradientTriangle triangles[2] = {{0, 2, 3}, {0, 3, 1}};
  gradientFill(dc, vertices, 4, triangles, 2, GRADIENT_FILL_TRIANGLE);
}

}  // namespace

// The share is the percentage of the first colour: channels 200 and 100 with share 25 give 125.
uint32_t nBlendColour(uint32_t first, uint32_t second, int32_t share) noexcept {
  share = std::clamp(share, 0, 100);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = ((first >> shift & 0xFF) * uint32_t(share) + (second >> shift & 0xFF) * uint32_t(100 - share)) / 100;
    out |= channel << shift;
  }
  return out;
}

void FillGradient(CDrawingSurface& surface, Hdc dc, GradientFillFn gradientFill, const GradientDesc& g,
                  const DrawRect& rect) noexcept {
  double angle = g.angle;
  // An angle that was not given means top to bottom. Without an entry it stays 0, so that two
  // colours reach the bands of FillVertical.
  if (angle == 0 && g.angleGiven == 0 && gradientFill) angle = 90;
  if (angle == 0 && g.colourCount == 2) {
    FillVertical(surface, dc, gradientFill, g, rect);
    return;
  }
  if (!gradientFill) {
    // The colour goes in unconverted, because DrawRectangle converts it.
    surface.DrawRectangle({nullptr, 24, kBrushSolid, 6, g.colour1, 255}, nullptr, rect);
    return;
  }
  const Rect r{rect.x, rect.y, int32_t(int64_t(rect.x) + rect.width), int32_t(int64_t(rect.y) + rect.height)};
  if (r.left >= r.right || r.top >= r.bottom || !RectVisible(dc, r)) return;
  // The fraction is dropped, so 90.7 is drawn as 90.
  const int32_t a = int32_t(angle);
  if (a == 0 || a == 90 || a == 180 || a == 270)
    FillLinear(dc, gradientFill, g, r, a);
  else
    FillAngled(dc, gradientFill, g, r, a);
}
