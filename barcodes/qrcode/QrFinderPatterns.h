#pragma once
// The search for the three finder patterns (dark-light-dark-light-dark runs
// in the ratio 1:1:3:1:1, across and down) and for an alignment pattern in
// a region.
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"

struct QrFinderPattern {
  float x, y;
  float moduleSize;
  int32_t count;  // confirmations
};

struct QrAlignmentPattern {
  float x, y;
  float moduleSize;
};

// Three candidates (in the order found after the choice), or false.
bool FindFinderPatterns(const CBitMatrix& image, std::vector<QrFinderPattern>* patterns);
// Every candidate of a scan of all rows, most confirmed first: the
// reader's second chance when the three chosen do not make a symbol.
std::vector<QrFinderPattern> FindAllFinderPatterns(const CBitMatrix& image);

// The alignment pattern of the region, or false.
bool FindAlignmentPattern(const CBitMatrix& image, int32_t left, int32_t top, int32_t width, int32_t height,
                          float moduleSize, QrAlignmentPattern* pattern);
