// The memos of a file's current record taken from device files and
// written out to them, the memo of any record read as a value, the text
// that describes a memo, and the memo modes of items.
#include "database/context/DatabaseContext.h"

#include "common/values/CTypedValue.h"

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/MemoFileTransfer.h"
#include "database/records/RecordMemo.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"
#include "database/settings/FileSettings.h"

namespace {

// Where the memo modes are refused.
constexpr uint32_t kMemoModeLocation = 5;

// Refuses an empty name before the lookup, with the file's logical name in the error. The result
// belongs to the source's description and is not a copy.
const CItemDescription& NamedItem(const CFileDataSource& source, const std::u16string& name) {
  if (name.empty()) throw _CXErrorModule7(kErrItemDisabled, name.c_str(), source.LogicalName().c_str());
  return *source.pGetItemByNameOrNumber(name).pGetDescription();
}

// The object of the item in the source, when it is a memo item.
CSourceMemoItem* pMemoItemOf(const CFileDataSource& source, const CItemDescription& item) noexcept {
  // The cast gives null for an item of another kind, and also when the source has no object for
  // the item, so callers need one test for both.
  return dynamic_cast<CSourceMemoItem*>(source.pGetSourceItem(item));
}

// Turns the null of pMemoItemOf into an error, for the calls that cannot go on without a memo.
// GetItemText and SetItemStatus5 use pMemoItemOf directly because they accept other items.
CSourceMemoItem& MemoItemOf(const CFileDataSource& source, const std::u16string& name) {
  const CItemDescription& item = NamedItem(source, name);
  CSourceMemoItem* memo = pMemoItemOf(source, item);
  if (!memo) throw _CXErrorModule7(kErrNotAMemoItem, source.LogicalName().c_str(), item.Name().c_str());
  return *memo;
}

// The memo calls work on the record in memory, so a source without a current record ends them here
// with an error.
CRecordBuffer& CurrentRecord(const CFileDataSource& source) {
  CRecordBuffer* record = source.pGetCurrentRecord();
  if (!record) throw _CXErrorModule7(kErrItemNotInUse);
  return *record;
}

// The memo's bytes into the file at the path, or into the file it came
// from with that file's time; nothing for an empty memo.
void ExtractOne(CSourceMemoItem& memo, CRecordBuffer& record, const std::u16string* path) {
  // An ignored or absent memo is no failure: nothing is written, and a file already at the path
  // stays as it is.
  if (memo.nGetMemoMode() == kMemoModeIgnored || !memo.bIsMemoPresent(record)) return;
  // An empty path counts as no path, so the memo's stored file name is used and must then exist.
  const bool given = path && !path->empty();
  const std::u16string named = given ? *path : memo.pGetMemoFileName(record);
  if (named.empty()) throw _CXErrorModule7(kErrNoMemoFileName, memo.pGetDescription()->Name().c_str());
  const std::u16string target = CompletedMemoPath(named);
  const uint32_t time = memo.nGetMemoInfo(record);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  memo.GetMemoBytes(record, &data, &length);
  // The stored time goes along just when the memo returns to its own file; a path from the caller
  // passes null instead.
  WriteMemoTargetFile(target, data, length, given ? nullptr : &time);
}

}  // namespace

