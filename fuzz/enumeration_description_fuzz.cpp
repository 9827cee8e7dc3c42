// Enumeration descriptions from outside: read, then the definitions read
// made into the members of one enumeration.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/enumerations/EnumerationRecords.h"

namespace {

struct NoBases : IEnumerationSource {
  CEnumeration* pEnumerationAt(int32_t) noexcept override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (size > 0 && !stream.WriteBytes(data, uint32_t(size)))
    return 0;
  stream.bSetPosition(0);
  SEnumDescription description;
  bReadEnumDescription(&description, stream, 65001);
  CEnumeration enumeration(u"Fuzz", 0, true);
  NoBases bases;
  for (const SEnumRecord& record : description.records)
    if (record.pDefinition)
      AddOwnMember(enumeration, *record.pDefinition, bases);
  return 0;
}
