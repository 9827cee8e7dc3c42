// Key filters and searches of a data file: bounds on one key (a single
// range, a prefix or several ranges), a record condition, and the search
// of a value on a key.
#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/KeyPage.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/RecordBuffer.h"

int32_t CFileDataSource::nFilterBetween(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                        const uint8_t* upper, int32_t upperLength, RecordCondition condition) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  // An unknown key is refused before RemoveFilter runs, so the filter in force survives the failed
  // call.
  if (key < 0) return 0;
  RemoveFilter(true);
  FilterRangeBytes(key, lower, lowerLength, upper, upperLength);
  // The condition is stored after RemoveFilter, which would otherwise clear it. An empty condition
  // leaves the flag off, so only the bounds filter.
  m_condition = std::move(condition);
  m_conditionOn = bool(m_condition);
  return 1;
}

int32_t CFileDataSource::pszFilter(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                   const uint8_t* upper, int32_t upperLength, const std::u16string& condition) {
  CFileLock lock(File());
  RecordCondition test;
  // The text is read before the old filter is touched, so a condition that cannot be read and
  // throws leaves that filter in place.
  if (!bIsBlankCondition(condition))
    test = ReadFilterCondition(condition, *File().pGetDescription()).test;
  if (!nFilterBetween(keyName, lower, lowerLength, upper, upperLength, std::move(test))) return 0;
  // The index is valid here because a successful nFilterBetween has set the filter key. The bounds
  // recorded are those the key state now holds, not the caller's bytes, and an end the caller left
  // null is recorded as null.
  const SKeyState& state = m_keys[size_t(m_filterKey)];
  RecordFilterBounds(*File().pKeyItem(uint32_t(m_filterKey)), lower ? state.Lower().data() : nullptr,
                     uint32_t(state.Lower().size()), upper ? state.Upper().data() : nullptr, uint32_t(state.Upper().size()),
                     condition);
  return 1;
}

void CFileDataSource::FilterRangeBytes(int32_t key, const uint8_t* lower, int32_t lowerLength, const uint8_t* upper,
                                       int32_t upperLength) {
  SetBounds(key, lower, lowerLength, upper, upperLength);
  SetFilterKey(key, true);
}

// Only one key carries the bounds of the filter. Going from key 2 to key 4 empties the range of
// key 2, while setting key 4 again keeps the bounds FilterRangeBytes has just given it. The
// suspended key is dropped too, so a later ActivateFilter cannot bring back the key this one
// replaces.
void CFileDataSource::SetFilterKey(int32_t key, bool alsoCurrent) {
  // The bounds of a previous filter key go.
  if (m_filterKey >= 0 && m_filterKey != key) {
    SKeyState& previous = m_keys[size_t(m_filterKey)];
    previous.SetRange({}, {});
    previous.filtered = false;
  }
  if (alsoCurrent) m_currentKey = key;
  m_filterKey = key;
  m_suspendedKey = -1;
}

int32_t CFileDataSource::pszFilterStartsWith(const char16_t* keyName, const uint8_t* prefix, int32_t length) {
  // The same bytes and length serve as both ends. The null condition means that a condition set
  // earlier goes with the old filter.
  return nFilterBetween(keyName, prefix, length, prefix, length, nullptr);
}

// Replaces only the record condition: bounds and scan stay and go on narrowing the walk. An empty
// function switches the condition off.
void CFileDataSource::FilterWithCondition(RecordCondition condition) {
  CFileLock lock(File());
  m_condition = std::move(condition);
  m_conditionOn = bool(m_condition);
}

