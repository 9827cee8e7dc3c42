#pragma once
// Where an image save writes: a new file under the output name (with the
// extension of its format when it has none), or a growable memory block
// for the name "*EN MEMOIRE*".
#include <cstdint>
#include <string>
#include <string_view>

#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"

class ImageOutput {
 public:
  ImageOutput() noexcept = default;
  ImageOutput(const ImageOutput&) = delete;
  ImageOutput& operator=(const ImageOutput&) = delete;

  // Opens the output (read and write, always created, random access).
  bool bOpen(std::u16string_view name, int32_t format) noexcept;
  bool bInMemory() const noexcept { return m_inMemory; }
  IXStream* pStream() noexcept;
  // The bytes written in memory.
  std::string Bytes() noexcept;

 private:
  bool m_inMemory = false;
  CFileStream m_file;
  CMemoryStream m_memory;
};
