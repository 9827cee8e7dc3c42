// Declaration records from outside: the first byte picks the reader (an
// attribute list, a declaration record, array bounds, a type-reference
// table), the rest is its stored form.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/declarations/DeclarationRecords.h"
#include "vm/builtins/declarations/TypeRefTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  CBinaryStream stream;
  if (size > 1 && !stream.WriteBytes(data + 1, uint32_t(size - 1)))
    return 0;
  stream.bSetPosition(0);
  switch (data[0] % 4) {
    case 0: {
      std::unique_ptr<CDeclAttributeList> list;
      bReadAttributeList(&list, stream, 65001);
      break;
    }
    case 1: {
      CDeclarationRecord record;
      bReadDeclarationRecord(record, stream, 65001);
      break;
    }
    case 2: {
      CArrayBounds bounds;
      bReadArrayBounds(bounds, stream, data[0] & kBoundsAcceptNegative, nullptr);
      break;
    }
    default: {
      CTypeRefTable table;
      if (size > 1)
        table.Stored().WriteBytes(data + 1, uint32_t(size - 1));
      ReadTypeRefTable(table, 0);
      for (size_t i = 0; i < table.Entries().size(); ++i)
        pTypeRefEntry(table, int32_t(i), nullptr);
      break;
    }
  }
  return 0;
}
