#pragma once
// What the machine hands an object of a component's type when a program
// serialises it or reads it back: the serialiser's kind, named members
// whose values are single values or lists of values, and the run's error
// object. A type record names the two routines that take it.
#include <cstdint>

class CTypedValue;
class CXError;

// Kinds a serialiser answers.
enum : uint32_t { kObjectSerializerJson = 3 };

class IObjectSerializer {
 public:
  virtual uint32_t nKind() noexcept = 0;
  virtual CXError* pError() noexcept = 0;

  // Writing: a member's name, then its value or a list of values.
  virtual void WriteMemberName(const char16_t* name) noexcept = 0;
  virtual void OpenList() noexcept = 0;
  virtual void CloseList() noexcept = 0;
  // False with the error set when the value has no form here.
  virtual bool bWriteValue(const CTypedValue& value) noexcept = 0;

  // Reading: the members read, in the order of the text.
  virtual uint32_t nMemberCount() noexcept = 0;
  virtual const char16_t* pszMemberName(uint32_t member) noexcept = 0;
  // The number of values of a member that is a list, -1 for one value.
  virtual int32_t nListCount(uint32_t member) noexcept = 0;
  // The member's value (element -1) or one value of its list, copied.
  virtual bool bReadValue(uint32_t member, int32_t element, CTypedValue* out) noexcept = 0;

 protected:
  ~IObjectSerializer() = default;
};

// The routines of a type record: the object written into or read from the
// serialiser; 1 when done, 0 when nothing was done (a kind the object does
// not serialise) or on failure (the serialiser's error set).
using ObjectSerializeRoutine = uint32_t (*)(void* object, IObjectSerializer* serializer);
