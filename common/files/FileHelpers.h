#pragma once
// Existence and attribute tests, directory enumeration and local file times.
#include <cstdint>

#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/files/PathHelpers.h"

bool bPathExists(const char16_t* path);
// A file, not a folder; null gives false.
bool bFileExists(const char16_t* path);
// GetFileAttributes of the absolute path; on failure fills the error (may be
// null) with message 28130 and EIT_SRCFILE.
bool bGetFileAttributes(const char16_t* path, uint32_t* attributes, uint32_t* lastError, CXError* error);
// With an error object: takes the last error, resets the object and, for a
// failure, sets level 3 and the system error. True when a report is to follow.
bool bBeginSystemError(bool success, CXError* error);

// Local date and time of a file: year, month, day, hour, minute, second,
// milliseconds.
struct SLocalDateTime {
  uint16_t year;
  uint16_t month;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};
// A UTC file time as local time with the zone's standard or daylight bias.
bool bFileTimeToLocalDateTime(uint64_t fileTime, SLocalDateTime* out);

// Lists a folder's entries matching a pattern, without "." and "..", keeping
// those that have every required and no excluded attribute.
class CFileFinder {
 public:
  CFileFinder() = default;
  ~CFileFinder() { Close(); }
  CFileFinder(const CFileFinder&) = delete;
  CFileFinder& operator=(const CFileFinder&) = delete;

  bool bFirst(const char16_t* pattern);
  bool bNext();
  void Close();

  uint32_t m_handle = 0xFFFFFFFFu;
  uint32_t m_required = 0;
  uint32_t m_excluded = 0;
  char16_t m_name[kPathBuffer] = {};
  uint32_t m_attributes = 0;
  uint32_t m_sizeLow = 0;
  uint32_t m_sizeHigh = 0;
  SLocalDateTime m_lastWrite = {};

 private:
  bool bAccept();
};
