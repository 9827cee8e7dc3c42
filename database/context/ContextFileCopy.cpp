// The records of a file copied, along its current key, into a new data
// file made at a path with the file's description. The new file is known
// under a temporary name for the copy alone.
#include "database/context/DatabaseContext.h"

#include <string>

#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "database/context/ContextErrors.h"
#include "database/context/RecordCall.h"
#include "database/context/SeparateUse.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineFiles.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordView.h"
#include "platform/Files.h"

namespace {

constexpr uint32_t kLocationNewFile = 94;
constexpr uint32_t kKeepIdentifiers = 0x100;

// The new file's path (".fic" when it has no extension) and the path
// without its extension.
struct SNewFilePaths {
  // For C:\data\copy.fic, path is the whole text, base is C:\data\copy and fileName is copy.
  std::u16string path, base, fileName;
};

// The path after the program's folder unless it is absolute.
std::u16string AbsolutePath(const std::u16string& path) {
  // A result that does not fit the buffer or comes back empty leaves the path as it was written.
  char16_t absolute[kEnginePathChars] = {};
  return nMakeAbsolutePath(path.c_str(), absolute) < kEnginePathChars && absolute[0] ? std::u16string(absolute) : path;
}

SNewFilePaths NewFilePaths(const std::u16string& written) {
  SNewFilePaths paths;
  const std::u16string given = AbsolutePath(written);
  const size_t fileStart = given.find_last_of(u"\\/") == std::u16string::npos ? 0 : given.find_last_of(u"\\/") + 1;
  const size_t dot = given.rfind(u'.');
  // A dot counts only after the last separator: in C:\v1.2\copy the dot is at 5 and the name
  // starts at 8, so .fic is added and base stays whole.
  const bool extended = dot != std::u16string::npos && dot >= fileStart;
  paths.path = extended ? given : given + u".fic";
  paths.base = extended ? given.substr(0, dot) : given;
  paths.fileName = paths.base.substr(fileStart);
  // The index and memo paths must be free as well as the data file's, because CopyToNewFile
  // deletes these same three paths when the copy fails.
  for (const std::u16string& taken : {paths.path, paths.base + u".ndx", paths.base + u".mmo"})
    if (bPathExists(taken.c_str()))
      ThrowInternalError(kModuleEngineCore, kLocationNewFile, kErrNewFileExists, written.c_str());
  return paths;
}

// The source's current key, else the first key of its description; empty
// for a file without keys (record order).
std::u16string CopyKey(const CFileDataSource& source) {
  if (const char16_t* current = source.pszGetCurrentKeyName()) return current;
  const CFileDescription& description = *source.pGetDescription();
  for (uint32_t n = 0; n < description.nGetItemCount(); ++n)
    if (description.pGetItem(n)->bIsKey()) return description.pGetItem(n)->Name();
  return u"";
}

// An empty key selects record order, so CopyRecordsInto can use one loop for files with and
// without keys.
bool bReadStep(CFileDataSource& source, const std::u16string& key, uint32_t readType) {
  return key.empty() ? source.bReadInRecordOrder(readType, 1, kReadRecordItself)
                     : source.bReadByKey(key.c_str(), readType, 1, kReadRecordItself);
}

}  // namespace

void CDatabaseContext::CopyRecordsInto(CFileDataSource& target, const std::u16string& sourceName) {
  CFileDataSource& reader = SeparateSource(sourceName, u"", u"");
  const CSeparateUse use(reader);
  // The key comes from the source the operation works on, while the records are read through the
  // separate reader.
  const std::u16string key = CopyKey(FileSource(pGetOperationSource(sourceName, kNeedRead, false, u"")));
  const auto copyMemo = [&](const CItemDescription& toItem, const CItemDescription& fromItem) {
    target.nCopyItemValue(reader, toItem, nullptr, fromItem, nullptr);
  };
  // The first read may already fail or be out, so an empty file adds no record.
  for (bool read = bReadStep(reader, key, kReadTypeFirst); read && !reader.bIsOut();
       read = bReadStep(reader, key, kReadTypeNext)) {
    CRecordView to, from;
    BindCurrentRecord(to, target);
    BindCurrentRecord(from, reader);
    CopyRecordItems(to, from, nullptr, nullptr, kCopyResetFirst | kCopyAutoIds, target.LogicalName(),
                    reader.LogicalName(), copyMemo);
    target.bAddRecord(kKeepIdentifiers);
  }
}

bool CDatabaseContext::CopyToNewFile(const std::u16string& sourceName, const std::u16string& path) {
  FramedCall call;
  call.fileName = pszErrorFileName(sourceName, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(sourceName, kNeedRead, false, u""));
    // Must come before the try block: a path already taken raises here, out of reach of the
    // cleanup that would delete the existing files.
    const SNewFilePaths paths = NewFilePaths(path);
    const std::u16string name = m_core.MakeTemporaryName(paths.fileName);
    CFileDescription* description = source.pGetDescription()->pCopy();
    m_core.DeclareDescription(description, name, paths.path);
    // Drops this method's own use of the copy, which has to wait until the declaration has been
    // given the pointer.
    description->Release();
    // Stays null when the opening itself fails, which tells the cleanup that there is nothing to
    // close.
    CDataSource* created = nullptr;
    try {
      created = m_core.pGetOrOpenDataSource(name, true, u"", true, 0);
      created->CreateIfMissing(kAccessReadWrite, u"");
      CopyRecordsInto(FileSource(created), sourceName);
    } catch (...) {
      // The file is closed before its parts are deleted, since an open file can refuse deletion.
      if (created) m_core.CloseDataSource(created);
      m_core.ForgetDeclaredName(name);
      for (const std::u16string& part : {paths.path, paths.base + u".ndx", paths.base + u".mmo"})
        platform::DeleteFile(part);
      // Passed on so that the framed call still sees the original failure.
      throw;
    }
    // On success only the temporary name goes; the files at the path remain.
    m_core.CloseDataSource(created);
    m_core.ForgetDeclaredName(name);
    return true;
  });
}
