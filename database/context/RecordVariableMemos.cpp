#include "database/context/RecordVariableMemos.h"

#include <new>

#include "database/descriptions/ItemTypes.h"
#include "common/binarystream/BinaryStream.h"
#include "database/localfile/BinaryMemo.h"
#include "database/records/RecordMemo.h"
#include "database/records/TextMemo.h"

namespace {

// Values without a memo file: object memos for object memo items, text
// memos for the others.
class CVariableMemoFile final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t itemKind) noexcept override {
    if (itemKind == kKindObjectMemo) return new (std::nothrow) CBinaryMemo(nullptr);
    return new (std::nothrow) CTextMemo(nullptr);
  }
  IRecordMemo* pReadMemo(CBinaryStream& stream) noexcept override {
    if (stream.nRemaining() == 0) return nullptr;
    if (stream.pData()[stream.nPosition()] == CBinaryMemo::kStreamTag)
      return CBinaryMemo::pReadFromStream(stream, nullptr);
    return CTextMemo::pReadFromStream(stream, nullptr);
  }
};

}  // namespace

IRecordFile& RecordVariableMemoFile() noexcept {
  static CVariableMemoFile file;
  return file;
}
