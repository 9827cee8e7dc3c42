// Reads outside bytes as value types through the type context of a running
// project (no classes), as a compiled module's variables are read: an
// associative array's description goes into the project's own holder.
// Malformed input must fail without reading past the data; what was read
// is written back and used to make a usable array.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

namespace {

// An associative array made from the description that was read, with one
// element.
void UseAssociative(const CValueType& type) {
  auto* pDescription = static_cast<CAssociativeDescription*>(type.pDescription());
  CAssociativeArray* pDeclared = pDescription ? pDescription->pDeclared() : nullptr;
  CAssociativeArray* pArray = pDeclared ? pDeclared->pClone(-1) : nullptr;
  if (!pArray) return;
  if (pArray->bInitialise(nullptr)) {
    CTypedValue key;
    key.SetInt32(1);
    pArray->pAddKey(key, nullptr, nullptr);
  }
  pArray->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BindOwnValueOperations();
  CClassTable classes;
  CProjectTypeContext context(classes);
  CBinaryStream stream;
  stream.WriteBytes(data, static_cast<uint32_t>(size));
  stream.bSetPosition(0);
  while (stream.nRemaining() > 0) {
    const uint32_t before = stream.nPosition();
    CValueType type;
    const bool bOk = type.bRead(stream, 0, &context, nullptr);
    if (bOk) {
      CBinaryStream out;
      type.Write(out, 0, &context);
      if (type.nCode() == 62) UseAssociative(type);
    }
    type.Release();
    if (!bOk || stream.nPosition() == before) break;
  }
  if (stream.nPosition() > stream.nSize()) __builtin_trap();
  return 0;
}