std::u16string CFileDataSource::pszFilterCondition(const char16_t* condition) {
  CFileLock lock(File());
  const CFileDescription* description = File().pGetDescription();
  if (!description) RaiseSourceError(kErrSourceNotOpen, 41, LogicalName());
  SFilterCondition read = ReadFilterCondition(condition ? condition : u"", *description);
  // The old filter goes only after the new text has been read. A condition without a test
  // therefore acts as a removal and gives an empty name.
  RemoveFilter(true);
  if (!read.test) return {};
  const int32_t key = FilterByCondition(read);
  if (key >= 0) m_currentKey = key;
  // This has to follow FilterByCondition, which may call SetFilterScan and through it
  // RemoveFilter, and that clears m_condition and its flag.
  m_condition = std::move(read.test);
  m_conditionOn = true;
  if (const CItemDescription* item = pGetKeyItem())
    RecordFilterBoundValues(*item, nullptr, nullptr, condition ? condition : u"", 0);
  const char16_t* name = pszGetCurrentKeyName();
  return name ? name : u"";
}

namespace {

// Whether the images keep the ends the values give (a descending key's
// images swap them): a file that keeps no ranges walks the whole key.
bool bKeepsEnds(const std::vector<SValueRange>& values, const std::vector<SKeyRange>& images) {
  // An empty end means an open one, and the two lists run in parallel. A value range with only a
  // lower end counts 1: an image with only an upper end also counts 1 and passes, an image with no
  // ends counts 0 and fails.
  for (size_t n = 0; n < values.size(); ++n) {
    const int given = !values[n].lower.empty() + !values[n].upper.empty();
    if (!images[n].lower.empty() + !images[n].upper.empty() != given) return false;
  }
  return true;
}

}  // namespace

// Chooses the key to walk for a condition and, where possible, limits the walk to ranges of it.
// The ranges only save reading, as the caller keeps the full test as record condition, so each
// early return may fall back to the whole key without changing which records pass.
int32_t CFileDataSource::FilterByCondition(const SFilterCondition& condition) {
  // More ranges than this are walked as the whole key.
  constexpr size_t kMostScannedRanges = 64;
  const int32_t compared = nResolveKey(condition.firstItem.c_str());
  // The compared item is no key here, so the walk takes what nResolveKey gives for no name.
  if (compared < 0) return nResolveKey(nullptr);
  if (condition.ranges.empty()) return compared;
  const CItemDescription& item = *File().pKeyItem(uint32_t(compared));
  std::vector<SKeyRange> images = KeyRangesOf(item, condition.ranges);
  if (!bKeepsEnds(condition.ranges, images)) return compared;
  // In key order, each range once.
  const auto below = [](const SKeyRange& a, const SKeyRange& b) {
    return std::tie(a.lower, a.upper) < std::tie(b.lower, b.upper);
  };
  const auto same = [](const SKeyRange& a, const SKeyRange& b) { return a.lower == b.lower && a.upper == b.upper; };
  // Sorting puts equal ranges side by side, which std::unique needs to drop them. A range left in
  // twice would have its records walked twice.
  std::sort(images.begin(), images.end(), below);
  images.erase(std::unique(images.begin(), images.end(), same), images.end());
  // The limit counts distinct ranges: 70 ranges of which 10 are repeats leave 60 and are scanned,
  // while 65 different ones set no scan.
  if (images.size() <= kMostScannedRanges)
    SetFilterScan(std::make_shared<const CFilterScan>(item.Name(), std::move(images), true));
  return compared;
}

std::vector<SKeyRange> CFileDataSource::KeyRangesOf(const CItemDescription& key,
                                                    const std::vector<SValueRange>& ranges) {
  std::vector<SKeyRange> images;
  for (const auto& [lower, upper] : ranges) {
    // Each range gets fresh bounds, so an end left open does not inherit the one before. Working
    // on a local state also leaves the bounds in m_keys alone.
    SKeyBrowse bounds;
    File().FilterRange(key, bounds, lower.empty() ? nullptr : lower.data(), int32_t(lower.size()),
                       upper.empty() ? nullptr : upper.data(), int32_t(upper.size()));
    images.push_back(SKeyRange{bounds.Lower(), bounds.Upper()});
  }
  return images;
}

