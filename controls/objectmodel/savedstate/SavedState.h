#pragma once
// Saved state of fields and windows: values remembered between runs (a
// field's last value, a list's history, a window's position), each a text
// under a key text and a value name. They go to the machine's persistence
// store when there is one, else to the registry: REG_SZ values under
// HKEY_CURRENT_USER in the key formed from the project's registry key and
// the key text.
#include <cstdint>
#include <string>

// The machine's persistence store ("Persistance") as this library calls
// it: operations keep their positions.
class IPersistenceStore {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Release() noexcept = 0;  // 6
  virtual void Reserved7() noexcept {}
  // 8: writes one value.
  virtual void Write(const char16_t* key, const char16_t* name, const char16_t* text, uintptr_t zero,
                     uint32_t flags) noexcept = 0;
  // 9: 0 when the value is absent; else its text in out, handed back
  // through 10.
  virtual uint32_t nRead(const char16_t* key, const char16_t* name, const char16_t** out,
                         const char16_t* defaultText, uintptr_t zero, void* context) noexcept = 0;
  virtual void Free(const char16_t* text) noexcept = 0;  // 10

 protected:
  ~IPersistenceStore() = default;
};

// The value name whose absence is written as its own marker.
inline constexpr char16_t kSavedValueName[] = u"Val";
inline constexpr char16_t kSavedNullMarker[] = u"***<NULL>***";

// The registry key path of a key text under the project's key path; empty
// when the project has no key path.
std::u16string StateKeyPath(std::u16string_view projectKeyPath, std::u16string_view keyText);

// True when the key exists under HKEY_CURRENT_USER or could be made, with
// every missing parent.
bool bEnsureRegistryKey(std::u16string_view path) noexcept;
// A REG_SZ value, empty when it is missing, unreadable or of another type.
std::u16string ReadRegistryString(std::u16string_view path, std::u16string_view name) noexcept;

// Where the application's saved state goes.
class CSavedState {
 public:
  CSavedState() = default;
  CSavedState(const CSavedState&) = delete;
  CSavedState& operator=(const CSavedState&) = delete;
  // Releases the store.
  ~CSavedState();

  void SetProjectKeyPath(std::u16string path) noexcept { projectKeyPath_ = std::move(path); }
  // Takes the caller's reference of the store (kept until the end).
  void SetPersistence(IPersistenceStore* store) noexcept;
  IPersistenceStore* pPersistence() const noexcept { return store_; }

  void SaveStateValue(uint32_t flags, const char16_t* key, const char16_t* name, const char16_t* text) noexcept;
  // 1 with the text in out when a value was found; else 0 and out freed.
  int32_t bLoadStateValue(void* context, const char16_t* key, const char16_t* name, char16_t** out) noexcept;
  std::u16string GetStateKeyPath(const char16_t* key) const;

 private:
  std::u16string projectKeyPath_;
  IPersistenceStore* store_ = nullptr;
};
