#include "images/readers/GifReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/bytebuffer/LittleEndian.h"
#include "images/image/DibData.h"
#include "images/readers/GifLzw.h"
#include "images/readers/PixelBuffer.h"
#include "platform/gdi/Records.h"

namespace images {
namespace {

constexpr size_t kSignatureBytes = 6;
constexpr size_t kScreenBytes = 7;
constexpr size_t kDescriptorBytes = 9;
constexpr size_t kControlBytes = 6;
constexpr uint8_t kControlDataBytes = 4;
constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kPlainText = 0x01, kApplication = 0xFF, kComment = 0xFE, kControl = 0xF9;
constexpr uint8_t kTableFlag = 0x80, kInterlaceFlag = 0x40;
constexpr uint8_t kTransparencyBit = 0x01;
constexpr uint8_t kDisposeToFill = 0x08;  // disposal 2 (to the background) and 3 (to the previous)
constexpr uint32_t kLargestMinimumCodeSize = 8;
constexpr char kLoopingApplication[] = "NETSCAPE2.0";
constexpr size_t kLoopingApplicationBytes = sizeof kLoopingApplication - 1;
// After image data without its terminator: how far the next extension is looked for.
constexpr size_t kSearchBytes = 200;
// How far, in summed colour differences, a new transparent colour keeps from every other colour.
constexpr int kDistinctDistance = 10;
constexpr int32_t kHundredthsToMs = 10;

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

uint32_t nColourRef(Colour c) noexcept { return c.red | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16; }

// Always 256 entries, so that every index finds one; `count` come from the file.
struct ColourTable {
  std::array<Colour, 256> colours{};
  uint32_t count = 0;
  bool operator==(const ColourTable&) const = default;
};

// The table that follows a screen or image descriptor with these flags.
bool bReadTable(GifCursor& in, uint8_t flags, ColourTable& table) noexcept {
  uint8_t bytes[3 * 256];
  const uint32_t count = 2u << (flags & 7);
  if (!in.bRead(bytes, 3 * count)) return false;
  table.count = count;
  for (uint32_t i = 0; i < count; ++i) table.colours[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return true;
}

struct Scan {
  uint32_t images = 0;
  bool looping = false;
  bool tablesDiffer = false;
};

bool bScanApplicationBlocks(GifCursor& in, bool& looping) noexcept {
  for (;;) {
    uint8_t length;
    if (!in.bByte(length)) return false;
    if (length == 0) return true;
    if (length >= kLoopingApplicationBytes && in.nLeft() >= kLoopingApplicationBytes &&
        std::memcmp(in.pHere(), kLoopingApplication, kLoopingApplicationBytes) == 0)
      looping = true;
    if (!in.bSkip(length)) return false;
  }
}

// Counts the images, finds the looping extension and whether any local
// table differs from the global one; stops at the first block it cannot
// read or does not know.
Scan PreScan(const uint8_t* data, size_t size) noexcept {
  Scan scan;
  GifCursor in(data, size);
  uint8_t screen[kScreenBytes];
  ColourTable global;
  if (!in.bSkip(kSignatureBytes) || !in.bRead(screen, kScreenBytes)) return scan;
  if ((screen[4] & kTableFlag) && !bReadTable(in, screen[4], global)) return scan;
  for (;;) {
    uint8_t block;
    if (!in.bByte(block) || (block == kExtension && !in.bByte(block))) return scan;
    bool read = true;
    switch (block) {
      case kPlainText:
      case kApplication:
        read = bScanApplicationBlocks(in, scan.looping);
        break;
      case kControl:
        read = in.bSkip(kControlBytes);
        break;
      case kComment:
        read = in.bSkipSubBlocks();
        break;
      case kImage: {
        uint8_t descriptor[kDescriptorBytes];
        if (!in.bRead(descriptor, kDescriptorBytes)) return scan;
        ++scan.images;
        ColourTable local;
        if (descriptor[8] & kTableFlag) {
          read = bReadTable(in, descriptor[8], local);
          if (read && !(local == global)) scan.tablesDiffer = true;
        }
        read = read && in.bSkip(1) && in.bSkipSubBlocks();
        break;
      }
      default:
        return scan;
    }
    if (!read) return scan;
  }
}

struct FrameRect {
  uint32_t left = 0, top = 0, width = 0, height = 0;
};

struct Control {
  uint8_t flags = 0;
  uint16_t delay = 0;
  uint8_t transparentIndex = 0;
  bool bTransparent() const noexcept { return flags & kTransparencyBit; }
};

class GifReader final : private GifPixelSink {
 public:
  GifReader(const uint8_t* data, size_t size, GifPicture& picture) noexcept
      : m_in(data, size), m_scan(PreScan(data, size)), m_picture(picture) {}

  bool bRead(CDibData& dib) noexcept {
    if (m_scan.images == 0 || !m_in.bSkip(kSignatureBytes) || !bReadScreen() || !bAllocate()) return false;
    for (;;) {
      const Step step = ReadBlock();
      if (step == Step::kFail) return false;
      if (step == Step::kEnd) break;
    }
    if (m_bits == 8 && m_picture.declaresTransparency) MakeFillColourDistinct();
    return bInstall(dib);
  }

 private:
  enum class Step { kNext, kEnd, kFail };

  bool bReadScreen() noexcept {
    uint8_t screen[kScreenBytes];
    if (!m_in.bRead(screen, kScreenBytes)) return false;
    m_width = LoadU16(screen);
    m_height = LoadU16(screen + 2);
    m_background = m_fill = screen[5];
    if ((screen[4] & kTableFlag) && !bReadTable(m_in, screen[4], m_global)) return false;
    m_table = m_global;
    return m_width > 0 && m_height > 0;
  }

  // One block of pixels for every band, within the picture limit.
  bool bAllocate() noexcept {
    m_bits = m_scan.tablesDiffer ? 24 : 8;
    const uint64_t rowBytes = (uint64_t(m_bits) * m_width + 31) / 32 * 4;
    const uint64_t bytes = rowBytes * m_height * m_scan.images;
    if (bytes > kMaximumPixelBytes) return false;
    m_rowBytes = size_t(rowBytes);
    m_bandBytes = m_rowBytes * m_height;
    return bResize(m_rows, size_t(bytes));
  }

  Step ReadBlock() noexcept {
    uint8_t block;
    // A file cut between blocks keeps the images it has.
    if (!m_in.bByte(block)) return m_imagesRead > 0 ? Step::kEnd : Step::kFail;
    switch (block) {
      case kExtension:
        return Step::kNext;  // its label follows as the next block byte
      case 0x00:
      case kTrailer:
        return Step::kEnd;
      case kPlainText:
      case kApplication:
        return m_in.bSkipSubBlocks() ? Step::kNext : Step::kFail;
      case kComment:
        return !m_pending && m_in.bSkipSubBlocks() ? Step::kNext : Step::kFail;
      case kControl:
        return bReadControl() ? Step::kNext : Step::kFail;
      case kImage:
        return ReadImage();
      default:
        return Step::kFail;
    }
  }

  bool bReadControl() noexcept {
    uint8_t bytes[kControlBytes];
    if (!m_in.bRead(bytes, kControlBytes) || bytes[0] != kControlDataBytes) return false;
    m_pending = Control{bytes[1], LoadU16(bytes + 2), bytes[4]};
    return true;
  }

  Step ReadImage() noexcept {
    uint8_t descriptor[kDescriptorBytes];
    if (!m_in.bRead(descriptor, kDescriptorBytes)) return Step::kFail;
    const FrameRect rect{LoadU16(descriptor), LoadU16(descriptor + 2), LoadU16(descriptor + 4),
                         LoadU16(descriptor + 6)};
    const uint8_t flags = descriptor[8];
    if (rect.left + rect.width > m_width || rect.top + rect.height > m_height) return Step::kFail;
    ColourTable local;
    if ((flags & kTableFlag) && !bReadTable(m_in, flags, local)) return Step::kFail;
    const std::optional<Control> control = std::exchange(m_pending, std::nullopt);
    m_control = control.value_or(Control{});
    m_active = (flags & kTableFlag) ? &local : &m_global;
    if (m_imagesRead == 0 && m_control.bTransparent()) m_fill = m_control.transparentIndex;
    PrepareBand();
    uint8_t minimumCodeSize;
    if (!m_in.bByte(minimumCodeSize) || minimumCodeSize > kLargestMinimumCodeSize) return Step::kFail;
    NoteFrame(control.has_value());
    if (m_bits == 8 && (flags & kTableFlag)) m_table = local;
    m_rect = rect;
    if (DecodeLzw(m_in, minimumCodeSize, rect.width, rect.height, flags & kInterlaceFlag, *this) ==
        LzwResult::kFailed)
      return Step::kFail;
    m_previousRect = rect;
    m_previousControl = m_control;
    m_active = nullptr;
    const Step next = AfterImage();
    return ++m_imagesRead == m_scan.images ? Step::kEnd : next;
  }

  // The band of the image about to be read: the fill index for the first,
  // else the band before, with the previous image's rectangle filled when
  // its disposal asks.
  void PrepareBand() noexcept {
    const FrameRect screen{0, 0, m_width, m_height};
    if (m_imagesRead == 0) return Fill(screen);
    std::memcpy(pBand(m_imagesRead), pBand(m_imagesRead - 1), m_bandBytes);
    if (m_previousControl.flags & kDisposeToFill) Fill(m_previousRect);
  }

  // Each row of the rectangle gets the fill colour: its first pixel, then
  // the pixels written so far copied on, doubling each time.
  void Fill(const FrameRect& rect) noexcept {
    if (rect.width == 0) return;
    const size_t pixelBytes = m_bits / 8, rowBytes = size_t(rect.width) * pixelBytes;
    for (uint32_t y = rect.top; y < rect.top + rect.height; ++y) {
      uint8_t* row = pPixel(rect.left, y);
      PutColour(row, m_fill);
      for (size_t done = pixelBytes; done < rowBytes; done *= 2)
        std::memcpy(row + done, row, std::min(done, rowBytes - done));
    }
  }

  // The transparency and the animation values of the image being read.
  void NoteFrame(bool hasControl) noexcept {
    ImageFrame frame;
    frame.delay = m_control.delay * kHundredthsToMs;
    if (hasControl) m_picture.transparencyBit = m_control.bTransparent();
    if (m_control.bTransparent()) {
      const uint8_t index = m_control.transparentIndex;
      frame.transparencyMode = kModeTransparent;
      frame.transparentColour = nColourRef(m_active->colours[index]);
      m_picture.declaresTransparency = true;
      if (index < m_active->count) m_picture.transparentColour = frame.transparentColour;
    }
    m_picture.frames.push_back(frame);
  }

  // A decoded pixel; transparent ones leave what the band holds.
  void Put(uint32_t x, uint32_t y, uint8_t index) noexcept override {
    if (m_control.bTransparent() && index == m_control.transparentIndex) return;
    PutColour(pPixel(m_rect.left + x, m_rect.top + y), index);
  }

  void PutColour(uint8_t* at, uint8_t index) noexcept {
    if (m_bits == 8) {
      *at = index;
      return;
    }
    const Colour colour = m_active->colours[index];
    at[0] = colour.blue;
    at[1] = colour.green;
    at[2] = colour.red;
  }

  // Bands run from the top, the rows bottom-up.
  uint8_t* pBand(uint32_t band) noexcept { return m_rows.data() + size_t(m_scan.images - 1 - band) * m_bandBytes; }
  uint8_t* pPixel(uint32_t x, uint32_t y) noexcept {
    return pBand(m_imagesRead) + size_t(m_height - 1 - y) * m_rowBytes + size_t(x) * (m_bits / 8);
  }

  // The byte after image data is its terminator; when it is not, reading
  // goes on at the next extension found close by, else the file ends here.
  Step AfterImage() noexcept {
    uint8_t next;
    if (!m_in.bByte(next)) return Step::kEnd;
    if (next == 0) return Step::kNext;
    const size_t start = m_in.nPosition() - 2;
    m_in.Seek(start);
    const size_t count = std::min(kSearchBytes, m_in.nLeft());
    const uint8_t* bytes = m_in.pHere();
    for (size_t i = 0; i + 1 < count; ++i)
      if (bytes[i] == 0 && bytes[i + 1] == kExtension) {
        m_in.Seek(start + i + 1);
        return Step::kNext;
      }
    return Step::kEnd;
  }

  // Drawing takes the transparent colour as a key: when another colour of
  // the table equals the fill colour, the fill entry gets a colour of its own.
  void MakeFillColourDistinct() noexcept {
    const Colour fill = m_table.colours[m_fill];
    bool clash = false;
    for (uint32_t i = 0; i < m_table.count; ++i)
      if (i != m_background && i != m_fill && m_table.colours[i] == fill) clash = true;
    if (!clash) return;
    for (int red = 0; red < 256; ++red)
      for (int green = 0; green < 256; ++green)
        for (int blue = 0; blue < 256; ++blue) {
          const Colour colour{uint8_t(red), uint8_t(green), uint8_t(blue)};
          if (!bFarFromOthers(colour)) continue;
          m_table.colours[m_fill] = colour;
          m_picture.transparentColour = nColourRef(colour);
          return;
        }
  }

  bool bFarFromOthers(Colour colour) const noexcept {
    for (uint32_t i = 0; i < m_table.count; ++i) {
      const Colour other = m_table.colours[i];
      if (i != m_fill && std::abs(colour.blue - other.blue) + std::abs(colour.green - other.green) +
                                 std::abs(colour.red - other.red) <
                             kDistinctDistance)
        return false;
    }
    return true;
  }

  bool bInstall(CDibData& dib) noexcept {
    const size_t tableBytes = m_bits == 8 ? 256 * sizeof(platform::gdi::RgbQuad) : 0;
    std::vector<uint8_t> info =
        DibHeader(m_width, m_height * m_scan.images, uint16_t(m_bits), m_rows.size(), tableBytes);
    if (info.empty()) return false;
    auto* quads = reinterpret_cast<platform::gdi::RgbQuad*>(info.data() + sizeof(platform::gdi::BitmapInfoHeader));
    for (size_t i = 0; i < tableBytes / sizeof *quads; ++i)
      quads[i] = {m_table.colours[i].blue, m_table.colours[i].green, m_table.colours[i].red, 0};
    m_picture.frameCount = m_scan.images;
    m_picture.looping = m_scan.looping;
    m_picture.frames.resize(m_scan.images);
    dib.Set(std::move(info), std::move(m_rows));
    return true;
  }

  GifCursor m_in;
  const Scan m_scan;
  GifPicture& m_picture;
  uint32_t m_width = 0, m_height = 0;
  uint8_t m_background = 0;
  uint8_t m_fill = 0;  // the first image's transparent index, else the background index
  ColourTable m_global;
  ColourTable m_table;  // the colour table of 8-bit pictures
  uint32_t m_bits = 8;
  size_t m_rowBytes = 0, m_bandBytes = 0;
  std::vector<uint8_t> m_rows;
  uint32_t m_imagesRead = 0;
  std::optional<Control> m_pending;
  // The image being read: its control, rectangle and colour table.
  Control m_control;
  FrameRect m_rect;
  const ColourTable* m_active = nullptr;
  Control m_previousControl;
  FrameRect m_previousRect;
};

}  // namespace

bool bLooksLikeGif(const uint8_t* data, size_t size) noexcept {
  return size >= kSignatureBytes && std::memcmp(data, "GIF8", 4) == 0 && (data[4] == '7' || data[4] == '9') &&
         data[5] == 'a';
}

bool bReadGif(const uint8_t* data, size_t size, CDibData& dib, GifPicture& picture) noexcept {
  if (!bLooksLikeGif(data, size)) return false;
  GifPicture read;
  GifReader reader(data, size, read);
  if (!reader.bRead(dib)) return false;
  picture = std::move(read);
  return true;
}

bool bReadGifSize(const uint8_t* data, size_t size, HeaderSize& header) noexcept {
  if (!bLooksLikeGif(data, size) || size < kSignatureBytes + kScreenBytes) return false;
  const uint8_t* screen = data + kSignatureBytes;
  header = {LoadU16(screen), LoadU16(screen + 2), PreScan(data, size).tablesDiffer ? 24 : 8};
  return true;
}

}  // namespace images
