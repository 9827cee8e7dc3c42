// FOR EACH over the parts of a text. The parts are found once, on the text
// read as UTF-16; an 8-bit text (code page 1252: one character per byte) has
// the same positions, so its parts are cut from the original 8-bit text.
#include "vm/Source/TextLoops.h"

#include <new>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/Source/CollectionLoops.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/types/values/StringPrimitives.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kOperandSlots = 3;
constexpr uint16_t kCodeWide = 16;
constexpr uint16_t kCodeAnsi = 19;

struct SPart {
  uint32_t nStart;  // 0-based, in characters
  uint32_t nLength;
};

class CTextLoop final : public CLoopIterator {
 public:
  CTextLoop(uint16_t nCode, const CRefString& text, std::vector<SPart> parts, bool bForward) noexcept
      : m_nCode(nCode), m_text(text), m_parts(std::move(parts)), m_bForward(bForward) {}

  int32_t nFirst(CExecContext*) noexcept override {
    m_nIndex = m_bForward ? 0 : int32_t(m_parts.size()) - 1;
    return bOn() ? kStepElement : kStepOver;
  }
  int32_t nNext(CExecContext*) noexcept override {
    if (bOn()) m_nIndex += m_bForward ? 1 : -1;
    return bOn() ? kStepElement : kStepOver;
  }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!bOn()) return CLoopIterator::bGetValue(pOut, pContext);
    const SPart& part = m_parts[size_t(m_nIndex)];
    ExtractPart(pOut, m_nCode, m_text, kPartCount, int32_t(part.nStart) + 1, int32_t(part.nLength));
    return true;
  }
  // The 1-based position of the current part in the text.
  int32_t nPositionOfCount(int32_t) noexcept override {
    return bOn() ? int32_t(m_parts[size_t(m_nIndex)].nStart) + 1 : 0;
  }
  void Delete() noexcept override { delete this; }

 private:
  bool bOn() const noexcept { return m_nIndex >= 0 && size_t(m_nIndex) < m_parts.size(); }
  // A text part is a value, not a variable: the loop reads it, never binds it.
  IVariable* pCurrentElement() noexcept override { return nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }

  uint16_t m_nCode;
  CRefString m_text;
  std::vector<SPart> m_parts;
  bool m_bForward;
  int32_t m_nIndex = -1;
};

// A slot's plain value (references followed) in a slot of the caller's,
// which clears it; false with the error set.
bool bPlainValue(CExecContext* pContext, const CStackEntry& slot, CStackEntry* pOut) noexcept {
  pOut->Duplicate(slot);
  return pOut->nDereference(0, pContext, &pContext->m_clError) != 0;
}

// A plain value as UTF-16 text; false with the error set.
bool bWideText(CExecContext* pContext, const CStackEntry& value, CRefString* pOut) noexcept {
  if (value.nToRefString(pOut, 0) == 0) return true;
  SetVmError(&pContext->m_clError, kErrNotIterable);
  return false;
}

// The separators of a slot: the texts of a list (type 83) or the one text;
// empty ones are left out.
bool bSeparators(CExecContext* pContext, const CStackEntry& slot, std::vector<std::u16string>* pOut) noexcept {
  auto add = [pOut](const CRefString& text) {
    if (text.nWideLength() > 0) pOut->emplace_back(text.pszGet(), text.nWideLength());
  };
  if (slot.nKind() == kTypeValueArray) {
    const auto list = slot.Get<CValueArray>();
    for (uint32_t i = 0; i < list.nCount; ++i) {
      CRefString text;
      if (list.pElements[i].nGetRefString(&text) == 0) add(text);
    }
    return true;
  }
  CStackEntry value;
  CRefString text;
  const bool bDone = bPlainValue(pContext, slot, &value) && bWideText(pContext, value, &text);
  value.Clear(pContext);
  if (bDone) add(text);
  return bDone;
}

std::vector<SPart> CharacterParts(uint32_t nLength) {
  std::vector<SPart> parts(nLength);
  for (uint32_t i = 0; i < nLength; ++i) parts[i] = {i, 1};
  return parts;
}

// The separator that starts at position i, the longest when several do
// (0: none).
size_t nSeparatorAt(const std::u16string_view text, size_t i, const std::vector<std::u16string>& separators) {
  size_t nBest = 0;
  for (const std::u16string& separator : separators)
    if (separator.size() > nBest && text.substr(i, separator.size()) == separator) nBest = separator.size();
  return nBest;
}

std::vector<SPart> SeparatedParts(const CRefString& text, const std::vector<std::u16string>& separators) {
  const std::u16string_view view(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
  std::vector<SPart> parts;
  if (view.empty()) return parts;
  size_t nStart = 0;
  for (size_t i = 0; i < view.size();) {
    const size_t nSeparator = nSeparatorAt(view, i, separators);
    if (nSeparator == 0) {
      ++i;
      continue;
    }
    parts.push_back({uint32_t(nStart), uint32_t(i - nStart)});
    i += nSeparator;
    nStart = i;
  }
  parts.push_back({uint32_t(nStart), uint32_t(view.size() - nStart)});
  return parts;
}

// Builds the loop over the text of the operand slots and pops them.
template <class MakeParts>
IIterator* pNewTextLoop(CExecContext* pContext, const SIterationDescriptor* pDescriptor, MakeParts makeParts) noexcept {
  if (pContext->m_pStackTop - pContext->m_pStackBase < int32_t(kOperandSlots)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  CStackEntry value;
  CRefString text;
  std::vector<SPart> parts;
  const bool bDone = bPlainValue(pContext, pContext->m_pStackTop[-3], &value) &&
                     bWideText(pContext, value, &text) && makeParts(text, &parts);
  // An 8-bit text keeps its width: its parts are cut from the 8-bit text.
  const uint16_t nCode = value.nKind() == kCodeAnsi ? kCodeAnsi : kCodeWide;
  if (bDone && nCode == kCodeAnsi) text.Assign(*static_cast<const CRefString*>(value.pValue()));
  value.Clear(pContext);
  CLoopIterator* pLoop = nullptr;
  if (bDone) {
    pLoop = new (std::nothrow) CTextLoop(nCode, text, std::move(parts), (pDescriptor->anWords[0] & 1) != 0);
    if (!pLoop) SetVmError(&pContext->m_clError, kErrNoMemory);
  }
  pContext->PopN(kOperandSlots);
  if (pLoop) pLoop->Configure(*pDescriptor);
  return pLoop;
}

}  // namespace

IIterator* pNewSeparatedTextIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  return pNewTextLoop(pContext, pDescriptor, [pContext](const CRefString& text, std::vector<SPart>* pOut) {
    std::vector<std::u16string> separators;
    if (!bSeparators(pContext, pContext->m_pStackTop[-2], &separators)) return false;
    *pOut = SeparatedParts(text, separators);
    return true;
  });
}

IIterator* pNewCharacterIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  return pNewTextLoop(pContext, pDescriptor, [](const CRefString& text, std::vector<SPart>* pOut) {
    *pOut = CharacterParts(text.nWideLength());
    return true;
  });
}
