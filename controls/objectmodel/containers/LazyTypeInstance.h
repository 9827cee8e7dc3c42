#pragma once
// A record that makes an instance of a language type on first use, through
// the type registry, and hands its data to the instance's operations.
// Without a registry nothing is made: the forwarded operations then answer
// 1 and the text is empty.
#include <cstdint>

class CLazyTypeInstance;

// An instance of a language type as the record reaches it.
class ITypeInstance {
 public:
  virtual void Release() noexcept = 0;
  // Ends the instance's work on the record's data, before it is released.
  virtual void End(void* data) noexcept = 0;
  virtual const char16_t* pszText(void* data) noexcept = 0;
  virtual int32_t nOperation(uint32_t operation, void* data, uintptr_t argument) noexcept = 0;

 protected:
  ~ITypeInstance() = default;
};

// The type registry's operations that make instances and describe objects.
class ITypeInstanceRegistry {
 public:
  // A new instance for the record, given the first arguments of the
  // operation that needs it; null when none can be made.
  virtual ITypeInstance* pCreateInstance(CLazyTypeInstance& record, uintptr_t argument) noexcept = 0;
  // The registry's kind of an object: above 2 it gives the object's text.
  virtual int32_t nKindOf(const void* object) noexcept = 0;
  virtual const char16_t* GetText(const void* object) noexcept = 0;

 protected:
  ~ITypeInstanceRegistry() = default;
};

class CLazyTypeInstance {
 public:
  // The registry may be null; the data stays the caller's.
  CLazyTypeInstance(ITypeInstanceRegistry* registry, void* data) noexcept : m_registry(registry), m_data(data) {}
  CLazyTypeInstance(const CLazyTypeInstance&) = delete;
  CLazyTypeInstance& operator=(const CLazyTypeInstance&) = delete;
  ~CLazyTypeInstance() { Release(); }

  // Runs one operation of the instance (made first when there is none) on
  // the data; 1 when there is no instance.
  int32_t nForward(uint32_t operation, uintptr_t argument) noexcept;
  // The registry's text of an object of a kind above 2, else the
  // instance's text of the data; empty without either.
  const char16_t* pszText(const void* object, uintptr_t argument) noexcept;
  // Ends and releases the instance; the record can make a new one.
  void Release() noexcept;

  ITypeInstance* pInstance() const noexcept { return m_instance; }

 private:
  ITypeInstance* pEnsureInstance(uintptr_t argument) noexcept;

  ITypeInstanceRegistry* m_registry;
  ITypeInstance* m_instance = nullptr;
  void* m_data;
};
