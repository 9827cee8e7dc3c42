#include "vm/startup/log/CodePosition.h"

#include "vm/Source/ExecContext.h"
#include "vm/startup/log/Recorder.h"

namespace {

constexpr uint32_t kPositionBlockWord = 1;
constexpr uint32_t kNoElement = 0xFFFFFFFFu;

}  // namespace

void CCodePosition::Write(AuditRecord& record) noexcept {
  const size_t before = record.size();
  try {
    const size_t block = nBeginLength(record);
    AppendRecordU32(record, kPositionBlockWord);
    AppendRecordU32(record, kPositionBlockWord);
    AppendRecordU32(record, m_element ? m_element->identifier[0] : kNoElement);
    AppendRecordU32(record, m_element ? m_element->identifier[1] : kNoElement);
    AppendRecordU32(record, m_element ? m_element->kind : kNoElement);
    AppendRecordU32(record, m_position);
    EndLength(record, block);
  } catch (...) {
    record.resize(before);
  }
}

CCodePosition CodePositionOf(const CExecContext* context) noexcept {
  int32_t offset = 0, line = 0;
  if (context) context->RunningPosition(&offset, &line);
  return CCodePosition(uint32_t(offset));
}
