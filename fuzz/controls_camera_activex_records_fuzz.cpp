// Feeds arbitrary bytes, as the kind part of a camera's, a hosted
// control's or a multimedia field's record (after a valid common part; the
// first byte picks the kind), to a field made by the control factory: nothing may crash or leak,
// and a record that loads writes bytes that load again into the same bytes.
#include <cstdint>

#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/activex/ActiveXField.h"
#include "controls/standard/camera/Camera.h"
#include "controls/standard/multimedia/Multimedia.h"
#include "fuzz/FieldRecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7708)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  constexpr uint32_t kKinds[] = {CCamera::kControlType, CActiveXField::kControlType, CMultimedia::kControlType};
  const uint32_t kind = kKinds[data[0] % 3];
  ++data, --size;
  CField* field = fieldrecord::pMake(kind);
  CBinaryStream stream;
  // A multimedia field's own part comes before the common part it wraps.
  const bool wrapped = kind == CMultimedia::kControlType;
  if (!(wrapped ? stream.WriteInt32(kind) : field->bWriteCommonPart(stream))) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  fieldrecord::RoundTrip(kind, field, stream);
  return 0;
}
