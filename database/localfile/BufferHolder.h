#pragma once
// One use of a record buffer, released at the end of its scope.
#include <memory>

#include "database/records/RecordBuffer.h"

struct SBufferUse {
  void operator()(CRecordBuffer* buffer) const noexcept { buffer->Release(); }
};
using BufferHolder = std::unique_ptr<CRecordBuffer, SBufferUse>;
