#pragma once
// The two operation tables through which the native-call code and the
// accessors reach the parameter list of a native function description:
// the array functions (12 slots) and the collection interface (20 slots).
// Functions are declared in slot order; slots the list does not serve
// answer the shared constants or "not supported". Positions are 0-based.
#include <cstdint>

class IElement;

class IApiParameterArray {
 public:
  virtual int32_t Release() noexcept = 0;                                          // 0, of the list
  virtual int32_t nArrayQuery1() noexcept { return 1; }                            // 1
  // 2: appends an existing parameter (one reference added); *pnIndex gets
  // the count before the append.
  virtual uint32_t nAppend(IElement* pElement, int32_t* pnIndex) noexcept = 0;     // 2
  virtual uint32_t nAppendNew(int32_t* pnIndex) noexcept = 0;                      // 3
  virtual uint32_t nArraySlot4() noexcept { return 0x80000003u; }                  // 4
  virtual uint32_t nInsert(int32_t nPosition, IElement* pElement) noexcept = 0;    // 5
  virtual uint32_t nInsertNew(int32_t nPosition) noexcept = 0;                     // 6
  virtual uint32_t nArraySlot7() noexcept { return 0x80000003u; }                  // 7
  virtual uint32_t nDelete(int32_t nPosition) noexcept = 0;                        // 8
  virtual uint32_t nDeleteAll() noexcept = 0;                                      // 9
  virtual uint32_t nSwap(int32_t nFirst, int32_t nSecond) noexcept = 0;            // 10
  virtual uint32_t nMove(int32_t nFrom, int32_t nTo) noexcept = 0;                 // 11

 protected:
  ~IApiParameterArray() = default;
};

class IApiParameterCollection {
 public:
  virtual void AddRef() noexcept = 0;                                              // 0
  // 1: at 0 the list empties itself (it lives inside its description).
  virtual int32_t Release() noexcept = 0;                                          // 1
  virtual intptr_t nCollectionQuery2() noexcept { return 0; }                      // 2
  virtual int32_t nCollectionQuery3() noexcept { return 1; }                       // 3
  virtual IApiParameterCollection* pCollectionSelf4() noexcept { return this; }    // 4
  virtual IApiParameterCollection* pCollectionSelf5() noexcept { return this; }    // 5
  virtual int32_t nCollectionQuery6() noexcept { return 1; }                       // 6
  virtual int32_t nCount() const noexcept = 0;                                     // 7
  // 8: with a reference; null for a negative position; a position at or
  // past the end first grows the list with new parameters.
  virtual IElement* pElementAt(int32_t nPosition) noexcept = 0;                    // 8
  virtual uint32_t nCollectionSlot9() noexcept { return 0x80000003u; }             // 9
  // 10: the array functions, with one more reference.
  virtual IApiParameterArray* pArrayFunctions() noexcept = 0;                      // 10
  virtual uint32_t nCollectionSlot11() noexcept { return 0x80000003u; }            // 11
  virtual uint32_t nCollectionSlot12() noexcept { return 0x80000003u; }            // 12
  virtual uint32_t nCollectionSlot13() noexcept { return 0x80000003u; }            // 13
  virtual uint32_t nCollectionSlot14() noexcept { return 0x80000003u; }            // 14
  virtual uint32_t nCollectionSlot15() noexcept { return 0x80000003u; }            // 15
  virtual uint32_t nCollectionSlot16() noexcept { return 0x80000003u; }            // 16
  virtual uint32_t nCollectionSlot17() noexcept { return 0x80000003u; }            // 17
  virtual uint32_t nCollectionSlot18() noexcept { return 0x80000003u; }            // 18
  virtual uint32_t nCollectionSlot19() noexcept { return 0x80000003u; }            // 19

 protected:
  ~IApiParameterCollection() = default;
};
