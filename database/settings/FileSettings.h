#pragma once
// CFileSettings: what the program set for one data file under its logical
// name (password, folder, physical name, access mode and lock method, the
// 22 indexed options, per-item options, the serving connection, triggers
// and the handling of errors). The engine core keeps the shared ones and
// a template of defaults; an open data source keeps a private copy.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/localfile/TriggerTable.h"

class CConnectionDescription;
class CItemSettings;

inline constexpr uint32_t kFileOptionCount = 22;
inline constexpr uint32_t kStructureCheckOption = 17;
inline constexpr uint32_t kItemMemoModeOption = 5;  // the memo mode of an item, 1000 to 1003
inline constexpr uint32_t kLockMethodDefault = 1020;
inline constexpr int32_t kAccessRouteDirect = 1;
inline constexpr int32_t kAccessRouteRemote = 2;
inline constexpr uint32_t kErrorKindCount = 9;  // the kinds 1, 2, 4, 8, 16, 128, 256, 512, 1024

class CFileSettings {
 public:
  // The defaults of a core; the access mode follows the run's interface.
  explicit CFileSettings(bool runWithoutInterface);
  // Every setting of the template, under the name and short code given.
  CFileSettings(const CFileSettings& model, const std::u16string& logicalName, const std::u16string& shortCode);
  ~CFileSettings();
  // Every setting of the model; the name, the short code and the
  // references stay. A failure leaves no item settings and no connection.
  void CopyFrom(const CFileSettings& model);
  CFileSettings(const CFileSettings&) = delete;
  CFileSettings& operator=(const CFileSettings&) = delete;

  void AddRef() noexcept { m_refs.fetch_add(1); }
  // Deletes the object when no reference is left; answers those left.
  uint32_t Release() noexcept;
  uint32_t nRefs() const noexcept { return m_refs.load(); }

  const std::u16string& LogicalName() const noexcept { return m_logicalName; }
  void SetLogicalName(const std::u16string& name) { m_logicalName = name; }
  const std::u16string& ShortCode() const noexcept { return m_shortCode; }

  const std::u16string& Password() const noexcept { return m_password; }
  bool bPasswordGiven() const noexcept { return m_passwordGiven; }
  void SetPasswordGiven(bool given) noexcept { m_passwordGiven = given; }
  // Stores the password (empty clears it); true when it differs, ignoring
  // case, from the one stored: only then is the change passed on.
  bool SetPassword(const std::u16string& password);

  // The option block: options 0 to 3 and 5 to 21; option 4 (and a
  // number above 21) reads 0.
  int32_t nGetFileOption(uint32_t number) const noexcept;
  // Stores the value as the option and answers the previous one. Number 4
  // stands for options 1, 2 and 3 together: all three take the value and
  // the answer is the bitwise or of their previous values; a number
  // outside 1 to 21 addresses option 0.
  int32_t nSetFileOption(int32_t value, uint32_t number) noexcept;
  // The setting entry of the options: a number above 21 stores nothing and
  // answers 0; else as nSetFileOption.
  int32_t nSetFileOptionNotify(uint32_t number, int32_t value) noexcept;
  // Options 0, 5, 15, 19, 20, 21 of one item, kept in its item settings
  // record (which starts with the file's options when an option of the
  // item is first set); the item "*" sets the file-level option and every
  // item record.
  int32_t nItemOption(const std::u16string& item, uint32_t option) const;
  int32_t nSetItemOption(const std::u16string& item, uint32_t option, int32_t value);
  // The record of the item's options, null while none is set.
  const CItemSettings* pGetItemSettings(const std::u16string& item) const;

  uint32_t nAccessMode() const noexcept { return m_accessMode; }
  uint32_t nLockMethod() const noexcept { return m_lockMethod; }
  // True when the value changed.
  bool SetAccessMode(uint32_t mode) noexcept;
  bool SetLockMethod(uint32_t method) noexcept;

  // Trimmed, "/" made "\", trailing separators removed unless it is "\".
  void SetFolder(const std::u16string& folder);
  // The folder is inherited again.
  void ForgetFolder() noexcept;
  bool bFolderSet() const noexcept { return m_folderSet; }
  // The explicit folder; else the source of a local connection; else the
  // stored folder.
  std::u16string pszGetFolder() const;

  const std::u16string& PhysicalName() const noexcept { return m_physicalName; }
  void SetPhysicalName(const std::u16string& name);

  // The second text of the settings (change kind 5), empty when none.
  const std::u16string& TextOption5() const noexcept { return m_textOption5; }
  // Stored as given, an empty text clears it; true when the change was
  // passed on (nothing of this engine refuses it).
  bool SetTextOption5(const std::u16string& text);

  // The value list of the settings (change kind 6): a mode (1 to 3, 0
  // while none is set) and its values.
  struct SValueList {
    uint32_t mode = 0;
    std::vector<CTypedValue> values;
  };
  const SValueList& ValueList() const noexcept { return m_valueList; }
  void SetValueList(const SValueList& list) { m_valueList = list; }

  CConnectionDescription* pGetConnection() const noexcept { return m_connection; }
  // Holds one use of the description (null forgets the connection).
  void SetConnection(CConnectionDescription* connection) noexcept;

  int32_t nAccessRoute() const noexcept { return m_accessRoute; }
  void SetAccessRoute(int32_t route) noexcept { m_accessRoute = route; }

  struct SErrorHandling {
    int32_t mode = 2;
    std::u16string procedureName;
    void* procedure = nullptr;
  };
  // The entry of an error kind bit; false for a bit outside the nine kinds.
  bool SetErrorHandling(uint32_t kind, int32_t mode, const std::u16string& procedureName, void* procedure);
  const SErrorHandling* pErrorHandling(uint32_t kind) const noexcept;

  CTriggerTable& Triggers() noexcept { return m_triggers; }
  const CTriggerTable& Triggers() const noexcept { return m_triggers; }

 private:
  // The model's item records, each copied once through one clone map.
  void CopyItemSettings(const CFileSettings& model);
  void ReleaseItemSettings() noexcept;

  std::atomic<uint32_t> m_refs{0};
  std::u16string m_logicalName;
  std::u16string m_shortCode;
  std::u16string m_password;
  bool m_passwordGiven = false;
  std::array<int32_t, kFileOptionCount> m_options{};
  std::map<std::u16string, CItemSettings*> m_itemOptions;  // by folded item name, one reference each
  uint32_t m_accessMode;
  uint32_t m_lockMethod = kLockMethodDefault;
  std::u16string m_folder;
  bool m_folderSet = false;
  std::u16string m_physicalName;
  std::u16string m_textOption5;
  SValueList m_valueList;
  CConnectionDescription* m_connection = nullptr;
  int32_t m_accessRoute = kAccessRouteDirect;
  std::array<SErrorHandling, kErrorKindCount> m_errorHandling;
  CTriggerTable m_triggers;
};