bool CDatabaseContext::AttachMemo(const std::u16string& file, const std::u16string& item, const std::u16string* path,
                                  uint32_t kind, const std::u16string* comment) {
  return bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    const uint8_t type = MemoContentType(kind);
    CSourceMemoItem& memo = MemoItemOf(source, item);
    CRecordBuffer& record = CurrentRecord(source);
    // Without a path the memo receives an empty file name, and the comment below is then left out.
    const std::u16string full = path && !path->empty() ? CompletedMemoPath(*path) : u"";
    memo.SetMemoFile(record, full, type, kind & kKeptKindBit);
    if (comment && !full.empty()) memo.SetMemoDetails(record, *comment);
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::SetBinaryMemo(const std::u16string& file, const std::u16string& item, const CTypedValue& value,
                                     uint32_t kind) {
  return bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    // The kind is translated before a record or memo is touched, so an error in it leaves both
    // unchanged.
    const uint8_t type = MemoContentType(kind);
    CRecordBuffer& record = CurrentRecord(source);
    // A text or a byte string gives its bytes as they stand; any other
    // value goes the way of the object memo's own writes.
    CTypedValue content(value);
    const void* bytes = nullptr;
    uint32_t size = 0;
    // Both the address and the size must be available; if either call fails, the value is written
    // through WriteObjectMemo.
    const bool raw = !IsFailure(content.nGetContentPtr(&bytes)) && !IsFailure(content.nGetDataSize(&size));
    const auto give = [&](CSourceMemoItem& memo) {
      if (!raw) memo.WriteObjectMemo(record, value);
      else if (!memo.WriteRaw(record, static_cast<const uint8_t*>(bytes), size))
        throw _CXErrorModule7(kErrInternalFailure);
      IRecordMemo* stored = memo.pGetMemoObject(record, false);
      SMemoDetails details;
      // The details are read first so that the fields not set below keep their values. When there
      // is no stored object or it gives no details, the content stays written and the type is not
      // recorded.
      if (!stored || !stored->bGetDetails(&details)) return;
      details.typeCode = type;
      details.attributeWord = kind & kKeptKindBit;
      stored->SetDetails(details);
    };
    if (item != u"*") {
      CSourceMemoItem& memo = MemoItemOf(source, item);
      // A memo item of another kind is an error when it is named, whereas the "*" loop below
      // passes over it.
      if (memo.pGetDescription()->nKind() != kKindObjectMemo)
        throw _CXErrorModule7(kErrNotAMemoItem, source.LogicalName().c_str(), item.c_str());
      give(memo);
      return true;
    }
    // The same value goes to the object memos in description order. An exception stops the loop,
    // so later items are not reached.
    const CFileDescription& description = *source.pGetDescription();
    for (uint32_t at = 0; at < description.nGetItemCount(); ++at) {
      const CItemDescription& each = *description.pGetItem(at);
      CSourceMemoItem* memo = pMemoItemOf(source, each);
      if (memo && each.nKind() == kKindObjectMemo) give(*memo);
    }
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::ExtractMemo(const std::u16string& file, const std::u16string& item, const std::u16string* path) {
  return bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    ExtractOne(MemoItemOf(source, item), CurrentRecord(source), path);
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::ReadMemo(const std::u16string& file, const std::u16string& item, int64_t record,
                                CTypedValue* out) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CheckRecordNumber(record);
    // A missing target answers false without an exception, but after the record number is checked
    // and before the source is looked up.
    if (!out) return false;
    CFileDataSource& source = FileSource(pGetOperationSource(file, kNeedRead, false, u""));
    return source.bReadMemoOfRecord(source.pGetMemoItem(item), record, out);
  });
}

bool CDatabaseContext::ReadMemoPart(const std::u16string& file, const std::u16string& item, int64_t record,
                                    uint32_t first, uint32_t second, uint32_t third, CTypedValue* out) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CheckRecordNumber(record);
    CDataSource* source = pGetOperationSource(file, kNeedRead, false, u"");
    // The request goes to the general data source, not to a file source, and the target is passed
    // on without a test for null.
    return source->ReadMemoPart(item, record, first, second, third, out);
  });
}

bool CDatabaseContext::SendBinaryMemoText(const std::u16string& file, const std::u16string& item,
                                          const std::u16string& text) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* source = pGetOperationSource(file, kNeedRead, false, u"");
    // An empty text reaches the source as null. The source becomes current after the call has
    // succeeded, so an exception leaves the current source as it was.
    source->SendBinaryMemoText(item, text.empty() ? nullptr : &text);
    m_core.SetCurrentDataSource(source);
    return true;
  });
}

