#include "common/component/MessageTextCodec.h"

namespace {

// Each byte is mixed with a key that depends on its position, so equal texts
// at different places do not look alike and the stored form keeps its size.
uint8_t KeyAt(size_t position) noexcept { return static_cast<uint8_t>(0x5A + 31 * position); }

}  // namespace

size_t DecodeBlockSize(size_t storedBytes) noexcept {
  return 2 + static_cast<size_t>(1.5 * static_cast<double>(storedBytes));
}

DecodeResult DecodeMessageText(std::span<const uint8_t> stored, std::span<uint8_t> out, size_t& written) noexcept {
  written = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (written == out.size()) return DecodeResult::kBlockTooSmall;
    out[written++] = stored[i] ^ KeyAt(i);
  }
  return DecodeResult::kDone;
}

std::vector<uint8_t> EncodeMessageText(std::span<const uint8_t> text) {
  std::vector<uint8_t> stored(text.size());
  for (size_t i = 0; i < text.size(); ++i) stored[i] = text[i] ^ KeyAt(i);
  return stored;
}
