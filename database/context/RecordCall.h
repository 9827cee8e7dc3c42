#pragma once
// The frame of the operations on a file's records: the checks of the
// arguments run first, then the file's data source becomes current, the
// work runs on it, and the state it is left in (its current record, found
// and out) is recorded as the last one whatever the work's end. A failed
// operation leaves a new record in the buffer new, so that saving it still
// adds it.
#include <utility>

#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"

// Passed by the record calls that leave the record in the buffer as it is.
inline constexpr bool kKeepsBuffer = true;

template <class Check, class Work>
bool CDatabaseContext::bRecordCall(const std::u16string& name, int32_t need, Check&& check, Work&& work,
                                   bool keepsBuffer) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* opened = nullptr;
    try {
      check();
      opened = pGetOperationSource(name, need, false, u"");
    } catch (...) {
      UpdateStatus(nullptr);
      throw;
    }
    m_core.SetCurrentDataSource(opened);
    CFileDataSource& source = FileSource(opened);
    const SStatusOnExit recordOnExit{*this, source};
    const bool done = work(source);
    if (!keepsBuffer) m_newRecords.erase(&source);
    return done;
  });
}

template <class Work>
bool CDatabaseContext::bRecordCall(const std::u16string& name, int32_t need, Work&& work, bool keepsBuffer) {
  return bRecordCall(name, need, [] {}, std::forward<Work>(work), keepsBuffer);
}

// A move along a key or a search sets the search flag first; a failure
// puts back the one it found while the data source is still open. The
// answer is the found flag.
template <class Work>
bool CDatabaseContext::bSearchCall(CFileDataSource& source, uint32_t readType, bool active, Work&& work) {
  const bool searching = source.bSetSearchActive(readType, active);
  try {
    work();
  } catch (...) {
    if (m_core.bIsOpenDataSource(&source)) source.RestoreSearchActive(searching);
    throw;
  }
  return source.bIsFound();
}
