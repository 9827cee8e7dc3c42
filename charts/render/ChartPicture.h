#pragma once
// A chart drawn into a picture file: a bitmap of the size of its drawing
// rectangle, filled with white, the chart drawn on it, and the bitmap saved
// by the image component ("MainIMG") in the kind the file's extension names
// (PNG, JPEG, GIF; a bitmap file otherwise). A picture too large to hold,
// or of no size at all, is refused with 60015 instead of being attempted.
#include <string>

class CXError;

namespace charts {

class CChart;

// Largest picture the charts draw, in pixels.
inline constexpr int64_t kMostPicturePixels = int64_t(1) << 26;

// False with the chart's nLastError set (60015, 60031, 60029...) or the
// image component's error in *error.
bool bSaveAsPicture(CChart& chart, const std::u16string& path, CXError* error = nullptr) noexcept;

}  // namespace charts
