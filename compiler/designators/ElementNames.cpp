/*
 * Turns names into readings through the element dictionary, where one name can be a constant, a
 * variable, a function and a prefix of these at the same time. ResolveElementName adds a reading
 * for each meaning. ResolveLanguagePrefix and ResolveCompositeNames work inside a pass instead:
 * they rewrite pending readings in place, then admit them or send them on. A prefix reading keeps
 * its text, so that the next name can be joined to it with a dot and looked up as a whole.
 */
#include "compiler/designators/ElementNames.h"

#include <string>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/calls/ElementDictionary.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "common/values/TypeCodes.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// The type byte of a constant record's value type word.
uint8_t nConstantType(const SElementRecord& constant) noexcept { return uint8_t(constant.word28 >> 8); }

// Type bits a constant's value does not keep.
constexpr uint16_t kConstantTypeMask = 0xFAFF;

void AddReading(CCandidateSet& set, const CLeaf& name, int32_t kind, const void* record) noexcept {
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  AppendInstruction(*candidate, kind, name.text, record).Span = name.span;
}

void AddConstantReading(CCandidateSet& set, const CLeaf& name, const SElementRecord& constant) noexcept {
  int32_t kind = 0;
  CAny* value = nullptr;
  if (!bElementConstantKind(constant, &kind, &value)) return;
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) {
    // No record will take the value, so the reference counted by bElementConstantKind is given up
    // here.
    ReleaseValue(value);
    return;
  }
  CInstrRecord& record = AppendInstruction(*candidate, kind, name.text, nullptr);
  record.Span = name.span;
  // The record takes over the reference that bElementConstantKind counted, so the count is not
  // raised again.
  record.pCounted = value;
  record.pExtra = &constant;
}

}  // namespace

// The type byte decides whether id is the value itself or the address of it. A word28 of 0x0800
// gives type 8, and id is then the integer, with 0xFFFFFFFF read as -1; 0x0C00 gives type 12, and
// id is the address of a real.
void ConstantToTypedValue(const SElementRecord& constant, CTypedValue& value) noexcept {
  const uint32_t word = constant.id;
  switch (nConstantType(constant)) {
    case 1:
      value.SetBoolean(word != 0);
      break;
    case 8:
      value.SetInt32(int32_t(word));
      break;
    case 12:
      // A zero word is no address: the value stays as the caller passed it, apart from the mask
      // below.
      if (word) {
        value.SetType(kTypeReal64);
        value.nSetRaw(reinterpret_cast<const void*>(uintptr_t(word)));
      }
      break;
    case 110: case 122:
      if (word) value.SetString(reinterpret_cast<const char16_t*>(uintptr_t(word)));
      break;
    default:
      break;
  }
  // Clears the bits 0x0400 and 0x0100, so a type of 0x0508 becomes 0x0008. This also happens for
  // types the switch does not handle.
  value.m_nType &= kConstantTypeMask;
}

bool bElementConstantKind(const SElementRecord& constant, int32_t* kind, CAny** value) noexcept {
  *value = nullptr;
  switch (nConstantType(constant)) {
    // These four types get a kind of their own and no value object, so callers must expect true
    // together with a null value.
    case 17: *kind = IK_SPECIAL_CONSTANT_17; return true;
    case 51: *kind = IK_SPECIAL_CONSTANT_51; return true;
    case 52: *kind = IK_SPECIAL_CONSTANT_52; return true;
    case 75: *kind = IK_SPECIAL_CONSTANT_75; return true;
    default: break;
  }
  CAny* made = pNewValue(0);
  if (!made) return false;
  // This reference belongs to the caller, who must pass it on to a record or release it.
  ++made->nRefCount;
  ConstantToTypedValue(constant, made->value);
  *kind = IK_CONSTANT;
  *value = made;
  return true;
}

