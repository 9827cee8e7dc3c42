#pragma once
// A projective map of the plane: (x, y) goes to
// ((a11 x + a21 y + a31) / d, (a12 x + a22 y + a32) / d) with
// d = a13 x + a23 y + a33.
struct CPerspectiveTransform {
  float a11, a21, a31, a12, a22, a32, a13, a23, a33;

  // The map that takes the corners (x0, y0) ... (x3, y3) of one
  // quadrilateral to those of another (x0p, y0p) ... (x3p, y3p).
  static CPerspectiveTransform QuadrilateralToQuadrilateral(float x0, float y0, float x1, float y1, float x2,
                                                             float y2, float x3, float y3, float x0p, float y0p,
                                                             float x1p, float y1p, float x2p, float y2p, float x3p,
                                                             float y3p) noexcept;
  static CPerspectiveTransform SquareToQuadrilateral(float x0, float y0, float x1, float y1, float x2, float y2,
                                                      float x3, float y3) noexcept;
  CPerspectiveTransform Adjoint() const noexcept;
  CPerspectiveTransform Times(const CPerspectiveTransform& other) const noexcept;
  void Transform(float* x, float* y) const noexcept;
};
