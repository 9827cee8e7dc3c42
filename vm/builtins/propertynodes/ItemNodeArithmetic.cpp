// Increments, decrements, additions and subtractions on item nodes: the
// item's value or property read, changed and written back; a date or time
// part moved in calendar steps or by milliseconds.
#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/ItemParts.h"
#include "vm/builtins/propertynodes/ItemValueNodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/dateunits/DateUnits.h"
#include "vm/variables/model/TempEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Adds a line of context to the error and answers false, so that callers can return its result
// directly.
bool CItemValueNode::bFailArithmetic(bool bUp, CXError* pError) noexcept {
  if (pError) {
    pError->AddText(bUp ? u"Incrementation d'une propriete d'une rubrique ND"
                        : u"Decrementation d'une propriete d'une rubrique ND");
  }
  return false;
}

// Works on a copy of the whole value: read in its storage form, moved, then written back. The
// write comes last, so a failure in an earlier step leaves the item unchanged.
bool CItemValueNode::bMovePart(const CTypedValue* pAmount, int64_t nFactor, bool bUp, CExecContext* pContext,
                               CXError* pError) noexcept {
  CTempEntry value(pContext);
  if (!bAvailable(pError) || !bReadPartForm(&value.entry, pContext, pError)) return false;
  int nCode = 0;
  // A true answer from bMoveItemPart is not yet success: the arithmetic may have failed with a
  // code, which nReportArithmeticCode must still judge.
  if (!bMoveItemPart(m_nProperty, value.entry, pAmount, nFactor, &nCode, pError) ||
      !nReportArithmeticCode(nCode, bUp ? kErrPropertyIncrement : kErrPropertyDecrement, nullptr, pAmount,
                             kTypeInt32, pError))
    return bFailArithmetic(bUp, pError);
  return bWriteEntry(value.entry, pContext, pError);
}

// The value or an ordinary property changed by its own increment.
bool CItemValueNode::bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept {
  // Without an amount the factor alone is the step, so a part moves by 1 or -1.
  if (bIsItemPart(m_nProperty)) return bMovePart(nullptr, bUp ? 1 : -1, bUp, pContext, pError);
  CTypedValue value;
  // Must precede the read, because bAvailable may replace the binding that the read and write
  // helpers use directly.
  if (!bAvailable(pError)) return false;
  if (!(m_nProperty == kWholeItem ? bRead(&value, pError) : bReadProperty(&value, pError))) return false;
  // A result other than 0 is a failure; the changed value is then dropped and nothing is written.
  if ((bUp ? value.nIncrement() : value.nDecrement()) != 0) {
    SetVmError(pError, bUp ? kErrPropertyIncrement : kErrPropertyDecrement);
    return bFailArithmetic(bUp, pError);
  }
  return m_nProperty == kWholeItem ? bWrite(value, pError) : bWriteProperty(value, pError);
}

// The conversion runs on a duplicate, so the caller's operand stays as it was. The direction
// travels in the factor, not in the amount: subtracting 3 months passes the amount 3 with the
// factor -1.
bool CItemValueNode::bCombinePart(const CStackEntry& operand, bool bUp, CExecContext* pContext,
                                  CXError* pError) noexcept {
  CTempEntry amount(pContext);
  amount.entry.Duplicate(operand);
  CTypedValue typed;
  if (!amount.entry.bToTypedValue(&typed, 0, pContext, pError)) return bFailArithmetic(bUp, pError);
  return bMovePart(&typed, bUp ? 1 : -1, bUp, pContext, pError);
}

bool CItemValueNode::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bChangeByOne(true, pContext, pError);
}

bool CItemValueNode::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bChangeByOne(false, pContext, pError);
}

bool CItemValueNode::bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  // Date and time parts need calendar or millisecond steps and go their own way; the base class
  // combines the whole value and the other properties, and its failure only gains the context line
  // here.
  if (bIsItemPart(m_nProperty)) return bCombinePart(operand, true, pContext, pError);
  return CVariableObject::bAddAssign(operand, pContext, pError) || bFailArithmetic(true, pError);
}

bool CItemValueNode::bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  if (bIsItemPart(m_nProperty)) return bCombinePart(operand, false, pContext, pError);
  return CVariableObject::bSubtractAssign(operand, pContext, pError) || bFailArithmetic(false, pError);
}
