#pragma once
// The process-wide buffers every compilation of the library writes into:
// the code buffer, the literal pool, a third work buffer and a scratch
// stream. Made by the library start, freed by the library end.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/bytebuffer/GrowBuffer.h"

struct CompilerWorkBuffers {
  static constexpr uint32_t kInitialCapacity = 32768;

  CGrowBuffer code{kInitialCapacity};
  CGrowBuffer literals{kInitialCapacity};
  CGrowBuffer work{kInitialCapacity};
  CBinaryStream scratch;

  // Whether every buffer got its first block.
  bool bAllocated() const noexcept { return code.pData() && literals.pData() && work.pData(); }
};

// The library's buffers (null outside the library's life or when they could
// not be made).
CompilerWorkBuffers* pLibraryWorkBuffers() noexcept;
void SetLibraryWorkBuffers(CompilerWorkBuffers* buffers) noexcept;

// Makes the library's buffers (each with its first block) and installs
// them; false, with none installed, when memory is short.
bool CreateSharedBuffers() noexcept;
// Frees the library's buffers and uninstalls them (library end).
void FreeGeneratorBuffers() noexcept;
