#include "common/heapstrings/LangTextList.h"

#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "common/heapstrings/HeapString.h"

CLangTextList::~CLangTextList() { Clear(); }

void CLangTextList::FreePair(SLangText* pair) {
  if (!pair) return;
  HStrFree(&pair->text);
  free(pair);
}

SLangText* CLangTextList::pNewPair(uint32_t nation) {
  auto* pair = static_cast<SLangText*>(malloc(sizeof(SLangText)));
  if (pair) *pair = {nullptr, nation};
  return pair;
}

SLangText* CLangTextList::pNewPair(char16_t* const* holder, uint32_t nation) {
  SLangText* pair = pNewPair(nation);
  if (pair && holder) HStrAssign(&pair->text, *holder);
  return pair;
}

SLangText* CLangTextList::pNewPair(const SLangText& other) { return pNewPair(&other.text, other.nation); }

void CLangTextList::Clear() {
  for (uint32_t i = 0; i < nCount(); ++i) FreePair(pAt(i));
  m_pairs.RemoveAt(0, nCount());
  m_defaultNation = 0;
}

bool CLangTextList::bAppend(SLangText* pair) {
  if (pair && m_pairs.bAdd(&pair)) return true;
  FreePair(pair);
  return false;
}

SLangText* CLangTextList::pAt(uint32_t index) const {
  return index < nCount() ? *static_cast<SLangText**>(m_pairs.pAt(index)) : nullptr;
}

int32_t CLangTextList::nFindLanguage(uint32_t nation) const {
  for (uint32_t i = 0; i < nCount(); ++i)
    if (pAt(i)->nation == nation) return int32_t(i);
  return -1;
}

bool CLangTextList::bReadFromStream(CBinaryStream& stream) {
  Clear();
  uint32_t defaultNation = stream.ReadInt32();
  uint32_t count = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  m_defaultNation = defaultNation;
  // Each pair takes at least 5 bytes: a count beyond the data is refused
  // before any room is made for it.
  if (count > stream.nRemaining() / 5) return false;
  if (!m_pairs.bEnsureRoom(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nation = stream.ReadInt32();
    if (stream.bReadPastEnd()) return false;
    SLangText* pair = pNewPair(nation);
    if (!pair) {
      if (!stream.bSkipString(kStringRecordOrAnsi)) return false;
      continue;
    }
    uint32_t codePage = nCharsetToCodePage(nNationToCharset(nation));
    if (!stream.bReadHStr(&pair->text, kStringRecordOrAnsi, codePage)) {
      FreePair(pair);
      return false;
    }
    if (!bAppend(pair)) return false;
  }
  return true;
}
