#pragma once
// The value kinds an image-like field takes as a picture: the 8-bit texts
// and buffers, which hold a file name or the picture's bytes.
#include <cstdint>

bool bIsPictureValueType(uint8_t type) noexcept;
