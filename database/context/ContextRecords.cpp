// The record operations of the context on the file of a name (the current
// file for an empty name): add, modify and delete the current record,
// read by number, move to the first, last, next or previous record in the
// order of the record numbers, count, and the found and out flags.
#include "database/context/DatabaseContext.h"

#include "common/files/FileHelpers.h"

#include "database/datasource/DataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"

namespace {

constexpr uint32_t kOmittedOptions = 0x80;
constexpr uint32_t kReadOptions = 0x90000038;
constexpr uint32_t kFirstLastOptions = 0x80406138;
constexpr uint32_t kNextPreviousOptions = 0x80400838;
constexpr uint32_t kAddOptions = 0x78578;
constexpr uint32_t kModifyOptions = ~0xEFF87887u;

struct SOptionPair {
  uint32_t first, second;
};
constexpr SOptionPair kAddPairs[] = {{0x100, 0x400}, {0x8000, 0x20000}, {0x10000, 0x40000}};
constexpr uint32_t kWriteOptions = 0x738;
constexpr uint32_t kCrossOptions = 0x50038;
constexpr SOptionPair kWritePairs[] = {{0x100, 0x400}, {0x100, 0x200}, {0x400, 0x200}};
constexpr SOptionPair kCrossPairs[] = {{0x10000, 0x40000}};
constexpr SOptionPair kModifyPairs[] = {{0x100, 0x400}, {0x100, 0x200}, {0x400, 0x200}, {0x8000, 0x20000},
                                        {0x10000, 0x40000}};
constexpr uint32_t kCountKinds = 0x0F;
constexpr uint32_t kCountQuickOnly = 0x80000000u;

[[noreturn]] void RefuseOption(uint32_t location) {
  const std::u16string text = InternalErrorText(kModuleArguments, location);
  throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask);
}

// The options without the omitted mark; a bit outside the allowed ones is
// refused.
uint32_t CheckedOptions(uint32_t options, uint32_t allowed, uint32_t location) {
  options &= ~kOmittedOptions;
  if (options & ~allowed) RefuseOption(location);
  return options;
}

// The checked options with no pair of the list in them.
template <size_t N>
uint32_t CheckedWriteOptions(uint32_t options, uint32_t allowed, const SOptionPair (&pairs)[N], uint32_t location) {
  const uint32_t checked = CheckedOptions(options, allowed, location);
  for (const SOptionPair& pair : pairs) {
    if ((checked & pair.first) && (checked & pair.second)) {
      const std::u16string text = InternalErrorText(kModuleArguments, location);
      throw _CXErrorModule7(text.c_str(), kErrIncompatibleOptions);
    }
  }
  return checked;
}

// The state of a slot, 0 past the end of the file.
uint32_t nSlotState(CPhysicalFile& file, int64_t record) {
  if (record < 1) return 0;
  try {
    return file.nGetRecordState(record);
  } catch (const CXException_EOF&) {
    return 0;
  }
}

}  // namespace

SRecordCursor* CRecordCursors::pFind(const std::u16string& foldedName) noexcept {
  const auto found = m_byName.find(foldedName);
  return found == m_byName.end() ? nullptr : &found->second;
}

// A cursor left from a file of the same name that was closed meanwhile
// (under another description) starts again with a buffer of this one.
SRecordCursor& CDatabaseContext::Cursor(CDataSource& source) {
  SRecordCursor& cursor = m_cursors.For(source.FoldedName());
  const CFileDescription* description = source.pGetDescription();
  if (!description) RaiseCoreError(kErrNoCurrentSource, 18);
  if (!cursor.buffer || cursor.buffer->nGetDataSize() != description->nGetDataSize() ||
      cursor.buffer->nGetItemCount() != description->nGetItemCount()) {
    cursor = SRecordCursor{};
    cursor.buffer.reset(CRecordBuffer::pCreate(*description));
  }
  return cursor;
}

