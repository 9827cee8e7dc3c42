#pragma once
// The body shared by the fuzz programs that feed arbitrary bytes, after a
// valid common part, to a field made by the control factory: nothing read
// may crash or leak, and a record that loads writes bytes that load again
// into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"

namespace fieldrecord {

// The field list reads a record's type word before the field reads the rest.
constexpr uint32_t kTypeWordBytes = 4;

inline bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

inline CField* pMake(uint32_t kind) {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(kind, &part) != 0 || !part) std::abort();
  CField* field = pFieldOfInterface(part);
  if (!field) std::abort();
  return field;
}

inline std::vector<uint8_t> Written(CField* field) {
  CBinaryStream out;
  if (!field->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

// Reads the record the stream holds (its type word first) into the field;
// one that loads must write bytes that a second field of the kind loads and
// writes the same. Both fields are released.
inline void RoundTrip(uint32_t kind, CField* field, CBinaryStream& stream) {
  stream.bSetPosition(kTypeWordBytes);
  field->ReadDescription(stream);
  if (bNoError()) {
    const std::vector<uint8_t> first = Written(field);
    CField* again = pMake(kind);
    CBinaryStream copy;
    copy.WriteBytes(first.data(), uint32_t(first.size()));
    copy.bSetPosition(kTypeWordBytes);
    again->ReadDescription(copy);
    if (!bNoError() || Written(again) != first) std::abort();
    again->nReleaseReference();
  }
  field->nReleaseReference();
}

// The bytes as the kind part of a record after the field's common part.
inline void CommonPartRoundTrip(uint32_t kind, const uint8_t* data, size_t size) {
  CField* field = pMake(kind);
  CBinaryStream stream;
  if (!field->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  RoundTrip(kind, field, stream);
}

}  // namespace fieldrecord
