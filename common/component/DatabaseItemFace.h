#pragma once
// The face of an item binding the database engine hands out for one item
// of a data file: the item's value in the file's current record, read and
// written by its logical file name and item number, so that the binding
// follows the file when it is closed and opened again. Its first word
// points to the table of its operations.
#include <cstdint>

class CTypedValue;
class CXError;
struct IDatabaseContextFace;
struct IDatabaseItemFace;

// One component of a composite key: the language type of its values and
// the bytes it takes in the key's value.
struct SKeyComponentFace {
  uint32_t valueType;
  uint32_t length;
};

// Element -1 is the item itself, 1 to its dimension one of its elements.
// Each answers 1 on success and 0 with the engine's error recorded in the
// context the binding came from.
struct SDatabaseItemOperations {
  void (*AddRef)(IDatabaseItemFace* self);
  void (*Release)(IDatabaseItemFace* self);
  uint32_t (*nRead)(IDatabaseItemFace* self, CTypedValue* out, int32_t element);
  uint32_t (*nWrite)(IDatabaseItemFace* self, const CTypedValue* value, int32_t element);
  // The language type of the item's values.
  uint32_t (*nValueType)(IDatabaseItemFace* self);
  // The components of a composite key, the first `room` into `parts`:
  // their number, 0 for an item that is no composite key.
  uint32_t (*nKeyComponents)(IDatabaseItemFace* self, SKeyComponentFace* parts, uint32_t room);
};

struct IDatabaseItemFace {
  const SDatabaseItemOperations* pOperations;
};

// The routine of a component type's member-access entry: the member of
// the name of one object of the type (an item of a record variable) as a
// binding read and written through the context (one reference in *out):
// 0 found, 1 the object has no members, 2 failed with the error set.
using NamedMemberRoutine = uint32_t (*)(void* object, const char16_t* name, IDatabaseContextFace* context,
                                        IDatabaseItemFace** out, CXError* error);
