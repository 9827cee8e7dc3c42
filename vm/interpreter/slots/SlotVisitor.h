#pragma once
// What a slot standing for an object hands its object to
// (CStackEntry::nAcceptVisitor): one operation per kind of object. Each
// answers the visit's result, which the slot's visit answers as it is.
#include <cstdint>

class CArray;
class CInstance;
class CStructRef;
class CXError;
class IValueTypeDescription;
class IVariable;

// Answers of a slot's visit besides the visitor's own.
enum : int32_t {
  kSlotVisitFailed = 0,
  kSlotVisitNotOffered = 2,  // the slot's kind is not visited
  kSlotVisitAbsent = 3,      // a null or destroyed object the options accept
};

class ISlotVisitor {
 public:
  // Bit 0 accepts a null or destroyed class instance or dynamic structure
  // (the visit then answers kSlotVisitAbsent).
  uint32_t m_nOptions = 0;
  CXError* m_pError = nullptr;

  virtual int32_t nVisitArray(CArray& array) noexcept = 0;                          // 4130
  virtual int32_t nVisitObject(void* pObject) noexcept = 0;                         // 62, 113
  virtual int32_t nVisitStructure(void* pData, IValueTypeDescription* pDescription) noexcept = 0;  // 36
  virtual int32_t nVisitVariable(IVariable& variable) noexcept = 0;                 // 109
  virtual int32_t nVisitClassInstance(CInstance& instance) noexcept = 0;            // 37, 111
  virtual int32_t nVisitDynamicStructure(CStructRef& structure) noexcept = 0;       // 4132

 protected:
  ~ISlotVisitor() = default;
};
