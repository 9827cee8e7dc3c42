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
  // Whether the binding still designates an item of a known file: 1 yes,
  // 0 when its file or its item is gone (the names are then resolved
  // again through the context).
  uint32_t (*bStillAvailable)(IDatabaseItemFace* self);
  // How the item stores its values: the item type of a time, date,
  // date-time or duration item (the kItemStorage numbers below), 0 for the
  // other items.
  uint32_t (*nStorageKind)(IDatabaseItemFace* self);
  // A property of the item (at the element) by number: 92 its null state,
  // 132 whether it can be null at all (read only), 115, 118 and 120 the
  // size, content and text of an object memo that keeps parts.
  uint32_t (*nReadProperty)(IDatabaseItemFace* self, CTypedValue* out, int32_t element, int32_t property);
  uint32_t (*nWriteProperty)(IDatabaseItemFace* self, const CTypedValue* value, int32_t element, int32_t property);
};

// The storage kinds: times as the digits HHMMSSCCC, dates as YYYYMMDD,
// date-times and durations in their binary forms.
enum : uint32_t {
  kItemStorageTime = 11,
  kItemStorageDate = 14,
  kItemStorageDateTime = 34,
  kItemStorageDuration = 35,
};

// The item properties the engine answers.
enum : int32_t {
  kItemPropertyNull = 92,
  kItemPropertyNullable = 132,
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
