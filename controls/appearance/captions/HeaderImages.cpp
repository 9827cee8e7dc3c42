/*
 * Builds small pictures as pixel arrays, either drawn by code from an id or decoded from an 8-bit
 * bitmap file, and paints them frame by frame. Both ways start from a picture filled with the
 * transparent colour, so whatever is not set stays see-through when DrawFrame skips it. A picture
 * that cannot be made comes back with width 0, which bLoaded reports as not loaded.
 */
#include "controls/appearance/captions/HeaderImages.h"

#include <new>

#include "platform/gdi/Draw.h"

namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kInk = 0x000000, kHighlight = 0xC06000, kPressed = 0x404040;

CHeaderImage Blank(int32_t width, int32_t height, int32_t frames) {
  CHeaderImage image;
  image.width = width, image.height = height, image.frames = frames;
  image.pixels.assign(size_t(width) * size_t(height), CHeaderImage::kTransparent);
  return image;
}

void Put(CHeaderImage& image, int32_t x, int32_t y, uint32_t colour) {
  // Pixels outside the picture are dropped, so the shapes need no bounds checks of their own.
  if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.pixels[size_t(y * image.width + x)] = colour;
}

// A triangle of rows narrowing by one pixel on each side, centred on cx.
void Triangle(CHeaderImage& image, int32_t cx, int32_t top, int32_t rows, int32_t halfWidth, bool down) {
  for (int32_t row = 0; row < rows; ++row) {
    // With 5 rows and a half width of 4, the rows pointing down are 9, 7, 5, 3 and 1 pixels wide;
    // pointing up they come in reverse.
    const int32_t half = down ? halfWidth - row : halfWidth - (rows - 1 - row);
    for (int32_t x = cx - half; x <= cx + half; ++x) Put(image, x, top + row, kInk);
  }
}

// A ring of radius 3 round (4, 4) with a handle down to the right.
void Magnifier(CHeaderImage& image, int32_t left, int32_t shift, uint32_t colour) {
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      // The squared distance from the centre picks the ring: (3,0) gives 9 and (2,2) gives 8, both
      // inside, while (2,1) gives 5 and (3,2) gives 13, both left out.
      const int32_t d = (x - 4) * (x - 4) + (y - 4) * (y - 4);
      if (d >= 6 && d <= 12) Put(image, left + x + shift, y + shift, colour);
    }
  for (int32_t step = 7; step < 10; ++step) {
    Put(image, left + step + shift - 1, step + shift, colour);
    Put(image, left + step + shift, step + shift, colour);
  }
}

uint32_t nRead(const std::vector<uint8_t>& file, size_t at, int bytes) {
  uint32_t value = 0;
  // The lowest byte comes first. The caller makes sure that the bytes lie within the file.
  for (int i = 0; i < bytes; ++i) value |= uint32_t(file[at + size_t(i)]) << (8 * i);
  return value;
}

}  // namespace

int32_t nHeaderBitmapFrames(int32_t id) noexcept { return id == 6820 ? 2 : id == 6823 ? 3 : 1; }

CHeaderImage HeaderImageFromBitmap(const std::vector<uint8_t>& file, int32_t frames) noexcept {
  constexpr size_t kHeaders = 54;
  constexpr int32_t kMostSide = 4096;
  if (file.size() < kHeaders || nRead(file, 28, 2) != 8 || frames < 1) return {};
  const auto width = int32_t(nRead(file, 18, 4)), height = int32_t(nRead(file, 22, 4));
  const uint32_t infoSize = nRead(file, 14, 4), offset = nRead(file, 10, 4);
  // A colour count of 0 stands for the full 256 of an 8-bit bitmap.
  const uint32_t colours = nRead(file, 46, 4) ? nRead(file, 46, 4) : 256;
  // The limit on the sides also keeps the int32_t pixel index below from overflowing. A negative
  // height, which marks a bitmap stored from the top down, gives no image.
  if (width <= 0 || height <= 0 || width > kMostSide || height > kMostSide || colours > 256) return {};
  // Rows are padded to a multiple of 4 bytes: a width of 22 takes 24.
  const uint64_t palette = 14 + uint64_t(infoSize), row = (uint64_t(width) + 3) / 4 * 4;
  // The offset is compared with the file size first, so that the subtraction after it cannot wrap
  // round.
  if (palette + 4 * uint64_t(colours) > file.size() || offset > file.size() ||
      row * uint64_t(height) > file.size() - offset)
    return {};
  try {
    CHeaderImage image = Blank(width, height, frames);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        // The file stores its bottom row first, so the rows are turned over here.
        const uint8_t index = file[offset + size_t(height - 1 - y) * size_t(row) + size_t(x)];
        if (index >= colours) continue;
        const size_t at = size_t(palette) + 4 * size_t(index);
        // The palette holds blue, green, red and a spare byte; the pixel wants red in its lowest
        // byte.
        image.pixels[size_t(y * width + x)] = uint32_t(file[at + 2]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at]) << 16;
      }
    return image;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

void CHeaderImage::DrawFrame(platform::ui::Hdc dc, int32_t frame, int32_t x, int32_t y) const noexcept {
  const int32_t frameWidth = nFrameWidth();
  if (!dc || frame < 1 || frame > frames || frameWidth <= 0) return;
  const int32_t first = (frame - 1) * frameWidth;
  for (int32_t row = 0; row < height; ++row)
    for (int32_t column = 0; column < frameWidth; ++column) {
      const uint32_t colour = pixels[size_t(row * width + first + column)];
      if (colour != kTransparent) gdi::SetPixel(dc, x + column, y + row, colour);
    }
}

CHeaderImage MakeHeaderBitmap(int32_t id) noexcept {
  switch (id) {
    case 6820: {
      CHeaderImage image = Blank(22, 9, nHeaderBitmapFrames(id));
      // Each frame is 11 pixels wide, so the centres 5 and 16 are the middle columns of the two
      // frames.
      Triangle(image, 5, 2, 5, 4, true);
      Triangle(image, 16, 2, 5, 4, false);
      return image;
    }
    case 6821: {
      CHeaderImage image = Blank(9, 8, 1);
      // The two triangles meet at their widest rows, 3 and 4, and so form a diamond.
      Triangle(image, 4, 0, 4, 3, false);
      Triangle(image, 4, 4, 4, 3, true);
      return image;
    }
    case 6823: {
      CHeaderImage image = Blank(33, 11, nHeaderBitmapFrames(id));
      Magnifier(image, 0, 0, kInk);
      Magnifier(image, 11, 0, kHighlight);
      // The pressed look sits one pixel further right and down, which still fits the 11 by 11
      // frame.
      Magnifier(image, 22, 1, kPressed);
      return image;
    }
    default: return {};
  }
}
