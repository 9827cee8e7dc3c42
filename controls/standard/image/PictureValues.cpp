/*
 * Accepts 17 to 19, 21 to 23 and 134; 20 is refused.
 */
#include "controls/standard/image/PictureValues.h"

bool bIsPictureValueType(uint8_t type) noexcept {
  return (type >= 17 && type <= 19) || (type >= 21 && type <= 23) || type == 134;
}
