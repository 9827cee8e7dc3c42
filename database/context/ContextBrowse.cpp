// The browses of the loops: an iterator walks a file along a key (or, for
// a name that is no key, in the order of the record numbers) from its
// first or last record, or from the first (last) record of a searched
// value, reading each record; its owner steps it, saves and restores its
// place and frees it, and a step that finds nothing frees it.
#include "database/context/DatabaseContext.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "database/context/BrowseIterator.h"
#include "database/context/ContextInterface.h"
#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

constexpr uint32_t kRestoreOptionsLimit = 15, kRestoreKeepsPosition = 2;

bool bIsStart(uint32_t mode) noexcept { return mode == kReadTypeFirst || mode == kReadTypeLast; }

// One read of the walk: on the key, or in record order without one.
void ReadOneStep(CFileDataSource& source, const std::u16string& key, uint32_t mode) {
  if (!key.empty()) source.bReadByKey(key.c_str(), mode, 1, kReadRecordItself);
  else source.bReadInRecordOrder(mode, 1, kReadRecordItself);
}

}  // namespace

void CDatabaseContext::FreeBrowse(BrowseIterator** iterator) noexcept {
  if (!iterator) return;
  delete *iterator;
  *iterator = nullptr;
}

bool CDatabaseContext::bKeepIterator(BrowseIterator** iterator, bool found) noexcept {
  if (!found) FreeBrowse(iterator);
  return found;
}

bool CDatabaseContext::BrowseStep(BrowseIterator** iterator, const std::u16string& file, const std::u16string& key,
                                  uint32_t mode, uint32_t options) {
  if (!iterator) return false;
  const bool start = bIsStart(mode);
  if (start) FreeBrowse(iterator);
  else if (!*iterator) return false;
  const std::u16string name = start ? file : (*iterator)->file;
  const auto check = [&] { CheckedMoveOptions(options, start); };
  const bool found = bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    if (start) {
      // A name that is no key walks in record order, and so do its steps.
      const char16_t* walked = source.pszWalkedKey(key);
      *iterator = new BrowseIterator{source.LogicalName(), walked && source.bIsKey(walked) ? walked : u"", nullptr};
    }
    return bBrowseRead(source, (*iterator)->key, mode, nReadLockMode(options, true));
  });
  return bKeepIterator(iterator, found);
}

// A walk with a lock mode locks each record it reads. A record another
// holds is passed over once: the read goes on to the next record (a start
// continuing as a step). A second conflict, or one on a filtered walk,
// ends the walk without an error: nothing is found.
bool CDatabaseContext::bBrowseRead(CFileDataSource& source, const std::u16string& key, uint32_t mode,
                                   uint32_t lockMode) {
  for (bool retried = false;; retried = true) {
    const bool searching = source.bIsSearchActive();
    try {
      // The first and last reads end a search; the steps keep it.
      const bool found = bSearchCall(source, mode, false, [&] { ReadOneStep(source, key, mode); });
      return LockRecordRead(source, lockMode, found);
    } catch (const _CXErrorModule7& error) {
      if (error.Error().nCode != kErrRecordLocked) throw;
      if (retried || source.bIsFiltered(nullptr)) {
        source.RestoreSearchActive(searching);
        source.SetFound(false);
        return false;
      }
    }
    if (mode == kReadTypeFirst) mode = kReadTypeNext;
    else if (mode == kReadTypeLast) mode = kReadTypePrevious;
  }
}

bool CDatabaseContext::BrowseStartAtValue(BrowseIterator** iterator, const std::u16string& file,
                                          const std::u16string& key, const CTypedValue* value, uint32_t options,
                                          bool forward) {
  if (!iterator) return false;
  FreeBrowse(iterator);
  if (!SearchByKey(file, key, value, true, options, forward)) return false;
  // The steps walk the key searched, whose entries of the value the
  // search flag keeps them to. The file's source names that key: an empty
  // name searched the file's current key, and the steps need its own name
  // (an empty one would walk in record order).
  return bKeepIterator(iterator, bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    *iterator = new BrowseIterator{source.LogicalName(), source.KeyItem(key.c_str()).Name(), nullptr};
    return true;
  }));
}

