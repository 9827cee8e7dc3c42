#pragma once
// CDeviceServices: the language's hardware record key and voice recorder.
// One key at a time is registered on the hidden host window (hot-key id
// key + 3072, Win and key-up modifiers); pressing it starts a recording
// into the file named with the key, pressing it again stops it, and the
// procedure bound with the key is then called with the file's path. The
// recorder can also be driven directly (play, record, stop, close).
// Errors go to the services' error object, which the language functions
// hand on to their call.
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"

class CRecorderHost;

// The program's procedure called after a recording made with the key.
struct CProcedureBinding {
  void* context = nullptr;  // one reference
  uint32_t numbers[3] = {};
  int32_t calls = 0;
  CProcedureBinding() noexcept = default;
  CProcedureBinding(const CProcedureBinding&) = delete;
  CProcedureBinding& operator=(const CProcedureBinding&) = delete;
  ~CProcedureBinding();
};

class IDeviceServices {
 public:
  virtual ~IDeviceServices() = default;
};

class CDeviceServices final : public IDeviceServices {
 public:
  static constexpr uint32_t kHotKeyBase = 3072;
  static constexpr uint32_t kHotKeyModifiers = 0x1008;  // Win, fired on key-up
  static constexpr uint32_t kFileNameCapacity = 261;
  enum Command : int32_t { kPlay = 1, kRecord = 2, kStop = 3, kClose = 4 };

  CDeviceServices() noexcept = default;
  ~CDeviceServices() override;
  CDeviceServices(const CDeviceServices&) = delete;
  CDeviceServices& operator=(const CDeviceServices&) = delete;

  // Registers the key on the host window (10350 when refused); the key is
  // remembered either way.
  bool bRegisterKey(uint8_t key) noexcept;
  // Unregisters the key, tells the shell, and drops the procedure binding.
  void UnregisterKey() noexcept;
  // At most 261 characters; empty or null clears it.
  void SetFileName(const char16_t* name) noexcept;
  // An empty name drops the binding; else the procedure of the context's
  // code of that name, false (no binding) when it has none.
  bool bSetProcedure(void* context, const char16_t* name) noexcept;
  uint8_t nRecordKey() const noexcept { return key_; }
  const char16_t* pFileName() const noexcept { return fileName_.c_str(); }
  CProcedureBinding* pProcedure() const noexcept { return procedure_; }
  // Commands 1 to 4 on the recorder; false for another.
  bool bRecorderCommand(int32_t command, const char16_t* path) noexcept;
  CXError* pErrorObject() noexcept { return &error_; }
  CRecorderHost* pHost() const noexcept { return host_; }

  // Calls the bound procedure with the path of the recording that ended.
  void OnRecordingEnded(const std::u16string& path) noexcept;

 private:
  bool bEnsureHost() noexcept;
  void DropProcedure() noexcept;

  CRecorderHost* host_ = nullptr;  // one reference
  uint8_t key_ = 0;
  std::u16string fileName_;
  CProcedureBinding* procedure_ = nullptr;
  CXError error_;
};

// The library's device services, made on first use; released when the
// library ends.
CDeviceServices& TheDeviceServices() noexcept;
void ReleaseDeviceServices() noexcept;
