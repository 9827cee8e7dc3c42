#include "database/localfile/KeyBrowse.h"

#include "database/records/ItemSearchState.h"

const std::vector<uint8_t>& SKeyBrowse::Searched() const noexcept {
  return search ? search->SearchValue() : m_searched;
}

void SKeyBrowse::SetSearched(const std::vector<uint8_t>& bytes, bool generic) {
  if (search)
    search->SetSearchValue(bytes.data(), uint32_t(bytes.size()), generic);
  else
    m_searched = bytes;
}

void SKeyBrowse::EndSearch() noexcept {
  if (search) search->ClearSearch();
  m_searched.clear();
}
