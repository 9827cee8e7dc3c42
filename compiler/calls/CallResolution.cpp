/*
 * Resolves the call of a language function to one of its overloads. ResolveElementCall checks the
 * element against the targets and hands a resolver to bResolveOverload, which types the arguments
 * in order, scores the live overloads per column through nArgumentMatch and lets bChooseOverload
 * compare the scores. The resolver collects the choice in m_chosen and m_best, with the result
 * type beside them; Commit then writes them into the list's current instruction, so it must come
 * after EndChoice.
 */
#include "compiler/calls/CallResolution.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "compiler/calls/TargetAvailability.h"
#include "compiler/calls/TypeCompatibility.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/designators/NestedResolution.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// A parameter code whose index (high 16 bits) names an extended code.
constexpr uint32_t kExtendedCode = 132;
constexpr uint16_t kUndeterminedType = 50;
constexpr uint16_t kVariantType = 31;

uint32_t nCodeOf(uint32_t parameter) noexcept { return parameter & 0xFF; }
uint32_t nExtendedIndex(uint32_t parameter) noexcept { return parameter >> 16; }
uint32_t nFlagByte(uint32_t parameter) noexcept { return parameter & 0xFF00; }

// The type a code maps to; the compatibility table differs from the
// result table in the texts of either width and in the extended codes
// 12-17.
uint16_t nMapCode(uint32_t parameter, bool eightBitTexts, bool forMatching) noexcept {
  // Parameter 0x000D0084 has code 0x84, which is 132, and index 13: it maps to 1 for matching and
  // to 31 as a result. The flag byte is not looked at here; the callers add it back where they
  // need it.
  const uint32_t code = nCodeOf(parameter);
  if (code == kExtendedCode) {
    const uint32_t index = nExtendedIndex(parameter);
    if (forMatching && index >= 12 && index <= 17) return index == 13 ? 1 : 0;
    if (index == 0) return 0;
    if ((index >= 1 && index <= 5) || (index >= 7 && index <= 11)) return 132;
    if (index == 6) return 45;
    if (index >= 12 && index <= 15) return 31;
    if (index == 16 || index == 17) return 30;
    return 0;
  }
  switch (code) {
    case 32: case 62: case 74: case 93: case 96: case 119: case 140: return 50;
    case 73: case 75: return 31;
    case 86: return 80;
    case 94: return 78;
    case 97: return 38;
    case 99: return 77;
    case 104: return 9;
    case 121: case 126: case 130: return forMatching ? 80 : eightBitTexts ? 19 : 16;
    case 122: case 127: case 131: return forMatching ? 80 : eightBitTexts ? 18 : 110;
    case 0: case 21: case 22: case 23: case 33: case 51: case 52: case 60: case 87: case 90: case 107: case 108:
    case 109: case 147:
      return 0;
    default: return uint16_t(code);
  }
}

bool bObjectType(uint16_t type) noexcept { return type == 111 || type == 133 || type == 4207; }

// Whether the final kind gives a value the parameter of kind 124 takes
// whatever its type.
bool bAnyValueKind(int32_t kind) noexcept { return kind == 35 || kind == 37 || kind == 57 || kind == 167; }

int32_t nMatchAnyValue(uint16_t type, int32_t kind) noexcept {
  // The accepting kinds come first and make the type irrelevant. Types 138 and 50 pass bare or
  // with the flag 0x100 (394 and 306), while the codes tested through low pass with whatever flags
  // they carry.
  if (bAnyValueKind(kind) || type == 138 || type == 394) return kFitExact;
  const uint32_t low = type & 0xFF;
  if ((low >= 16 && low <= 23) || low == 81 || low == 110 || low == 134) return kFitWeakConversion;
  if (low == 31 || low == 73 || type == 50 || type == 306) return kFitConversion;
  return kFitNone;
}

