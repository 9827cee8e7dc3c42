#pragma once
// CRecordTable: the type records of a library's (or a project's own) code.
// Its stored form is taken once from a source enciphered and packed with the
// element code password; binding it to the project's class table reads the
// records.
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"

class CClassTable;

struct SStoredTypeRecord {
  uint32_t kind = 0;  // 1 or 2
  std::u16string first;
  std::u16string second;
  uint32_t position = 0;  // where the record's data lies in the stored form
};

class CRecordTable {
 public:
  CRecordTable() = default;
  CRecordTable(const CRecordTable&) = delete;
  CRecordTable& operator=(const CRecordTable&) = delete;

  // Binds an unbound table to the class table and reads its records: a
  // version word, a count, then records {u32 kind, two texts, u32 position}
  // of which kinds 1 and 2 are kept. False (no records) when the stored
  // form does not hold what it claims; nothing when bound already.
  bool Bind(CClassTable* classTable);
  // Takes a copy of another table's stored form (an unbound table only).
  void CopyStoredForm(const CRecordTable& other);

  bool bHasStoredForm() const noexcept { return m_prepared; }
  bool bBound() const noexcept { return m_classTable != nullptr; }
  uint32_t nVersion() const noexcept { return m_version; }
  const std::vector<SStoredTypeRecord>& Records() const noexcept { return m_records; }

 private:
  friend void PrepareElementRecords(CRecordTable& owner, CBinaryStream* source);

  uint32_t m_version = 0;
  CClassTable* m_classTable = nullptr;
  CBinaryStream m_stream;
  bool m_prepared = false;
  std::vector<SStoredTypeRecord> m_records;
};

// Gives a table without a stored form the source's bytes, read through the
// element code password; nothing without a source.
void PrepareElementRecords(CRecordTable& owner, CBinaryStream* source);
