#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The scrambling of stored message texts and names blocks. A stored text of n
// bytes decodes into at most 2 + 1.5 n bytes.
enum class DecodeResult { kDone, kBlockTooSmall };

// Decodes into `out`; with kBlockTooSmall `written` holds what fitted.
DecodeResult DecodeMessageText(std::span<const uint8_t> stored, std::span<uint8_t> out, size_t& written) noexcept;
// The stored form of a text (the build tools' side).
std::vector<uint8_t> EncodeMessageText(std::span<const uint8_t> text);
// The size of the decoding block for a stored text of n bytes.
size_t DecodeBlockSize(size_t storedBytes) noexcept;
