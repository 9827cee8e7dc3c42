#pragma once
// A list of texts keyed by nation number, read from byte-buffer streams.
// The list owns its pairs and their texts.
#include <cstdint>

#include "common/containers/DynArray.h"

class CBinaryStream;

struct SLangText {
  char16_t* text;  // heap string
  uint32_t nation;
};

class CLangTextList {
public:
  CLangTextList() : m_pairs(sizeof(SLangText*), 20) {}
  CLangTextList(const CLangTextList&) = delete;
  CLangTextList& operator=(const CLangTextList&) = delete;

  virtual ~CLangTextList();  // 0
  // 1-3: a new pair, not yet in the list (null when out of memory).
  virtual SLangText* pNewPair(const SLangText& other);
  virtual SLangText* pNewPair(char16_t* const* holder, uint32_t nation);
  virtual SLangText* pNewPair(uint32_t nation);
  // 4: frees every pair; default nation 0.
  virtual void Clear();

  // Appends a pair made by pNewPair; the list owns it from then on (it is
  // freed when it cannot be appended).
  bool bAppend(SLangText* pair);
  // Index of the first pair of the nation, -1 when none.
  int32_t nFindLanguage(uint32_t nation) const;
  // Reads the default nation, a count and that many (nation, string record)
  // pairs, each text in its nation's code page; false when the data ends
  // early or memory runs out.
  bool bReadFromStream(CBinaryStream& stream);

  uint32_t nCount() const { return m_pairs.nCount(); }
  SLangText* pAt(uint32_t index) const;
  uint32_t nDefaultNation() const { return m_defaultNation; }

private:
  static void FreePair(SLangText* pair);

  uint32_t m_defaultNation = 0;
  CDynArray m_pairs;
};
