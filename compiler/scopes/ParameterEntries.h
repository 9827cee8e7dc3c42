#pragma once
// The parameters of a scope's procedure as its header keeps them: each
// one's mode flags, name, declared type, default value (a counted constant,
// when the default is one) and the index of its variable.
#include <cstdint>
#include <string>

#include "compiler/types/CompiledType.h"

struct CAny;

// Parameter flags, from the parameter's mode words.
enum : uint32_t {
  kParameterLocal = 0x01,     // LOCAL: passed by value
  kParameterDefaultMode = 0x02,
  kParameterByReference = 0x04,
  kParameterConstant = 0x08,
  kParameterHasDefault = 0x10,
};

struct CParameterEntry {
  uint32_t flags = 0;
  std::u16string name;
  std::u16string second;
  CCompiledType type;
  CAny* defaultValue = nullptr;  // one reference held
  int32_t variable = -1;
};

struct CParameterEntries {
  CParameterEntry* entries = nullptr;
  int32_t count = 0;
  int32_t required = 0;

  CParameterEntries() noexcept = default;
  ~CParameterEntries();
  CParameterEntries(const CParameterEntries&) = delete;
  CParameterEntries& operator=(const CParameterEntries&) = delete;
};

// Destroys the holder's entries (from the last to the first), then makes n
// empty ones; n <= 0, or memory short, leaves none.
void AllocateParameterEntries(CParameterEntries& holder, int32_t n) noexcept;
// Gives back what the entry holds: its default value, its type, its texts.
void DestroyParameterEntry(CParameterEntry& entry) noexcept;
