/*
 * Holds the rules of one full-text index description: which options may stand together, how its
 * item names become item pointers, and how two descriptions are compared or copied. The names wait
 * as one joined text until ResolveItems looks them up in a file. Comparisons match items by name,
 * so descriptions that belong to different files can be compared. Copies rebind the pointers,
 * through a clone map or by name in a target file.
 */
#include "database/localfile/fulltext/FullTextDescription.h"

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/fulltext/FullTextErrors.h"

namespace {

void RecordDifference(CXError* error, uint32_t message, const std::u16string& name) {
  if (error) error->SetResourceError(DatabaseModuleInfo(), message, name.c_str());
}

}  // namespace

void CFullTextDescription::SetOption(const SFullTextOption& option, const std::u16string& fileName) {
  if (option.identifier < kFullTextIgnoreCase || option.identifier > kFullTextWordLevel)
    RaiseFullTextError(kErrBadOption, fileName.c_str());
  // Counts the incoming option as already present, so option 7 clashes with 6 or 1 whichever
  // arrives first: setting 6 while 7 is stored fails just as setting 7 while 6 is stored.
  const auto presentOrSet = [&](int32_t identifier) {
    return option.identifier == identifier || pFindOption(identifier) != nullptr;
  };
  if (presentOrSet(kFullTextOption7)) {
    if (presentOrSet(kFullTextOption6)) RaiseFullTextError(kErrOption7With6, fileName.c_str());
    if (presentOrSet(kFullTextIgnoreAccents)) RaiseFullTextError(kErrOption7With1, fileName.c_str());
  }
  m_options.try_emplace(option.identifier, option);
}

const SFullTextOption* CFullTextDescription::pFindOption(int32_t identifier) const {
  const auto found = m_options.find(identifier);
  return found == m_options.end() ? nullptr : &found->second;
}

void CFullTextDescription::Validate() const {
  if (m_name.empty()) RaiseFullTextError(kErrNoIndexName);
  // Either form of the item list will do, so the check works before and after ResolveItems.
  if (m_pendingItems.empty() && m_items.empty()) RaiseFullTextError(kErrNoIndexItems, m_name.c_str());
  if (!pFindOption(kFullTextOption7)) return;
  if (pFindOption(kFullTextOption6)) RaiseFullTextError(kErrOption7With6, m_name.c_str());
  if (pFindOption(kFullTextIgnoreAccents)) RaiseFullTextError(kErrOption7With1, m_name.c_str());
}

void CFullTextDescription::ResolveItems(const CFileDescription& file) {
  if (m_pendingItems.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t plus = m_pendingItems.find(u'+', start);
    // For "A+B" the first pass takes A (start 0, length 1) and moves start to 2; the second finds
    // no plus, and substr with npos takes the rest, B.
    const std::u16string name = m_pendingItems.substr(start, plus == std::u16string::npos ? plus : plus - start);
    CItemDescription* item = file.pFindItemByName(name);
    if (!item) RaiseFullTextError(kErrUnknownIndexItem, name.c_str(), m_name.c_str(), file.Name().c_str());
    m_items.push_back(item);
    if (plus == std::u16string::npos) break;
    start = plus + 1;
  }
  m_pendingItems.clear();
}

bool CFullTextDescription::bIsSameItems(const CFullTextDescription& other, CXError* error) const {
  bool same = m_items.size() == other.m_items.size();
  for (size_t i = 0; same && i < m_items.size(); ++i) {
    bool found = false;
    for (const CItemDescription* candidate : other.m_items)
      found = found || (candidate && m_items[i] && candidate->Name() == m_items[i]->Name());
    same = found;
  }
  if (!same) RecordDifference(error, kItemsDifferMessage, m_name);
  return same;
}

bool CFullTextDescription::bSameOptions(const CFullTextDescription& other) const {
  // Equal counts plus a match for each identifier below mean that both sides hold the same
  // identifiers.
  if (m_options.size() != other.m_options.size()) return false;
  for (const auto& [identifier, option] : m_options) {
    const SFullTextOption* match = other.pFindOption(identifier);
    if (!match) return false;
    switch (identifier) {
      case kFullTextMinLength:
      case kFullTextOption7:
      case kFullTextWordLevel:
        if (match->value != option.value) return false;
        break;
      case kFullTextOption5:
      case kFullTextOption6:
        if (match->block != option.block) return false;
        break;
      // The remaining options count by presence alone, so their value and block are not compared.
      default:
        break;
    }
  }
  return true;
}

bool CFullTextDescription::bIsSame(const CFullTextDescription& other, uint32_t flags, CXError* error) const {
  bool same = bIsSameItems(other, error);
  // Without an error object the first difference settles the answer; with one the options are
  // still compared, so both differences get recorded.
  if (!same && !error) return false;
  if ((flags & kCompareOptions) && !bSameOptions(other)) {
    RecordDifference(error, kOptionsDifferMessage, m_name);
    same = false;
  }
  return same;
}

void CFullTextDescription::CopyWithContext(const CFullTextDescription& source, const CCloneMap& map) {
  *this = source;
  // The assignment copied pointers to the source's items; each must be exchanged, or the copy
  // would depend on the source's lifetime.
  for (CItemDescription*& item : m_items) {
    void* copy = nullptr;
    item = item && map.bFind(item, &copy) ? static_cast<CItemDescription*>(copy) : nullptr;
  }
}

CFullTextDescription CFullTextDescription::CloneInto(const CFileDescription& target) const {
  CFullTextDescription copy(*this);
  for (CItemDescription*& item : copy.m_items) item = item ? target.pFindItemByName(item->Name()) : nullptr;
  return copy;
}