CPhysicalFile& CDatabaseContext::File(CDataSource& source) {
  CPhysicalFile* file = source.pGetPhysicalFile();
  if (!file) RaiseCoreError(kErrNoCurrentSource, 18);
  return *file;
}

void CDatabaseContext::RecordState(const SRecordCursor& cursor) noexcept {
  m_lastState.record = cursor.current;
  m_lastState.found = cursor.found;
  m_lastState.out = cursor.out;
}

bool CDatabaseContext::bLoad(CDataSource& source, SRecordCursor& cursor, int64_t record) {
  CPhysicalFile& file = File(source);
  cursor.found = nSlotState(file, record) == kStateActive;
  cursor.out = !cursor.found;
  if (cursor.found) {
    file.ReadRecord(record, cursor.buffer.get());
    cursor.current = record;
  }
  RecordState(cursor);
  return cursor.found;
}

template <class Work>
bool CDatabaseContext::bRecordCall(const std::u16string& name, int32_t need, Work&& work) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* source = pGetOperationSource(name, need, false, u"");
    m_core.SetCurrentDataSource(source);
    return work(*source, Cursor(*source));
  });
}

bool CDatabaseContext::AddRecord(const std::u16string& name, uint32_t options) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor& cursor) {
    const uint32_t checked = CheckedWriteOptions(options, kAddOptions, kAddPairs, 3);
    File(source).AddRecord(*cursor.buffer, checked);
    cursor.current = cursor.buffer->llGetRecordNumber();
    cursor.found = true;
    cursor.out = false;
    RecordState(cursor);
    return true;
  });
}

// The record a write acts on: the number given, or the current one for 0.
int64_t CDatabaseContext::nTargetRecord(const SRecordCursor& cursor, int64_t record) {
  if (record < 0) RaiseCoreError(kErrNegativeRecordNumber, 19);
  if (record == 0) record = cursor.current;
  if (record < 1) RaiseCoreError(kErrNoCurrentSource, 20);
  return record;
}

bool CDatabaseContext::ModifyRecord(const std::u16string& name, int64_t record, uint32_t options) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor& cursor) {
    const uint32_t checked = CheckedWriteOptions(options, kModifyOptions, kModifyPairs, 4);
    const int64_t target = nTargetRecord(cursor, record);
    File(source).WriteRecord(*cursor.buffer, target, checked);
    cursor.current = target;
    RecordState(cursor);
    return true;
  });
}

bool CDatabaseContext::WriteRecord(const std::u16string& name, int64_t record, uint32_t options) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor& cursor) {
    const uint32_t checked = CheckedWriteOptions(options, kWriteOptions, kWritePairs, 8);
    const int64_t target = nTargetRecord(cursor, record);
    File(source).WriteRecord(*cursor.buffer, target, checked);
    return bPlace(cursor, target);
  });
}

bool CDatabaseContext::CrossRecord(const std::u16string& name, int64_t record, uint32_t options) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor& cursor) {
    CheckedWriteOptions(options, kCrossOptions, kCrossPairs, 9);
    const int64_t target = nTargetRecord(cursor, record);
    if (!bLoad(source, cursor, target)) RaiseCoreError(kErrNoCurrentSource, 26);
    File(source).CrossRecord(*cursor.buffer);
    return true;
  });
}

bool CDatabaseContext::FreeCrossed(const std::u16string& name) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor&) {
    File(source).FreeCrossedRecords();
    return true;
  });
}

bool CDatabaseContext::DeleteRecord(const std::u16string& name, int64_t record) {
  return bRecordCall(name, kNeedReadWrite, [&](CDataSource& source, SRecordCursor& cursor) {
    const int64_t target = nTargetRecord(cursor, record);
    if (!bLoad(source, cursor, target)) RaiseCoreError(kErrNoCurrentSource, 22);
    File(source).DeleteRecord(*cursor.buffer);
    return true;
  });
}