// The call instruction stays a call of no overload, with its arguments.
void LeaveWithoutOverload(CInstrList& list, const CNod* arguments, CInstrType result) noexcept {
  CInstrRecord* record = list.pCurrentEntry();
  if (!record) return;
  record->nKind = IK_LANGUAGE_FUNCTION_CALL;
  record->nNumber = kNoOverload;
  record->ResultType = result;
  record->nFlags = 0;
  record->pExtra = arguments;
  list.SetFlags(list.nFlags() | kListModified);
}

// The syntax node of an argument cell, or null at the end of the chain.
const CNod* pArgument(const CNod* cell) noexcept { return cell ? cell->child[0] : nullptr; }

}  // namespace

COverloadShape CCallResolver::Overload(uint32_t index) const noexcept { return OverloadShape(m_overloads[index]); }

uint16_t nResultTypeOfCode(uint32_t code, bool eightBitTexts) noexcept {
  // Code 0x120 has low byte 32 and flag 0x100: 32 maps to 50, so the result is 0x132, or 306. An
  // extended code, or one that maps to 0, comes back without the flag byte.
  const uint16_t mapped = nMapCode(code, eightBitTexts, false);
  if (nCodeOf(code) == kExtendedCode || mapped == 0) return mapped;
  return uint16_t(mapped | nFlagByte(code));
}

int32_t nArgumentMatch(uint32_t component, uint32_t parameter, uint16_t type, int32_t argumentKind,
                       bool eightBitTexts, int32_t targetSupport) noexcept {
  (void)component;
  const uint32_t code = nCodeOf(parameter);
  if (code == 111 || code == 133) {
    if (type == kVariantType || type == kUndeterminedType || type == 73) return kFitConversion;
    return bObjectType(type) ? kFitExact : kFitNone;
  }
  if (code == 146) return kFitConversion;
  if (code == 124) return nMatchAnyValue(type, argumentKind);
  // Tested on the whole parameter before the table is asked: 49 refuses objects, whereas 49 with a
  // flag goes on to nTypeCompatibility.
  if (bObjectType(type) && parameter == 49) return kFitNone;
  const uint32_t mapped = uint32_t(nMapCode(parameter, eightBitTexts, true)) | nFlagByte(parameter);
  return nTypeCompatibility(parameter, mapped, type, argumentKind, eightBitTexts ? 1 : 0, uint32_t(targetSupport));
}

CElementCallResolver::CElementCallResolver(const SElementRecord& record, CInstrList& list, bool eightBitTexts) noexcept
    : CCallResolver(FunctionParts(record).component, FunctionParts(record).overloadCount,
                    FunctionParts(record).overloads, eightBitTexts),
      m_list(list) {
  // FunctionParts gives a count of 0 for a missing overload array, so returning here keeps
  // Overload(0) from reading through a null pointer. After that, the first overload's result code
  // alone decides whether the result follows the first argument.
  if (nOverloadCount() == 0) return;
  const uint32_t first = Overload(0).result;
  if (nCodeOf(first) == kExtendedCode && (nExtendedIndex(first) == 4 || nExtendedIndex(first) == 5))
    m_keptColumn = 0;
}

void CElementCallResolver::NoteArgumentType(uint32_t column, uint16_t type) noexcept {
  if (m_keptColumn < 0 || column != uint32_t(m_keptColumn)) return;
  // Set while the arguments are still being typed, so SetResultType later keeps this type over the
  // overload's result code.
  m_result = CInstrType{type, 0};
  m_resultSet = true;
}

void CElementCallResolver::SetResultType(uint32_t resultCode) noexcept {
  if (m_resultSet) return;
  m_result = CInstrType{nResultTypeOfCode(resultCode, bEightBitTexts()), 0};
  m_resultSet = true;
}

void CElementCallResolver::EndChoice() noexcept {
  if (!m_resultSet) m_result = CInstrType{kUndeterminedType, 0};
  m_resultSet = true;
}

