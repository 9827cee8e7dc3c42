// Searches and walks of an index tree in key order, the per-mille
// position of a key and the integrity walk. Nothing here changes a page.
#include <algorithm>
#include <cstring>

#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

constexpr uint32_t kOpenTimeout = 71311;  // the page's file cannot be reached: never hidden

bool bIsOpenTimeout(const _CXErrorModule7& error) noexcept { return error.Error().nCode == kOpenTimeout; }

}  // namespace

bool CIndexTree::bIsEndKey(const CKeyPage& page, int32_t index) const noexcept {
  return page.bIsLeaf() && page.llRight() == kNoRecord && uint32_t(index) + 1 == page.nCount() &&
         page.llGetValue(uint32_t(index)) == kNoRecord;
}

void CIndexTree::SetCursor(CKeyCursor* cursor, const CKeyPage& page, uint32_t index) const {
  if (!cursor) return;
  cursor->recordNumber = page.llGetValue(index);
  cursor->pagePosition = page.nPosition();
  cursor->writeCounter = page.nWriteCounter();
  cursor->key.assign(page.pEntry(index), page.pEntry(index) + m_entryKeyLength);
  cursor->positioned = true;
  cursor->outOfRange = 0;
}

bool CIndexTree::bStep(CHeldPage& page, int32_t* index, bool forward) {
  if (forward) {
    ++*index;
    if (uint32_t(*index) >= page->nCount()) {
      if (page->llRight() == kNoRecord) return false;
      page.MoveTo(page->llRight());
      if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
      *index = 0;
    }
    return !bIsEndKey(*page, *index);
  }
  --*index;
  if (*index < 0) {
    if (page->llLeft() == kNoRecord) return false;
    page.MoveTo(page->llLeft());
    if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
    *index = int32_t(page->nCount()) - 1;
  }
  return true;
}

bool CIndexTree::bStepDistinct(CHeldPage& page, int32_t* index, bool forward, bool distinct) {
  if (!distinct || *index < 0 || uint32_t(*index) >= page->nCount()) return bStep(page, index, forward);
  const uint32_t keyLength = nKeyLength();
  const std::vector<uint8_t> left(page->pEntry(uint32_t(*index)), page->pEntry(uint32_t(*index)) + keyLength);
  const int64_t most = llMostPages();
  int64_t pages = 0;
  do {
    const int64_t before = page->nPosition();
    if (!bStep(page, index, forward)) return false;
    if (page->nPosition() != before && ++pages > most) RaiseTreeError(kErrDamagedIndexHeader);
  } while (nCompare(page->pEntry(uint32_t(*index)), left.data(), keyLength) == 0);
  return true;
}

int64_t CIndexTree::llMostPages() const {
  return m_file->Stream().nGetLength() / nPageBytes() + 1;
}

