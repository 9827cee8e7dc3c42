// The traced form of a value: its 16-bit type code followed by its data;
// texts carry their length and are cut past 1024 characters (bytes); a
// language object is traced by its value.
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/trace/TraceRecords.h"
#include "vm/startup/log/Recorder.h"

namespace {

constexpr uint16_t kCodeWideText = 16;
constexpr uint16_t kCodeAnsiText = 19;
constexpr uint8_t kCutMark = '.';
constexpr uint32_t kCutMarks = 3;

// Bytes of data of the plain codes; 0 for codes traced bare.
size_t nPlainDataBytes(uint16_t code) noexcept {
  switch (code) {
    case 2:
    case 6:
      return 1;
    case 3:
    case 7:
      return 2;
    case 1:
    case 4:
    case 8:
    case 11:
      return 4;
    case 5:
    case 9:
    case 12:
      return 8;
    default:
      return 0;
  }
}

// A text of count units of unitBytes each, cut past the limit.
void AppendText(std::vector<uint8_t>& bytes, const uint8_t* text, uint32_t count, size_t unitBytes) {
  const bool cut = count > kTraceTextLimit;
  const uint32_t kept = cut ? kTraceTextLimit : count;
  AppendRecordU16(bytes, cut ? kTraceCutLength : uint16_t(count));
  if (kept) bytes.insert(bytes.end(), text, text + kept * unitBytes);
  if (!cut) return;
  for (uint32_t i = 0; i < kCutMarks; ++i) {
    bytes.push_back(kCutMark);
    if (unitBytes == 2) bytes.push_back(0);
  }
}

// Slots that stand for a value held elsewhere (an object, a variable, a
// list of values): traced by the value they give.
bool bIsLanguageObject(const CStackEntry& slot) noexcept {
  const uint16_t kind = slot.nKind();
  if (slot.nCode() == kSlotValueObject || kind == kSlotInstanceReference || kind == kSlotMultipleValues) return true;
  const SStackObjectKind* objectKind = pStackObjectKind(kind);
  return objectKind && objectKind->nDereference;
}

void AppendPlain(std::vector<uint8_t>& bytes, const CStackEntry& slot) {
  const uint16_t code = slot.nKind();
  AppendRecordU16(bytes, code);
  if (code == kCodeWideText || code == kCodeAnsiText) {
    const auto& text = *static_cast<const CRefString*>(slot.pValue());
    const size_t unit = code == kCodeWideText ? 2 : 1;
    AppendText(bytes, text.pBytes(), uint32_t(text.nByteLength() / unit), unit);
    return;
  }
  const auto* data = static_cast<const uint8_t*>(slot.pValue());
  bytes.insert(bytes.end(), data, data + nPlainDataBytes(code));
}

// A slot cleared when it goes.
struct STemporarySlot {
  explicit STemporarySlot(CExecContext* context) noexcept : context(context) { slot.SetEmpty(); }
  ~STemporarySlot() {
    if (slot.m_nOwns) slot.Clear(context);
  }
  CStackEntry slot{};
  CExecContext* context;
};

}  // namespace

void SerializeTraceValue(CExecContext* context, std::vector<uint8_t>& bytes, CStackEntry* slot) noexcept {
  try {
    if (!bIsLanguageObject(*slot)) {
      AppendPlain(bytes, *slot);
      return;
    }
    // The object's value, read into a slot of its own.
    STemporarySlot value(context);
    value.slot.Duplicate(*slot);
    CXError error;
    if (value.slot.nDereference(0, context, &error) == 0 || bIsLanguageObject(value.slot))
      AppendRecordU16(bytes, kTraceUnreadObject);
    else
      AppendPlain(bytes, value.slot);
  } catch (...) {
    // No memory: the value is left out.
  }
}
