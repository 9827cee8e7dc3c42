/*
 * Looks up names through m_elements and takes function records apart. The CElementDictionary
 * methods also answer without a dictionary, with an empty string, null or false. FunctionParts
 * splits a record's id and finds its overload array, OverloadShape reads one entry of that array,
 * and nOverloadWithoutParameters combines the two.
 */
#include "compiler/calls/ElementDictionary.h"

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// Overload flags: the number of parameters, further arguments accepted.
constexpr uint32_t kParameterCountMask = 0x7F;
constexpr uint32_t kOpenList = 0x80;

}  // namespace

// The lookups do not exclude one another, so one name can come back as function, constant and
// variable together. With no dictionary or an empty name, out still receives a fresh
// CElementMeanings.
bool CElementDictionary::bFindEntry(const char16_t* name, CElementMeanings* out) const noexcept {
  CElementMeanings found;
  if (m_elements && name && *name) {
    const SElementRecord* record = nullptr;
    uint32_t id = 0;
    if (m_elements->bFindFunction(name, &record, &id)) found.function = record;
    record = nullptr;
    if (m_elements->bFindConstant(name, &record)) found.constant = record;
    record = nullptr;
    if (m_elements->bFindVariable(name, &record)) found.variable = record;
    if (m_elements->bIsFunctionPrefix(name)) found.flags |= kPrefixOfFunctions;
    if (m_elements->bIsConstantPrefix(name)) found.flags |= kPrefixOfConstants;
    if (m_elements->bIsVariablePrefix(name)) found.flags |= kPrefixOfVariables;
  }
  if (out) *out = found;
  return found.bAny();
}

const char16_t* CElementDictionary::pszFunctionName(uint32_t component, uint32_t index, int32_t column) const noexcept {
  const char16_t* name = m_elements ? m_elements->pszFunctionNameAt(int32_t(component), int32_t(index), column) : nullptr;
  return name ? name : u"";
}

const char16_t* CElementDictionary::pszTypeName(const char16_t* name) const noexcept {
  return m_elements && name && *name ? m_elements->pszRegisteredTypeName(name) : nullptr;
}

bool CElementDictionary::bIsComponentType(const char16_t* registered, uint32_t component,
                                          uint32_t index) const noexcept {
  if (!m_elements || !registered || !*registered) return false;
  // A match in one of the three name columns is enough; case and accents do not count, and blank
  // columns are passed over.
  for (int32_t column = 0; column < 3; ++column) {
    const char16_t* name = m_elements->pszTypeName(int32_t(component), int32_t(index), column);
    if (name && *name && nCompareText(registered, name, kTextUpperCase | kTextIgnoreAccents) == 0) return true;
  }
  return false;
}

CFunctionParts FunctionParts(const SElementRecord& record) noexcept {
  CFunctionParts parts;
  parts.component = nElementComponent(record.id);
  parts.index = nElementIndex(record.id);
  parts.overloadCount = nElementOverloadCount(record.id);
  parts.overloads = reinterpret_cast<const SOverloadEntry*>(record.word28);
  // Loops over the overloads rely on this: a count above 0 implies an array.
  if (!parts.overloads) parts.overloadCount = 0;
  return parts;
}

COverloadShape OverloadShape(const SOverloadEntry& entry) noexcept {
  COverloadShape shape;
  const auto* codes = reinterpret_cast<const uint32_t*>(entry.signature);
  // Flags 0x82 mean 2 parameters and an open list; the signature then holds the result code, the
  // first parameter and the second. Without a signature the count is forced to 0, since there are
  // no codes to read.
  shape.parameterCount = codes ? entry.flags & kParameterCountMask : 0;
  shape.openList = (entry.flags & kOpenList) != 0;
  if (codes) {
    shape.result = codes[0];
    shape.parameters = codes + 1;
  }
  return shape;
}

int32_t nOverloadWithoutParameters(const SElementRecord& record) noexcept {
  const CFunctionParts parts = FunctionParts(record);
  // An overload with an open list and no fixed parameters counts too, as does one without a
  // signature.
  for (uint32_t k = 0; k < parts.overloadCount; ++k)
    if (OverloadShape(parts.overloads[k]).parameterCount == 0) return int32_t(k);
  return -1;
}
