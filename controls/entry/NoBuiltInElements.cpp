// The control library without built-in elements: the one the built-in
// elements are compiled against, before they exist.
#include <cstdint>

extern const uint8_t kBuiltInElements[];
extern const uint32_t kBuiltInElements_SIZE;

const uint8_t kBuiltInElements[1] = {};
const uint32_t kBuiltInElements_SIZE = 0;
