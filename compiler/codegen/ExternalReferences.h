#pragma once
// The external reference table of a compilation: the elements that the
// compiled code names and the run time has to find (external declarations,
// data files, numbered names...). Code refers to an entry by its 16-bit
// index; the module writer copies the table into the module.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Entry forms: by name and text, by number and name, a pair of entries.
enum : int32_t {
  kExternalByName = 0,
  kExternalByNumber = 1,
  kExternalPair = 2,
};

// Categories of the elements named.
enum : int32_t {
  kExternalDataFile = 0,
  kExternalDeclaration = 6,
};

struct CExternalRef {
  int32_t nForm = kExternalByName;
  int32_t nCategory = 0;
  std::u16string name;
  std::optional<std::u16string> text;
  int64_t nFirst = -1;
  int64_t nSecond = -1;
};

class CExternalReferences {
 public:
  // The index of the entry of the category with the name (compared without
  // case and accents) and the same text or no text, added when missing;
  // -1 when the table is full or memory is short.
  int32_t nAddExternalName(int32_t category, const char16_t* name, const char16_t* text) noexcept;
  // The same for an entry by number and name.
  int32_t nAddExternalNumber(int32_t category, int64_t number, const char16_t* name) noexcept;

  const std::vector<CExternalRef>& Entries() const noexcept { return m_entries; }
  void Clear() noexcept { m_entries.clear(); }

 private:
  std::vector<CExternalRef> m_entries;
};
