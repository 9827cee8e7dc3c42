#pragma once
// Element kinds of project elements and the file extensions that go with
// them: the source extension completes a physical name, the compiled
// extension names the compiled element file beside the source.
#include <cstdint>

enum : uint32_t {
  kKindPlainFile = 0,
  kKindProject = 1,
  kKindWindow = 2,
  kKindClass = 4,
  kKindCollection = 7,
  kKindProjectCode = 4097,
  kKindSpecial9 = 9,
  kKindSpecial10 = 10,
  kKindNestedContainer = 0xD0001,
  kKindAnyWindow = 0x20001,
};

// 2, 8, 258 and 259.
bool bIsWindowKind(uint32_t kind) noexcept;
// ".kvw" for a window and so on; the empty text for kinds without one.
const char16_t* pszSourceExtension(uint32_t kind) noexcept;
// ".kcw" for a window and so on; the empty text for kinds without one.
const char16_t* pszCompiledExtension(uint32_t kind) noexcept;