bool CDatabaseContext::ReadRecord(const std::u16string& name, int64_t record, uint32_t options) {
  return bRecordCall(name, kNeedRead, [&](CDataSource& source, SRecordCursor& cursor) {
    CheckedOptions(options, kReadOptions, 5);
    if (record < 0) RaiseCoreError(kErrNegativeRecordNumber, 21);
    return bLoad(source, cursor, record == 0 ? cursor.current : record);
  });
}

bool CDatabaseContext::MoveOnKey(const std::u16string& name, const std::u16string&, uint32_t readType, int64_t count,
                                 bool reading, uint32_t options) {
  return bRecordCall(name, kNeedRead, [&](CDataSource& source, SRecordCursor& cursor) {
    const bool ends = readType == kReadTypeFirst || readType == kReadTypeLast;
    CheckedOptions(options, ends ? kFirstLastOptions : kNextPreviousOptions, 6);
    if (count < 0) RaiseCoreError(kErrNegativeCount, 23);
    CPhysicalFile& file = File(source);
    const bool forward = readType == kReadTypeFirst || readType == kReadTypeNext;
    int64_t record = cursor.current;
    if (readType == kReadTypeFirst || ((readType == kReadTypeNext) && record < 1)) record = 0;
    if (readType == kReadTypeLast || ((readType == kReadTypePrevious) && record < 1)) record = nSlotCount(file) + 1;
    for (int64_t steps = ends ? 1 : count; steps > 0; --steps) {
      record = nNextActive(file, record, forward);
      if (record < 1) break;
    }
    if (record >= 1 && count > 0) return reading ? bLoad(source, cursor, record) : bPlace(cursor, record);
    cursor.found = false;
    cursor.out = true;
    RecordState(cursor);
    return false;
  });
}

// The next active record in the direction, 0 when there is none.
int64_t CDatabaseContext::nNextActive(CPhysicalFile& file, int64_t record, bool forward) {
  for (record += forward ? 1 : -1; record >= 1; record += forward ? 1 : -1) {
    const uint32_t state = nSlotState(file, record);
    if (state == 0) return 0;
    if (state == kStateActive) return record;
  }
  return 0;
}

bool CDatabaseContext::bPlace(SRecordCursor& cursor, int64_t record) noexcept {
  cursor.current = record;
  cursor.found = true;
  cursor.out = false;
  RecordState(cursor);
  return true;
}

int64_t CDatabaseContext::nSlotCount(CPhysicalFile& file) {
  int64_t low = 0, high = 1;
  while (nSlotState(file, high) != 0) low = high, high *= 2;
  while (high - low > 1) {
    const int64_t middle = low + (high - low) / 2;
    (nSlotState(file, middle) != 0 ? low : high) = middle;
  }
  return low;
}

bool CDatabaseContext::DoGetRecordCount(int64_t* out, const std::u16string& name, uint32_t options, uint32_t) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (options & ~(kCountKinds | kCountQuickOnly)) RefuseOption(7);
    const uint32_t kinds = (options & kCountKinds) ? options & kCountKinds : kStateActive;
    CDataSource* source = pGetOperationSource(name, kNeedRead, false, u"");
    CPhysicalFile& file = File(*source);
    int64_t count = 0;
    if (!(options & kCountQuickOnly)) {
      for (int64_t record = 1;; ++record) {
        const uint32_t state = nSlotState(file, record);
        if (state == 0) break;
        if (state & kinds) ++count;
      }
    }
    if (out) *out = count;
    return true;
  });
}

// The file the state queries read: the named one, or the current one;
// null without either. It becomes current.
CDataSource* CDatabaseContext::pStateSource(const std::u16string& name) {
  CDataSource* source = name.empty() ? m_core.pGetCurrentDataSource() : pGetOperationSource(name, kNeedNoCheck, false, u"");
  if (source) m_core.SetCurrentDataSource(source);
  return source;
}

// Without a file the flag is the last one the context recorded; a file not
// moved in yet is out and not found.
bool CDatabaseContext::bStateFlag(bool* out, const std::u16string& name, bool found) {
  *out = !found;
  FramedCall call;
  call.beginCall = false;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const CDataSource* source = pStateSource(name);
    if (!source) {
      *out = found ? m_lastState.found : m_lastState.out;
      return true;
    }
    if (const SRecordCursor* cursor = m_cursors.pFind(source->FoldedName())) *out = found ? cursor->found : cursor->out;
    return true;
  });
}

