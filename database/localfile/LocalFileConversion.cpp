// The conversion of a local file by copy: the records carried into a new
// file set made with another description or under another password, then
// exchanged with the old set (or left in a folder of their own).
#include <memory>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "database/records/RecordView.h"
#include "platform/Files.h"

namespace {

const char16_t* pPasswordOrNone(const char16_t* password) noexcept {
  return password && *password ? password : nullptr;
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
  CopyRecordItems(toView, fromView, nullptr, nullptr, kCopyAutoIds, to.Name(), from.Name(), copyMemo);
}
