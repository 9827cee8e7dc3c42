/*
 * Builds the engine's errors and turns internal identifiers into the numbers shown outside. The
 * throwing functions leave the raw identifier in the error, and a later call to
 * nGetPublicErrorCode or nFixPublicErrorCode maps it. The Set functions fill an error that the
 * caller supplies and map it at once. Errors of other modules keep their own number.
 */
#include "database/engine/errors/ErrorReporting.h"

#include <string>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kForeignPublished[] = {0, 28000001, 28000002, 28000004, 56000001};
constexpr uint32_t kDefaultInternalError = 72326;

// An error belongs to the engine by its module name or by its number. Zero is in the list, so an
// error without a code is mapped too, whatever its module.
bool bIsEngineOwn(const CXError& error) noexcept {
  const char16_t* name = error.pszModule ? error.pszModule : u"";
  if (CompareFoldedName(name, u"kp200nd.dll") == 0) return true;
  for (uint32_t number : kForeignPublished)
    if (uint32_t(error.nCode) == number) return true;
  return false;
}

// The object of the identifier with the inserts and the internal-error text.
void SetErrorV(CXError& error, uint32_t module, uint32_t location, uint32_t identifier, va_list arguments) noexcept {
  error.SetErrorV(DatabaseModuleInfo(), identifier, arguments);
  error.nCode = int32_t(identifier);  // also when the table has no row for it
  error.AddText(InternalErrorText(module, location).c_str());
}

}  // namespace

// The system error counts only when there is no identifier: 0 with system error 5 gives 70152.
// With both zero the result is 70150, so zero never means success here.
uint32_t nMapInternalErrorCode(uint32_t identifier, uint32_t systemError) noexcept {
  if (identifier != 0) return nPublishedNumberOf(identifier);
  switch (systemError) {
    case 2: case 3: case 15: case 20: case 51: case 53: case 67: case 123: return 70003;
    case 5: case 12: case 19: case 65: case 86: return 70152;
    case 8: case 14: return 70151;
    case 39: case 112: return 70009;
    default: return 70150;
  }
}

uint32_t nGetPublicErrorCode(const CXError& error) noexcept {
  if (!bIsEngineOwn(error)) return uint32_t(error.nCode);
  return nMapInternalErrorCode(uint32_t(error.nCode), uint32_t(error.nSystemError));
}

uint32_t nFixPublicErrorCode(CXError& error) noexcept {
  if (!bIsEngineOwn(error)) return uint32_t(error.nCode);
  const uint32_t published = nMapInternalErrorCode(uint32_t(error.nCode), uint32_t(error.nSystemError));
  error.nCode = int32_t(published);
  // The shown code is the published number less 70000: 70003 is shown as 3.
  error.nShownCode = int32_t(published - 70000);
  return published;
}

bool bIsLockErrorIdentifier(uint32_t identifier) noexcept {
  // Both ends of the range are included.
  return identifier == 70909 || (identifier >= 71301 && identifier <= 71313) || identifier == 72802 ||
         identifier == 72803;
}

void ThrowInternalError(uint32_t module, uint32_t location, uint32_t identifier, ...) {
  _CXErrorModule7 raised;
  va_list arguments;
  va_start(arguments, identifier);
  SetErrorV(raised.Error(), module, location, identifier, arguments);
  va_end(arguments);
  throw raised;
}

void ThrowInternalErrorInfo(int32_t infoType, const void* infoValue, uint32_t module, uint32_t location,
                            uint32_t identifier, ...) {
  _CXErrorModule7 raised;
  va_list arguments;
  va_start(arguments, identifier);
  SetErrorV(raised.Error(), module, location, identifier, arguments);
  va_end(arguments);
  raised.Error().SetInfoItem(infoType, infoValue);
  throw raised;
}

void ThrowEngineError(const char16_t* text, uint32_t identifier, ...) {
  _CXErrorModule7 raised;
  va_list arguments;
  va_start(arguments, identifier);
  raised.Error().SetErrorV(DatabaseModuleInfo(), identifier, arguments);
  va_end(arguments);
  // The caller's text takes the place of the module and location text that the other throwing
  // functions add.
  raised.Error().AddText(text);
  throw raised;
}

// Does nothing on null and returns 0 in every case. Earlier contents of the error are wiped first.
int32_t SetInternalError(CXError* error, uint32_t module, uint32_t location, uint32_t identifier, ...) noexcept {
  if (!error) return 0;
  error->Reset();
  va_list arguments;
  va_start(arguments, identifier);
  SetErrorV(*error, module, location, identifier, arguments);
  va_end(arguments);
  nFixPublicErrorCode(*error);
  return 0;
}

int32_t SetInternalErrorDefault(uint32_t module, uint32_t location, CXError* error) noexcept {
  if (!error) return 0;
  SetInternalError(error, module, location, kDefaultInternalError);
  // Added last, because SetInternalError resets the error and would erase it.
  error->AddText(u"##InternalError##");
  return 0;
}