bool CDatabaseContext::SendBinaryMemoTextOfItemRef(const SMemoItemReference& reference, const std::u16string& text) {
  constexpr uint32_t kReferenceIgnored = 0x1;
  // A reference with this flag succeeds without sending, though still through an empty frame.
  if (reference.flags & kReferenceIgnored) return bRunFramed({}, [] { return true; });
  if (!reference.item.empty()) return SendBinaryMemoText(reference.file, reference.item, text);
  // Without an item the arguments move up one place. With name "A", an empty item and text "B",
  // the file is "A", the item is "B" and the source receives a null text.
  return SendBinaryMemoText(reference.name, text, u"");
}

bool CDatabaseContext::SetMemoNumber(const std::u16string& file, const std::u16string& item, int64_t number) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(file, kNeedNoCheck, false, u""));
    CSourceMemoItem& memo = source.pGetMemoItem(item);
    // The number goes into the current record's buffer; this call does not write the record to the
    // file.
    SetInt8(*memo.pGetDescription(), CurrentRecord(source), number);
    return true;
  });
}

// The target is cleared before the frame, so it must not be null, and it is empty after a failure.
// An existing item that is no memo also gives an empty text, with success.
bool CDatabaseContext::GetItemText(std::u16string* out, const std::u16string& file, const std::u16string& item) {
  out->clear();
  return bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    CSourceMemoItem* memo = pMemoItemOf(source, NamedItem(source, item));
    if (memo) *out = memo->pszGetMemoText(CurrentRecord(source));
    return true;
  }, kKeepsBuffer);
}

bool CDatabaseContext::SetItemStatus5(int32_t* previous, const std::u16string& file, const std::u16string& item,
                                      uint32_t mode) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    if (mode < kMemoModeIgnored || mode > kMemoModeAlways) RefuseOption(kMemoModeLocation);
    // "*" is not looked up as a file; it goes straight to the stored option at the end, as does a
    // file that is not open.
    auto* open = file == u"*" ? nullptr : dynamic_cast<CFileDataSource*>(m_core.pFindOpenDataSource(file));
    CRecordBuffer* record = open ? open->pGetCurrentRecord() : nullptr;
    const CFileDescription* description = open ? open->pGetDescription() : nullptr;
    if (record && description && item != u"*") {
      if (CSourceMemoItem* memo = pMemoItemOf(*open, NamedItem(*open, item))) {
        *previous = int32_t(memo->nSetMemoMode(*record, mode));
        // A mode taken by the memo itself ends the call here, so the stored option is not changed.
        // An item that is no memo falls through to the option.
        return true;
      }
    } else if (record && description) {
      // The whole file gets the mode at once, and the option below is set as well, since this
      // branch does not return.
      open->SetAllMemoModes(mode);
    }
    *previous = m_core.nItemOption(file, item, kItemMemoModeOption, int32_t(mode));
    return true;
  });
}

bool CDatabaseContext::nMemoQuery(uint32_t* out, const std::u16string& file, const std::u16string& item) {
  // Zero is stored before the frame, so a failed query leaves 0 and not an old value.
  if (out) *out = 0;
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(file, kNeedRead, false, u""));
    const uint32_t mode = source.nGetMemoState(item);
    if (out) *out = mode;
    return true;
  });
}

bool CDatabaseContext::GetMemoNumber(const std::u16string& file, const std::u16string& item, uint32_t* low,
                                     uint32_t* high) {
  const auto give = [&](int64_t number) {
    // Splits the number into halves: 0x0000000200000005 gives low 5 and high 2. The unsigned cast
    // keeps the shift free of sign bits, so -1 gives 0xFFFFFFFF in both.
    if (low) *low = uint32_t(uint64_t(number));
    if (high) *high = uint32_t(uint64_t(number) >> 32);
  };
  // Both halves are zero before the frame starts, so a failure leaves 0. Either address may be
  // null.
  give(0);
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(file, kNeedRead, false, u""));
    CSourceMemoItem& memo = source.pGetMemoItem(item);
    give(llGetInt8(*memo.pGetDescription(), CurrentRecord(source)));
    return true;
  });
}
