/*
 * Folds a name to upper case without accents once, so that equality tests and map lookups can then
 * compare characters exactly; insertion copies the folded key into the arena, as the table
 * outlives the temporary.
 */
#include "vm/types/dictionary/FoldedName.h"

#include <iterator>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/types/dictionary/Arena.h"

CFoldedName::CFoldedName(const char16_t* name, int32_t length) {
  if (!name) return;
  if (length < 0)
    for (length = 0; name[length];) ++length;
  if (!length) return;
  char16_t* out = m_small;
  // One place is kept for the terminator: 127 characters still fit in m_small, 128 go to m_large.
  if (length >= int32_t(std::size(m_small))) {
    m_large.resize(size_t(length) + 1);
    out = m_large.data();
  }
  m_length = nMapText(kTextUpperCase | kTextIgnoreAccents, out, length + 1, name, length);
  out[m_length] = 0;
  m_text = out;
}

bool bSameFoldedName(const char16_t* a, const char16_t* b) {
  CFoldedName fa(a), fb(b);
  return fa.nLength() == fb.nLength() && std::char_traits<char16_t>::compare(fa.psz(), fb.psz(), size_t(fa.nLength())) == 0;
}

bool CFoldedMap::bFind(const char16_t* name, uintptr_t* value) const {
  CFoldedName folded(name);
  return m_table.bFind(folded.psz(), value, nullptr);
}

bool CFoldedMap::bInsert(const char16_t* name, uintptr_t value, CArena& arena) {
  CFoldedName folded(name);
  const char16_t* key = arena.pszCopy(folded.psz(), folded.nLength());
  return key && m_table.bInsert(key, value);
}
