// The readers of a record's serialised forms on any bytes: the stream
// form (memos read as text memos), the message form with and without its
// memos, the node record's forms, a text memo's stream form and the
// counted texts of the byte-buffer stream and a search state's stream
// form. The first byte chooses.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "database/foundation/CountedText.h"
#include "database/records/ItemSearchState.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "database/records/TextMemo.h"

namespace {

class StreamMemos final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t) noexcept override { return new (std::nothrow) CTextMemo(nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept override { return CTextMemo::pReadFromStream(stream, nullptr); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CBinaryStream stream;
  if (!stream.WriteBytes(data + 1, uint32_t(size - 1))) return 0;
  stream.nRewind();
  StreamMemos memos;
  const uint32_t road = data[0] % 7;
  if (road <= 2) {
    CRecordBuffer* record = new CRecordBuffer(8, 0, 0, &memos);
    if (road == 0)
      record->bReadFromStream(stream);
    else
      record->bReadFromMessage(stream, road == 1 ? kMessageWithMemos | kMessageReleaseMemos : 0);
    (void)record->nGetMemorySize();
    CRecordBuffer* clone = record->pClone(kCloneData | kCloneMemos);
    clone->Release();
    record->Release();
  } else if (road == 3) {
    CNodeRecordBuffer* node = new CNodeRecordBuffer(8, 0, 0, &memos);
    if (data[0] & 0x80)
      node->bReadFromMessage(stream, kMessageWithMemos);
    else
      node->bReadFromStream(stream);
    node->Release();
  } else if (road == 4) {
    if (CTextMemo* memo = CTextMemo::pReadFromStream(stream, nullptr)) memo->Release();
  } else if (road == 5) {
    CItemSearchState state(8, 1);
    if (state.bReadFromStream(stream)) (void)state.bMatchesSearch(data, uint32_t(size > 8 ? 8 : size));
  } else {
    std::u16string text;
    while (stream.nRemaining() > 0 &&
           bReadCountedText(stream, (data[0] & 0x40) ? 2 : 1, (data[0] & 0x80) ? 2 : 1, 300, &text)) {
    }
  }
  return 0;
}
