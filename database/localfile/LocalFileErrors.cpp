/*
 * Builds the engine's internal errors and throws them with the path attached as an info item, so
 * control never comes back to the caller.
 */
#include "database/localfile/LocalFileErrors.h"

#include "common/streams/StreamProxy.h"

void RaiseDataFileError(uint32_t code, const std::u16string& path) {
  _CXErrorModule7 error(u"##InternalError##", code, path.c_str());
  error.Error().SetInfoItem(EIT_PATHFIC, path.c_str());
  throw error;
}

void RaiseRecordError(uint32_t code, const std::u16string& path, int64_t recordNumber) {
  _CXErrorModule7 error(u"##InternalError##", code, path.c_str());
  error.Error().SetInfoItem(EIT_PATHFIC, path.c_str());
  error.Error().SetInfoItem(EIT_RECNUM, &recordNumber);
  throw error;
}

void RaiseStreamError(CStreamProxy& stream, const std::u16string& path) {
  _CXErrorModule7 error(u"##InternalError##", kErrDamagedHeader, path.c_str());
  // The stream's own error, if any, takes over from the damaged-header one. The path is set
  // afterwards so that it goes onto the copied error.
  if (const CXError* cause = stream.pGetError()) error.Error().CopyFrom(*cause);
  error.Error().SetInfoItem(EIT_PATHFIC, path.c_str());
  throw error;
}
