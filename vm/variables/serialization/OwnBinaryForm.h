#pragma once
// Classes whose objects write their own binary form: such an object is
// written in place as the id -2 and a "D102" record holding the bytes it
// writes, instead of an object record, and reads itself back from them.
#include <cstdint>

class CClassDescription;
class CInstance;
class CXError;
class IOwnFormSink;

class IOwnBinaryForm {
 public:
  // Appends the object's bytes through the sink's slot 2; answers
  // kOwnFormWritten, kOwnFormNotDone (an object record is written instead)
  // or kOwnFormFailed (the error set).
  virtual uint32_t nWriteOwnForm(CInstance* pObject, IOwnFormSink* pSink, CXError* pError) noexcept = 0;
  // Fills the object from the bytes it wrote; false with the error set.
  virtual bool bReadOwnForm(CInstance* pObject, const uint8_t* pBytes, uint32_t nLength, CXError* pError) noexcept = 0;

 protected:
  ~IOwnBinaryForm() = default;
};

// Gives a class its own form (null takes it away). The form must outlive
// its registration.
void SetOwnBinaryForm(const CClassDescription* pClass, IOwnBinaryForm* pForm) noexcept;
// The own form of the class or of its nearest base that has one; null when none.
IOwnBinaryForm* pOwnBinaryForm(const CClassDescription* pClass) noexcept;
