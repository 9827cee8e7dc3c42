#pragma once
// A path of line and curve segments: segment codes (2 a line of two
// points, 3 a curve of three) and their coordinates as 64-bit reals.
#include <cstdint>
#include <vector>

struct PathPoint {
  double x, y;
};

class CPathBuilder {
 public:
  enum Segment : uint8_t { kLine = 2, kCurve = 3 };

  void AddLine(PathPoint from, PathPoint to);
  void AddCurve(PathPoint first, PathPoint second, PathPoint third);

  const std::vector<uint8_t>& Segments() const noexcept { return segments_; }
  const std::vector<double>& Coordinates() const noexcept { return coordinates_; }

 private:
  std::vector<uint8_t> segments_;
  std::vector<double> coordinates_;
};
