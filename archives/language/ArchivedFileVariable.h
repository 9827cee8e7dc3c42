#pragma once
// CArchivedFileVariable: the object behind a zipFichierArchivé value. Bound,
// it stands for the entry at a place of a zipArchive variable's archive and
// reads everything from there; free-standing, it carries its own name,
// sizes, dates, attributes, encryption mark and content. A bound value
// refuses changes; assigning from a bound value copies the entry's data.
#include <cstdint>
#include <memory>
#include <string>

#include "archives/objects/ArchiveBase.h"

namespace archives {

class CArchiveVariable;

// Messages of the value's own refusals.
inline constexpr uint32_t kMessageBoundValue = 420158;
inline constexpr uint32_t kMessageUnknownAttribute = 420159;
inline constexpr uint32_t kMessageUnknownMark = 420160;

class CArchivedFileVariable {
 public:
  CArchivedFileVariable() { Reset(); }

  // Binds the value to place `place` (0-based) of the variable's archive.
  void Bind(std::shared_ptr<CArchiveVariable> variable, int32_t place);
  void Reset();
  bool bBound() const { return m_variable != nullptr; }
  // The variable the value is bound to; null when free-standing.
  const CArchiveVariable* pVariable() const { return m_variable.get(); }
  // The 0-based place a bound value stands for; -1 when free-standing.
  int32_t nPlace() const { return m_place; }

  // Getters: bound, from the archive (code 105 without one, 1 for a place
  // at or beyond the file count, the value then empty or zero); else the
  // value's own.
  int32_t nName(std::u16string* name) const;
  int32_t nSize(uint64_t* size, bool compressed) const;
  int32_t nDate(int which, ArchiveDate* date) const;  // 0 creation, 1 modification, 2 last access
  int32_t nAttributes(std::u16string* letters) const;
  int32_t nEncryptedMark(std::u16string* mark) const;
  int32_t nContent(std::string* content) const;

  // Setters of a free-standing value; a bound one answers message 420158.
  // Unknown attribute letters (420159) and marks (420160) change nothing.
  uint32_t nSetName(const std::u16string& name);
  uint32_t nSetAttributes(const std::u16string& letters);
  uint32_t nSetEncryptedMark(const std::u16string& mark);
  uint32_t nSetDate(int which, const ArchiveDate& date);
  uint32_t nSetContent(std::shared_ptr<const std::string> content);
  // Assignment: a bound target refuses (420158); from a bound source the
  // entry's values and data are read, from a free one copied (the content
  // shared).
  uint32_t nAssign(const CArchivedFileVariable& source);

 private:
  // The archive and a valid place, or the code of why there is none.
  int32_t nEntry(CArchiveBase** archive) const;

  std::shared_ptr<CArchiveVariable> m_variable;
  int32_t m_place = -1;
  std::u16string m_name;
  uint64_t m_size = 0, m_compressedSize = 0;
  ArchiveDate m_dates[3];
  uint32_t m_attributes = 0;
  bool m_encrypted = false;
  std::shared_ptr<const std::string> m_content;
};

}  // namespace archives