bool ResolveElementName(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept {
  CElementMeanings meanings;
  if (!dictionary || !dictionary->bFindEntry(name.text, &meanings)) return false;
  // The order of these steps sets the order of the readings, and so which one pPickList meets
  // first: constant before variable before function, the reverse of the order in bLookupElement.
  if (meanings.flags & kPrefixOfConstants) AddReading(set, name, IK_CONSTANT_PREFIX, nullptr);
  if (meanings.constant) AddConstantReading(set, name, *meanings.constant);
  if (meanings.flags & kPrefixOfVariables) AddReading(set, name, IK_VARIABLE_PREFIX, nullptr);
  if (meanings.variable) AddReading(set, name, IK_LANGUAGE_VARIABLE, meanings.variable);
  if (meanings.flags & kPrefixOfFunctions) AddReading(set, name, IK_FUNCTION_PREFIX, nullptr);
  if (meanings.function) AddReading(set, name, IK_LANGUAGE_FUNCTION, meanings.function);
  return true;
}

// Gives a single answer where ResolveElementName gives one reading per meaning. Functions come
// first, then variables, then constants, and within a family the complete element precedes the
// prefix. A name that is both a variable and a prefix of functions is therefore answered as
// IK_FUNCTION_PREFIX. Prefix kinds leave the record null.
bool bLookupElement(const CElementDictionary* dictionary, const char16_t* name, int32_t* kind, const void** record,
                    CAny** value) noexcept {
  CElementMeanings meanings;
  *record = nullptr;
  *value = nullptr;
  if (!dictionary || !dictionary->bFindEntry(name, &meanings)) return false;
  if (meanings.function) {
    *kind = IK_LANGUAGE_FUNCTION;
    *record = meanings.function;
  } else if (meanings.flags & kPrefixOfFunctions) {
    *kind = IK_FUNCTION_PREFIX;
  } else if (meanings.variable) {
    *kind = IK_LANGUAGE_VARIABLE;
    *record = meanings.variable;
  } else if (meanings.flags & kPrefixOfVariables) {
    *kind = IK_VARIABLE_PREFIX;
  } else if (meanings.constant && bElementConstantKind(*meanings.constant, kind, value)) {
    *record = meanings.constant;
  } else if (meanings.flags & kPrefixOfConstants) {
    *kind = IK_CONSTANT_PREFIX;
  } else {
    return false;
  }
  return true;
}

namespace {

// Rewrites the prefix's reading into the element the text names; false
// when the dictionary has none.
bool bTakeElement(const CElementDictionary* dictionary, CInstrList& list, const std::u16string& text,
                  const CLeaf& name) noexcept {
  int32_t kind = 0;
  const void* record = nullptr;
  CAny* value = nullptr;
  // The lookup comes before any change, so a miss leaves the reading intact for the caller's next
  // attempt.
  if (!bLookupElement(dictionary, text.c_str(), &kind, &record, &value)) return false;
  RewriteCurrentInstruction(list, kind, text.c_str(), record);
  CInstrRecord& rewritten = *list.pCurrentEntry();
  // Functions and variables are reached through pElement; for other kinds the record also goes to
  // pExtra, null for a prefix.
  if (kind != IK_LANGUAGE_FUNCTION && kind != IK_LANGUAGE_VARIABLE) rewritten.pExtra = record;
  MoveOperand(rewritten.pCounted, value);
  rewritten.Span = name.span;
  return true;
}

}  // namespace

void ResolveLanguagePrefix(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept {
  if (!name.text) return;
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || nCurrentKind(*list) != IK_LANGUAGE_PREFIX) continue;
    try {
      // The name is tried as written, and the second text is built and looked up only after a
      // miss. ABC is looked up as ABC, then as KS.ABC, and a hit on the second leaves KS.ABC as
      // the reading's text. If both miss, the reading stays pending.
      if (bTakeElement(dictionary, *list, name.text, name) ||
          bTakeElement(dictionary, *list, u"KS." + std::u16string(name.text), name))
        set.Admit(i);
    } catch (...) {
      // no room for the prefixed text: the reading is left pending
    }
  }
}

