#pragma once
// The procedure assigned to a menu option: it runs in place of the
// option's selection code, on the option's language value, with the
// option's parameter as its one argument when the option has one.
#include <atomic>
#include <cstdint>
#include <string>

class CField;
class CMenuItem;
class CTypedValue;
class CXError;

class IAssignedProcedure {
 public:
  virtual void AddReference() noexcept = 0;
  virtual void Release() noexcept = 0;
  // Runs for the item; `self` is the item's language value. Whether the
  // procedure ran without error (the error object receives its errors).
  virtual bool bRun(CMenuItem& item, void* self, const CTypedValue* parameter, CXError* error) noexcept = 0;

 protected:
  ~IAssignedProcedure() = default;
};

// A procedure of the code named in the item's window: the window's own or
// the project's, looked up by its name in the window's code context each
// time it runs.
class CNamedProcedure final : public IAssignedProcedure {
 public:
  // With one reference for the caller; null without memory.
  static CNamedProcedure* pCreate(const std::u16string& name) noexcept;
  void AddReference() noexcept override { ++references_; }
  void Release() noexcept override;
  bool bRun(CMenuItem& item, void* self, const CTypedValue* parameter, CXError* error) noexcept override;
  const std::u16string& Name() const noexcept { return name_; }
  // Whether the code of the window (or of the field's window) has a
  // procedure of the name; the error object tells why not.
  static bool bExistsFor(CField& window, const std::u16string& name, CXError* error) noexcept;

 private:
  explicit CNamedProcedure(std::u16string name) noexcept : name_(std::move(name)) {}
  ~CNamedProcedure() = default;
  std::atomic<int32_t> references_{1};
  std::u16string name_;
};
