/*
 * Turns the values a search gives for a key into the bytes the key comparisons use. Each value
 * goes through ConvertSearchValue, which replaces the one-character bound markers, and is then
 * written into a blank scratch record. StoredValue reads the item's bytes back out of that record,
 * while StoredCompositeValue fills several parts first and lets nBuildKeyValue assemble the key.
 * Going through a record gives a searched value the same conversion and cutting as a written one.
 */
#include "database/datasource/StoredKeyValue.h"

#include <algorithm>
#include <cstring>

#include "common/datetime/DateTime.h"
#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/descriptions/FileDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/TextPadding.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/TypeBounds.h"

namespace {

// The memos of a scratch record, held in memory only.
class CScratchMemos final : public IRecordFile {
 public:
  // Memos a write needs are created here with no file behind them. Nothing is stored that could be
  // read back, so pReadMemo answers null.
  IRecordMemo* pCreateMemo(uint32_t itemKind) noexcept override { return pNewRecordMemo(itemKind, nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream&) noexcept override { return nullptr; }
};

// A blank record of the description seen through a view, released at the
// end; its memo items take their values in memory.
struct SScratchRecord {
  explicit SScratchRecord(const CFileDescription& description)
      : record(CRecordBuffer::pCreate(description, &memos)) {
    view.Bind(description, *record);
  }
  ~SScratchRecord() { record->Release(); }
  SScratchRecord(const SScratchRecord&) = delete;
  SScratchRecord& operator=(const SScratchRecord&) = delete;

  // Declared before the record because members are initialised in this order and the record is
  // created with the address of memos. The destructor body releases the record while memos still
  // exists.
  CScratchMemos memos;
  CRecordBuffer* record;
  CRecordView view;
};

// -1 for no bound, 0 for the smallest value, 1 for the largest.
int nBoundAskedBy(const CTypedValue& value) {
  // The getters run on a copy, so the caller's value stays as it was given.
  CTypedValue own(value);
  uint32_t length = 0;
  switch (own.nLowType()) {
    case kTypeString:
    case kTypeOwnWideText: {
      const char16_t* text = nullptr;
      // Only a text of exactly one character can be a marker. An empty text, a longer one or a
      // failed getter means an ordinary value.
      if (IsFailure(own.nGetLength(&length)) || length != 1 || IsFailure(own.nGetTextW(&text)) || !text) return -1;
      return text[0] == 0 ? 0 : text[0] == 0xFFFF ? 1 : -1;
    }
    case kTypeOwnAnsiText:
    case kTypeAnsiString: {
      const char* text = nullptr;
      if (IsFailure(own.nGetLength(&length)) || length != 1 || IsFailure(own.nGetTextA(&text)) || !text) return -1;
      // The byte is compared unsigned: where char is signed, 0xFF would read as -1 and the largest
      // marker would be missed.
      const uint8_t byte = uint8_t(text[0]);
      return byte == 0 ? 0 : byte == 0xFF ? 1 : -1;
    }
    default: return -1;
  }
}

// Relies on the numeric order of the type constants between kTypeUInt8 and kTypeReal64.
bool bIsScalarType(uint32_t type) noexcept { return type >= kTypeUInt8 && type <= kTypeReal64; }

}  // namespace

CTypedValue ConvertSearchValue(const CItemDescription& item, const CTypedValue& value, bool open) {
  CTypedValue searched(value);
  if (open) return searched;
  const int bound = nBoundAskedBy(value);
  // The largest marker of a date and time item: the last moment of 9999.
  if (item.nKind() == kKindDateTime && bound == 1) {
    // Milliseconds count from 0 within the day, so the last one is 24 * 60 * 60 * 1000 - 1 =
    // 86399999.
    constexpr SDateTime kLastMoment{{31, 12, 9999}, 86399999};
    searched.SetType(kTypeDateTime);
    std::memcpy(searched.pData(), &kLastMoment, sizeof(kLastMoment));
    return searched;
  }
  // A marker given for a non-scalar item, such as U+FFFF for a text item, passes through and is
  // compared as a character.
  if (bound < 0 || !bIsScalarType(item.nValueType())) return searched;
  searched.SetType(uint16_t(item.nValueType()));
  bound == 0 ? SetTypeMinimum(searched) : SetTypeMaximum(searched);
  return searched;
}

std::vector<uint8_t> StoredValue(const CFileDescription& description, const CItemDescription& item,
                                 const CTypedValue& value, bool prefix) {
  SScratchRecord scratch(description);
  CRecordView& view = scratch.view;
  if (!view.WriteItemValue(item, ConvertSearchValue(item, value, false), 0))
    throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  // A prefix must stay unpadded: "AB" filled up with blanks would no longer match "ABC".
  if (description.bPadsTexts() && !prefix) PadTextWithBlanks(item, *scratch.record);
  const uint8_t* stored = scratch.record->pGetItemValue(item, 0);
  // The buffer takes the larger of the two sizes. With an element of 10 bytes and a key of 12, the
  // last 2 bytes stay zero.
  std::vector<uint8_t> bytes(std::max(item.nElementSize(), item.nGetKeySize()), 0);
  std::copy(stored, stored + item.nElementSize(), bytes.begin());
  return bytes;
}

std::vector<uint8_t> StoredCompositeValue(const CFileDescription& description, const CItemDescription& key,
                                          const std::vector<CTypedValue>& parts) {
  SScratchRecord scratch(description);
  CRecordView& view = scratch.view;
  const std::vector<SKeyComponent>& components = key.Components();
  for (size_t n = 0; n < parts.size() && n < components.size(); ++n) {
    const CItemDescription* part = components[n].item;
    // A component without an item is skipped together with its value, so later values keep their
    // positions.
    if (!part) continue;
    if (!view.WriteItemValue(*part, ConvertSearchValue(*part, parts[n], false), 0))
      throw _CXErrorModule7(kErrConverter, part->Name().c_str());
    if (description.bPadsTexts()) PadTextWithBlanks(*part, *scratch.record);
  }
  std::vector<uint8_t> bytes(key.nGetKeySize(), 0);
  const KeyMemoReader memos = [&description](const CRecordBuffer& record, const CItemDescription& item) {
    return pSlotMemo(const_cast<CRecordBuffer&>(record), description, item);
  };
  // The key is built in a buffer of the full key size, then cut to the length the build reports.
  bytes.resize(nBuildKeyValue(key, bytes.data(), *scratch.record, memos));
  return bytes;
}
