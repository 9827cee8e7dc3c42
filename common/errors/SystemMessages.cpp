/*
 * Gives an English text for a system error code, from a fixed table where the code has a row and
 * otherwise as a sentence built around the number. The caller therefore gets a non-empty text for
 * any code.
 */
#include "common/errors/SystemMessages.h"

#include "platform/LastError.h"

namespace {

// One row of the table; text points to a string literal, so nothing has to be freed.
struct SystemText {
  uint32_t code;
  const char16_t* text;
};

// The table is searched from the top and the first match wins, so the rows need no particular
// order as long as no code appears twice. A new code needs only a new row.
constexpr SystemText kTexts[] = {
    {platform::kErrorSuccess, u"The operation completed successfully."},
    {platform::kErrorInvalidFunction, u"Incorrect function."},
    {platform::kErrorFileNotFound, u"The system cannot find the file specified."},
    {platform::kErrorPathNotFound, u"The system cannot find the path specified."},
    {platform::kErrorTooManyOpenFiles, u"The system cannot open the file."},
    {platform::kErrorAccessDenied, u"Access is denied."},
    {platform::kErrorInvalidHandle, u"The handle is invalid."},
    {platform::kErrorNotEnoughMemory, u"Not enough storage is available to process this command."},
    {platform::kErrorInvalidData, u"The data is invalid."},
    {platform::kErrorNoMoreFiles, u"There are no more files."},
    {platform::kErrorWriteFault, u"The system cannot write to the specified device."},
    {platform::kErrorReadFault, u"The system cannot read from the specified device."},
    {platform::kErrorSharingViolation,
     u"The process cannot access the file because it is being used by another process."},
    {platform::kErrorLockViolation,
     u"The process cannot access the file because another process has locked a portion of the file."},
    {platform::kErrorHandleEof, u"Reached the end of the file."},
    {platform::kErrorNotSupported, u"The request is not supported."},
    {platform::kErrorFileExists, u"The file exists."},
    {platform::kErrorInvalidParameter, u"The parameter is incorrect."},
    {platform::kErrorDiskFull, u"There is not enough space on the disk."},
    {platform::kErrorInsufficientBuffer, u"The data area passed to a system call is too small."},
    {platform::kErrorInvalidName, u"The filename, directory name, or volume label syntax is incorrect."},
    {platform::kErrorDirNotEmpty, u"The directory is not empty."},
    {platform::kErrorNotLocked, u"The segment is already unlocked."},
    {platform::kErrorBadPathName, u"The specified path is invalid."},
    {platform::kErrorAlreadyExists, u"Cannot create a file when that file already exists."},
    {platform::kErrorDirectoryName, u"The directory name is invalid."},
    {platform::kErrorTimeout, u"This operation returned because the timeout period expired."},
};

}  // namespace

// The search has to come first because building the number divides code down to zero.
std::u16string SystemErrorText(uint32_t code) {
  for (const SystemText& entry : kTexts)
    if (entry.code == code) return entry.text;
  std::u16string text = u"System error ";
  std::u16string digits;
  // Digits come out lowest first and are put in front of the earlier ones: 1234 adds 4, 3, 2, 1
  // and, if it has no row, yields "System error 1234." The test at the end of the loop ensures at
  // least one digit, even for 0.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + code % 10));
    code /= 10;
  } while (code);
  return text + digits + u".";
}
