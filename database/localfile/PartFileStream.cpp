/*
 * Asks for read access in both cases and adds write access unless readOnly is set, then hands a
 * refused open to RaiseStreamError with the path.
 */
#include "database/localfile/PartFileStream.h"

#include "common/streams/StreamProxy.h"
#include "database/localfile/LocalFileErrors.h"
#include "platform/Files.h"

void OpenPartFileStream(CStreamProxy& stream, const std::u16string& path, uint32_t disposition, bool readOnly) {
  const uint32_t access = platform::kFileAccessRead | (readOnly ? 0 : platform::kFileAccessWrite);
  if (!stream.bOpen(path.c_str(), access, platform::kFileShareRead | platform::kFileShareWrite, disposition, 0,
                    nullptr))
    RaiseStreamError(stream, path);
}
