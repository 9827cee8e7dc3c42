// The typed value's stream operations: the record functions of
// TypedValueRecord.h applied at the cursor of a byte-buffer stream.
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypedValueRecord.h"

namespace {

using PFN_nReadRecord = int (*)(CTypedValue*, const uint8_t*, size_t, size_t*) noexcept;

// Runs either record reader at the cursor and stores the position it returns, also after a failed
// read.
int nReadAtCursor(CTypedValue* pValue, CBinaryStream& stream, PFN_nReadRecord read) noexcept {
  // The readers work on the raw bytes of pData(), so an encoded stream has to be decoded first.
  if (stream.bIsEncoded() && !stream.bDecode()) {
    pValue->SetType(kTypeEmpty);
    return kResultUnreadableData;
  }
  size_t nPos = stream.nPosition();
  const int r = read(pValue, stream.pData(), stream.nSize(), &nPos);
  stream.bSetPosition(uint32_t(nPos));
  return r;
}

}  // namespace

bool CTypedValue::WriteToStream(CBinaryStream& stream) const noexcept {
  try {
    // The record is completed in a vector of its own, so running out of memory while building it
    // writes nothing to the stream.
    std::vector<uint8_t> record;
    return bWriteTypedValueRecord(*this, &record) &&
           stream.WriteBytes(record.data(), uint32_t(record.size()));
  } catch (...) {
    return false;
  }
}

int CTypedValue::ReadTaggedFromStream(CBinaryStream& stream) noexcept {
  return nReadAtCursor(this, stream, nReadTypedValueRecord);
}

int CTypedValue::ReadFromStream(CBinaryStream& stream) noexcept {
  return nReadAtCursor(this, stream, nReadUntaggedTypedValue);
}