// Sets a scan over ranges the caller supplies. Unlike FilterByCondition it neither sorts them nor
// drops repeats, so they are walked in the order given.
int32_t CFileDataSource::nFilterRanges(
    const char16_t* keyName, const std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>& ranges) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  // Refusing an empty list guarantees that the scan has a range 0 and that the count less one,
  // used for the last range, does not wrap.
  if (key < 0 || ranges.empty()) return 0;
  const CItemDescription& item = *File().pKeyItem(uint32_t(key));
  std::vector<SValueRange> values;
  for (const auto& [lower, upper] : ranges) values.push_back(SValueRange{lower, upper});
  SetFilterScan(std::make_shared<const CFilterScan>(item.Name(), KeyRangesOf(item, values)));
  m_currentKey = key;
  return 1;
}

void CFileDataSource::SetFilterScan(std::shared_ptr<const CFilterScan> scan) {
  CFileLock lock(File());
  // Setting the scan already in place changes nothing, so its current range is kept.
  if (scan == m_pFilterScan) return;
  RemoveFilter(false);
  if (!scan) return;
  // The new scan is stored after RemoveFilter, which resets this pointer and would drop it.
  m_pFilterScan = std::move(scan);
  m_nScanIndex = 0;
  ReactivateFilterScan();
  // RemoveFilter left the filter key at -1, so a negative value here means the scan's key could
  // not be resolved.
  if (m_filterKey < 0) return;
  SKeyState& state = m_keys[size_t(m_filterKey)];
  const SKeyRange* first = m_pFilterScan->pGetRange(0);
  // The first range is put on the key at once, so the key has bounds even before
  // bPositionFilterScan is called.
  state.SetRange(first ? first->lower : std::vector<uint8_t>(), first ? first->upper : std::vector<uint8_t>());
}

bool CFileDataSource::ReactivateFilterScan() {
  CFileLock lock(File());
  if (!m_pFilterScan) return false;
  // The key is resolved by name each time. The range index is left as it is, so a scan that was
  // switched off resumes on the range it had reached.
  const int32_t key = nResolveKey(m_pFilterScan->pszGetKeyName());
  if (key < 0) return false;
  m_scanActive = true;
  m_keys[size_t(key)].filtered = true;
  SetFilterKey(key, true);
  return true;
}

// Moves the scan to another of its ranges and puts that range on the key. Without an active scan,
// first and last answer true, so a plain walk runs once, and the other directions answer false,
// which ends it.
bool CFileDataSource::bPositionFilterScan(uint32_t direction, int32_t* key) {
  CFileLock lock(File());
  const bool start = direction == kWalkFirst || direction == kWalkLast;
  if (!m_pFilterScan || !m_scanActive) return start;
  const int32_t scanKey = nResolveKey(m_pFilterScan->pszGetKeyName());
  if (scanKey < 0) return start;
  const size_t count = m_pFilterScan->nGetRangeCount();
  size_t index = m_nScanIndex;
  switch (direction) {
    case kWalkFirst:
      index = 0;
      break;
    case kWalkLast:
      index = count - 1;
      break;
    case kWalkNext:
      ++index;
      break;
    case kWalkPrevious:
      // The index is unsigned, so stepping back from 0 would wrap to a huge number instead of
      // ending the scan.
      if (index == 0) return false;
      --index;
      break;
    case kWalkCurrent:
      break;
    default:
      return false;
  }
  const SKeyRange* range = m_pFilterScan->pGetRange(index);
  if (!range) return start;
  // The index is kept only once a range is found. With three ranges and the index at 2, a step to
  // 3 finds none, answers false and leaves the index at 2.
  m_nScanIndex = index;
  SKeyState& state = m_keys[size_t(scanKey)];
  state.SetRange(range->lower, range->upper);
  m_filterKey = scanKey;
  if (key && !bKeepsKey()) *key = scanKey;
  return true;
}

