#pragma once
// The project interface that components ask the machine for (object query
// class id 3, "VMProjet"): the running project's name, files and texts of
// its description, and the machine's query. The operations keep their
// positions in the table; positions 3-6 do nothing.
#include <cstdint>
#include <string>

class IVmProject {
 public:
  virtual uint32_t nKind() noexcept { return 14; }  // 0
  virtual uint32_t nSlot1() noexcept { return 1; }  // 1
  virtual uint32_t nSlot2() noexcept { return 0; }  // 2
  virtual void Slot3() noexcept {}                  // 3
  virtual void Slot4() noexcept {}                  // 4
  virtual void Slot5() noexcept {}                  // 5
  virtual void Slot6() noexcept {}                  // 6
  // The paths of the description's file entries: a cursor of 0 starts
  // again. 1 with the path's address in the cursor while there is one,
  // else 0.
  virtual bool bEnumerateFiles(uintptr_t* cursor) noexcept = 0;  // 7
  // The text of a file with the common header, kept until the next read;
  // "" when it holds none, null when it cannot be read.
  virtual const char16_t* pszReadFileText(const char16_t* path) noexcept = 0;  // 8
  // The project description's name, else (no project) the application
  // name of position 27; "" when empty.
  virtual const char16_t* pszProjectName() noexcept = 0;  // 9
  // The application's registry key under the current user's hive; null
  // without a machine.
  virtual const char16_t* pszRegistryKey() noexcept = 0;  // 10
  // Words and texts of the description (0 or null without a project).
  virtual uint32_t nDescriptionFlags() noexcept = 0;   // 11
  virtual uintptr_t nEnvironmentRecord() noexcept { return 0; }  // 12
  virtual uint32_t nDatabaseWord() noexcept = 0;       // 13
  virtual uint32_t nNationWord() noexcept = 0;         // 14
  virtual const char16_t* pszInfoText() noexcept = 0;  // 15: null when empty
  // Keeps the text; when the standard functions are loaded, calls their
  // language function 300 with it in the main context and answers that
  // call's answer, else 0.
  virtual uintptr_t nSetTextAndCall(const char16_t* text) noexcept = 0;  // 16
  virtual uintptr_t pQuery(uint32_t number, uintptr_t argument, uintptr_t) noexcept = 0;  // 17
  virtual uint32_t nSlot18() noexcept { return 1; }  // 18
  virtual uint32_t nSlot19() noexcept { return 0; }  // 19
  virtual uint32_t nSlot20() noexcept { return 0; }  // 20
  virtual uint32_t nSlot21() noexcept { return 0; }  // 21
  virtual uint32_t nRunFlags() noexcept = 0;         // 22
  // The selected configuration's name; null when empty.
  virtual const char16_t* pszConfigurationName() noexcept = 0;  // 23
  // The selected configuration's first window, else the project's; "".
  virtual const char16_t* pszConfigurationText() noexcept = 0;  // 24
  virtual uintptr_t nProjectBase25(uintptr_t, uintptr_t) noexcept { return 0; }             // 25
  virtual uintptr_t nProjectBase26(uintptr_t, uintptr_t, uintptr_t) noexcept { return 0; }  // 26
  virtual void SetApplicationName(const char16_t* name) noexcept = 0;                        // 27

 protected:
  ~IVmProject() = default;
};

// The machine's one project interface.
IVmProject& VmProjectInterface() noexcept;

// The text last handed to position 16 ("" before any).
const std::u16string& VmProjectKeptText() noexcept;
