#pragma once
// What reading a GIF file needs that knows nothing of frames: a cursor
// over the file's bytes whose every read is checked, and the decoder of one
// image's LZW-compressed sub-blocks.
#include <cstddef>
#include <cstdint>

namespace images {

class GifCursor {
 public:
  GifCursor(const uint8_t* data, size_t size) noexcept : m_data(data), m_size(size) {}
  // Each answers false, and moves nothing, when the file holds too few bytes.
  bool bByte(uint8_t& out) noexcept;
  bool bRead(uint8_t* out, size_t count) noexcept;
  bool bSkip(size_t count) noexcept;
  // Skips sub-blocks up to and with the zero length byte.
  bool bSkipSubBlocks() noexcept;
  size_t nPosition() const noexcept { return m_position; }
  size_t nLeft() const noexcept { return m_size - m_position; }
  const uint8_t* pHere() const noexcept { return m_data + m_position; }
  // Moves to `position`, at most the end.
  void Seek(size_t position) noexcept { m_position = position < m_size ? position : m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

// Takes the decoded pixels of one image, by their place in it.
class GifPixelSink {
 public:
  virtual void Put(uint32_t x, uint32_t y, uint8_t index) noexcept = 0;

 protected:
  ~GifPixelSink() = default;
};

// What decoding one image gave.
enum class LzwResult { kDone, kFailed };

// Decodes the sub-blocks that follow the minimum code size byte (at most 8)
// into `sink`, interlaced rows in their place; pixels past the last row are
// dropped. A data end without an end code finishes the image. The zero
// length byte that ends the sub-blocks is left for the caller to read.
LzwResult DecodeLzw(GifCursor& in, uint32_t minimumCodeSize, uint32_t width, uint32_t height, bool interlaced,
                    GifPixelSink& sink) noexcept;

}  // namespace images
