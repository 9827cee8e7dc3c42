#include "vm/startup/log/CodePosition.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/log/Recorder.h"

namespace {

constexpr uint32_t kPositionBlockWord = 1;
constexpr uint32_t kNoElement = 0xFFFFFFFFu;

// The object identifier of the code the context runs: its instance's, else
// its module's; 0 when it has neither.
uint64_t nRunningObjectId(const CExecContext* context) noexcept {
  const CRunningCode* code = context ? context->m_pCodeInstance : nullptr;
  if (!code) return 0;
  if (code->m_pInstance) return code->m_pInstance->nObjectId();
  return code->m_pBlock && code->m_pBlock->pModule ? code->m_pBlock->pModule->nObjectId() : 0;
}

// The element as the recorder describes it: the description keeps no
// library words for its elements, so they stay 0.
STraceElement TraceElementOf(const CElementInfo& found) {
  STraceElement element;
  element.identifier[0] = uint32_t(found.identifier);
  element.identifier[1] = uint32_t(found.identifier >> 32);
  element.kind = found.kind;
  element.name = found.name;
  element.path = found.path;
  element.word = found.wordA;
  return element;
}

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

CCodePosition CodePositionOf(const CExecContext* context, CProjectDescription* description,
                             uint16_t library) noexcept {
  int32_t offset = 0, line = 0;
  if (context) context->RunningPosition(&offset, &line);
  const uint64_t identifier = nRunningObjectId(context);
  if (identifier == 0 || !description) return CCodePosition(uint32_t(offset));
  try {
    const std::optional<CElementInfo> found = description->ElementCopyById(identifier, kDescriptionSearchComponents);
    if (found) return CCodePosition(TraceElementOf(*found), library, uint32_t(offset));
  } catch (...) {
    // No memory for the element's texts: the position names none.
  }
  return CCodePosition(uint32_t(offset));
}
