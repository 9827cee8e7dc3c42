#pragma once
// The receiver through which a property read by switch hands its result:
// an integer, a boolean or a typed value (with the caller's error object).
// The operation order is fixed.
#include <cstdint>

class CTypedValue;
class CXError;

class IValueReceiver {
 public:
  virtual bool bTakeInteger(int32_t value) noexcept = 0;                        // 0
  virtual bool bTakeBoolean(bool value) noexcept = 0;                           // 1
  virtual bool bTakeValue(const CTypedValue& value, CXError* error) noexcept = 0;  // 2

 protected:
  ~IValueReceiver() = default;
};

// A receiver that stores what it takes into a typed value.
class CTypedValueReceiver final : public IValueReceiver {
 public:
  explicit CTypedValueReceiver(CTypedValue* out) noexcept : out_(out) {}
  bool bTakeInteger(int32_t value) noexcept override;
  bool bTakeBoolean(bool value) noexcept override;
  bool bTakeValue(const CTypedValue& value, CXError* error) noexcept override;
  // The target as a 32-bit integer, 0 when it holds no integer.
  int32_t nGetInt32() const noexcept;

 private:
  CTypedValue* out_;
};