int CIndexTree::nSeek(int64_t* recordNumber, CKeyCursor* cursor, const uint8_t* key, bool setCursorKey,
                      uint32_t step, uint32_t length, bool first, bool distinct, uint32_t mode) {
  ReadHeader();
  *recordNumber = kNoRecord;
  if (length == 0 || length > m_entryKeyLength) length = m_entryKeyLength;
  // The probe holds a whole key: a collated key compares whole texts.
  std::vector<uint8_t> probe(m_entryKeyLength, 0);
  std::copy_n(key, length, probe.begin());
  if (cursor && setCursorKey) {
    cursor->outOfRange = 0;
    cursor->key.assign(m_entryKeyLength, 0);
    std::memcpy(cursor->key.data(), probe.data(), length);
  }
  CHeldPage page(*this, llRootPosition());
  // Equal entries can continue past a separator: a search for the last
  // one looks into the right neighbour too.
  auto search = [&](int32_t* index) {
    bool found = page->bSearch(*this, probe.data(), kNoRecord, length, first, mode, index);
    if (!first && mode == kSearchEqual && found && uint32_t(*index) + 1 == page->nCount() &&
        page->llRight() != kNoRecord) {
      CHeldPage right(*this, page->llRight());
      int32_t other = 0;
      if (right->bSearch(*this, probe.data(), kNoRecord, length, first, mode, &other)) {
        page.MoveTo(right->nPosition());
        *index = other;
      }
    }
    return found;
  };
  int32_t index = 0;
  for (uint32_t level = 1; level < nDepth(); ++level) {
    search(&index);
    if (page->bIsLeaf() || index < 0 || uint32_t(index) >= page->nCount()) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(page->llGetValue(uint32_t(index)));
  }
  if (!page->bIsLeaf()) RaiseTreeError(kErrDamagedIndexHeader);
  bool found = search(&index);
  if (step != 0) {
    const bool forward = step == 1;
    // Without an exact match the step starts from the first entry above
    // the key: forward it already is the next one.
    if (!found) {
      while (index < 0 || (uint32_t(index) < page->nCount() &&
                           nCompare(page->pEntry(uint32_t(index)), probe.data(), length) < 0)) {
        ++index;
      }
      if (forward) --index;
    }
    if (!bStepDistinct(page, &index, forward, distinct && found)) return 0;
    found = nCompare(page->pEntry(uint32_t(index)), probe.data(), length) == 0;
  } else {
    if (index >= 0 && uint32_t(index) < page->nCount() && bIsEndKey(*page, index)) index = -1;
    if (uint32_t(index) >= page->nCount()) index = -1;
    if (!found && !first && index == -1 && page->llLeft() != kNoRecord) {
      page.MoveTo(page->llLeft());
      index = int32_t(page->nCount()) - 1;
    }
    if (index < 0) return 0;
  }
  SetCursor(cursor, *page, uint32_t(index));
  *recordNumber = page->llGetValue(uint32_t(index));
  return found ? 1 : 0;
}

int CIndexTree::nSeekEntry(int64_t* recordNumber, CKeyCursor& cursor, const uint8_t* keyValue, int64_t entryRecord) {
  ReadHeader();
  *recordNumber = kNoRecord;
  BuildProbe(keyValue, entryRecord);
  cursor.Invalidate();
  cursor.outOfRange = 0;
  cursor.key = m_probe;
  CHeldPage page(*this, llRootPosition());
  for (uint32_t level = 1; level < nDepth(); ++level) {
    int32_t index = 0;
    int64_t child = kNoRecord;
    page->bFindChild(*this, m_probe.data(), m_entryKeyLength, true, kSearchEqual, &index, &child);
    if (page->bIsLeaf() || child == kNoRecord) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(child);
  }
  int32_t index = 0;
  if (!page->bSearch(*this, m_probe.data(), entryRecord, m_entryKeyLength, true, kSearchEqual, &index)) return 0;
  SetCursor(&cursor, *page, uint32_t(index));
  *recordNumber = page->llGetValue(uint32_t(index));
  return 1;
}

