// The extended instruction of the version-7 and version-8 code: a
// sub-operation byte selects a string matching operator or a read or a
// replacement of a part of a string held by a local variable (8-bit,
// UTF-16 or byte buffer), done on the variable's string handle directly.
#include <cstring>

#include "common/strings/CRefString.h"
#include "vm/interpreter/operators/ExtendedMatching.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/values/StringPrimitives.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Sub-operations of the string parts: 20 reads, then 20 replacements, each
// group five selections of four string kinds.
enum : uint8_t {
  kFirstPartRead = 15,
  kFirstPartReplace = 35,
  kLastPartReplace = 54,
  kPartKindsPerSelection = 4,
};
// Place reported for a sub-operation this engine does not know.
constexpr uint32_t kPlaceExtendedOperation = 24;

// The string kinds by d mod 4.
constexpr uint16_t kKindCodes[kPartKindsPerSelection] = {19, 16, 16, 28};
constexpr uint16_t kBufferCode = 28;

struct SPart {
  uint8_t nSelection;  // kPartChar ... kPartRange
  uint16_t nCode;      // 19, 16 or 28
  bool bTwoNumbers() const noexcept { return nSelection >= kPartCount; }
};

SPart PartOf(uint8_t nSubOperation) noexcept {
  const uint8_t d = uint8_t(nSubOperation - kFirstPartRead);
  return {uint8_t((d % 20) / kPartKindsPerSelection + 1), kKindCodes[d % kPartKindsPerSelection]};
}

// The string handle a local variable keeps as its storage (which may lie at
// any address): copied out, and written back after a change.
class CLocalString {
 public:
  explicit CLocalString(CVariable* pVariable) noexcept : m_pStorage(pVariable->m_pStorage) {
    std::memcpy(m_abHandle, m_pStorage, sizeof m_abHandle);
  }
  CRefString& Text() noexcept { return *reinterpret_cast<CRefString*>(m_abHandle); }
  void WriteBack() noexcept { std::memcpy(m_pStorage, m_abHandle, sizeof m_abHandle); }

 private:
  void* m_pStorage;
  alignas(CRefString) unsigned char m_abHandle[sizeof(CRefString)];
};

// The local variable the operand names, when its storage holds a string
// handle of the kind; null with error 1053 otherwise.
CVariable* pStringLocal(CExecContext* p, uint16_t nCode) noexcept {
  CVariable* pVariable = p->m_pCodeInstance->pLocalOrNull(ReadU16(p));
  const uint16_t nKind = pVariable ? pVariable->m_type.nCode() & 0xfeff : 0;
  if (pVariable && pVariable->m_pStorage && nKind == nCode && pVariable->m_type.nParameters() == 0) return pVariable;
  SetVmError(&p->m_clError, kErrNotAssignableType);
  return nullptr;
}

// Pops the top as a 32-bit integer; a failure is raised (false when the
// code must stop; going on, the number is 0).
bool bPopNumber(CExecContext* p, int32_t* pnOut) noexcept {
  *pnOut = 0;
  if (!p->bGetInt32At(0, pnOut) && !p->RaiseError(&p->m_clError)) return false;
  p->Pop();
  return true;
}

// The buffer reads of one byte and of the first n bytes.
void ReadBufferBytes(CStackEntry* pOut, const CRefString& source, uint8_t nSelection, int32_t n) noexcept {
  CRefString part;
  if (n >= 1) CRefString::MidBytes(source, &part, nSelection == kPartChar ? n - 1 : 0, nSelection == kPartChar ? 1 : n);
  pOut->SetString(part, kBufferCode);
}

void ReadPart(CExecContext* p, const SPart& part) noexcept {
  int32_t a = 0, n = 0;
  if (part.bTwoNumbers() && !bPopNumber(p, &a)) return;
  if (!p->bGetInt32At(0, &n) && !p->RaiseError(&p->m_clError)) return;
  CStackEntry& result = Top(p);
  ClearIfOwned(p, result);
  result.SetEmpty();
  CVariable* pVariable = pStringLocal(p, part.nCode);
  if (!pVariable) {
    p->RaiseFatal();
    return;
  }
  CLocalString local(pVariable);
  const CRefString& text = local.Text();
  const int32_t x = part.bTwoNumbers() ? a : n;
  if (part.nCode == kBufferCode && (part.nSelection == kPartChar || part.nSelection == kPartFirst))
    ReadBufferBytes(&result, text, part.nSelection, n);
  else if (part.nCode == kBufferCode)
    ExtractPartBuffer(&result, text, part.nSelection, x, n);
  else if (part.nCode == 19)
    ExtractPartAnsi(&result, text, part.nSelection, x, n);
  else
    ExtractPartWide(&result, text, part.nSelection, x, n);
}

// The byte at position n (1-based) of a buffer replaced by the first byte
// of the value: n = 0 puts the byte in front, a negative n leaves the byte
// alone.
bool bReplaceBufferByte(CExecContext* p, CRefString* pTarget, const CStackEntry& value, int32_t n) noexcept {
  CRefString converted;
  if (!AssignPartBuffer(&converted, value, kPartFrom, 1, 0, &p->m_clError)) return false;
  CRefString first;
  CRefString::MidBytes(converted, &first, 0, 1);
  CStackEntry byte;
  byte.SetString(first, kBufferCode);
  const bool bDone = AssignPartBuffer(pTarget, byte, kPartChar, n, 0, &p->m_clError);
  byte.Clear(p);
  return bDone;
}

void ReplacePart(CExecContext* p, const SPart& part) noexcept {
  int32_t a = 0, n = 0;
  if (part.bTwoNumbers() && !bPopNumber(p, &a)) return;
  if (!bPopNumber(p, &n)) return;
  const int32_t x = part.bTwoNumbers() ? a : n;
  CVariable* pVariable = pStringLocal(p, part.nCode);
  bool bDone = false;
  if (pVariable) {
    CLocalString local(pVariable);
    CRefString* pText = &local.Text();
    const CStackEntry& value = Top(p);
    if (part.nCode == kBufferCode && part.nSelection == kPartChar)
      bDone = bReplaceBufferByte(p, pText, value, n);
    else if (part.nCode == kBufferCode)
      bDone = AssignPartBuffer(pText, value, part.nSelection, x, n, &p->m_clError);
    else if (part.nCode == 19)
      bDone = AssignPartAnsi(pText, value, part.nSelection, x, n, &p->m_clError);
    else
      bDone = AssignPartWide(pText, value, part.nSelection, x, n, &p->m_clError);
    local.WriteBack();
  }
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

}  // namespace

void OpExtended(CExecContext* p) noexcept {
  const uint8_t nSubOperation = ReadU8(p);
  if (bRunExtendedMatch(p, nSubOperation)) return;
  if (nSubOperation < kFirstPartRead || nSubOperation > kLastPartReplace) {
    RaiseNewFeature(p, kPlaceExtendedOperation);
    return;
  }
  const SPart part = PartOf(nSubOperation);
  if (nSubOperation < kFirstPartReplace) ReadPart(p, part);
  else ReplacePart(p, part);
}
