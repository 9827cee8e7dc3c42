#pragma once
// Another program holding a data file open: a child process that opens
// the file and keeps it open until it is told to end.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "database/localfile/DataFile.h"

class COtherProgram {
 public:
  explicit COtherProgram(const std::u16string& dataPath) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) return;
    m_child = fork();
    if (m_child == 0) {
      close(ready[0]);
      close(done[1]);
      CDataFile held(nullptr);
      held.Open(dataPath, true);
      char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      while (read(done[0], &byte, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    m_release = done[1];
    char byte = 0;
    m_holding = m_child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  COtherProgram(const COtherProgram&) = delete;
  COtherProgram& operator=(const COtherProgram&) = delete;
  ~COtherProgram() { bEnd(); }

  // Whether the child has the file open.
  bool bHolding() const noexcept { return m_holding; }
  // Closes the file in the child; true when it ended normally.
  bool bEnd() {
    if (m_child <= 0) return false;
    close(m_release);
    int status = 0;
    waitpid(m_child, &status, 0);
    m_child = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t m_child = -1;
  int m_release = -1;
  bool m_holding = false;
};