bool CDatabaseContext::GetCurrentRecord(int64_t* out, const std::u16string& name) {
  *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const CDataSource* source = pStateSource(name);
    if (!source) RaiseCoreError(kErrNoCurrentSource, 24);
    if (const SRecordCursor* cursor = m_cursors.pFind(source->FoldedName())) *out = cursor->current;
    return true;
  });
}

bool CDatabaseContext::bIsFound(bool* out, const std::u16string& name) { return bStateFlag(out, name, true); }
bool CDatabaseContext::bIsOut(bool* out, const std::u16string& name) { return bStateFlag(out, name, false); }

bool CDatabaseContext::CloseFiles(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (name == u"*") {
      m_core.CloseAllDataSources();
      m_cursors.ForgetAll();
      return true;
    }
    CDataSource* source = pGetOperationSource(name, kNeedNoCheck, false, u"");
    m_cursors.Forget(source->FoldedName());
    m_core.CloseDataSource(source);
    return true;
  });
}

bool CDatabaseContext::SetPassword(const std::u16string& name, const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    pGetOperationSource(name, kNeedNoCheck, false, u"")->SetPassword(password);
    return true;
  });
}

bool CDatabaseContext::FileExists(const std::u16string& name, bool* out) {
  *out = false;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (name.empty()) {
      if (!m_core.pGetCurrentDataSource()) RaiseCoreError(kErrNoCurrentSource, 25);
      *out = true;
      return true;
    }
    if (m_core.pFindOpenDataSource(name)) {
      *out = true;
      return true;
    }
    std::u16string path;
    _CXErrorModule7 failure;
    if (!m_core.bGetFileFullPath(name, &path, failure.Error())) throw failure;
    *out = bFileExists(path.c_str());
    return true;
  });
}

bool CDatabaseContext::SetAlias(const std::u16string& name, const std::u16string& alias) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (!alias.empty()) {
      m_core.Aliases().AddAlias(alias, nullptr, name);
    } else if (name == u"*") {
      m_core.Aliases().RemoveAll();
    } else {
      m_core.Aliases().RemoveTarget(name);
    }
    if (name.empty() || name == u"*") return true;
    try {
      m_core.SetCurrentDataSource(pGetOperationSource(name, kNeedNoCheck, false, u""));
    } catch (const _CXErrorModule7&) {
      // the file need not open for its aliases to be set
    }
    return true;
  });
}

bool CDatabaseContext::CancelAlias(const std::u16string& alias) {
  FramedCall call;
  call.fileName = pszErrorFileName(alias, nullptr);
  return bRunFramed(call, [&] {
    m_core.Aliases().RemoveAlias(alias);
    return true;
  });
}

namespace {

// "?" and "*" stand for the default folder.
std::u16string FolderOrDefault(const std::u16string& folder) {
  return folder == u"?" || folder == u"*" ? std::u16string(u".") : folder;
}

}  // namespace

bool CDatabaseContext::SubstituteDirectory(const std::u16string& folder, const std::u16string& replacement) {
  FramedCall call;
  return bRunFramed(call, [&] {
    const std::u16string from = FolderOrDefault(folder);
    m_core.FolderSubstitutions().RemoveDirectoryAlias(from);
    if (!replacement.empty()) m_core.FolderSubstitutions().AddDirectoryAlias(from, FolderOrDefault(replacement));
    return true;
  });
}

bool CDatabaseContext::ChangeDirectory(const std::u16string& name, const std::u16string& folder) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (name == u"*") {
      m_cursors.ForgetAll();
    } else if (CDataSource* open = m_core.pFindOpenDataSource(name)) {
      m_cursors.Forget(open->FoldedName());
    }
    m_core.SetFileFolder(name, FolderOrDefault(folder));
    return true;
  });
}
