// Feeds arbitrary bytes, as the own part of a check box's or a radio
// button's record (after a valid common part), or as one option's record,
// to fields made by the control factory (the first byte picks which):
// nothing may crash or leak, and a record that loads writes bytes that
// load again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"

namespace {

constexpr uint32_t kCheckBoxKind = 5, kRadioButtonKind = 6, kOptionKind = 50;

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

IFieldWindowPart* pMake(uint32_t kind) {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(kind, &part) != 0 || !part) std::abort();
  return part;
}

// A field's whole record, its common part as a fresh field writes it.
bool bReadField(CCheckBox* field, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (!field->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  field->ReadDescription(stream);
  return bNoError();
}

std::vector<uint8_t> Written(CCheckBox* field) {
  CBinaryStream out;
  if (!field->bWriteDescription(out)) std::abort();
  return Bytes(out);
}

void CheckField(uint32_t kind, const uint8_t* data, size_t size) {
  auto* field = dynamic_cast<CCheckBox*>(pMake(kind));
  if (!field) std::abort();
  if (bReadField(field, data, size)) {
    const std::vector<uint8_t> first = Written(field);
    auto* again = dynamic_cast<CCheckBox*>(pMake(kind));
    CBinaryStream stream;
    stream.WriteBytes(first.data(), uint32_t(first.size()));
    stream.bSetPosition(0);
    again->ReadDescription(stream);
    if (!bNoError() || Written(again) != first) std::abort();
    again->Release();
  }
  field->Release();
}

void CheckOption(const uint8_t* data, size_t size) {
  auto* option = dynamic_cast<COption*>(pMake(kOptionKind));
  if (!option) std::abort();
  CBinaryStream in;
  in.WriteBytes(data, uint32_t(size));
  in.bSetPosition(0);
  option->ReadDescription(in);
  if (bNoError() && !in.bReadPastEnd()) {
    CBinaryStream out;
    if (!option->WriteDescription(out)) std::abort();
    const std::vector<uint8_t> first = Bytes(out);
    auto* again = dynamic_cast<COption*>(pMake(kOptionKind));
    out.bSetPosition(0);
    again->ReadDescription(out);
    CBinaryStream twice;
    if (!bNoError() || !again->WriteDescription(twice) || Bytes(twice) != first) std::abort();
    again->Release();
  }
  option->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7708)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: CheckField(kCheckBoxKind, data + 1, size - 1); break;
    case 1: CheckField(kRadioButtonKind, data + 1, size - 1); break;
    default: CheckOption(data + 1, size - 1); break;
  }
  return 0;
}
