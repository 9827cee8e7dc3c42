// The conversion of a local file by copy: the records carried into a new
// file set made with another description or under another password, then
// exchanged with the old set (or left in a folder of their own).
#include <memory>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "common/charsets/CharacterSets.h"
#include "common/errors/CXError.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/FileExchange.h"
#include "database/localfile/IdentificationNames.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/PasswordKey.h"
#include "database/localfile/StructureValueRules.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "database/records/RecordView.h"
#include "platform/Files.h"

namespace {

// The key pages of an index built anew are filled to 80 %.
constexpr uint32_t kConversionFill = 80;

const char16_t* pPasswordOrNone(const char16_t* password) noexcept {
  return password && *password ? password : nullptr;
}

bool bStoredAlike(const CItemDescription& a, const CItemDescription& b) {
  return a.Name() == b.Name() && a.nItemType() == b.nItemType() && a.nElementSize() == b.nElementSize() &&
         a.nDimension() == b.nDimension() && a.nOffset() == b.nOffset() && a.nBitIndex() == b.nBitIndex() &&
         a.bIsNullable() == b.bIsNullable() && a.bIsComposite() == b.bIsComposite() &&
         a.nAttributes() == b.nAttributes();
}

}  // namespace

void CLocalFile::ConvertByCopy(CFileDescription* description, const char16_t* oldPassword,
                               const char16_t* newPassword, const std::u16string& targetBase,
                               CProgressGauge* gauge) {
  CFileLock lock(*this);
  CheckStoredParts();
  oldPassword = pPasswordOrNone(oldPassword);
  newPassword = pPasswordOrNone(newPassword);
  std::unique_ptr<CLocalFile> target;
  std::u16string base = targetBase;
  try {
    if (!bIsOpen()) Open(kAccessRead, oldPassword, oldPassword ? uint32_t(kOpenCheckPassword) : 0u);
    target = CreateRebuildTarget(*description, newPassword, &base);
    CopyRecordsForRebuild(*target, gauge, true);
    // The new set's index and memo file are made for the new structure.
    const uint32_t generation = target->m_dataFile->GetStructureGeneration();
    target->m_dataFile->WriteRebuildGenerations(generation, generation);
    TransferHeader(*target);
    ClosePartFiles();
    if (targetBase.empty()) ExchangeWithSet(target->DataPath(), newPassword, *target);
  } catch (...) {
    if (target) target->DeleteFiles();
    if (targetBase.empty() && !base.empty()) platform::DeleteFile(base + u".fic");
    ClosePartFiles();
    throw;
  }
  // The placeholder of a data file named otherwise.
  if (targetBase.empty()) platform::DeleteFile(base + u".fic");
  ClosePartFiles();
}

bool CLocalFile::bConvertsInPlace(const CFileDescription& stored, const CFileDescription& description) {
  // The password option follows the file, not the description asked for.
  const uint32_t options = (stored.nOptions() ^ description.nOptions()) & ~kOptionPassword;
  if (stored.nGetItemCount() != description.nGetItemCount() || options != 0 ||
      IdentificationNamesOf(stored) != IdentificationNamesOf(description) ||
      stored.FullTextIndexes().size() != description.FullTextIndexes().size()) {
    return false;
  }
  for (uint32_t i = 0; i < stored.nGetItemCount(); ++i)
    if (!bStoredAlike(*stored.pGetItem(i), *description.pGetItem(i))) return false;
  return true;
}

