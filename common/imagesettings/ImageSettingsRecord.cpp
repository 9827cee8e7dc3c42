#include "common/imagesettings/ImageSettingsRecord.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint32_t kWords1To11 = 44, kWords1To10 = 40, kThroughWord17 = 68, kThroughWord21 = 84;
constexpr uint32_t kUnusedDisplayMode = 0xFF;

// The stored block of words 1 to 21, little-endian.
void Pack(const ImageSettingsWords& s, uint8_t (&block)[kThroughWord21]) noexcept {
  const uint32_t head[] = {s.nDisplayMode, s.nSecondMode, uint32_t(s.nCells1), uint32_t(s.nCells2), s.nDataWord,
                           s.nWord6, s.nWord7, s.nWord8, s.nWord9, s.nWord10, s.nTransparentColour};
  std::memcpy(block, head, sizeof head);
  std::memcpy(block + 44, &s.dZoomX, 8);
  std::memcpy(block + 52, &s.dZoomY, 8);
  const uint32_t tail[] = {s.nWord16, s.nWord17, s.nWord18, s.nWord19, s.nWord20, s.nWord21};
  std::memcpy(block + 60, tail, sizeof tail);
}

void Unpack(ImageSettingsWords& s, const uint8_t* block, uint32_t bytes) noexcept {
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

bool bWriteImageSettingsRecord(CBinaryStream& stream, const ImageSettingsWords& words) noexcept {
  uint8_t block[kThroughWord21];
  Pack(words, block);
  return stream.WriteInt32(ImageSettingsWords::kVersion) && stream.WriteBytes(block, sizeof block);
}

uint32_t nReadImageSettingsRecord(CBinaryStream& stream, ImageSettingsWords& s) noexcept {
  const uint32_t start = stream.nPosition();
  uint32_t version = stream.ReadInt32();
  if (version < 10) {
    stream.bSetPosition(start);
    version = ImageSettingsWords::kOldestVersion;
  }
  const uint32_t bytes = version == ImageSettingsWords::kOldestVersion ? kWords1To10
                         : version == 10                               ? kWords1To11
                         : version == 11                               ? kThroughWord17
                                                                       : kThroughWord21;
  uint8_t block[kThroughWord21];
  if (!stream.ReadBytes(block, bytes)) return 0;
  Unpack(s, block, bytes);
  if (s.nDisplayMode == 0 || (s.nDisplayMode & 0xFFFF) == kUnusedDisplayMode) s.nDisplayMode = 1;
  if (s.nSecondMode == 0) s.nSecondMode = 1;
  s.nWord9 = s.nWord10 = 0;
  return version;
}