void CElementCallResolver::Commit(const CNod* arguments, uint32_t) noexcept {
  CInstrRecord* call = m_list.pCurrentEntry();
  if (!call) return;
  call->nKind = IK_LANGUAGE_FUNCTION_CALL;
  // After an ambiguous choice nNumber is kNoOverload, while nFlags still names the overload in
  // m_best. A result type the instruction had before stays unless it was undetermined.
  call->nNumber = int32_t(m_chosen);
  if (call->ResultType.code == kUndeterminedType) call->ResultType = m_result;
  call->nFlags = int32_t(m_best);
  call->pExtra = arguments;
  m_list.SetFlags(m_list.nFlags() | kListModified);
}

void CElementCallResolver::Fail(const CNod* arguments) noexcept { LeaveWithoutOverload(m_list, arguments, {}); }

bool bChooseOverload(CCallResolver& resolver, std::vector<COverloadScore>& scores, uint32_t valueCount) noexcept {
  int32_t fewest = 999;
  for (uint32_t k = 0; k < scores.size(); ++k) {
    // An overload with more parameters than there are values drops out, with an open list or not.
    // This happens before fewest is updated, so it cannot lower the bar for those that fit.
    if (scores[k].alive && resolver.Overload(k).parameterCount > valueCount) scores[k].alive = false;
    if (scores[k].alive) fewest = std::min(fewest, scores[k].conversions);
  }
  bool taken = false;
  // Example, as (conversions, weak ones): (1,0), (0,2), (0,1) give fewest 0. The first is skipped,
  // the second taken, and the third replaces it because 1 is below 2. A fourth with (0,1) makes
  // the choice ambiguous.
  for (uint32_t k = 0; k < scores.size(); ++k) {
    if (!scores[k].alive || scores[k].conversions != fewest) continue;
    if (!taken) {
      taken = true;
      resolver.m_chosen = resolver.m_best = k;
      resolver.SetResultType(resolver.Overload(k).result);
      continue;
    }
    const int32_t bestWeak = scores[resolver.m_best].weakConversions;
    if (scores[k].weakConversions < bestWeak) {
      resolver.m_chosen = resolver.m_best = k;
      resolver.SetResultType(resolver.Overload(k).result);
    } else if (scores[k].weakConversions == bestWeak) {
      // m_best stays, so later overloads are still measured against it, and one with fewer weak
      // conversions ends the ambiguity. taken stays true as well, so an ambiguous call is
      // committed, with kNoOverload.
      resolver.m_chosen = kNoOverload;
      resolver.SetResultType(kUndeterminedType);
    }
  }
  resolver.EndChoice();
  return taken;
}

int32_t bResolveOverload(CCodeGenerator& generator, CCallResolver& resolver, const CNod* arguments) noexcept {
  std::vector<COverloadScore> scores;
  try {
    scores.resize(resolver.nOverloadCount());
  } catch (...) {
    return 0;
  }
  const int32_t targetSupport = generator.nTargetSupportLevel();
  // The hint of an enclosing call comes back once these arguments are done.
  CArgumentHint& hint = generator.ArgumentHint();
  CArgumentHint enclosing;
  std::swap(enclosing, hint);
  uint32_t column = 0;
  int32_t previousKind = 0;
  const CInstrList* previousList = nullptr;
  const CNod* untyped = nullptr;  // the first argument that gives a value without type
  for (const CNod* cell = arguments; pArgument(cell); cell = cell->child[1]) {
    SetArgumentHint(hint, resolver, column, scores, previousKind, previousList);
    ExpressionType argument;
    TypeExpression(generator, pArgument(cell), &argument);
    // Both are noted before a value list is skipped, so SetArgumentHint gets the list as the next
    // argument's predecessor. The list takes no column: of the arguments value, list, value the
    // last is matched with parameter 1, and the count ends at 2.
    previousKind = argument.detail;
    previousList = pCachedArgumentList(cell);
    // A list of values gives no value of its own.
    if (argument.type == kTypeValueList) continue;
    // Only remembered here: the argument is still scored, and the report comes just when no
    // overload takes the call.
    if (argument.type == kTypeNotTyped && argument.detail != IK_NULL_CONSTANT && !untyped) untyped = pArgument(cell);
    const auto type = uint16_t(argument.type);
    resolver.NoteArgumentType(column, type);
    for (uint32_t k = 0; k < scores.size(); ++k) {
      if (!scores[k].alive) continue;
      const COverloadShape shape = resolver.Overload(k);
      // Past its parameters an overload lives on only with an open list, and the extra argument is
      // not scored: with 2 parameters and 4 arguments, columns 2 and 3 leave the counts alone.
      if (column >= shape.parameterCount) {
        scores[k].alive = shape.openList;
        continue;
      }
      const int32_t fit = nArgumentMatch(resolver.nComponent(), shape.parameters[column], type, argument.detail,
                                         resolver.bEightBitTexts(), targetSupport);
      if (fit <= 1) scores[k].alive = false;
      else if (fit == kFitConversion || fit == kFitFromUnknown) ++scores[k].conversions;
      else if (fit == kFitWeakConversion) ++scores[k].weakConversions;
    }
    ++column;
  }
  std::swap(enclosing, hint);
  if (bChooseOverload(resolver, scores, column)) {
    resolver.Commit(arguments, column);
    return 1;
  }
  // Without a report, the caller reports that no overload fits.
  if (!untyped) return 0;
  generator.ReportMessage(kErrValueWithoutType, pPositionLeaf(untyped), {});
  // Marks the call as one without overload; the answer 1 then keeps the caller from reporting a
  // second time.
  resolver.Fail(arguments);
  return 1;
}

