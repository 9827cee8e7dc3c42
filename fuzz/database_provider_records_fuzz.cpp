// A provider file on any answers of its provider's table: record images of
// any stated lengths (without a data part or a bitmap included), any
// record numbers, states and out-of-file answers, and refusals, through
// the reads, walks, seeks and writes of the file. The input's bytes are
// the table's answers, one after the other.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// Hands out the input one byte at a time, both for the table's answers and for the choice of
// operations, so the two draw on a single sequence. Once the bytes run out, nByte gives 0 and
// bFlag false without moving m_at, which therefore never passes m_size.
class CInput {
 public:
  CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t nByte() noexcept { return m_at < m_size ? m_data[m_at++] : 0; }
  bool bFlag() noexcept { return (nByte() & 1) != 0; }
  bool bLeft() const noexcept { return m_at < m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

class CFuzzRecord final : public IProviderRecord {
 public:
  // The record is a member of the table and is handed out again by later bGetRecord calls, so
  // destroying it must free nothing.
  void Destroy(int32_t) override {}
  // Holds the bytes that the image's data and bitmap pointers lead to. Refilling it can move them,
  // so pointers from an earlier answer hold only until the next bGetRecord.
  std::vector<uint8_t> bytes;
};

// Where a method writes an out value, it does so before Answer() is drawn, so a refused call has
// still filled it. Arguments such as names, record numbers and options are ignored: the answers
// depend on the input alone.
class CFuzzTable final : public IProviderTable {
 public:
  explicit CFuzzTable(CInput& input) : m_in(input) {}

  uint32_t nGetVersion() override { return m_in.nByte() % 13; }
  void Release() override {}
  // Drawn apart from the refusal itself, so a failed call can be met with no error to report, and
  // an error can be present with no failure before it.
  const SProviderError* pGetLastError(CProviderCall*) override { return m_in.bFlag() ? &m_error : nullptr; }
  bool bIsOpen(CProviderCall*) override { return m_in.bFlag(); }
  bool bIsFilterActive(CProviderCall*, int32_t* active, const char16_t*) override {
    *active = m_in.nByte();
    return Answer();
  }
  // Key buffers belong to m_key, so the pointer is only cleared; the vector frees the bytes.
  void FreeBuffer(CProviderCall*, uint8_t** buffer) override { *buffer = nullptr; }
  bool bReindex(CProviderCall*, uint32_t, int32_t) override { return Answer(); }
  bool bCreateIfMissing(CProviderCall*, uint32_t, const char16_t*) override { return Answer(); }
  bool bCreate(CProviderCall*, const char16_t*) override { return Answer(); }
  bool bOpen(CProviderCall*, uint32_t, const char16_t*) override { return Answer(); }
  bool bSetLockMode(CProviderCall*, bool) override { return Answer(); }
  bool bClose(CProviderCall*) override { return Answer(); }
  bool bAdd(CProviderCall*, uint32_t, uint32_t) override { return Answer(); }
  bool bWrite(CProviderCall*, int64_t, uint32_t, uint32_t) override { return Answer(); }
  bool bCrossOut(CProviderCall*, int64_t, uint32_t) override { return Answer(); }
  bool bDelete(CProviderCall*, int64_t, uint32_t) override { return Answer(); }
  bool bModify(CProviderCall*, int64_t, uint32_t, uint32_t) override { return Answer(); }
  bool bSeek(CProviderCall*, const char16_t*, const CTypedValue&, bool, bool, uint32_t, int32_t, bool,
             uint32_t) override {
    return Answer();
  }
  bool bFreeRecords(CProviderCall*) override { return Answer(); }
  bool bRead(CProviderCall*, int64_t, uint32_t, uint32_t) override { return Answer(); }
  bool bReadByKey(CProviderCall*, const char16_t*, uint32_t, bool, uint32_t, int32_t, uint32_t) override {
    return Answer();
  }
  bool bSkip(CProviderCall*, const char16_t*, uint32_t, int64_t, int32_t, int32_t, int64_t*, uint32_t) override {
    return Answer();
  }
  bool bLockFile(CProviderCall*, uint32_t, int32_t* previous) override {
    *previous = m_in.nByte();
    return Answer();
  }
  bool bUnlockFile(CProviderCall*) override { return Answer(); }
  bool bLockRecord(CProviderCall*, int64_t, uint32_t, int32_t* result) override {
    *result = m_in.nByte();
    return Answer();
  }
  bool bUnlockRecord(CProviderCall*, int64_t) override { return Answer(); }
  bool bIsOut(CProviderCall*, const char16_t*, int32_t* out) override {
    *out = m_in.bFlag();
    return Answer();
  }
  bool bGetBoundState(CProviderCall*, const char16_t*, int32_t* low, int32_t* high) override {
    *low = m_in.bFlag();
    *high = m_in.bFlag();
    return Answer();
  }
  bool bBeginEdit(CProviderCall*, uint32_t) override { return Answer(); }
  // The byte is taken as signed, giving -128 to 127: 255 becomes -1, so negative record numbers
  // occur too.
  int64_t llGetRecordNumber(CProviderCall*) override { return int64_t(int8_t(m_in.nByte())); }
  bool bGetRecordState(CProviderCall*, int64_t, uint32_t* state) override {
    *state = m_in.nByte();
    return Answer();
  }
  bool bSetFilter(CProviderCall*, const char16_t*, const CTypedValue*, uint32_t, const CTypedValue*, uint32_t,
                  const void*) override {
    return Answer();
  }
  bool bActivateFilter(CProviderCall*, const char16_t*, int32_t) override { return Answer(); }
  bool bDeactivateFilter(CProviderCall*, const char16_t*, int32_t) override { return Answer(); }
  bool bRestorePosition(CProviderCall*, int32_t, char16_t*, bool, uint32_t) override { return Answer(); }
  bool bFreePosition(CProviderCall*, int32_t) override { return Answer(); }
  bool bSavePosition(CProviderCall*, const char16_t*, int32_t* bookmark, uint32_t) override {
    *bookmark = int8_t(m_in.nByte());
    return Answer();
  }
  bool bGetChangeCounter(CProviderCall*, uint32_t* counter) override {
    *counter = m_in.nByte();
    return Answer();
  }
  bool bCount(CProviderCall*, int64_t* count, uint32_t, uint32_t) override {
    *count = m_in.nByte();
    return Answer();
  }
  bool bGetPosition(CProviderCall*, const char16_t*, int32_t* perMille, uint32_t, uint32_t) override {
    *perMille = m_in.nByte();
    return Answer();
  }
  bool bSetPosition(CProviderCall*, const char16_t*, int32_t, uint32_t, uint32_t) override { return Answer(); }
  // A memo of any bytes, or a null one.
  bool bReadMemo(CProviderCall*, uint32_t, CTypedValue* value) override {
    // Zero to fifteen bytes, all of one value. If the flag drawn next is false, the caller's value
    // is left untouched, whatever Answer() then says.
    m_memo.assign(m_in.nByte() % 16, m_in.nByte());
    if (m_in.bFlag()) {
      value->SetType(kTypeBuffer);
      value->nSetContent(m_memo.data(), uint32_t(m_memo.size()));
    }
    return Answer();
  }
  bool bWriteMemo(CProviderCall*, uint32_t, const CTypedValue&) override { return Answer(); }
  // An image whose stated lengths its own parts hold, or that has no data
  // part or bitmap at all.
  bool bGetRecord(CProviderCall*, IProviderRecord** record) override {
    // The bitmap takes 0 to 7 bytes and the part before it 0 to 255, so the total is at most 262
    // and never shorter than the bitmap. With 3 and 10 the total is 13 and the bitmap starts at
    // offset 10.
    m_record.bitmapLength = m_in.nByte() % 8;
    m_record.totalLength = m_record.bitmapLength + m_in.nByte();
    // One byte more than the stated total keeps the vector non-empty, so there is an element to
    // point at even when the total is 0.
    m_record.bytes.assign(m_record.totalLength + 1, m_in.nByte());
    // Data and bitmap are dropped independently while the stated lengths stay, so a total of 13
    // can come with a null data pointer.
    m_record.data = m_in.bFlag() ? m_record.bytes.data() : nullptr;
    m_record.bitmap = m_in.bFlag() ? m_record.bytes.data() + (m_record.totalLength - m_record.bitmapLength) : nullptr;
    m_record.keep = m_in.bFlag();
    m_record.refCount = m_in.nByte() % 3;
    *record = m_in.bFlag() ? &m_record : nullptr;
    return Answer();
  }
  bool bCancelSearch(CProviderCall*, const char16_t*) override { return Answer(); }
  bool bChangeKey(CProviderCall*, const char16_t*, uint32_t) override { return Answer(); }
  bool bBuildSearchValue(CProviderCall*, CTypedValue*, const char16_t*, uint32_t, const CTypedValue*) override {
    return Answer();
  }
  bool bExtraFileCallA(CProviderCall*) override { return Answer(); }
  bool bExtraFileCallB(CProviderCall*) override { return Answer(); }
  // Key bytes of any length the table's buffer holds, or no buffer.
  bool bBuildKeyValue(CProviderCall*, const char16_t*, uint8_t** buffer, const uint8_t*, uint32_t* length, uint16_t,
                      int32_t) override {
    // The length is 0 to 15 and is stated even when the buffer is null. The bytes stay in m_key,
    // so the pointer holds only until the next call refills it.
    m_key.assign(m_in.nByte() % 16, m_in.nByte());
    *buffer = m_in.bFlag() ? m_key.data() : nullptr;
    *length = uint32_t(m_key.size());
    return Answer();
  }
  bool bComparePositions(CProviderCall*, int32_t, int32_t, int32_t* result) override {
    *result = int8_t(m_in.nByte());
    return Answer();
  }
  int32_t nGetNativeFlag() override { return m_in.nByte(); }
  bool bWriteMemoFromFile(CProviderCall*, uint32_t, const char16_t*) override { return Answer(); }
  bool bPositionFromBookmark(CProviderCall*, const char16_t*, int32_t, int32_t, int32_t) override { return Answer(); }
  bool bEmpty(CProviderCall*) override { return Answer(); }

 private:
  // Refuses when the low three bits are 0, that is for 0, 8, 16 and so on, one byte value in
  // eight. An exhausted input gives 0, so from then on each answer is a refusal, and a walk that
  // stops on refusal comes to an end.
  bool Answer() { return (m_in.nByte() & 7) != 0; }

  // A reference, so the table advances the same position as Step does; the input must outlive the
  // table.
  CInput& m_in;
  CFuzzRecord m_record;
  std::vector<uint8_t> m_memo;
  std::vector<uint8_t> m_key;
  SProviderError m_error{true, 9, 1, u"refused", u"", u""};
};

// Lives on the stack of the entry point, which is why AddRef and Release do nothing. Each open
// hands out the same m_table, so a reopened file goes on from the input position already reached.
class CFuzzProvider final : public IAccessProvider {
 public:
  explicit CFuzzProvider(CInput& input) : m_table(input) {}
  uint32_t nGetVersion() override { return 12; }
  void AddRef() override {}
  void Release() override {}
  IProviderExtension* pGetExtension(int32_t) override { return nullptr; }
  const SProviderError* pGetLastError() override { return nullptr; }
  IProviderTable* pOpenTable(const CConnectionDescription&, CFileDescription&) override { return &m_table; }
  void SetCallerName(CProviderCall*, const char16_t*) override {}

 private:
  CFuzzTable m_table;
};

// The caller owns the returned reference. The layout is finished only once the single item is in;
// that item is number 0, the one Step filters on.
CFileDescription* pDescription() {
  auto* description = new CFileDescription();
  description->SetName(u"Stock");
  description->SetPhysicalName(u"stock");
  auto* item = new CItemDescription(u"Code", 5, 4);
  description->AddItem(item);
  item->Release();
  description->FinishLayout();
  return description;
}

// One byte modulo 12 picks the operation, further bytes give its arguments, and the table's
// answers during the call take what follows. A byte of 14 gives 2, a ReadInOrder whose step is the
// next byte modulo 5.
void Step(CProviderFile& file, CInput& in, SKeyBrowse& browse, CRecordBuffer& buffer) {
  const uint8_t value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  switch (in.nByte() % 12) {
    // With no buffer passed, the record returned is the caller's to release, and it may be null.
    case 0: if (CRecordBuffer* read = file.ReadRecord(int64_t(in.nByte()), nullptr)) read->Release(); break;
    // Reads into the shared buffer, so later adds and writes pass on whatever this left in it.
    case 1: file.ReadRecord(int64_t(in.nByte()), &buffer); break;
    case 2: file.ReadInOrder(0, browse, in.nByte() % 5); break;
    case 3: file.AddRecord(buffer, in.nByte()); break;
    case 4: file.WriteRecord(buffer, int64_t(in.nByte()), 0); break;
    // The length runs from -1 (byte 0) to 7 (byte 8), so a positive length stays within the eight
    // bytes of value.
    case 5: file.ReadSeek(0, browse, value, int32_t(in.nByte() % 9) - 1, in.nByte(), nullptr); break;
    case 6: file.FilterRange(*file.pGetDescription()->pGetItem(0), browse, value, -1, in.bFlag() ? value : nullptr, 4);
      break;
    case 7: (void)file.GetRecordState(int64_t(in.nByte())); break;
    case 8: (void)file.bCheckRecordItems(0, browse); break;
    case 9: (void)file.nCompareBookmarks(file.nSaveBookmark(u"Code"), in.nByte()); break;
    case 10: (void)file.llRestoreBookmark(u"Code", in.nByte(), in.nByte()); break;
    // Remainder 11. The entry point makes no Open call itself, so the other operations can come
    // before an open, and an open can be repeated.
    default: file.Open(in.bFlag() ? kAccessRead : kAccessReadWrite, u"", 0); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CInput input(data, size);
  // Declared after the input and before the manager: locals are destroyed in reverse order, so the
  // provider outlives the manager whose registered callback refers to it.
  CFuzzProvider provider(input);
  CEngineManager manager;
  // A MySQL table, or an XBase one whose walks the engine keeps itself.
  for (int32_t kind : {32, 19}) manager.RegisterAccessLibrary(kind, [&provider] { return &provider; });
  CConnectionDescription* connection = new CConnectionDescription();
  // An odd byte names XBase, an even one or an empty input MySQL.
  connection->provider = input.bFlag() ? u"XBase" : u"MySQL";
  CFileDescription* description = pDescription();
  CProviderFile* file = new CProviderFile(u"stock", manager, *connection);
  file->AddRef();
  connection->Release();
  try {
    file->Initialize(description);
    CRecordBuffer* buffer = CRecordBuffer::pCreate(*description);
    SKeyBrowse browse;
    // Ends because Step takes at least one byte each time round while any are left.
    while (input.bLeft()) {
      // An engine error or end of file ends just this step. The file, browse and buffer keep their
      // state, so the next step starts from what the failure left behind.
      try {
        Step(*file, input, browse, *buffer);
      } catch (const _CXErrorModule7&) {
      } catch (const CXException_EOF&) {
      }
    }
    buffer->Release();
  } catch (const _CXErrorModule7&) {
  }
  // Reached after a refused Initialize as well, since the outer catch falls through to here.
  file->Release();
  description->Release();
  return 0;
}
