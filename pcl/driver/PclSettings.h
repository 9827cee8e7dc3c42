#pragma once
// The print settings object that the driver hands to the printing caller: a
// reference-counted block of 64 property words behind {size 264, version
// 110}, one further value and an attached object. The driver reads none of
// the properties; they are stored and returned for the caller. Operations
// are in the order the caller calls them by.
#include <atomic>
#include <cstdint>

// An object the caller attaches to the settings; operation 1 hears of its
// replacement.
class ISettingsAttachment {
 public:
  virtual void Operation0() noexcept = 0;
  virtual void Replaced(ISettingsAttachment* next, uint32_t argument) noexcept = 0;

 protected:
  ~ISettingsAttachment() = default;
};

inline constexpr uint32_t kSettingsSize = 264;
inline constexpr uint32_t kSettingsVersion = 110;

#define KP_SETTINGS_PAIR(word)                                          \
  virtual void SetWord##word(uint32_t value) noexcept { m_block[word] = value; } \
  virtual uint32_t nGetWord##word() noexcept { return m_block[word]; }

class CPclSettings final {
 public:
  CPclSettings() noexcept { Reset(); }
  CPclSettings(const CPclSettings&) = delete;
  CPclSettings& operator=(const CPclSettings&) = delete;

  // 0-5
  virtual uint32_t AddRef() noexcept { return uint32_t(++m_refCount); }
  virtual uint32_t Release() noexcept;
  virtual uint32_t nKind() noexcept { return 3; }
  virtual uint32_t* pBlock() noexcept { return m_block; }
  virtual CPclSettings* pSelf() noexcept { return this; }
  virtual uint32_t nReserved5() noexcept { return 0; }
  // 6-95
  KP_SETTINGS_PAIR(2) KP_SETTINGS_PAIR(59) KP_SETTINGS_PAIR(4) KP_SETTINGS_PAIR(5) KP_SETTINGS_PAIR(22)
  KP_SETTINGS_PAIR(6) KP_SETTINGS_PAIR(7) KP_SETTINGS_PAIR(10) KP_SETTINGS_PAIR(20) KP_SETTINGS_PAIR(26)
  KP_SETTINGS_PAIR(45) KP_SETTINGS_PAIR(46) KP_SETTINGS_PAIR(43) KP_SETTINGS_PAIR(12) KP_SETTINGS_PAIR(13)
  KP_SETTINGS_PAIR(14) KP_SETTINGS_PAIR(15) KP_SETTINGS_PAIR(53) KP_SETTINGS_PAIR(54) KP_SETTINGS_PAIR(63)
  KP_SETTINGS_PAIR(24) KP_SETTINGS_PAIR(25) KP_SETTINGS_PAIR(38) KP_SETTINGS_PAIR(61) KP_SETTINGS_PAIR(3)
  KP_SETTINGS_PAIR(27) KP_SETTINGS_PAIR(8) KP_SETTINGS_PAIR(9) KP_SETTINGS_PAIR(39) KP_SETTINGS_PAIR(64)
  KP_SETTINGS_PAIR(21) KP_SETTINGS_PAIR(28) KP_SETTINGS_PAIR(47) KP_SETTINGS_PAIR(48) KP_SETTINGS_PAIR(49)
  KP_SETTINGS_PAIR(36) KP_SETTINGS_PAIR(37) KP_SETTINGS_PAIR(40) KP_SETTINGS_PAIR(23) KP_SETTINGS_PAIR(18)
  KP_SETTINGS_PAIR(19) KP_SETTINGS_PAIR(16) KP_SETTINGS_PAIR(17) KP_SETTINGS_PAIR(35) KP_SETTINGS_PAIR(29)
  // 96-100
  virtual uint32_t bWord29Set() noexcept { return m_block[29] != 0 ? 1 : 0; }
  KP_SETTINGS_PAIR(32)
  virtual void SetWord33(uint32_t value) noexcept { m_block[33] = value; }
  virtual uint32_t nGetWord34() noexcept { return m_block[34]; }
  // 101-114
  KP_SETTINGS_PAIR(44) KP_SETTINGS_PAIR(62) KP_SETTINGS_PAIR(41) KP_SETTINGS_PAIR(42) KP_SETTINGS_PAIR(51)
  KP_SETTINGS_PAIR(50) KP_SETTINGS_PAIR(65)
  // 115-120
  virtual uint32_t nGetWord34Again() noexcept { return m_block[34]; }
  virtual uint32_t nGetWord31() noexcept { return m_block[31]; }
  virtual void SetWord34(uint32_t value) noexcept { m_block[34] = value; }
  KP_SETTINGS_PAIR(60)
  virtual uint32_t nReserved120() noexcept { return 0; }
  // 121-124
  virtual uint32_t nGetFurtherValue() noexcept { return m_furtherValue; }
  virtual void SetFurtherValue(uint32_t value) noexcept { m_furtherValue = value; }
  virtual ISettingsAttachment* pGetAttachment() noexcept { return m_attachment; }
  virtual void SetAttachment(ISettingsAttachment* attachment, uint32_t argument) noexcept;

  // Clears the block and writes its size and version again.
  void Reset() noexcept;
  int32_t nRefCount() const noexcept { return m_refCount; }

 protected:
  ~CPclSettings();

 private:
  uint32_t m_block[kSettingsSize / 4];
  uint32_t m_furtherValue = 0;
  ISettingsAttachment* m_attachment = nullptr;
  std::atomic<int32_t> m_refCount{1};
};

#undef KP_SETTINGS_PAIR
