#pragma once
// What an image description of a field gives the application's loaders:
// the library container the image lives in (none for an image that is not
// in a container), the image's name and path in it, and the image's bytes
// when the description could fetch them as one block.
#include <cstdint>

struct ImageDescription {
  void* container = nullptr;
  const char16_t* name = nullptr;
  const char16_t* path = nullptr;
  const uint8_t* block = nullptr;
  uint32_t blockSize = 0;
};
