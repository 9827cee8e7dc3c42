#pragma once
// A machine in force with a running project, for the language functions
// that act on the running project (its own file: the machine's headers and
// the project's cannot be included together).
#include <memory>

class CExecContext;
class CProject;
class IComponentElementSource;

class CRunningMachine {
 public:
  CRunningMachine();
  ~CRunningMachine();
  // Publishes the machine and makes the run's project objects; false when
  // they cannot be made.
  bool bStart(IComponentElementSource& elements);
  // The run's project (null before the start).
  CProject* pProject() const noexcept;
  // The run's main context (null before the start).
  CExecContext* pMainContext() const noexcept;

 private:
  struct SParts;
  std::unique_ptr<SParts> m;
};
