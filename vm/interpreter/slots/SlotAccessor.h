#pragma once
// CSlotAccessor: what components and the machine's property accessors are
// handed when they must write a value into an evaluation-stack slot (a
// property read, an indexed read) or read one from it (a property write),
// so that they never touch the slot directly. It wraps the slot and its
// context for the length of the one call that receives it and never owns
// the slot. A multiple value is read through its first element.
//
// Every write builds the new value beside the slot and only then gives back
// what the slot held, so a value read from the slot may be written back; a
// failed write leaves the slot as it was.
#include <cstdint>

class CExecContext;
class CRefString;
class CTypedValue;
class CXError;
class IInstanceImplementation;
struct CStackEntry;

// The place a failed read of the slot reports its conversion failure with.
constexpr int32_t kSlotAccessorReadPlace = 67;

class CSlotAccessor {
 public:
  CSlotAccessor(CExecContext* pContext, CStackEntry* pSlot) noexcept : m_pContext(pContext), m_pSlot(pSlot) {}
  CSlotAccessor(const CSlotAccessor&) = delete;
  CSlotAccessor& operator=(const CSlotAccessor&) = delete;

  // The raw value at pStorage (read by the code in the type word's low
  // byte, bit 0x100 null) loaded into the slot. The size and the options
  // serve the accessors that read fixed-length storage.
  virtual bool bSetRaw(const void* pStorage, uint16_t nTypeWord, uint32_t nSize, uint32_t nOptions,
                       CXError* pError) noexcept;
  // The slot's value converted into pDestination as the wanted code; a
  // conversion failure is reported at kSlotAccessorReadPlace.
  virtual bool bGetRaw(void* pDestination, uint16_t nWanted, uint32_t nOptions, uint32_t nSize, CXError* pError,
                       const void* pFormat) noexcept;
  // The slot and its code without the null bit.
  virtual void GetSlot(CStackEntry** ppSlot, uint16_t* pnCode) noexcept;
  virtual bool bToTypedValue(CTypedValue* pOut, CXError* pError) noexcept;
  // Code 8.
  virtual void SetInt32(int32_t nValue) noexcept;
  // A new string copied from the text, code 16; null gives the empty text.
  virtual void SetString(const char16_t* pszText) noexcept;
  // Code 1 holding the value as given (not reduced to 0 or 1).
  virtual void SetBoolean(int32_t bValue) noexcept;
  virtual bool bFromTypedValue(const CTypedValue& value, CXError* pError) noexcept;
  // A dynamic object (an outside object) as the instance that stands for
  // it, code 111; null gives a slot that owns nothing.
  virtual void SetDynamicObject(IInstanceImplementation* pObject) noexcept;
  // The accessor's own bSetRaw and bGetRaw, reached through its table.
  virtual bool Call1(const void* pStorage, uint16_t nTypeWord, uint32_t nSize, uint32_t nOptions,
                     CXError* pError) noexcept;
  virtual bool Call2(void* pDestination, uint16_t nWanted, uint32_t nOptions, uint32_t nSize, CXError* pError,
                     const void* pFormat) noexcept;
  // The first 32-bit word of the slot's value.
  virtual uint32_t GetWord() noexcept;
  // The string handle shared: code 19 for the 8-bit form, 16 for the wide.
  virtual void SetSharedAnsiString(const CRefString& handle) noexcept;
  virtual void SetSharedString(const CRefString& handle) noexcept;
  // The slot resolved to the value it stands for, then read.
  virtual bool bResolveToTypedValue(CTypedValue* pOut, CXError* pError) noexcept;

 protected:
  ~CSlotAccessor() = default;
  // The slot itself, or the first element of a multiple value.
  CStackEntry* pValueSlot() const noexcept;
  CExecContext* pContext() const noexcept { return m_pContext; }

 private:
  // What the slot held given back, then the fresh value moved into it.
  void Replace(CStackEntry& fresh) noexcept;
  // Replace when the fresh value was filled, else the fresh value cleared.
  bool bReplaceIf(CStackEntry& fresh, bool bFilled) noexcept;

  CExecContext* m_pContext;
  CStackEntry* m_pSlot;
};

// The accessor of properties of objects and controls.
class CPlainSlotAccessor final : public CSlotAccessor {
 public:
  using CSlotAccessor::CSlotAccessor;
};
