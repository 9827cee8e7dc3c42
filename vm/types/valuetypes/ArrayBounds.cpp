/*
 * Writes and reads array bounds as a count byte, 32-bit sizes and the element type, checking each
 * step so that a refusing or short stream ends in false.
 */
#include "vm/types/valuetypes/ArrayBounds.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"

bool WriteArrayBounds(CBinaryStream& stream, std::span<const int32_t> dimensions, const CValueType& type,
                      uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  bool written = dimensions.size() <= UINT8_MAX && stream.WriteByte(uint8_t(dimensions.size()));
  for (int32_t dimension : dimensions) written = written && stream.WriteInt32(uint32_t(dimension));
  return written && type.Write(stream, nOptions, pContext);
}

bool WriteArrayBounds(const CArrayBounds& bounds, CBinaryStream& stream) noexcept {
  return WriteArrayBounds(stream, bounds.dimensions, bounds.type, 0, nullptr);
}

bool bReadArrayBounds(CArrayBounds& bounds, CBinaryStream& stream, uint32_t nFlags, CXError* pError,
                      uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  if (stream.nRemaining() < 1) return false;
  const uint8_t count = stream.ReadByte();
  // From here on a false return leaves the bounds partly replaced.
  bounds.dimensions.clear();
  try {
    // Room is made inside the try block so that push_back below needs no allocation: an exception
    // leaving this noexcept function would end the program.
    bounds.dimensions.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint8_t i = 0; i < count; ++i) {
    if (stream.nRemaining() < 4) return false;
    const int32_t dimension = int32_t(stream.ReadInt32());
    if (dimension < 0 && !(nFlags & kBoundsAcceptNegative)) {
      if (pError) pError->SetError(VmModuleInfo(), kErrNegativeDimension);
      return false;
    }
    bounds.dimensions.push_back(dimension);
  }
  bounds.type.Release();
  bounds.type = CValueType();
  if (!bounds.type.bRead(stream, nOptions, pContext, nullptr) || stream.bReadPastEnd()) return false;
  // The mask drops bit 0x0100, so a code of 0x0100 alone counts as empty and gets size 0.
  bounds.nElementSize = (bounds.type.nCode() & 0xfeff) ? bounds.type.nStorageSize() : 0;
  return true;
}
