#include "controls/appearance/images/ImageSettings.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/colours/Shades.h"

namespace {

constexpr uint32_t kWords1To11 = 44, kWords1To10 = 40, kThroughWord17 = 68, kThroughWord21 = 84;
constexpr uint32_t kUnusedDisplayMode = 0xFF;
constexpr uint32_t kTiledMode = 4;

// The stored block of words 1 to 21, little-endian.
void Pack(const CImageSettings& s, uint8_t (&block)[kThroughWord21]) noexcept {
  const uint32_t head[] = {s.nDisplayMode, s.nSecondMode, uint32_t(s.nCells1), uint32_t(s.nCells2), s.nDataWord,
                           s.nWord6, s.nWord7, s.nWord8, s.nWord9, s.nWord10, s.nTransparentColour};
  std::memcpy(block, head, sizeof head);
  std::memcpy(block + 44, &s.dZoomX, 8);
  std::memcpy(block + 52, &s.dZoomY, 8);
  const uint32_t tail[] = {s.nWord16, s.nWord17, s.nWord18, s.nWord19, s.nWord20, s.nWord21};
  std::memcpy(block + 60, tail, sizeof tail);
}

void Unpack(CImageSettings& s, const uint8_t* block, uint32_t bytes) noexcept {
  uint32_t head[11];
  std::memcpy(head, block, bytes < 44 ? bytes : 44);
  uint32_t* words[] = {&s.nDisplayMode, &s.nSecondMode, reinterpret_cast<uint32_t*>(&s.nCells1),
                       reinterpret_cast<uint32_t*>(&s.nCells2), &s.nDataWord, &s.nWord6, &s.nWord7, &s.nWord8,
                       &s.nWord9, &s.nWord10, &s.nTransparentColour};
  for (uint32_t i = 0; i < 11 && 4 * (i + 1) <= bytes; ++i) *words[i] = head[i];
  if (bytes < kThroughWord17) return;
  std::memcpy(&s.dZoomX, block + 44, 8);
  std::memcpy(&s.dZoomY, block + 52, 8);
  std::memcpy(&s.nWord16, block + 60, 4);
  std::memcpy(&s.nWord17, block + 64, 4);
  if (bytes < kThroughWord21) return;
  uint32_t* tail[] = {&s.nWord18, &s.nWord19, &s.nWord20, &s.nWord21};
  for (int i = 0; i < 4; ++i) std::memcpy(tail[i], block + 68 + 4 * i, 4);
}

}  // namespace

CImageSettings& CImageSettings::operator=(const CImageSettings& other) noexcept {
  if (&other == this) return *this;
  uint8_t block[kThroughWord21];
  Pack(other, block);
  Unpack(*this, block, sizeof block);
  return *this;
}

CImageSettings::~CImageSettings() {
  if (nOwnership < 0 && pImage) pImage->Release();
}

void CImageSettings::SetOwnedImage(IOwnedImage* image) noexcept {
  if (nOwnership < 0 && pImage && pImage != image) pImage->Release();
  pImage = image;
  nOwnership = -1;
}

void CImageSettings::SetCellCounts(int32_t first, int32_t second) noexcept {
  nCells1 = first < 1 ? 1 : first > kMaxCells ? kMaxCells : first;
  nCells2 = second < 1 ? 1 : second > kMaxCells ? kMaxCells : second;
  nCurrentCell = 0;
}

int32_t CImageSettings::SetCurrentCell(int32_t n) noexcept {
  const int32_t previous = nCurrentCell + 1;
  nCurrentCell = n - 1 < 0 ? 0 : n - 1;
  return previous;
}

int32_t CImageSettings::nModeTest() const noexcept {
  return (nDisplayMode & 0xFFFF) == kTiledMode || nDisplayMode == 1 ? 0 : 1;
}

void CImageSettings::SetTransparentColour(uint32_t colour) noexcept {
  if (bIsTransparentColour(colour) || colour == kColourNotSet) return;
  nTransparentColour = colour;
}

void CImageSettings::SetZoom(double x, double y) noexcept {
  dZoomX = x, dZoomY = y;
  bZoomed = x == 1.0 && y == 1.0 ? 0 : 1;
}

bool CImageSettings::bWrite(CBinaryStream& stream) const noexcept {
  uint8_t block[kThroughWord21];
  Pack(*this, block);
  return stream.WriteInt32(kVersion) && stream.WriteBytes(block, sizeof block);
}

void CImageSettings::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  uint32_t version = stream.ReadInt32();
  if (version < 10) {
    stream.bSetPosition(start);
    version = kOldestVersion;
  }
  const uint32_t bytes = version == kOldestVersion ? kWords1To10
                         : version == 10           ? kWords1To11
                         : version == 11           ? kThroughWord17
                                                   : kThroughWord21;
  uint8_t block[kThroughWord21];
  if (!stream.ReadBytes(block, bytes)) return;  // a cut record changes nothing
  Unpack(*this, block, bytes);
  if (nDisplayMode == 0 || (nDisplayMode & 0xFFFF) == kUnusedDisplayMode) nDisplayMode = 1;
  if (nSecondMode == 0) nSecondMode = 1;
  if (version >= 11) bZoomed = dZoomX != 1.0 || dZoomY != 1.0 ? 1 : 0;
  nWord9 = nWord10 = 0;
}
