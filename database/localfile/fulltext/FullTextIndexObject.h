#pragma once
// CFullTextIndexObject: a full-text index of a file as a data source
// opened it: the index's own name, and the index name, option text and
// option value it was opened with. Counted; the opener holds the first
// reference.
#include <cstdint>
#include <string>

#include "database/foundation/RefCounted.h"

class CFullTextIndexObject : public CRefCounted<CFullTextIndexObject> {
 public:
  CFullTextIndexObject(std::u16string name, std::u16string indexName, std::u16string optionText, int32_t value)
      : m_name(std::move(name)),
        m_indexName(std::move(indexName)),
        m_optionText(std::move(optionText)),
        m_value(value) {}

  const std::u16string& Name() const noexcept { return m_name; }
  const std::u16string& IndexName() const noexcept { return m_indexName; }
  const std::u16string& OptionText() const noexcept { return m_optionText; }
  int32_t nValue() const noexcept { return m_value; }

 private:
  friend class CRefCounted<CFullTextIndexObject>;
  ~CFullTextIndexObject() = default;

  std::u16string m_name;
  std::u16string m_indexName;
  std::u16string m_optionText;
  int32_t m_value;
};