bool CIndexTree::bReadFirstLast(int64_t* recordNumber, CKeyCursor* cursor, bool last) {
  ReadHeader();
  *recordNumber = kNoRecord;
  if (cursor) cursor->Invalidate();
  CHeldPage page(*this, llRootPosition());
  if (page->bIsLeaf() && page->nCount() <= 1) return false;
  for (uint32_t level = 1; level < nDepth(); ++level) {
    if (page->bIsLeaf() || page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(page->llGetValue(last ? page->nCount() - 1 : 0));
  }
  if (!page->bIsLeaf() || page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
  int32_t index = 0;
  if (last) {
    if (page->nCount() > 1) {
      index = int32_t(page->nCount()) - 2;
    } else {
      if (page->llLeft() == kNoRecord) return false;
      page.MoveTo(page->llLeft());
      if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
      index = int32_t(page->nCount()) - 1;
    }
  }
  SetCursor(cursor, *page, uint32_t(index));
  *recordNumber = page->llGetValue(uint32_t(index));
  return true;
}

int CIndexTree::nRefind(int64_t* recordNumber, CKeyCursor& cursor) {
  *recordNumber = kNoRecord;
  if (cursor.pagePosition == kNoRecord) return -1;
  ReadHeader();
  const std::vector<uint8_t> key = cursor.key;
  if (key.size() != m_entryKeyLength) return -1;
  try {
    CHeldPage page(*this, cursor.pagePosition);
    int32_t index = 0;
    if (page->nWriteCounter() == cursor.writeCounter &&
        page->bSearch(*this, key.data(), kNoRecord, m_entryKeyLength, true, kSearchEqual, &index)) {
      SetCursor(&cursor, *page, uint32_t(index));
      *recordNumber = cursor.recordNumber;
      return 1;
    }
  } catch (const _CXErrorModule7& error) {
    if (bIsOpenTimeout(error)) throw;
    cursor.Invalidate();
  }
  const int found = nSeek(recordNumber, &cursor, key.data(), false, 0, m_entryKeyLength, true, false, kSearchEqual);
  if (*recordNumber == kNoRecord) return bReadFirstLast(recordNumber, &cursor, true) ? 1 : 0;
  return found;
}

bool CIndexTree::bBeyondBound(const CKeyCursor& cursor, const uint8_t* key, bool forward) const {
  if (!cursor.boundsActive) return false;
  const std::vector<uint8_t>& bound = forward ? cursor.upper : cursor.lower;
  if (bound.empty()) return false;
  const int order = nCompare(key, bound.data(), uint32_t(std::min<size_t>(bound.size(), m_entryKeyLength)));
  const bool inclusive = forward ? cursor.upperInclusive : cursor.lowerInclusive;
  if (forward) return inclusive ? order > 0 : order >= 0;
  return inclusive ? order < 0 : order <= 0;
}

int CIndexTree::nMove(int64_t* recordNumber, CKeyCursor& cursor, uint32_t direction, int64_t count, bool distinct,
                      int64_t* counter) {
  *recordNumber = kNoRecord;
  if (cursor.pagePosition == kNoRecord) return -1;
  ReadHeader();
  const bool forward = direction == 1;
  const std::vector<uint8_t> key = cursor.key;
  if (key.size() != m_entryKeyLength) return -1;
  std::unique_ptr<CHeldPage> page;
  try {
    page = std::make_unique<CHeldPage>(*this, cursor.pagePosition);
  } catch (const _CXErrorModule7& error) {
    if (bIsOpenTimeout(error)) throw;
    cursor.Invalidate();
  }
  if (!page || (*page)->nWriteCounter() != cursor.writeCounter) {
    // The page changed since the cursor was set: search again by key and
    // record, then step; the step moved when it reached an entry.
    page.reset();
    nSeek(recordNumber, &cursor, key.data(), false, forward ? 1 : 2, m_entryKeyLength, true, distinct, kSearchEqual);
    return *recordNumber == kNoRecord ? 0 : 1;
  }
  int32_t index = 0;
  const bool found = (*page)->bSearch(*this, key.data(), kNoRecord, m_entryKeyLength, true, kSearchEqual, &index);
  if (!found && forward) --index;
  int64_t passed = 0;
  for (int64_t n = 0; n < count; ++n) {
    if (!bStepDistinct(*page, &index, forward, distinct && (found || n > 0))) {
      if (counter && !distinct) *counter = passed;
      // A distinct walk whose last step reaches the end-of-tree key moved,
      // onto no record.
      const bool onEndKey = index >= 0 && uint32_t(index) < (*page)->nCount() && bIsEndKey(**page, index);
      return distinct && forward && n + 1 == count && onEndKey ? 1 : 0;
    }
    if (!bBeyondBound(cursor, (*page)->pEntry(uint32_t(index)), forward)) ++passed;
  }
  if (counter && !distinct) *counter = passed;
  SetCursor(&cursor, **page, uint32_t(index));
  *recordNumber = cursor.recordNumber;
  return 1;
}

uint32_t CIndexTree::nPerMilleLevel(uint32_t precision) const noexcept {
  const uint32_t levels = precision == 1040 ? 2 : precision == 1041 ? 3 : precision == 1042 ? 4 : 1;
  return std::min<uint32_t>(levels, nDepth());
}

int32_t CIndexTree::nDescendToLevel(const CKeyCursor& cursor, uint32_t level, CHeldPage& page) {
  const bool lower = cursor.boundsActive && !cursor.lower.empty();
  const uint32_t lowerLength = uint32_t(std::min<size_t>(cursor.lower.size(), m_entryKeyLength));
  int32_t index = 0;
  for (uint32_t at = 1; at <= level; ++at) {
    if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
    index = 0;
    if (lower) page->bSearch(*this, cursor.lower.data(), kNoRecord, lowerLength, true, kSearchEqual, &index);
    index = std::clamp<int32_t>(index, 0, int32_t(page->nCount()) - 1);
    if (at == level) break;
    if (page->bIsLeaf()) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(page->llGetValue(uint32_t(index)));
  }
  return index;
}

int64_t CIndexTree::llWalkLevel(const CKeyCursor& cursor, CHeldPage& page, int32_t start, bool leaveLastEverywhere,
                                const LevelVisit& visit, int32_t* stop) {
  const bool upper = cursor.boundsActive && !cursor.upper.empty();
  const uint32_t upperLength = uint32_t(std::min<size_t>(cursor.upper.size(), m_entryKeyLength));
  int64_t ordinal = 0;
  int32_t index = start;
  const int64_t most = llMostPages();
  for (int64_t pages = 0;;) {
    if (uint32_t(index) >= page->nCount()) {
      if (page->llRight() == kNoRecord) break;
      if (++pages > most) RaiseTreeError(kErrDamagedIndexHeader);
      page.MoveTo(page->llRight());
      if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
      index = 0;
    }
    const bool levelLast = page->llRight() == kNoRecord && uint32_t(index) + 1 == page->nCount();
    if (levelLast && !cursor.boundsActive && (leaveLastEverywhere || page->bIsLeaf())) break;
    if (upper && nCompare(page->pEntry(uint32_t(index)), cursor.upper.data(), upperLength) > 0) break;
    if (!visit(*page, index, ordinal++)) break;
    ++index;
  }
  if (stop) *stop = index;
  return ordinal;
}

int CIndexTree::nPositionPerMille(const CKeyCursor& cursor, uint32_t precision) {
  ReadHeader();
  if (cursor.key.size() != m_entryKeyLength) return -1;
  if (bBeyondBound(cursor, cursor.key.data(), true) || bBeyondBound(cursor, cursor.key.data(), false)) return -1;
  CHeldPage page(*this, llRootPosition());
  const int32_t start = nDescendToLevel(cursor, nPerMilleLevel(precision), page);
  int64_t position = -1;  // none found yet
  const int64_t total = llWalkLevel(cursor, page, start, false, [&](CKeyPage& at, int32_t index, int64_t ordinal) {
    if (position < 0 && nCompare(at.pEntry(uint32_t(index)), cursor.key.data(), m_entryKeyLength) >= 0) {
      // The end-of-tree key (the last entry of a level) gives the
      // ordinal of the entry before it.
      const bool levelLast = at.llRight() == kNoRecord && uint32_t(index) + 1 == at.nCount();
      position = levelLast ? ordinal : ordinal + 1;
    }
    return true;
  });
  if (position < 0) position = total;
  if (position == 0 || total == 0) return -1;
  return int((position * 1000 + total - 1) / total);
}

int64_t CIndexTree::llGotoPerMille(CKeyCursor& cursor, uint32_t perMille, uint32_t precision) {
  ReadHeader();
  perMille = std::clamp<uint32_t>(perMille, 1, 1000);
  const uint32_t level = nPerMilleLevel(precision);
  int64_t total = 0;
  {
    CHeldPage page(*this, llRootPosition());
    const int32_t start = nDescendToLevel(cursor, level, page);
    int32_t stop = 0;
    total = llWalkLevel(cursor, page, start, true, [](CKeyPage&, int32_t, int64_t) { return true; }, &stop);
    // Nothing counted: the cursor goes to the entry before the one the
    // count stopped at, when the leaf holds it.
    const int32_t end = stop - 1;
    if (total == 0 && page->bIsLeaf() && end >= 0 && uint32_t(end) < page->nCount())
      SetCursor(&cursor, *page, uint32_t(end));
  }
  if (total == 0) return kNoRecord;
  const int64_t target = int64_t(perMille - 1) * total / 1000;
  CHeldPage page(*this, llRootPosition());
  int32_t index = nDescendToLevel(cursor, level, page);
  llWalkLevel(cursor, page, index, true, [&](CKeyPage&, int32_t at, int64_t ordinal) {
    index = at;
    return ordinal < target;
  });
  // Above the leaves the entry stands for its subtree: take its middle.
  while (!page->bIsLeaf()) {
    page.MoveTo(page->llGetValue(uint32_t(index)));
    if (page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
    index = int32_t(page->nCount() / 2);
  }
  if (bIsEndKey(*page, index) && !bStep(page, &index, false)) return kNoRecord;
  SetCursor(&cursor, *page, uint32_t(index));
  return cursor.recordNumber;
}

void CIndexTree::CheckLevel(const std::vector<int64_t>& expected, std::vector<int64_t>* children, bool leafLevel) {
  int64_t previous = kNoRecord;
  for (size_t i = 0; i < expected.size(); ++i) {
    CHeldPage page(*this, expected[i]);
    const int64_t next = i + 1 < expected.size() ? expected[i + 1] : kNoRecord;
    if (page->llLeft() != previous || page->llRight() != next || page->nCount() == 0 ||
        page->bIsLeaf() != leafLevel) {
      RaiseTreeError(kErrDamagedIndexHeader);
    }
    if (!leafLevel) {
      for (uint32_t n = 0; n < page->nCount(); ++n) children->push_back(page->llGetValue(n));
    }
    previous = expected[i];
  }
}

void CIndexTree::CheckIntegrity() {
  ReadHeader();
  const int64_t most = llMostPages();
  int64_t pages = 0;
  for (int64_t position = llFreeChainHead(); position != kNoRecord;) {
    if (++pages > most) RaiseTreeError(kErrDamagedIndexHeader);
    CHeldPage page(*this, position);
    if (page->nCount() != 0) RaiseTreeError(kErrDamagedIndexHeader);
    position = page->llLeft();
  }
  // Each level, left to right, must be exactly the children its parent
  // level names, linked both ways.
  std::vector<int64_t> level{llRootPosition()};
  for (uint32_t depth = 1; depth <= nDepth(); ++depth) {
    std::vector<int64_t> children;
    CheckLevel(level, &children, depth == nDepth());
    if (int64_t(children.size()) > most) RaiseTreeError(kErrDamagedIndexHeader);
    level.swap(children);
  }
}

void CIndexTree::ScanEqual(const uint8_t* key, uint32_t length, const EntryVisit& visit) {
  ReadHeader();
  if (length == 0 || length > m_entryKeyLength) length = m_entryKeyLength;
  CHeldPage page(*this, llRootPosition());
  int32_t index = 0;
  for (uint32_t level = 1; level < nDepth(); ++level) {
    page->bSearch(*this, key, kNoRecord, length, true, kSearchEqual, &index);
    if (page->bIsLeaf() || index < 0 || uint32_t(index) >= page->nCount()) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(page->llGetValue(uint32_t(index)));
  }
  if (!page->bIsLeaf()) RaiseTreeError(kErrDamagedIndexHeader);
  page->bSearch(*this, key, kNoRecord, length, true, kSearchEqual, &index);
  if (index < 0) index = 0;
  while (uint32_t(index) < page->nCount() && nCompare(page->pEntry(uint32_t(index)), key, length) < 0) ++index;
  if (uint32_t(index) >= page->nCount()) {
    --index;
    if (!bStep(page, &index, true)) return;
  }
  const int64_t most = llMostPages();
  int64_t pages = 0;
  while (!bIsEndKey(*page, index) && nCompare(page->pEntry(uint32_t(index)), key, length) == 0) {
    const uint8_t* entry = page->pEntry(uint32_t(index));
    visit(page->llGetValue(uint32_t(index)), m_extra ? entry + m_entryKeyLength + CKeyPage::kValueWidth : nullptr);
    const int64_t before = page->nPosition();
    if (!bStep(page, &index, true)) return;
    if (page->nPosition() != before && ++pages > most) RaiseTreeError(kErrDamagedIndexHeader);
  }
}
