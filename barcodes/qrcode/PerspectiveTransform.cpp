/*
 * Builds the map between two quadrilaterals by way of the unit square: out of the source by the
 * adjoint of its square map, then into the target, joined by Times into one map. Transform then
 * applies the nine coefficients to one point at a time, in place.
 */
#include "barcodes/qrcode/PerspectiveTransform.h"

CPerspectiveTransform CPerspectiveTransform::QuadrilateralToQuadrilateral(float x0, float y0, float x1, float y1,
                                                                         float x2, float y2, float x3, float y3,
                                                                         float x0p, float y0p, float x1p, float y1p,
                                                                         float x2p, float y2p, float x3p,
                                                                         float y3p) noexcept {
  // The adjoint is the inverse times the determinant; that common factor cancels in Transform's
  // division, so it need not be divided out here.
  const CPerspectiveTransform toSquare = SquareToQuadrilateral(x0, y0, x1, y1, x2, y2, x3, y3).Adjoint();
  return SquareToQuadrilateral(x0p, y0p, x1p, y1p, x2p, y2p, x3p, y3p).Times(toSquare);
}

// The square's corners (0, 0), (1, 0), (1, 1), (0, 1) go to points 0, 1, 2, 3, so the points must
// run around the quadrilateral.
CPerspectiveTransform CPerspectiveTransform::SquareToQuadrilateral(float x0, float y0, float x1, float y1, float x2,
                                                                  float y2, float x3, float y3) noexcept {
  const float dx3 = x0 - x1 + x2 - x3, dy3 = y0 - y1 + y2 - y3;
  // In a parallelogram x0 + x2 = x1 + x3, and likewise in y; the map is then affine and its
  // divisor stays 1.
  if (dx3 == 0.0f && dy3 == 0.0f) return {x1 - x0, x2 - x1, x0, y1 - y0, y2 - y1, y0, 0.0f, 0.0f, 1.0f};
  const float dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const float denominator = dx1 * dy2 - dx2 * dy1;
  const float a13 = (dx3 * dy2 - dx2 * dy3) / denominator, a23 = (dx1 * dy3 - dx3 * dy1) / denominator;
  return {x1 - x0 + a13 * x1, x3 - x0 + a23 * x3, x0, y1 - y0 + a13 * y1, y3 - y0 + a23 * y3, y0, a13, a23, 1.0f};
}

CPerspectiveTransform CPerspectiveTransform::Adjoint() const noexcept {
  return {a22 * a33 - a23 * a32, a23 * a31 - a21 * a33, a21 * a32 - a22 * a31,
          a13 * a32 - a12 * a33, a11 * a33 - a13 * a31, a12 * a31 - a11 * a32,
          a12 * a23 - a13 * a22, a13 * a21 - a11 * a23, a11 * a22 - a12 * a21};
}

// The product applies `o` first and this map second, so the operands cannot be swapped.
CPerspectiveTransform CPerspectiveTransform::Times(const CPerspectiveTransform& o) const noexcept {
  return {a11 * o.a11 + a21 * o.a12 + a31 * o.a13, a11 * o.a21 + a21 * o.a22 + a31 * o.a23,
          a11 * o.a31 + a21 * o.a32 + a31 * o.a33, a12 * o.a11 + a22 * o.a12 + a32 * o.a13,
          a12 * o.a21 + a22 * o.a22 + a32 * o.a23, a12 * o.a31 + a22 * o.a32 + a32 * o.a33,
          a13 * o.a11 + a23 * o.a12 + a33 * o.a13, a13 * o.a21 + a23 * o.a22 + a33 * o.a23,
          a13 * o.a31 + a23 * o.a32 + a33 * o.a33};
}

void CPerspectiveTransform::Transform(float* x, float* y) const noexcept {
  const float denominator = a13 * *x + a23 * *y + a33;
  // Held in tx because the y line still needs the old x.
  const float tx = (a11 * *x + a21 * *y + a31) / denominator;
  *y = (a12 * *x + a22 * *y + a32) / denominator;
  *x = tx;
}
