#pragma once
// The binding record of a timed or event call of a procedure object: the
// execution context keeps one per registered call, naming the object the
// call is bound to, its owner and number, the procedure object and the
// answer its code gave when the binding was made.
#include <cstdint>

class IProcedureCode;

// The object a call is bound to; told when the record moves to another.
class IBindingTarget {
 public:
  virtual void Rebound(IBindingTarget* pNewTarget, void* pOwner, int32_t nNumber) noexcept = 0;

 protected:
  ~IBindingTarget() = default;
};

// A procedure object as the binding record uses it. Counted.
class IBoundProcedure {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // True when the object calls its procedure directly (no code to ask).
  virtual bool bIsDirect() noexcept = 0;
  // The object's code (one reference), or null.
  virtual IProcedureCode* pCode() noexcept = 0;

 protected:
  ~IBoundProcedure() = default;
};

class IProcedureCode {
 public:
  virtual void Release() noexcept = 0;
  virtual int32_t nBindingAnswer() noexcept = 0;

 protected:
  ~IProcedureCode() = default;
};

struct SBindingRecord {
  IBindingTarget* pTarget = nullptr;
  void* pOwner = nullptr;
  int32_t nNumber = 0;
  IBoundProcedure* pProcedure = nullptr;  // one reference
  int32_t nCachedAnswer = 0;
};

// Binds the record to a new target: the previous target is told, the
// record takes the values and one reference of the procedure object (the
// previous object's reference is given back), and keeps the code's answer
// when the object is not direct (else 0).
void SetBindingRecord(SBindingRecord& record, IBindingTarget* pTarget, void* pOwner, int32_t nNumber,
                      IBoundProcedure* pProcedure) noexcept;
// Gives back the record's reference and empties it.
void ClearBindingRecord(SBindingRecord& record) noexcept;