bool CDatabaseContext::SaveBrowsePosition(BrowseIterator** iterator) {
  if (!iterator || !*iterator) return false;
  BrowseIterator& walk = **iterator;
  return bRecordCall(walk.file, kNeedRead, [&](CFileDataSource& source) {
    walk.saved = source.pSavePosition(walk.key.empty() ? nullptr : walk.key.c_str());
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::RestoreBrowsePosition(BrowseIterator** iterator, uint32_t options) {
  if (!iterator || !*iterator) return false;
  BrowseIterator& walk = **iterator;
  const auto check = [&] {
    if (options > kRestoreOptionsLimit) RefuseOption(2);
  };
  const bool found = bRecordCall(walk.file, kNeedRead, check, [&](CFileDataSource& source) {
    if (!walk.saved) return false;
    source.RestorePosition(walk.saved.get());
    if (!(options & kRestoreKeepsPosition)) walk.saved.reset();
    return source.bIsFound();
  });
  return bKeepIterator(iterator, found);
}

namespace {

CDatabaseContext& Context(IDatabaseContextFace* self) noexcept { return *static_cast<CDatabaseContext*>(self); }
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The face's forms: a name that cannot be copied fails the call.
bool bFaceStart(IDatabaseContextFace* self, BrowseIterator** iterator, const char16_t* file, const char16_t* key,
                bool fromLast, uint32_t options) {
  try {
    return fromLast ? Context(self).BrowseStartFromLast(iterator, Text(file), Text(key), options)
                    : Context(self).BrowseStart(iterator, Text(file), Text(key), options);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
bool bFaceStartAtValue(IDatabaseContextFace* self, BrowseIterator** iterator, const char16_t* file,
                       const char16_t* key, const CTypedValue* value, bool forward, uint32_t options) {
  try {
    return forward ? Context(self).BrowseStartAtValueForward(iterator, Text(file), Text(key), value, options)
                   : Context(self).BrowseStartAtValueBackward(iterator, Text(file), Text(key), value, options);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
bool bFaceStep(IDatabaseContextFace* self, BrowseIterator** iterator, bool backward, uint32_t options) {
  try {
    return backward ? Context(self).BrowsePrevious(iterator, options) : Context(self).BrowseNext(iterator, options);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
bool bFaceSavePosition(IDatabaseContextFace* self, BrowseIterator** iterator) {
  try {
    return Context(self).SaveBrowsePosition(iterator);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
bool bFaceRestorePosition(IDatabaseContextFace* self, BrowseIterator** iterator, uint32_t options) {
  try {
    return Context(self).RestoreBrowsePosition(iterator, options);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
void FaceFree(IDatabaseContextFace*, BrowseIterator** iterator) { CDatabaseContext::FreeBrowse(iterator); }
// A null bound value is an open end, as no bound is.
const CTypedValue* pBound(const CTypedValue* value) noexcept { return value && !value->bIsNull() ? value : nullptr; }
bool bFaceFilterWalk(IDatabaseContextFace* self, const char16_t* file, const char16_t* key, const CTypedValue* lower,
                     const CTypedValue* upper, const char16_t* condition, char16_t* keyOut, size_t room) {
  try {
    std::u16string walked;
    if (!Context(self).SetWalkFilter(&walked, Text(file), Text(key), pBound(lower), pBound(upper), Text(condition)))
      return false;
    // A key name with no room is not walked filtered.
    if (!keyOut || walked.size() >= room) {
      Context(self).RemoveFilter(Text(file));
      return false;
    }
    walked.copy(keyOut, walked.size());
    keyOut[walked.size()] = u'\0';
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
bool bFaceRemoveFilter(IDatabaseContextFace* self, const char16_t* file) {
  try {
    return Context(self).RemoveFilter(Text(file));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

const SContextBrowseOperations* ContextBrowseOperations() noexcept {
  static constexpr SContextBrowseOperations kOperations{bFaceStart,        bFaceStartAtValue,    bFaceStep,
                                                        bFaceSavePosition, bFaceRestorePosition, FaceFree,
                                                        bFaceFilterWalk,   bFaceRemoveFilter};
  return &kOperations;
}
