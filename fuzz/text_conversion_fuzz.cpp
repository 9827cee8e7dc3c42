// Converts outside text, as 8-bit and as wide strings and as a byte buffer,
// to every number, date, time and duration type.
#include <cstddef>
#include <cstdint>

#include "common/strings/CRefString.h"
#include "vm/types/values/Conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  CRefString ansi, wide, buffer;
  ansi.nAssignAnsi(reinterpret_cast<const char*>(data), int32_t(size));
  wide.nAssignBytes(data, int32_t(size & ~size_t(1)));
  buffer.nAssignBytes(data, int32_t(size));
  const uint32_t kTargets[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 24, 25, 26, 27, 128, 129, 16, 19, 110};
  const CRefString* sources[] = {&ansi, &wide, &buffer};
  const uint32_t types[] = {19, 16, 28};
  for (int i = 0; i < 3; ++i)
    for (uint32_t target : kTargets)
      for (uint32_t flags : {0u, 0x10u, 0x40u}) {
        alignas(8) uint8_t out[24] = {};
        nConvertBetweenTypes(sources[i], types[i], out, target, flags | 4, nullptr);
        ReleaseConverted(out, target);
      }
  return 0;
}