namespace {

// Completes a composite prefix with the element of its family that the
// joined text names; false when the dictionary has none.
bool bCompletePrefix(const CElementDictionary* dictionary, CInstrList& list, const std::u16string& joined) noexcept {
  CElementMeanings meanings;
  if (!dictionary->bFindEntry(joined.c_str(), &meanings)) return false;
  switch (nCurrentKind(list)) {
    case IK_VARIABLE_PREFIX:
      if (!meanings.variable) return false;
      RewriteCurrentInstruction(list, IK_LANGUAGE_VARIABLE, joined.c_str(), meanings.variable);
      return true;
    case IK_FUNCTION_PREFIX:
      if (!meanings.function) return false;
      RewriteCurrentInstruction(list, IK_LANGUAGE_FUNCTION, joined.c_str(), meanings.function);
      return true;
    case IK_CONSTANT_PREFIX: {
      int32_t kind = 0;
      CAny* value = nullptr;
      if (!meanings.constant || !bElementConstantKind(*meanings.constant, &kind, &value)) return false;
      // The record goes to pExtra and not to pElement, the same layout that AddConstantReading
      // gives a constant.
      RewriteCurrentInstruction(list, kind, joined.c_str(), nullptr);
      CInstrRecord& rewritten = *list.pCurrentEntry();
      MoveOperand(rewritten.pCounted, value);
      rewritten.pExtra = meanings.constant;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void ResolveCompositeNames(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept {
  if (!dictionary || !name.text) return;
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    CInstrRecord* prefix = list ? list->pCurrentEntry() : nullptr;
    if (!prefix) continue;
    const int32_t kind = prefix->nKind;
    if (kind != IK_VARIABLE_PREFIX && kind != IK_FUNCTION_PREFIX && kind != IK_CONSTANT_PREFIX) continue;
    // Copied before the completion, which rewrites the record that prefix points to.
    const CSourceSpan start = prefix->Span;
    try {
      // A prefix AB followed by the name CD is looked up as AB.CD.
      if (!bCompletePrefix(dictionary, *list, prefix->pszName + u'.' + name.text)) continue;
    } catch (...) {
      continue;  // no room for the joined text: the reading is left pending
    }
    CSourceSpan& span = list->pCurrentEntry()->Span;
    span = {start.firstLine, name.span.lastLine, start.firstColumn, name.span.lastColumn};
    // Sent on rather than admitted, so that EndPass places the completed name ahead of the
    // admitted readings.
    set.SendOn(i);
  }
}

// Returns the dictionary's spelling of the function name that was written, preferring the given
// column. The written text comes back unchanged for other kinds, without a dictionary or record,
// or when no column matches.
std::u16string pszElementSpelling(const CElementDictionary* dictionary, const CInstrList& list, int32_t column) {
  const CInstrRecord* current = list.pCurrentEntry();
  if (!current) return {};
  const std::u16string& written = current->pszName;
  const bool function = current->nKind == IK_LANGUAGE_FUNCTION || current->nKind == IK_LANGUAGE_FUNCTION_CALL;
  if (!function || !dictionary || !current->pElement) return written;
  const CFunctionParts parts = FunctionParts(*static_cast<const SElementRecord*>(current->pElement));
  const char16_t* taken = nullptr;
  for (int32_t c = 0; c < 3; ++c) {
    const char16_t* name = dictionary->pszFunctionName(parts.component, parts.index, c);
    if (nCompareText(name, written.c_str(), kTextUpperCase) != 0) continue;
    // The first matching column is held until the requested one also matches. For column 2,
    // matches in 0 and 2 give the name from 2, while a match in 1 alone gives that one.
    if (!taken || c == column) taken = name;
  }
  return taken ? taken : written;
}
