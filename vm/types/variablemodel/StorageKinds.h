#pragma once
// Storage services of the composite codes: arrays (34, 4130), structures
// (35, 36, 4132), procedure values (61), associative arrays (62), list literals
// (83), element and member references (108, 109), class instances (111,
// 4207), queues, stacks and lists (113), variant member nodes (143) and the
// reference pairs (37, 4133, 16421). The part that owns such objects
// registers the operations of each code it serves; the storage operations
// dispatch to them, so the composite classes plug in without this layer
// knowing them.
#include <cstdint>

class CExecContext;
class CTypedValue;
class CValueType;
class CXError;
class IElement;
struct CStackEntry;

// Answers of the property hooks.
enum : int { kStoragePropertyFailed = 0, kStoragePropertyDone = 1, kStoragePropertyNotOwn = 2 };

struct SStorageKind {
  // Gives one stored value its default (a new object, or none).
  bool (*bInit)(void* pStorage, const CValueType& type, const char16_t* pszName, CExecContext* pContext,
                CXError* pError) noexcept;
  // Releases what one stored value holds and clears it.
  void (*Free)(void* pStorage, const CValueType& type, CExecContext* pContext) noexcept;
  // Assigns one stored value over an initialised destination.
  bool (*bCopy)(void* pDest, const void* pSource, const CValueType& type, const char16_t* pszName,
                CExecContext* pContext, CXError* pError) noexcept;
  // Re-initialises one stored value in place; null: freed, then initialised.
  bool (*bReset)(void* pStorage, const CValueType& type, uint32_t nMode, const char16_t* pszName,
                 CExecContext* pContext, CXError* pError) noexcept;
  // *pbNull 1 when the stored value counts as null.
  bool (*bIsNull)(const void* pStorage, const CValueType& type, int32_t* pbNull, CExecContext* pContext,
                  CXError* pError) noexcept;
  // The stored value as a typed value (mode bits of bTypedValueFromStorage);
  // null: the storage operations' own forms apply (none for most composites).
  bool (*bToTypedValue)(const void* pStorage, const CValueType& type, CTypedValue* pOut, uint32_t nMode) noexcept;
  // A property of the stored value (the class name 21, the element count 23,
  // the emptiness 24, the sub-objects 36 and 37 ...): done, failed with the
  // error set, or not a property of this kind (the variable's own rules
  // apply). Null: the kind has no properties of its own.
  int (*nGetProperty)(const void* pStorage, const CValueType& type, int32_t nProperty, CStackEntry* pOut,
                      CExecContext* pContext, CXError* pError) noexcept;
  int (*nSetProperty)(void* pStorage, const CValueType& type, int32_t nProperty, const CStackEntry& source,
                      CExecContext* pContext, CXError* pError) noexcept;
  // The element interface of the stored object, with a reference for the
  // caller; null when none is referenced.
  IElement* (*pGetElement)(const void* pStorage, const CValueType& type) noexcept;
  // The size in bytes of the stored value (an array's elements, a
  // referenced object's data); null: the storage size of the type.
  int32_t (*nValueSize)(const void* pStorage, const CValueType& type) noexcept;
  // Takes one more reference on the object one stored value holds; null:
  // the kind's values are not shared by count. A kind that sets it stores
  // one pointer, and its Free drops one reference and clears the pointer.
  void (*AddRef)(const void* pStorage, const CValueType& type) noexcept;
};

// Installs (or, with null, removes) the services of a code (the full code
// without the null mark: 34 and 4130 are registered apart).
void RegisterStorageKind(uint16_t nCode, const SStorageKind* pKind) noexcept;
const SStorageKind* pStorageKind(uint16_t nCode) noexcept;
// Changes with every registration: an answer derived from the registered
// kinds holds while it is unchanged.
uint32_t nStorageKindsGeneration() noexcept;