void CLocalFile::UpdateStructureInPlace(CFileDescription* description, const char16_t* password,
                                        CProgressGauge* gauge) {
  CFileLock lock(*this);
  CheckStoredParts();
  password = pPasswordOrNone(password);
  try {
    // The index is made anew: only the data file opens.
    if (password) OpenWithPassword(*m_dataFile, m_dataPath, false, m_description->Name(), password);
    else m_dataFile->Open(m_dataPath, false);
    // The file keeps its identity (its companions name it) and its
    // protection (its records are enciphered so).
    description->SetIdentity(m_description->pIdentity());
    const uint32_t protection = m_description->nOptions() & kOptionPassword;
    description->SetOptions((description->nOptions() & ~kOptionPassword) | protection);
    m_dataFile->SetDescription(description);
    m_dataFile->RewriteHeader(nullptr);
    // The index is rebuilt below; the memo file stays as it is.
    if (description->nGetKeyCount() > 0)
      m_dataFile->WriteRebuildGenerations(m_dataFile->GetStructureGeneration(), m_dataFile->nMemoRewriteGeneration());
  } catch (...) {
    m_dataFile->SetDescription(m_description);
    ClosePartFiles();
    throw;
  }
  ClosePartFiles();
  m_dataFile->SetDescription(m_description);
  CLocalFile updated(m_name, m_kind);
  updated.Initialize(description);
  if (description->nGetKeyCount() > 0 || !description->FullTextIndexes().empty())
    updated.Reindex(0, gauge, kConversionFill, password);
  if (description->nGetKeyCount() == 0) platform::DeleteFile(m_indexPath);
}

void CLocalFile::CopyFiles(const std::u16string& baseName, const std::u16string& dataExtension) {
  CFileLock lock(*this);
  CheckStoredParts();
  std::vector<std::u16string> made;
  const auto copy = [&](const std::u16string& to, const std::u16string& from) {
    CXError error;
    if (!bCopyFile(to.c_str(), from.c_str(), true, &error)) {
      for (const std::u16string& path : made) platform::DeleteFile(path);
      RaiseFileStepError(error);
    }
    made.push_back(to);
  };
  const bool dotted = !dataExtension.empty() && dataExtension[0] == u'.';
  copy(baseName + (dotted ? u"" : u".") + dataExtension, m_dataPath);
  if (m_keys->bHasKeys()) copy(baseName + u".ndx", m_indexPath);
  if (bHasMemos()) copy(baseName + u".mmo", m_memoPath);
}

void CLocalFile::CarryItemsByName(CRecordBuffer& read, CRecordBuffer& written, const CLocalFile& target) {
  const CFileDescription& from = *m_description;
  const CFileDescription& to = *target.m_description;
  CRecordView toView, fromView;
  toView.Bind(to, written);
  fromView.Bind(from, read);
  // A memo goes to the memo item of the same name when both hold the same
  // kind of memo.
  const auto copyMemo = [&](const CItemDescription& toItem, const CItemDescription& fromItem) {
    const int32_t fromSlot = from.nGetKeyRank(uint32_t(from.nIndexOf(&fromItem)));
    const int32_t toSlot = to.nGetKeyRank(uint32_t(to.nIndexOf(&toItem)));
    if (fromSlot < 0 || toSlot < 0 || fromItem.nKind() != toItem.nKind()) return;
    const IRecordMemo* memo = read.pGetMemo(fromSlot, fromItem.nKind(), false);
    IRecordMemo* into = memo ? written.pGetMemo(toSlot, toItem.nKind(), true) : nullptr;
    if (!into || !into->bAssign(*memo, true)) return;
    written.MarkMemoLoaded(toSlot);
    written.MarkMemoChanged(toSlot);
  };
  // Texts change width with the code page of the files' character sets.
  const SStoredTexts texts{nCharsetToCodePage(m_dataFile->nGetUserWord()),
                           nCharsetToCodePage(target.m_dataFile->nGetUserWord()), from.bPadsTexts(),
                           to.bPadsTexts()};
  const auto adapt = [&](const CItemDescription& toItem, const CItemDescription& fromItem, CTypedValue& value) {
    AdaptValueToNewType(toItem, fromItem, value, texts);
  };
  CopyRecordItems(toView, fromView, nullptr, nullptr, kCopyAutoIds, to.Name(), from.Name(), copyMemo, adapt);
}
