#include "database/localfile/KeyBrowse.h"

#include <utility>

#include "database/records/ItemSearchState.h"

CKeyCursor& SKeyBrowse::Cursor() noexcept { return search ? search->Cursor() : m_cursor; }

const CKeyCursor& SKeyBrowse::Cursor() const noexcept { return search ? search->Cursor() : m_cursor; }

bool SKeyBrowse::bPositioned() const noexcept { return search ? search->bPositioned() : m_positioned; }

void SKeyBrowse::SetPositioned(bool positioned) noexcept {
  if (search)
    search->SetPositioned(positioned);
  else
    m_positioned = positioned;
}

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

const std::vector<uint8_t>& SKeyBrowse::Lower() const noexcept { return search ? search->LowerBound() : m_lower; }

const std::vector<uint8_t>& SKeyBrowse::Upper() const noexcept { return search ? search->UpperBound() : m_upper; }

void SKeyBrowse::SetRange(std::vector<uint8_t> lower, std::vector<uint8_t> upper) {
  if (!search) {
    m_lower = std::move(lower);
    m_upper = std::move(upper);
    return;
  }
  search->SetBounds(lower.data(), uint32_t(lower.size()), true, upper.data(), uint32_t(upper.size()), true);
}
