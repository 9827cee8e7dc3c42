#pragma once
// The machine's diagnostic stream: snapshots of its state that the program
// records one after the other (each a dump in its buffer form), kept until
// the machine goes, and written together as the diagnostic report. Shared
// by the language's threads: every access takes the stream's lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Files.h"

class CDiagnosticStream {
 public:
  // Appends a copy of the snapshot's bytes; false without memory.
  bool bAppend(const void* pBytes, uint32_t nLength) noexcept;
  uint32_t nCount() const noexcept;
  // The report: the count of snapshots, then each one's length and bytes
  // (32-bit little-endian words), in the order they were taken.
  bool bWrite(platform::FileHandle file) const noexcept;

 private:
  mutable std::mutex m_lock;
  std::vector<std::string> m_snapshots;
};
