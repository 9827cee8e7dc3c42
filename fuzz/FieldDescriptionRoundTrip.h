#pragma once
// The body shared by the fuzz programs that feed arbitrary bytes to a
// field's description reader, or the reader of one block of it: nothing read
// may crash or leak, and a description that loads writes back into bytes that
// load again and write the same.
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

// The reader and writer of one description: a field's whole description
// (whose first word, the kind, the reader does not take) or a block of it.
template <class Field>
struct Reader {
  bool (Field::*write)(CBinaryStream&);
  void (Field::*read)(CBinaryStream&);
  uint32_t skipped = 0;  // leading bytes written that the reader does not take
};

template <class Field>
Reader<Field> WholeDescription() {
  return {&Field::bWriteDescription, &Field::ReadDescription, kKindWord};
}

template <class Field>
std::vector<uint8_t> Written(Field* field, const Reader<Field>& reader) {
  CBinaryStream out;
  if (!(field->*reader.write)(out) || out.nSize() < reader.skipped) std::abort();
  return std::vector<uint8_t>(out.pData() + reader.skipped, out.pData() + out.nSize());
}

template <class Field>
bool bLoad(Field* field, const Reader<Field>& reader, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  (field->*reader.read)(stream);
  return !bTakePendingError();
}

// Loads the bytes into a new field; one that loads must write bytes that a
// second field loads and writes the same.
template <class Field>
void RoundTrip(int32_t (*create)(IFieldWindowPart**) noexcept, const Reader<Field>& reader, const uint8_t* data,
               size_t size) {
  Field* field = pNewField<Field>(create);
  if (bLoad(field, reader, data, size)) {
    const std::vector<uint8_t> once = Written(field, reader);
    Field* again = pNewField<Field>(create);
    if (!bLoad(again, reader, once.data(), once.size()) || Written(again, reader) != once) std::abort();
    again->nReleaseReference();
  }
  field->nReleaseReference();
}

template <class Field>
void RoundTrip(int32_t (*create)(IFieldWindowPart**) noexcept, const uint8_t* data, size_t size) {
  RoundTrip<Field>(create, WholeDescription<Field>(), data, size);
}

}  // namespace fielddescription
