#pragma once
// The objects of other parts of the machine that variables of some codes
// hold by pointer, each with one reference while it is held: the property
// objects of codes 53-55, the collections of 58, 64 and 82, the data-source
// objects of 70 and the native objects of 32 and 4128 (a variable of code 138
// holds the variable it refers to). Each kind is an interface its owner
// implements; the variables only count and forward through it.
#include <cstdint>
#include <string>

#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CXError;
struct CStackEntry;

class IHeldObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IHeldObject() = default;
};

// Codes 69 and 70: an object that gives its own text when a value of it is
// converted to a text.
class ITextObject : public IHeldObject {
 public:
  // 0 with the text, or a conversion result of 100 or more.
  virtual int nOwnText(std::u16string* pOut) noexcept = 0;

 protected:
  ~ITextObject() = default;
};

// Codes 58, 64 and 82: a collection whose current element the variable's
// element index names.
class ICollectionObject : public IHeldObject {
 public:
  // The position of an element index; -1 (error set) when it names none.
  virtual int32_t nPosition(int32_t nElement, CXError* pError) noexcept = 0;
  // The element at a position, assigned from or read into a stack entry.
  virtual bool bSetElement(int32_t nPosition, const CStackEntry& value, CExecContext* pContext,
                           CXError* pError) noexcept = 0;
  virtual bool bGetElement(int32_t nPosition, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~ICollectionObject() = default;
};

// An object bound to a variable's storage (a timer, a signal's waiter...):
// when the storage is freed it is told to stop while active, then released.
class IStorageBinding {
 public:
  virtual bool bActive() noexcept = 0;
  virtual void Stop() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IStorageBinding() = default;
};
