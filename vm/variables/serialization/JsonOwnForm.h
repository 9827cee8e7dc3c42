#pragma once
// Classes whose objects write and read their own JSON form: such an object
// (code 111) is written as a JSON object of the members it names itself,
// and read back from the members of a JSON object.
#include <cstdint>

class CClassDescription;
class CInstance;
class CTypedValue;
class CXError;
class IOwnFormSink;

// The table through which an object names its members while it writes.
class IJsonMemberTable {
 public:
  virtual uint32_t nLevel() noexcept = 0;  // 0: 1
  // 1: the member's name, then the value the member gives for itself
  // (written by its own code); false with the error set.
  virtual bool bWriteMember(const char16_t* pszName, const CTypedValue& value) noexcept = 0;
  // 2: one element of the JSON array being written, written as a member's
  // value is; false with the error set.
  virtual bool bWriteElement(const CTypedValue& value) noexcept = 0;

 protected:
  ~IJsonMemberTable() = default;
};

class IOwnJsonForm {
 public:
  // Writes the object's members, through the table or through the sink's
  // JSON writer (slot 4), inside the object the serializer opened; answers
  // kOwnFormWritten, kOwnFormNotDone (error 2612) or kOwnFormFailed (the
  // error set).
  virtual uint32_t nWriteOwnForm(CInstance* pObject, IOwnFormSink* pSink, IJsonMemberTable* pTable,
                                 CXError* pError) noexcept = 0;
  // Fills the object from the JSON object read: the sink's slot 5 gives its
  // members as a variant tree node (CVariantMember, children in the text's
  // order, no reference), valid during the call. False with the error set.
  virtual bool bReadOwnForm(CInstance* pObject, IOwnFormSink* pSink, CXError* pError) noexcept = 0;

 protected:
  ~IOwnJsonForm() = default;
};

// Gives a class its own JSON form (null takes it away). The form must
// outlive its registration.
void SetOwnJsonForm(const CClassDescription* pClass, IOwnJsonForm* pForm) noexcept;
// The own JSON form of the class or of its nearest base that has one; null when none.
IOwnJsonForm* pOwnJsonForm(const CClassDescription* pClass) noexcept;
