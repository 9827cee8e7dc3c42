#pragma once
// The machine of kp200vm.so published with its main thread and project
// objects made, so that the language functions find its running project.
#include <memory>
#include <string>

class CVM;

class CMachineWithProject {
 public:
  CMachineWithProject();
  ~CMachineWithProject();
  // True once the machine is published with its project, whose
  // application folder is the program folder.
  bool bStart(const std::u16string& programFolder);

 private:
  void* m_module = nullptr;
  std::unique_ptr<CVM> m_vm;
};
