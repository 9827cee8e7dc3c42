#pragma once
// The records that open a log or an audit: the start record of the run
// (its clear head, then the program, the project, the key text and the
// clocks, enciphered) and one record per thread.
#include <cstdint>
#include <string>
#include <vector>

class CRecorder;

// A file-name template that starts so asks the user for the file (an
// audit, a memory state).
inline constexpr char16_t kAskTemplate = u'?';

// The clear heads of the two records.
inline constexpr size_t kStartRecordClearBytes = 6;
inline constexpr size_t kThreadRecordClearBytes = 4;
inline constexpr uint8_t kRecordThread = 4;

struct SRecordedRun {
  std::u16string programPath;
  std::u16string commandLine;
  std::u16string programName;
  uint16_t projectCode = 0;
  std::u16string keyText;  // 32 hexadecimal digits
  uint64_t timerFrequency = 0;
  uint8_t localDateTime[8] = {};  // the packed date-time
};

struct SRecordedThread {
  uint16_t number = 0;
  uint16_t parent = 0;  // 0 without parent
  std::u16string name;
  std::u16string procedureTexts[2];
};

// The records in clear; the recorder enciphers what follows the head.
std::vector<uint8_t> StartRecord(const CRecorder& recorder, const SRecordedRun& run);
std::vector<uint8_t> ThreadRecord(const CRecorder& recorder, const SRecordedThread& thread);
