#pragma once
// The body shared by the fuzz programs that feed arbitrary bytes to a
// field's description reader: nothing read may crash or leak, and a
// description that loads writes back into bytes that load again and write
// the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

namespace fielddescription {

constexpr uint32_t kKindWord = 4;

inline bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

// A new field of the kind that create makes.
template <class Field>
Field* pNewField(int32_t (*create)(IFieldWindowPart**) noexcept) {
  IFieldWindowPart* made = nullptr;
  if (create(&made) < 0 || !made) std::abort();
  return static_cast<Field*>(made);
}

// The description as written, without its kind word.
template <class Field>
std::vector<uint8_t> Written(Field* field) {
  CBinaryStream out;
  if (!field->bWriteDescription(out) || out.nSize() < kKindWord) std::abort();
  return std::vector<uint8_t>(out.pData() + kKindWord, out.pData() + out.nSize());
}

template <class Field>
bool bLoad(Field* field, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  field->ReadDescription(stream);
  return !bTakePendingError();
}

// Loads the bytes into a new field; one that loads must write bytes that a
// second field loads and writes the same.
template <class Field>
void RoundTrip(int32_t (*create)(IFieldWindowPart**) noexcept, const uint8_t* data, size_t size) {
  Field* field = pNewField<Field>(create);
  if (bLoad(field, data, size)) {
    const std::vector<uint8_t> once = Written(field);
    Field* again = pNewField<Field>(create);
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  field->nReleaseReference();
}

}  // namespace fielddescription
