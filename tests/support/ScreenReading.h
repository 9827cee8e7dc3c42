#pragma once
// Reading what the screen shows: the text of a part of the screen by OCR
// (tesseract, on the part enlarged without smoothing, since the device's
// text is small), and the bounds of the pixels of a colour.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Types.h"

namespace screenreading {

inline bool bOcrAvailable() { return access("/usr/bin/tesseract", X_OK) == 0; }

// The part of the screen in grey, enlarged four times with bilinear
// smoothing (tesseract misreads the blocks of a plain enlargement) on a
// white margin of 20 pixels.
inline platform::gdi::Surface Enlarged(const platform::gdi::Surface& screen, const platform::ui::Rect& part) {
  constexpr int32_t kScale = 4, kMargin = 20;
  auto grey = [&](int32_t x, int32_t y) {
    const uint32_t p = screen.Read(std::clamp(x, part.left, part.right - 1), std::clamp(y, part.top, part.bottom - 1));
    return double((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
  };
  const int32_t width = part.Width() * kScale, height = part.Height() * kScale;
  platform::gdi::Surface big(width + 2 * kMargin, height + 2 * kMargin, 32, false);
  for (int32_t y = 0; y < big.Height(); ++y)
    for (int32_t x = 0; x < big.Width(); ++x) big.Write(x, y, 0xFFFFFF);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const double fx = (x + 0.5) / kScale - 0.5 + part.left, fy = (y + 0.5) / kScale - 0.5 + part.top;
      const int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
      const double ax = fx - x0, ay = fy - y0;
      const double v = (grey(x0, y0) * (1 - ax) + grey(x0 + 1, y0) * ax) * (1 - ay) +
                       (grey(x0, y0 + 1) * (1 - ax) + grey(x0 + 1, y0 + 1) * ax) * ay;
      const uint32_t g = uint32_t(std::lround(v));
      big.Write(x + kMargin, y + kMargin, g << 16 | g << 8 | g);
    }
  return big;
}

// The words tesseract reads in the part, one line of text per line read
// (blank lines dropped); `psm` is its page segmentation mode (7: one
// line, 6: a block of lines).
inline std::string ReadText(const platform::gdi::Surface& screen, const platform::ui::Rect& part, int psm = 7) {
  const std::string picture = "/tmp/kp-ocr-" + std::to_string(getpid()) + ".png";
  if (!platform::display::WritePng(Enlarged(screen, part), picture)) return "(not written)";
  const std::string command = "tesseract " + picture + " stdout --psm " + std::to_string(psm) + " 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
      std::string read(line);
      while (!read.empty() && (read.back() == '\n' || read.back() == '\r' || read.back() == ' ')) read.pop_back();
      if (read.empty()) continue;
      if (!text.empty()) text += "\n";
      text += read;
    }
    pclose(pipe);
  }
  unlink(picture.c_str());
  return text;
}

inline std::string ReadScreen(const platform::ui::Rect& part, int psm = 7) {
  return ReadText(*platform::display::ScreenCopy(), part, psm);
}

// The smallest rectangle holding every pixel of the part that is not of
// the background colour (empty when there is none).
inline platform::ui::Rect InkBounds(const platform::gdi::Surface& screen, const platform::ui::Rect& part,
                                    uint32_t background) {
  platform::ui::Rect ink{part.right, part.bottom, part.left, part.top};
  for (int32_t y = part.top; y < part.bottom; ++y)
    for (int32_t x = part.left; x < part.right; ++x) {
      if (screen.Read(x, y) == background) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink.left < ink.right ? ink : platform::ui::Rect{};
}

// Writes the screen where a person may look at it (KP_LOOK_DIR), named.
inline void KeepScreen(const std::string& name) {
  if (const char* folder = std::getenv("KP_LOOK_DIR"))
    platform::display::WriteScreenshot(std::string(folder) + "/" + name + ".png");
}

}  // namespace screenreading
