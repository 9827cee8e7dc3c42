#pragma once
// A file written under a temporary name beside its destination, which takes
// the destination's name only once it is complete: a failed write (a wrong
// password, a damaged entry, a missing volume) leaves an existing
// destination as it was, and makes no new one.
#include <string>

#include "common/streams/FileStream.h"

namespace archives {

class CPendingFile {
 public:
  explicit CPendingFile(std::u16string target) : m_target(std::move(target)) {}
  ~CPendingFile();
  CPendingFile(const CPendingFile&) = delete;
  CPendingFile& operator=(const CPendingFile&) = delete;

  // Creates the temporary file, with read access too when asked.
  bool bOpen(bool readAccess);
  CFileStream& Stream() { return m_stream; }
  // Closes the file and gives it the destination's name. An existing
  // destination is replaced; a read-only one only when `replaceReadOnly`.
  bool bCommit(bool replaceReadOnly);

 private:
  std::u16string m_target, m_temporary;
  CFileStream m_stream;
};

}  // namespace archives
