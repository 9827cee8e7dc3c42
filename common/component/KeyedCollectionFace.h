#pragma once
// The collection that a member of a component's type hands out when it is
// a keyed list (member kind 8): objects of one of the component's types
// reached by a key or by a 0-based position. The machine indexes and walks
// such a member through this face; each element it is given is an object
// of the member's element type (a counted value interface) with one count
// that the machine takes over.
#include <cstdint>

class CTypedValue;
class CXError;

class IKeyedCollectionFace {
 public:
  virtual int32_t AddRef() noexcept = 0;
  // The count left; the collection goes at 0.
  virtual int32_t Release() noexcept = 0;
  // The revision of the face the collection serves.
  virtual int32_t nVersion() noexcept = 0;
  virtual int32_t nCount(CXError* pError) noexcept = 0;
  // The element of the key, or null with the error set.
  virtual void* pElementByKey(const CTypedValue& key, CXError* pError) noexcept = 0;
  // The element at the 0-based position, or null with the error set.
  virtual void* pElementAt(int32_t nPosition, CXError* pError) noexcept = 0;
  // The key of the element at the position: 0, else 0x80000001 with the
  // error set.
  virtual uint32_t nKeyAt(int32_t nPosition, CTypedValue* pKey, CXError* pError) noexcept = 0;

 protected:
  ~IKeyedCollectionFace() = default;
};
