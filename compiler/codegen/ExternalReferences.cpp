#include "compiler/codegen/ExternalReferences.h"

#include <new>

#include "common/text/TextCompare.h"

namespace {

// Names compare with case and accents ignored, as the run time finds them.
constexpr uint32_t kNameComparison = 3;
// Code refers to an entry by a 16-bit index.
constexpr size_t kMaxEntries = 0xFFFF;

bool bSameName(const std::u16string& entryName, const char16_t* name) noexcept {
  return nCompareText(entryName.c_str(), name ? name : u"", kNameComparison) == 0;
}

}  // namespace

int32_t CExternalReferences::nAddExternalName(int32_t category, const char16_t* name,
                                              const char16_t* text) noexcept {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const CExternalRef& entry = m_entries[i];
    if (entry.nForm != kExternalByName || entry.nCategory != category || !name || !bSameName(entry.name, name))
      continue;
    if (entry.text.has_value() != (text != nullptr)) continue;
    if (text && nCompareText(entry.text->c_str(), text, kNameComparison) != 0) continue;
    return int32_t(i);
  }
  if (m_entries.size() >= kMaxEntries) return -1;
  try {
    CExternalRef entry;
    entry.nCategory = category;
    entry.name = name ? name : u"";
    if (text) entry.text = std::u16string(text);
    m_entries.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int32_t(m_entries.size() - 1);
}

int32_t CExternalReferences::nAddExternalNumber(int32_t category, int64_t number, const char16_t* name) noexcept {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const CExternalRef& entry = m_entries[i];
    if (entry.nForm == kExternalByNumber && entry.nCategory == category && entry.nFirst == number &&
        bSameName(entry.name, name))
      return int32_t(i);
  }
  if (m_entries.size() >= kMaxEntries) return -1;
  try {
    CExternalRef entry;
    entry.nForm = kExternalByNumber;
    entry.nCategory = category;
    entry.name = name ? name : u"";
    entry.nFirst = number;
    m_entries.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int32_t(m_entries.size() - 1);
}