namespace {

// The list holds the diagnostic (made without a reference) unless it holds
// one already.
void AttachDiagnostic(CInstrList& list, ICompileMessage* diagnostic) noexcept {
  // The reference taken here spans SetError, so Release frees the message when the list did not
  // take it.
  diagnostic->AddRef();
  list.SetError(diagnostic);
  diagnostic->Release();
}

// The element's name as the dictionary spells it in the run's language.
std::u16string pszSpelling(CCodeGenerator& generator, const CInstrList& list) noexcept {
  // An exception leaving this noexcept function would end the program, so short memory gives an
  // empty name instead.
  try {
    return pszElementSpelling(generator.Environment().dictionary, list, nMessageLanguageColumn());
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// A call of an element the targets lack: left unresolved with its
// diagnostic, its arguments compiled for their own messages.
int32_t RefuseUnavailableCall(CCodeGenerator& generator, CInstrList& list, const CNod* call,
                              ICompileMessage* diagnostic) noexcept {
  const CNod* arguments = call ? call->child[1] : nullptr;
  LeaveWithoutOverload(list, arguments, CInstrType{kUndeterminedType, 0});
  for (const CNod* cell = arguments; pArgument(cell); cell = cell->child[1]) {
    ExpressionType argument;
    TypeExpression(generator, pArgument(cell), &argument);
  }
  if (diagnostic) AttachDiagnostic(list, diagnostic);
  return 1;
}

}  // namespace

int32_t ResolveElementCall(CCodeGenerator& generator, CInstrList& list, const CNod* call) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  const auto* record = current ? static_cast<const SElementRecord*>(current->pElement) : nullptr;
  if (!record) return 0;
  // Lives until the return, so it spans the typing of the arguments and of calls nested in them. A
  // refusal answers 0 before the instruction is touched.
  const CNestedResolution nesting(generator, call);
  if (!nesting.bAccepted()) return 0;
  ICompileMessage* diagnostic = nullptr;
  const int32_t severity = nCheckElementCall(generator, *current, pszSpelling(generator, list).c_str(), &diagnostic);
  if (severity >= kNotAvailable) return RefuseUnavailableCall(generator, list, call, diagnostic);
  if (diagnostic) AttachDiagnostic(list, diagnostic);
  CElementCallResolver resolver(*record, list, generator.bEightBitTexts());
  // A null call node counts as a call without arguments, which only overloads without parameters
  // can take.
  return bResolveOverload(generator, resolver, call ? call->child[1] : nullptr);
}
