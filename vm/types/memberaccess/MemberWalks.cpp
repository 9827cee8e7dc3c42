#include "vm/types/memberaccess/MemberWalks.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr uint32_t kErrUnsupportedMemberType = 2336;
// The conversion flag of the text walks.
constexpr uint32_t kWalkConversionFlags = 1;

bool bSized(uint8_t code, const CValueType& type) noexcept {
  return (code == 16 || code == 19 || code == 28) && type.nParameters() != 0;
}

uint8_t LowCode(const CValueType& type) noexcept { return uint8_t(type.nCode() & 0xFEFF); }

uint8_t* pMemberAddress(CMemberScope* scope, const void* data, const CVariableEntry* entry) noexcept {
  return static_cast<uint8_t*>(const_cast<void*>(data)) + scope->m_nBasePartSize + entry->nOffset;
}

bool bWalkable(const CVariableEntry* entry, CXError* error) noexcept {
  const ETextClass textClass = nClassifyForText(entry->type);
  if (textClass == kTextDirect || textClass == kTextThroughVariable) return true;
  if (error) error->SetError(VmModuleInfo(), kErrUnsupportedMemberType, entry->name.c_str());
  return false;
}

}  // namespace

ETextClass nClassifyForText(const CValueType& type) noexcept {
  const uint16_t code = type.nCode() & 0xFEFF;
  if (code == 36 || code == 4132) return kTextNestedStructure;
  if (code > 255) return kTextUnsupported;
  const uint8_t low = uint8_t(code);
  if (low == 13 || (low >= 21 && low <= 23) || bSized(low, type)) return kTextThroughVariable;
  if ((low >= 1 && low <= 12) || low == 14 || low == 15 || low == 16 || low == 17 || low == 19 ||
      (low >= 24 && low <= 28) || low == 81 || low == 128 || low == 129)
    return kTextDirect;
  return kTextUnsupported;
}

bool bIsPlainData(CMemberScope* scope) noexcept {
  for (const CVariableEntry* entry : scope->m_variables) {
    const CValueType& type = entry->type;
    const uint8_t low = LowCode(type);
    if ((type.nCode() & 0xFEFF) == 36) {
      // Structure descriptions are member scopes.
      auto* nested = static_cast<CMemberScope*>(type.pDescription());
      if (!nested || !bIsPlainData(nested)) return false;
      continue;
    }
    if ((type.nCode() & 0xFEFF) > 255) return false;
    const bool plain = (low >= 1 && low <= 12) || low == 14 || low == 15 || low == 17 || (low >= 21 && low <= 27) ||
                       low == 81 || low == 128 || low == 129 || bSized(low, type);
    if (!plain) return false;
  }
  return true;
}

bool bMembersToText(CMemberScope* scope, const void* data, std::u16string* out, const std::u16string& separator,
                    CExecContext* context, CXError* error) noexcept {
  try {
    for (size_t i = 0; i < scope->m_variables.size(); ++i) {
      const CVariableEntry* entry = scope->m_variables[i];
      if (entry->bStatic()) continue;
      if (i > 0) *out += separator;
      if (!bWalkable(entry, error)) return false;
      CStackEntry value;
      if (!bReadFromStorage(&value, pMemberAddress(scope, data, entry), entry->type, nullptr, context, error))
        return false;
      CRefString text;
      const int result = value.nToRefString(&text, kWalkConversionFlags);
      value.Clear(context);
      if (result > 99) return false;
      out->append(text.pszGet(), text.nWideLength());
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool bMembersFromText(CMemberScope* scope, void* data, const std::u16string& text, const std::u16string& separator,
                      uint32_t parts, CExecContext* context, CXError* error) noexcept {
  try {
    size_t position = 0;
    for (const CVariableEntry* entry : scope->m_variables) {
      if (parts == 0) break;
      if (entry->bStatic()) continue;
      if (!bWalkable(entry, error)) return false;
      size_t end = parts == 1 || separator.empty() ? std::u16string::npos : text.find(separator, position);
      if (end == std::u16string::npos) end = text.size();
      CRefString part;
      if (part.nAssignWide(text.data() + position, int32_t(end - position)) > 99) return false;
      position = std::min(text.size(), end + separator.size());
      --parts;
      CStackEntry value;
      value.SetString(part);
      const bool assigned =
          bAssignToStorage(value, pMemberAddress(scope, data, entry), entry->type, nullptr, context, error);
      value.Clear(context);
      if (!assigned) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool bAssignMembersFromValues(CMemberScope* scope, void* data, void* owner, const CStackEntry* values,
                              uint32_t count, CExecContext* context, CXError* error) noexcept {
  const size_t members = std::min<size_t>(scope->m_variables.size(), count);
  for (size_t i = 0; i < members; ++i) {
    const CVariableEntry* entry = scope->m_variables[i];
    if (entry->bStatic()) continue;
    if (!bAssignToStorage(values[i], pMemberAddress(scope, data, entry), entry->type, owner, context, error))
      return false;
  }
  return true;
}
