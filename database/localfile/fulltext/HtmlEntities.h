#pragma once
// The named character references of HTML 4.01, and "&apos;".
#include <cstdint>

struct SHtmlEntity {
  const char* name;  // with its "&" and ";"
  char16_t character;
};

extern const SHtmlEntity kHtmlEntities[253];
