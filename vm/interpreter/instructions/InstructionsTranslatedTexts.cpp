// The instructions that push a translated text: a text of the running code's
// element, or of an element named by its two numbers in the project scope,
// in the project's current language. An element without a text table gives
// an empty text; an unknown element, a missing text or a table that cannot
// be read is raised, and when the run goes on the instruction pushes an
// empty text.
#include <string>

#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kPlaceTextSubOperation = 13;

// pCode: the code block whose project holds the element (null: the running
// project, whose scope names elements by their numbers).
void PushElementText(CExecContext* p, const SCodeBlock* pCode, const char16_t* pszElement, uint32_t nNumber) noexcept {
  std::u16string text;
  bool bFound = false;
  try {
    bFound = bElementText(pCode, pszElement, nNumber, text, &p->m_clError);
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory);
  }
  if (!bFound) {
    if (!p->RaiseError(&p->m_clError)) return;
    text.clear();
  }
  CStackTextSink(p).PushText(text.c_str());
}

// Code of no element has no table.
void PushCodeText(CExecContext* p) noexcept {
  const uint32_t nNumber = ReadU32(p);
  const SCodeBlock* pBlock = p->m_pCodeInstance->m_pBlock;
  if (pBlock->elementName.empty()) {
    CStackTextSink(p).PushText(u"");
    return;
  }
  PushElementText(p, pBlock, pBlock->elementName.c_str(), nNumber);
}

void PushTextOfElement(CExecContext* p) noexcept {
  const uint32_t a = ReadU32(p);
  const uint32_t b = ReadU32(p);
  const uint32_t nNumber = ReadU32(p);
  const char16_t* pszElement = p->pszElementName(a, b);
  if (!*pszElement) {
    SetVmError(&p->m_clError, kErrUnknownElement, u"");
    if (!p->RaiseError(&p->m_clError)) return;
    CStackTextSink(p).PushText(u"");
    return;
  }
  PushElementText(p, nullptr, pszElement, nNumber);
}

}  // namespace

void OpPushTranslatedText(CExecContext* p) noexcept {
  switch (ReadU8(p)) {
    case 0: return PushCodeText(p);
    case 1: return PushTextOfElement(p);
    default: RaiseNewFeature(p, kPlaceTextSubOperation);
  }
}

void OpPushCodeText(CExecContext* p) noexcept { PushCodeText(p); }
void OpPushElementText(CExecContext* p) noexcept { PushTextOfElement(p); }
