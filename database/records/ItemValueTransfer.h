#pragma once
// How an item's value leaves and enters the record without passing through
// a typed value of the item first: a receiver takes the bytes of the value
// in the item's own form (with the item's language type, the conversion
// flags and the size code), a provider fills the item's place or answers a
// value. CLanguageValue is both for a value the language holds.
#include <cstdint>

#include "common/values/CTypedValue.h"

class CXError;

// Conversion flags handed to receivers: the 8-bit texts of item types 11
// and 14, and a fixed-size 8-bit text padded with spaces to its size less
// its terminator (the size code) or stripped of its trailing spaces.
enum : uint32_t {
  kTransferStoredType11 = 0x200,
  kTransferStoredType14 = 0x100,
  kTransferPadText = 0x10000,
  kTransferTrimText = 0x20000,
};

class IValueReceiver {
 public:
  // The value's significant bytes: a text without its terminator, a binary
  // without its length, a fixed value over its element size.
  virtual bool bTakeBytes(const uint8_t* bytes, uint32_t length, uint32_t languageType, uint32_t flags,
                          uint32_t sizeCode, CXError* error) = 0;
  virtual bool bTakeValue(const CTypedValue& value, CXError* error) = 0;

 protected:
  ~IValueReceiver() = default;
};

class IValueProvider {
 public:
  // The value to store (null: none, written as the empty value).
  virtual const CTypedValue* pGetValue() = 0;

 protected:
  ~IValueProvider() = default;
};

// A language value read into or written from an item.
class CLanguageValue final : public IValueReceiver, public IValueProvider {
 public:
  explicit CLanguageValue(CTypedValue& value) noexcept : m_value(value) {}
  bool bTakeBytes(const uint8_t* bytes, uint32_t length, uint32_t languageType, uint32_t flags, uint32_t sizeCode,
                  CXError* error) override;
  bool bTakeValue(const CTypedValue& value, CXError* error) override;
  const CTypedValue* pGetValue() override { return &m_value; }

 private:
  CTypedValue& m_value;
};

// Whether values of the type hold content of their own length (texts and
// byte strings) rather than a fixed image.
bool bIsContentType(uint32_t languageType) noexcept;
// Whether the value holds bytes a composite key is searched by: a byte
// string or an 8-bit text.
bool bHoldsKeyBytes(const CTypedValue& value) noexcept;
