/*
 * Masks off the two width flags, then maps the rest: 3 | kWeightCondensed gives 700, an unlisted
 * code 400.
 */
#include "pcl/output/FontWeight.h"

int32_t nFontWeightFromStyle(uint32_t code) noexcept {
  switch (code & ~(kWeightCondensed | kWeightExpanded)) {
    case 2: case 3: case 4: case 10: case 11: case 12: case 13:
      return kFontWeightBold;
    case 5:
      return 100;
    case 6:
      return 200;
    case 7:
      return 300;
    case 9:
      return 500;
    default:
      return 400;
  }
}