void CFileDataSource::ActivateFilter(const char16_t* keyName) {
  CFileLock lock(File());
  const bool all = !keyName || !*keyName || std::u16string_view(keyName) == u"*";
  // A call for all filters prefers the key DeactivateFilter remembered, since the current key may
  // have changed in between.
  const int32_t key = all && m_suspendedKey >= 0 ? m_suspendedKey : nResolveKey(keyName);
  // A key without bounds is not marked as filtered. A filter made of a condition alone comes back
  // through the condition flag below.
  if (key >= 0 && (!m_keys[size_t(key)].Lower().empty() || !m_keys[size_t(key)].Upper().empty())) {
    File().ActivateFilterOnKey(this, *File().pKeyItem(uint32_t(key)));
    m_keys[size_t(key)].filtered = true;
    m_filterKey = key;
  }
  if (all && m_suspendedKey >= 0) m_currentKey = m_suspendedKey;
  m_suspendedKey = -1;
  m_conditionOn = bool(m_condition);
  ReactivateFilterScan();
}

// Switches filters off but keeps their bounds, condition and scan, so that ActivateFilter can
// bring them back. RemoveFilter is the one that discards them.
void CFileDataSource::DeactivateFilter(const char16_t* keyName) {
  CFileLock lock(File());
  const bool all = !keyName || !*keyName || std::u16string_view(keyName) == u"*";
  // A condition alone keeps the key it walks on.
  const int32_t kept = m_filterKey >= 0 ? m_filterKey : m_conditionOn ? m_currentKey : -1;
  // A second call in a row finds no filter key and no condition, so it keeps the suspended key
  // from the first call instead of overwriting it with -1.
  if (kept >= 0) m_suspendedKey = kept;
  for (size_t key = 0; key < m_keys.size(); ++key) {
    if (!all && int32_t(key) != nResolveKey(keyName)) continue;
    File().DeactivateFilterOnKey(this, *File().pKeyItem(uint32_t(key)));
    m_keys[key].filtered = false;
  }
  if (all || nResolveKey(keyName) == m_filterKey) m_filterKey = -1;
  m_conditionOn = false;
  m_scanActive = false;
}

// The unnamed argument has no effect: true and false remove the same things.
void CFileDataSource::RemoveFilter(bool) {
  CFileLock lock(File());
  // A scan leaves its key behind: the walk goes back to the default key,
  // ascending. Bounds or a condition leave the key and order the caller
  // chose.
  if (m_pFilterScan && !m_pFilterScan->bIsForCondition()) {
    m_currentKey = -1;
    m_nBrowseMode = kBrowseAscending;
  }
  for (SKeyState& state : m_keys) {
    state.filtered = false;
    state.SetRange({}, {});
  }
  m_pFilterScan.reset();
  m_scanActive = false;
  m_nScanIndex = 0;
  m_filterKey = -1;
  // With the bounds gone there is nothing left to reactivate, so the remembered key goes as well.
  m_suspendedKey = -1;
  m_condition = nullptr;
  m_conditionOn = false;
  ReleaseFilterBounds();
}

bool CFileDataSource::bIsFiltered(const char16_t* keyName) const {
  CFileLock lock(File());
  // A provider keeps the filters of its table, but for an XBase one.
  CProviderFile* provider = pProvider();
  if (provider && !provider->bIsXBase()) return provider->bIsFilterActive(keyName);
  // An active scan or condition filters whatever key the walk goes on.
  if (m_scanActive || m_conditionOn) return true;
  // A key named without a filter of its own answers for the current key.
  const bool current =
      m_currentKey >= 0 && size_t(m_currentKey) < m_keys.size() && m_keys[size_t(m_currentKey)].filtered;
  if (!keyName || !*keyName) return current;
  const int32_t key = nResolveKey(keyName);
  return (key >= 0 && m_keys[size_t(key)].filtered) || current;
}

const CItemDescription* CFileDataSource::pGetKeyItem() const {
  CFileLock lock(File());
  return m_currentKey >= 0 ? File().pKeyItem(uint32_t(m_currentKey)) : nullptr;
}

