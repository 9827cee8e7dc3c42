/*
 * Sets errors from the virtual machine's message table, with the inserts passed as C variadic
 * arguments. The other helpers all end in SetSerializerError, so a null error object makes each of
 * them do nothing.
 */
#include "vm/variables/serialization/SerializerErrors.h"

#include <charconv>
#include <cstdarg>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"

void SetSerializerError(CXError* pError, uint32_t nId, ...) noexcept {
  if (!pError) return;
  va_list arguments;
  va_start(arguments, nId);
  pError->SetErrorV(VmModuleInfo(), nId, arguments);
  va_end(arguments);
}

void RefuseJsonKind(CXError* pError, uint32_t nTypeCode) noexcept {
  // Twelve characters hold the ten digits a uint32_t can need, so the conversion cannot fail; code
  // 62 gives "type 62".
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, nTypeCode).ptr;
  std::u16string description(u"type ");
  description.append(digits, end);
  SetSerializerError(pError, kErrJsonKindRefused, description.c_str());
}

void SetBadInput(CXError* pError, const char16_t* pszDetail) noexcept {
  if (!pError || pError->bIsError()) return;
  SetSerializerError(pError, kErrSerializeBadInput);
  pError->AddFormattedText(u"%s", pszDetail);
}

void PrependMemberFailure(CXError* pError, const char16_t* pszMember, const char16_t* pszClass) noexcept {
  // Setting an error over another puts its message before the earlier one.
  SetSerializerError(pError, kErrJsonMemberFailed, pszMember, pszClass);
}
