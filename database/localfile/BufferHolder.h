#pragma once
// One use of a record buffer, released at the end of its scope.
#include "database/foundation/RefCounted.h"
#include "database/records/RecordBuffer.h"

using BufferHolder = UseHolder<CRecordBuffer>;