std::u16string CFileDataSource::pszCopyKeyName() const {
  CFileLock lock(File());
  const CItemDescription* key = pGetKeyItem();
  // An empty name means either no current key or a current key without a filter.
  return key && bIsFiltered(key->Name().c_str()) ? key->Name() : std::u16string();
}

bool CFileDataSource::bSearchRange(const char16_t* keyName, const uint8_t* value, int32_t length, uint64_t options,
                                   bool generic) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  // The searched key stays the current one even when nothing is found, whereas bSeekIgnoringFilter
  // leaves the current key alone.
  m_currentKey = key;
  return SearchCore(key, value, length, options, generic);
}

int32_t CFileDataSource::nCompareLength(uint32_t key, const uint8_t* value, int32_t length) const {
  const CItemDescription* item = File().pKeyItem(key);
  if (!item) return length;
  // A composite or text key leaves the measure to the file, but for a
  // provider's table, which is sent the measured value.
  const bool text = item->nKind() == kKindText || item->nKind() == kKindUnicode;
  if ((item->bIsComposite() || text) && nGetKind() != kSourceProviderFile) return length;
  return int32_t(item->nGetCompareLength(value, length));
}

bool CFileDataSource::SearchCore(int32_t key, const uint8_t* value, int32_t length, uint64_t options, bool generic) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  // The flags start as not found and out, so the early returns below need not set them.
  SetFound(false);
  SetOut(true);
  SKeyState& state = m_keys[size_t(key)];
  const bool forward = (options & kSearchForward) != 0;
  state.SetPositioned(true);
  std::optional<CIndexReading> reading;
  if (CLocalFile* local = pLocal()) reading.emplace(local->pKeys()->IndexFile());
  // The bytes the file compares become the search value of the key's
  // item, found or not.
  std::vector<uint8_t> compared = state.Searched();
  try {
    file.ReadSeek(uint32_t(key), state, value, nCompareLength(uint32_t(key), value, length),
                  (forward ? kSeekForward : 0) | (generic ? kSeekGeneric : 0), &compared);
  } catch (const CXException_EOF&) {
    // The end of the file counts as not found and is answered with false; other exceptions pass
    // through to the caller.
    state.SetSearched(compared, generic);
    return false;
  }
  state.SetSearched(compared, generic);
  const uint32_t move = forward ? kWalkNext : kWalkPrevious;
  // If the entry reached is not accepted, the walk goes on in the direction of the search. When
  // none is accepted the cursor is invalidated, so that it does not rest on a refused entry.
  if (!bReadAccepted(key, kWalkCurrent, move, true, (options & kReadRecordItself) != 0)) {
    state.Cursor().Invalidate();
    return false;
  }
  // Reading a record is not yet a match. If a search for 50 lands on 60, the record is read but
  // found is false.
  SetFound(bMatchesSearch(key));
  return m_found;
}

bool CFileDataSource::bSeekIgnoringFilter(const char16_t* keyName, const uint8_t* value, int32_t length,
                                          uint64_t options) {
  CFileLock lock(File());
  // The copy serves only to give back the filtered flags. The cursors and search values in m_keys
  // are not restored, so the position reached by the search remains.
  const std::vector<SKeyState> keys = m_keys;
  const int32_t filterKey = m_filterKey;
  const bool conditionOn = m_conditionOn;
  for (SKeyState& state : m_keys) state.filtered = false;
  m_filterKey = -1;
  m_conditionOn = false;
  struct SRestore {
    CFileDataSource& source;
    const std::vector<SKeyState>& keys;
    int32_t filterKey;
    bool conditionOn;
    // Restoring in a destructor also covers the exceptions RequireKey or the search may throw. The
    // loop relies on m_keys keeping its size during the search.
    ~SRestore() {
      for (size_t key = 0; key < keys.size(); ++key) {
        source.m_keys[key].filtered = keys[key].filtered;
      }
      source.m_filterKey = filterKey;
      source.m_conditionOn = conditionOn;
    }
  } restore{*this, keys, filterKey, conditionOn};
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  return SearchCore(key, value, length, options, true);
}
