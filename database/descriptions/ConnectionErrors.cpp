/*
 * Turns a provider's failure report into a thrown engine error. The report's kind chooses the
 * error number, the provider's name, code and message fill its text, and the details are attached
 * as information items before the throw.
 */
#include "database/descriptions/ConnectionErrors.h"

#include <string>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/foundation/EngineError.h"

uint32_t nConnectionErrorOfKind(uint32_t kind) noexcept {
  // Kinds 1 to 7 are offsets from the general error 72801, so kind 3 gives 72804; kinds 0 and 9
  // fall through to 72801 itself.
  if (kind >= 1 && kind <= 7) return kErrConnectionFailed + kind;
  if (kind == 8) return kErrConnectionKind8;
  if (kind == 10) return kErrConnectionKind10;
  return kErrConnectionFailed;
}

void ThrowConnectionError(const SProviderError* error, const CConnectionDescription& connection) {
  const std::u16string provider = pszGetProviderName(connection.nGetProviderKind(), &connection);
  // Must come first, because the lines below read the report through the pointer.
  if (!error || !error->failed) throw _CXErrorModule7(kErrConnectionNoReport, provider.c_str());
  _CXErrorModule7 raised(nConnectionErrorOfKind(error->kind), provider.c_str(), error->nativeCode,
                         error->message.c_str());
  // The provider's own code and text, for the error queries of the
  // application.
  CXError& raisedError = raised.Error();
  // The items go in through a reference into the local object, so they must be set before the
  // throw hands that object on. Empty texts leave their items unset.
  raisedError.SetInfoItem(EIT_NATIVECODE, &error->nativeCode);
  if (!error->message.empty()) raisedError.SetInfoItem(EIT_NATIVEMESSAGE, error->message.c_str());
  if (!error->fileName.empty()) raisedError.SetInfoItem(EIT_LOGICALTABLENAME, error->fileName.c_str());
  if (!error->itemName.empty()) raisedError.SetInfoItem(EIT_ITEMNAME, error->itemName.c_str());
  throw raised;
}

void ThrowConnectionInternalError(const CConnectionDescription& connection, const std::u16string& fileName,
                                  uint32_t module, uint32_t line) {
  const std::u16string provider = pszGetProviderName(connection.nGetProviderKind(), &connection);
  _CXErrorModule7 raised(InternalErrorText(module, line).c_str(), kErrConnectionInternal, provider.c_str());
  raised.Error().SetInfoItem(EIT_LOGICALTABLENAME, fileName.c_str());
  throw raised;
}
