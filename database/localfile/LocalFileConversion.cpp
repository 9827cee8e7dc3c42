// The conversion of a local file to a new description: by copy, the
// records carried into a new file set made with the description or under
// another password, then exchanged with the old set (or left in a folder of
// their own); or in place, when the records are stored alike.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "common/charsets/CharacterSets.h"
#include "common/errors/CXError.h"
#include "database/foundation/EngineFiles.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/FileExchange.h"
#include "database/localfile/IdentificationNames.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/PasswordKey.h"
#include "database/localfile/StructureChange.h"
#include "database/localfile/StructureComparison.h"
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

// The gauge's remaining range spread over the record slots and, when the
// index is built on the way, a tenth of a slot per key and slot more.
void StartConversionGauge(CProgressGauge& gauge, int64_t slots, uint32_t keys) {
  const double records = double(slots);
  double work = records + records * double(keys) * 0.1;
  if (work == 0) work = 1;
  const double remaining = double(gauge.nEndValue()) - gauge.dGetPosition();
  gauge.SetStep(remaining / work);
  gauge.SetGranularity(int64_t(remaining / 30));
}

}  // namespace

void CLocalFile::ConvertStructure(CFileDescription* description, CStructureChange& plan, CProgressGauge* gauge) {
  CFileLock lock(*this);
  CheckStructureChange(*m_description, *description, plan, m_dataPath);
  CompareStructures(*m_description, *description, plan);
  if (plan.rewriteRecords) return ConvertByCopy(description, plan, gauge);
  if (!plan.keepBackup) return UpdateStructureInPlace(description, plan, gauge);
  // The converted set is a copy updated at the new base.
  CopyFiles(plan.newBase, m_dataPath.substr(m_name.size()));
  CLocalFile copy(plan.newBase, m_kind);
  copy.Initialize(m_description);
  try {
    copy.UpdateStructureInPlace(description, plan, gauge);
  } catch (...) {
    copy.DeleteFiles();
    throw;
  }
}

void CLocalFile::ConvertByCopy(CFileDescription* description, const CStructureChange& plan, CProgressGauge* gauge) {
  CFileLock lock(*this);
  CheckStoredParts();
  const char16_t* oldPassword = pPasswordOrNone(plan.oldPassword.c_str());
  const char16_t* newPassword = pPasswordOrNone(plan.FinalPassword().c_str());
  const std::u16string targetBase = plan.keepBackup ? plan.newBase : u"";
  std::unique_ptr<CLocalFile> target;
  std::u16string base = targetBase;
  try {
    if (!bIsOpen()) Open(kAccessRead, oldPassword, oldPassword ? uint32_t(kOpenCheckPassword) : 0u);
    target = CreateRebuildTarget(*description, newPassword, &base);
    // Memo items alike keep their chains and slots: the memo file is copied.
    const bool memosCarried =
        !plan.rebuildMemos && plan.oldHasMemo && plan.newHasMemo && target->bCarryMemoFile(m_memoPath);
    if (gauge) {
      m_dataFile->RereadCounters();
      const SCounters& counters = m_dataFile->Counters();
      StartConversionGauge(*gauge, counters.active + counters.crossedOut + counters.deleted,
                           plan.rebuildIndexes ? description->nGetKeyCount() : 0);
    }
    CopyRecordsForRebuild(*target, gauge, true);
    // The free slots and their chain stay as they were, so later adds take
    // the same numbers.
    target->m_dataFile->CopyFreeChain(target->m_context, *m_dataFile);
    // The new set's index is made for the new structure, and its memo file
    // unless it was carried.
    const uint32_t generation = target->m_dataFile->GetStructureGeneration();
    target->m_dataFile->WriteRebuildGenerations(
        generation, memosCarried ? std::min(generation, m_dataFile->nMemoRewriteGeneration()) : generation);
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

void CLocalFile::UpdateStructureInPlace(CFileDescription* description, const CStructureChange& plan,
                                        CProgressGauge* gauge) {
  if (!plan.changed) return;
  CFileLock lock(*this);
  CheckStoredParts();
  const char16_t* password = pPasswordOrNone(plan.oldPassword.c_str());
  // A key made unique over values the records repeat refuses the change.
  if (plan.rebuildIndexes) {
    ClosePartFiles();
    CLocalFile checked(m_name, m_kind);
    checked.Initialize(description);
    checked.CheckUniqueValues(password);
  }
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
    // The memo file stays as it is.
    if (plan.rebuildIndexes)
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
  // The keys as they were: only the full-text indexes are made anew.
  if (plan.rebuildIndexes) updated.Reindex(0, gauge, kConversionFill, password);
  else if (plan.rebuildFullText) updated.Reindex(kReindexFullTextOnly, gauge, kConversionFill, password);
  if (plan.oldHasIndex && !plan.newHasIndex) platform::DeleteFile(m_indexPath);
}

bool CLocalFile::bCarryMemoFile(const std::u16string& sourcePath) {
  if (platform::GetFileAttributes(sourcePath) == platform::kInvalidFileAttributes) return false;
  m_memoFile->Close();
  CXError error;
  if (!bCopyFile(m_memoPath.c_str(), sourcePath.c_str(), true, &error)) RaiseFileStepError(error);
  OpenMemoFileForReindex(true);
  m_memosCarried = true;
  return true;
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
  // kind of memo; in a carried memo file its address stays.
  const auto copyMemo = [&](const CItemDescription& toItem, const CItemDescription& fromItem) {
    if (target.m_memosCarried) {
      std::memcpy(written.pGetItemValue(toItem, 0), read.pGetItemValue(fromItem, 0), sizeof(int64_t));
      toView.MarkHasValue(toItem, fromView.bHasValue(fromItem) || !to.bManagesNulls() || !toItem.bIsNullable());
      return;
    }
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
