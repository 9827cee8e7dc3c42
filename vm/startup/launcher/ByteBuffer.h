#pragma once
// The launcher's byte buffer: its operation table, the data and its size;
// the machine reads only the data and the size.
#include <cstdint>

struct SByteBuffer {
  const void* operations;
  const uint8_t* data;
  uint32_t size;
};

// The launcher's hand-over of the library list (LauncherExports.cpp).
extern "C" uint32_t KS_ListeDLL_W(const SByteBuffer* list, const char16_t* dllFolder) noexcept;
