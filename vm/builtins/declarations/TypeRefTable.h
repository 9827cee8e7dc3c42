#pragma once
// The type-reference table of a library: the types its code refers to by
// name, each with the name of the library that declares it. Its stored form
// is read once:
//   version, (versions above 1) a 32-bit word, entry count, then per entry
//   a block { kind, name, library name, the entry's body }.
// Kind 1 is a plain reference, kind 2 a reference that keeps the table (a
// combination type whose member names follow in the body); other kinds
// leave the entry empty.
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"

enum : int32_t {
  kTypeRefEmpty = 0,
  kTypeRefPlain = 1,
  kTypeRefWithTable = 2,
};

class CTypeRefTable;

struct STypeRefEntry {
  int32_t nKind = kTypeRefEmpty;
  std::u16string name;
  std::u16string libraryName;
  uint32_t nBodyOffset = 0;           // in the table's stored form
  CTypeRefTable* pTable = nullptr;    // kind 2
};

// What an entry is asked for: the kind a caller accepts (0: any).
struct STypeRefContext {
  int32_t nKind = kTypeRefEmpty;
};

class CTypeRefTable {
 public:
  static constexpr uint32_t kGrowthStep = 100;
  CTypeRefTable() noexcept : m_stored(kGrowthStep) {}
  CTypeRefTable(const CTypeRefTable&) = delete;
  CTypeRefTable& operator=(const CTypeRefTable&) = delete;

  CBinaryStream& Stored() noexcept { return m_stored; }
  bool bRead() const noexcept { return m_bRead; }
  int32_t nVersion() const noexcept { return m_nVersion; }
  int32_t nWord() const noexcept { return m_nWord; }
  const std::vector<STypeRefEntry>& Entries() const noexcept { return m_entries; }

 private:
  friend void InitTypeRefTable(CTypeRefTable& table) noexcept;
  friend bool ReadTypeRefTable(CTypeRefTable& table, uint32_t nCodePage) noexcept;

  CBinaryStream m_stored;
  bool m_bRead = false;
  int32_t m_nVersion = 0;
  int32_t m_nWord = 0;
  std::vector<STypeRefEntry> m_entries;
};

// Empties the table (its stored form kept).
void InitTypeRefTable(CTypeRefTable& table) noexcept;
// The entry at that index when it accepts the context, else null.
const STypeRefEntry* pTypeRefEntry(const CTypeRefTable& table, int32_t nIndex, const STypeRefContext* pContext) noexcept;
// Reads the entries from the stored form once (a second call does nothing);
// false when the stored form is damaged (the entries read before stay).
bool ReadTypeRefTable(CTypeRefTable& table, uint32_t nCodePage) noexcept;
// Writes an entry's kind and two names, inside the entry's block that the
// caller opens and ends after the body.
bool WriteTypeRefNames(CBinaryStream& stream, int32_t nKind, const std::u16string& name,
                       const std::u16string& library) noexcept;
