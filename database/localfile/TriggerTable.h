#pragma once
// Triggers of a data file: the names and codes of the record operations
// that carry them, and the per-file table of trigger procedures to run
// before ("A") or after ("P") an operation, with its text listing. The
// procedures are resolved and called through the execution context of the
// database context.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CXError;

enum : uint16_t {
  kTriggerAdd = 0,
  kTriggerWrite = 3,
  kTriggerModify = 16,
  kTriggerCrossOut = 18,
  kTriggerDelete = 21,
};

// The five operations in their order ("*" in a list of names).
inline constexpr uint16_t kTriggerOperations[] = {kTriggerModify, kTriggerAdd, kTriggerDelete, kTriggerWrite,
                                                  kTriggerCrossOut};

enum : uint16_t {
  kTriggerBefore = 1,
  kTriggerAfter = 2,
};

// The version marker of the component; its 14th character is the
// language of the build's names ("A" English, else French).
inline constexpr char16_t kVersionMarker[] = u"VersionVI: 20F";

// What the database context offers the triggers: resolving a procedure by
// name, the trigger information of the running call, and the call.
class ITriggerContext {
 public:
  // Null when the name is not a procedure of the program.
  virtual void* pResolveProcedure(const std::u16string& name) = 0;
  virtual void SetTriggerInformation(const std::u16string& fileName, const char16_t* timing,
                                     const char16_t* operation) = 0;
  // The procedure as resolved (null when stored by name only) and its
  // name; false with the error filled when the procedure fails.
  virtual bool bCallProcedure(void* procedure, const std::u16string& name, CXError& error) = 0;

 protected:
  ~ITriggerContext() = default;
};

// The copy context of the execution context: each object is copied once,
// and an object met again answers its existing copy.
class ITriggerCopyContext {
 public:
  // Null when the source has not been copied yet.
  virtual const void* pFindCopy(const void* source) = 0;
  virtual void RememberCopy(const void* source, const void* copy) = 0;

 protected:
  ~ITriggerCopyContext() = default;
};

// The code of an operation name in any language, ignoring case; raises
// 72603 with the name when it is unknown.
uint16_t nGetTriggerOperationCode(const std::u16string& name);
// The display name of the code in the build's language; null outside the table.
const char16_t* pszGetTriggerOperationName(uint16_t code) noexcept;

class CTriggerTable {
 public:
  explicit CTriggerTable(std::u16string fileName) : m_fileName(std::move(fileName)) {}

  // Stores an active entry for the key, replacing the one it had.
  void SetTrigger(uint16_t code, uint16_t timing, void* procedure, const std::u16string& procedureName);
  // Raises 72604 with the name when the procedure cannot be resolved.
  void AddTrigger(uint16_t code, uint16_t timing, const std::u16string& procedureName, ITriggerContext& context);
  bool bSetActive(uint16_t code, uint16_t timing, bool active) noexcept;
  bool bRemoveTrigger(uint16_t code, uint16_t timing) noexcept;
  // 0 when no active trigger has the key, else 1 after the call; a failed
  // call is raised as an engine error.
  int32_t RunTrigger(uint16_t timing, uint16_t code, ITriggerContext& context);
  void ListTriggers(std::u16string& text) const;
  uint32_t nCount() const noexcept { return uint32_t(m_entries.size()); }

  struct SEntry {
    bool active = true;
    void* procedure = nullptr;
    std::u16string procedureName;
  };

 private:
  friend void CloneTriggerTable(ITriggerCopyContext& context, const CTriggerTable& source,
                                CTriggerTable& destination);
  static constexpr uint32_t Key(uint16_t code, uint16_t timing) noexcept { return uint32_t(code) << 16 | timing; }

  std::u16string m_fileName;
  std::map<uint32_t, SEntry> m_entries;
};

// The destination takes the source's file name and its entries, copied
// once per copy context: a table met again shares the entries of its copy.
void CloneTriggerTable(ITriggerCopyContext& context, const CTriggerTable& source, CTriggerTable& destination);
// The key's flag, procedure and name of the entry.
void CloneTriggerEntry(const CTriggerTable::SEntry& source, CTriggerTable::SEntry& destination);
