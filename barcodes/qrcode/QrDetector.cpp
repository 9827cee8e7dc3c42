/*
 * Turns three finder patterns into a straightened grid of modules. Both entry points meet in
 * Detect, which sorts the patterns into corners, measures the module size along two sides, derives
 * the dimension from it, looks for an alignment pattern and samples the image through a
 * perspective transform. Each step needs the results of those before it; only a missing alignment
 * pattern is tolerated, any other failure ends the detection with a code. A length that cannot be
 * measured travels as nan until a comparison written to fail on nan rejects it.
 */
#include "barcodes/qrcode/QrDetector.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "barcodes/qrcode/PerspectiveTransform.h"
#include "barcodes/qrcode/QrResult.h"
#include "barcodes/qrcode/QrVersionTable.h"

namespace {

struct Point {
  float x, y;
};

float Distance(float ax, float ay, float bx, float by) noexcept { return std::hypot(ax - bx, ay - by); }
float Distance(const Point& a, const Point& b) noexcept { return Distance(a.x, a.y, b.x, b.y); }

// Bottom-left, top-left, top-right.
void Order(const std::vector<QrFinderPattern>& p, Point* bottomLeft, Point* topLeft, Point* topRight) noexcept {
  const Point p0{p[0].x, p[0].y}, p1{p[1].x, p[1].y}, p2{p[2].x, p[2].y};
  const float d01 = Distance(p0, p1), d12 = Distance(p1, p2), d02 = Distance(p0, p2);
  Point a, b, c;
  // The longest distance is the diagonal of the symbol, so the point that is not on it is the
  // top-left corner: when d12 is longest, p0 becomes b.
  if (d12 >= d01 && d12 >= d02) {
    b = p0, a = p1, c = p2;
  } else if (d02 >= d12 && d02 >= d01) {
    b = p1, a = p0, c = p2;
  } else {
    b = p2, a = p0, c = p1;
  }
  // With y growing downwards the cross product is positive when a and c are already in place: b
  // (0,0), c (10,0) and a (0,10) give 100. A negative value means the two are exchanged.
  if ((c.x - b.x) * (a.y - b.y) - (c.y - b.y) * (a.x - b.x) < 0.0f) std::swap(a, c);
  *bottomLeft = a;
  *topLeft = b;
  *topRight = c;
}

// The length of a dark-light-dark run along the line from one point towards
// another (Bresenham), nan when the line leaves it unfinished.
float RunLength(const CBitMatrix& image, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept {
  // On a steep line x and y change places so that the loop advances one pixel at a time along the
  // longer axis; realX and realY undo this for reading the image.
  const bool steep = std::abs(toY - fromY) > std::abs(toX - fromX);
  if (steep) {
    std::swap(fromX, fromY);
    std::swap(toX, toY);
  }
  const int32_t dx = std::abs(toX - fromX), dy = std::abs(toY - fromY);
  int32_t error = -dx / 2;
  const int32_t xStep = fromX < toX ? 1 : -1, yStep = fromY < toY ? 1 : -1;
  // State 0 is the dark run at the start, 1 the light run after it and 2 the second dark run.
  int32_t state = 0;
  const int32_t xLimit = toX + xStep;
  for (int32_t x = fromX, y = fromY; x != xLimit; x += xStep) {
    const int32_t realX = steep ? y : x, realY = steep ? x : y;
    if (realX < 0 || realY < 0 || realX >= image.nWidth() || realY >= image.nHeight()) return NAN;
    // True when the pixel no longer has the colour of the current run: light in states 0 and 2,
    // dark in state 1.
    if ((state == 1) == image.bGet(realX, realY)) {
      if (state == 2) return Distance(float(x), float(y), float(fromX), float(fromY));
      ++state;
    }
    error += dy;
    if (error > 0) {
      if (y == toY) break;
      y += yStep;
      error -= dx;
    }
  }
  // The line ended inside the last dark run, which then counts as ending one pixel further on. A
  // finder that touches the border of the image is still measured this way.
  if (state == 2) return Distance(float(toX + xStep), float(toY), float(fromX), float(fromY));
  return NAN;
}

// The run towards the other point and the run away from it to the image's
// border, the second clipped to the image and scaled with the clipping.
float RunBothWays(const CBitMatrix& image, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) noexcept {
  float result = RunLength(image, fromX, fromY, toX, toY);
  float scale = 1.0f;
  int32_t otherX = fromX - (toX - fromX);
  // Going from x 10 towards 50, the mirrored point is -30. Cut to 0, 10 of its 40 pixels remain,
  // so scale is 0.25 and the y offset shrinks equally, which keeps the direction of the line.
  if (otherX < 0) {
    scale = float(fromX) / float(fromX - otherX);
    otherX = 0;
  } else if (otherX >= image.nWidth()) {
    scale = float(image.nWidth() - 1 - fromX) / float(otherX - fromX);
    otherX = image.nWidth() - 1;
  }
  int32_t otherY = int32_t(float(fromY) - float(toY - fromY) * scale);
  scale = 1.0f;
  if (otherY < 0) {
    scale = float(fromY) / float(fromY - otherY);
    otherY = 0;
  } else if (otherY >= image.nHeight()) {
    scale = float(image.nHeight() - 1 - fromY) / float(otherY - fromY);
    otherY = image.nHeight() - 1;
  }
  otherX = int32_t(float(fromX) + float(otherX - fromX) * scale);
  result += RunLength(image, fromX, fromY, otherX, otherY);
  // Both runs start at the same pixel. In a finder seven pixels wide each measures 4 from the
  // middle pixel, and 4 + 4 - 1 gives the width of 7.
  return result - 1.0f;
}

float ModuleSizeOneWay(const CBitMatrix& image, const Point& from, const Point& to) noexcept {
  const float one = RunBothWays(image, int32_t(from.x), int32_t(from.y), int32_t(to.x), int32_t(to.y));
  const float two = RunBothWays(image, int32_t(to.x), int32_t(to.y), int32_t(from.x), int32_t(from.y));
  // A finder is seven modules across, so one measurement is divided by 7 and the sum of two by 14.
  // If both are nan, the nan is passed on for Detect to reject.
  if (std::isnan(one)) return two / 7.0f;
  if (std::isnan(two)) return one / 7.0f;
  return (one + two) / 14.0f;
}

// Rounds a non-negative finite value; false for anything else or a value
// too large for a dimension.
bool Rounded(float value, int32_t* out) noexcept {
  if (!std::isfinite(value) || value < 0.0f || value > 100000.0f) return false;
  *out = int32_t(value + 0.5f);
  return true;
}

// The dimension from the finders' distances. Without a guess the
// estimate must fall within one module of a dimension; with one, the
// nearest dimension moved by that many versions is taken.
int32_t ComputeDimension(const Point& topLeft, const Point& topRight, const Point& bottomLeft, float moduleSize,
                         const int32_t* versionShift, int32_t* dimension) noexcept {
  int32_t across, down;
  if (!Rounded(Distance(topLeft, topRight) / moduleSize, &across) ||
      !Rounded(Distance(topLeft, bottomLeft) / moduleSize, &down))
    return kQrNotFound;
  // Finder centres lie 3.5 modules inside the symbol's edges, so their distance is the dimension
  // less 7: 14 modules across and down give 21.
  int32_t d = (across + down) / 2 + 7;
  // A dimension leaves 1 when divided by 4. An estimate of 24 becomes 25 and 22 becomes 21, but 23
  // is two away from both neighbours; it is refused without a shift and becomes 25 with one.
  switch (d & 3) {
    case 0: ++d; break;
    case 2: --d; break;
    case 3:
      if (!versionShift) return kQrNotFound;
      d += 2;
      break;
    default: break;
  }
  if (versionShift) d += 4 * *versionShift;
  // Dimensions 21 to 177 are versions 1 to 40, which keeps Detect's index into the version table
  // in range.
  if (d % 4 != 1 || d < 21 || d > 177) return kQrBadDimension;
  *dimension = d;
  return kQrOk;
}

bool FindAlignment(const CBitMatrix& image, float moduleSize, int32_t x, int32_t y, QrAlignmentPattern* pattern) {
  // The window reaches 4 modules to each side of the estimate, then 8, then 16, so the nearest
  // pattern is preferred and a distant one is a last resort.
  for (int32_t factor = 4; factor <= 16; factor *= 2) {
    const float allowanceF = float(factor) * moduleSize;
    if (!(allowanceF < 1.0e6f)) return false;
    const int32_t allowance = int32_t(allowanceF);
    const int32_t left = std::max(0, x - allowance), right = std::min(image.nWidth() - 1, x + allowance);
    const int32_t top = std::max(0, y - allowance), bottom = std::min(image.nHeight() - 1, y + allowance);
    // An estimate near or beyond the border leaves a window that is too narrow, or of negative
    // width, to hold three modules; a wider one may still do.
    if (float(right - left) < moduleSize * 3.0f || float(bottom - top) < moduleSize * 3.0f) continue;
    if (FindAlignmentPattern(image, left, top, right - left, bottom - top, moduleSize, pattern)) return true;
  }
  return false;
}

// Truncates a sampled coordinate, nudging -1 and the limit onto the image;
// false for a point further out.
bool Nudge(float* value, int32_t limit, bool* nudged) noexcept {
  // The range is checked before the conversion to an integer, which is undefined for values that
  // do not fit.
  if (!std::isfinite(*value) || *value < -2.0f || *value > float(limit) + 1.0f) return false;
  const int32_t truncated = int32_t(*value);
  *nudged = false;
  if (truncated < -1 || truncated > limit) return false;
  if (truncated == -1) {
    *value = 0.0f;
    *nudged = true;
  } else if (truncated == limit) {
    *value = float(limit - 1);
    *nudged = true;
  }
  return true;
}

bool SampleRow(const CBitMatrix& image, std::vector<float>* points) noexcept {
  const size_t count = points->size() / 2;
  auto nudgeAt = [&](size_t i, bool* nudged) {
    bool nx, ny;
    if (!Nudge(&(*points)[2 * i], image.nWidth(), &nx) || !Nudge(&(*points)[2 * i + 1], image.nHeight(), &ny))
      return false;
    *nudged = nx || ny;
    return true;
  };
  // Points are corrected from the front until one needs no nudge, then likewise from the back.
  // Those in between are not looked at here, which is why Sample checks each point again.
  bool nudged = true;
  for (size_t i = 0; i < count && nudged; ++i)
    if (!nudgeAt(i, &nudged)) return false;
  nudged = true;
  for (size_t i = count; i-- > 0 && nudged;)
    if (!nudgeAt(i, &nudged)) return false;
  return true;
}

int32_t Sample(const CBitMatrix& image, const CPerspectiveTransform& transform, int32_t dimension, CBitMatrix* grid) {
  if (!grid->Resize(dimension, dimension)) return kQrNotFound;
  std::vector<float> points(size_t(2 * dimension));
  for (int32_t y = 0; y < dimension; ++y) {
    for (int32_t x = 0; x < dimension; ++x) {
      // The half module aims at the centre of the module, not its corner.
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      transform.Transform(&px, &py);
      points[size_t(2 * x)] = px;
      points[size_t(2 * x + 1)] = py;
    }
    if (!SampleRow(image, &points)) return kQrNotFound;
    for (int32_t x = 0; x < dimension; ++x) {
      const float px = points[size_t(2 * x)], py = points[size_t(2 * x + 1)];
      // Values between -1 and 0 pass because the conversion below truncates them to 0.
      if (!(px > -1.0f && py > -1.0f && px < float(image.nWidth()) && py < float(image.nHeight())))
        return kQrNotFound;
      if (image.bGet(int32_t(px), int32_t(py))) grid->Set(x, y);
    }
  }
  return kQrOk;
}

int32_t Detect(const CBitMatrix& image, const std::vector<QrFinderPattern>& patterns, const int32_t* versionShift,
               QrDetection* detection) {
  if (patterns.size() != 3) return kQrNotFound;
  Point bottomLeft, topLeft, topRight;
  Order(patterns, &bottomLeft, &topLeft, &topRight);
  const float moduleSize =
      (ModuleSizeOneWay(image, topLeft, topRight) + ModuleSizeOneWay(image, topLeft, bottomLeft)) / 2.0f;
  // Written as a negation so that nan is refused too.
  if (!(moduleSize >= 1.0f)) return kQrNotFound;
  int32_t dimension = 0;
  if (const int32_t code = ComputeDimension(topLeft, topRight, bottomLeft, moduleSize, versionShift, &dimension))
    return code;
  const QrVersion& version = *pQrVersion((dimension - 17) / 4);
  QrAlignmentPattern alignment{};
  bool aligned = false;
  if (nQrAlignmentCount(version) > 0) {
    // The alignment centre is 3 modules nearer to the top-left than a fourth finder's centre would
    // be, on each axis. For version 2 the finders are 18 modules apart, so the factor is 15/18.
    const float correction = 1.0f - 3.0f / float(4 * version.version + 10);
    const float x = topLeft.x + correction * (topRight.x - topLeft.x + bottomLeft.x - topLeft.x);
    const float y = topLeft.y + correction * (topRight.y - topLeft.y + bottomLeft.y - topLeft.y);
    if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1.0e6f && std::abs(y) < 1.0e6f)
      aligned = FindAlignment(image, moduleSize, int32_t(x), int32_t(y), &alignment);
  }
  const float d = float(dimension) - 3.5f;
  const float s = aligned ? d - 3.0f : d;
  // Without an alignment pattern the fourth corner completes a parallelogram, which is exact only
  // for a view without perspective.
  const float bottomRightX = aligned ? alignment.x : topRight.x - topLeft.x + bottomLeft.x;
  const float bottomRightY = aligned ? alignment.y : topRight.y - topLeft.y + bottomLeft.y;
  // Grid points and image points must be given in the same order: top-left, top-right,
  // bottom-right, bottom-left.
  const CPerspectiveTransform transform = CPerspectiveTransform::QuadrilateralToQuadrilateral(
      3.5f, 3.5f, d, 3.5f, s, s, 3.5f, d, topLeft.x, topLeft.y, topRight.x, topRight.y, bottomRightX, bottomRightY,
      bottomLeft.x, bottomLeft.y);
  if (const int32_t code = Sample(image, transform, dimension, &detection->grid)) return code;
  detection->centres = {{bottomLeft.x, bottomLeft.y, moduleSize}, {topLeft.x, topLeft.y, moduleSize},
                        {topRight.x, topRight.y, moduleSize}};
  if (aligned) detection->centres.push_back(alignment);
  return kQrOk;
}

}  // namespace

int32_t DetectQRCode(const CBitMatrix& image, QrDetection* detection) noexcept {
  try {
    std::vector<QrFinderPattern> patterns;
    if (!FindFinderPatterns(image, &patterns)) return kQrNotFound;
    return Detect(image, patterns, nullptr, detection);
  } catch (const std::bad_alloc&) {
    return kQrNotFound;
  }
}

int32_t DetectFromPatterns(const CBitMatrix& image, const std::vector<QrFinderPattern>& patterns,
                           int32_t versionShift, QrDetection* detection) noexcept {
  try {
    // The pointer is never null here, so even a shift of 0 accepts an estimate of 23, which
    // DetectQRCode refuses.
    return Detect(image, patterns, &versionShift, detection);
  } catch (const std::bad_alloc&) {
    return kQrNotFound;
  }
}
