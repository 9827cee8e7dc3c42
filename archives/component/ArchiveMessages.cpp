/*
 * Turns archive result codes into texts. Two separate lists lead from a code to a message number:
 * one serves the message set on an error object, the other the text handed to the language. Both
 * numbers are resolved in the same wide message table, built once on first use. The module
 * descriptor carries the lookup function of that table and an error table with one row per text. A
 * code that is to work both ways needs a row in each list and a text for both numbers.
 */
#include "archives/component/ArchiveMessages.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kArchiveComponentNumber = 42;

// One row of either list: a result code and the number of its text in kTexts.
struct CodeMessage {
  int32_t code;
  uint32_t message;
};

// The messages set on error objects, found by a linear search, so the order of the rows is free.
// Codes 29 and 30 have no row here: reporting them leaves the error object as it was, although
// kCodeTexts has a text for each.
constexpr CodeMessage kCodeMessages[] = {
    {1, 420101},   {2, 420102},   {3, 420103},   {4, 420104},   {5, 420105},   {6, 420106},   {7, 420107},
    {8, 420108},   {9, 420109},   {10, 420110},  {11, 420111},  {12, 420112},  {13, 420129},  {14, 420130},
    {15, 420149},  {16, 420148},  {17, 420147},  {18, 420131},  {19, 420132},  {20, 420137},  {21, 420133},
    {22, 420134},  {23, 420135},  {24, 420136},  {25, 420146},  {26, 420145},  {27, 420144},  {28, 420143},
    {31, 420156},  {32, 420161},  {33, 420162},  {100, 420113}, {101, 420114}, {102, 420115}, {103, 420116},
    {104, 420142}, {105, 420141}, {106, 420140}, {107, 420139}, {108, 420151}, {109, 420152}, {110, 420153},
    {111, 420155}, {1000, 420119}, {1001, 420138},
};

// The language's error texts of the codes (the error-text function), then
// the messages the calls set; in ascending number order.
constexpr CodeMessage kCodeTexts[] = {
    {1, 28598},   {2, 28594},   {3, 28595},   {4, 28610},   {5, 28604},   {6, 28618},   {7, 28609},
    {8, 28619},   {9, 28616},   {10, 28599},  {11, 28596},  {12, 28600},  {13, 3666},   {14, 3691},
    {15, 3718},   {16, 3719},   {17, 3724},   {18, 3725},   {19, 3737},   {20, 3831},   {21, 4196},
    {22, 4210},   {23, 4352},   {24, 4613},   {25, 5050},   {26, 5058},   {27, 5089},   {28, 5088},
    {29, 5172},   {30, 5387},   {31, 5767},   {32, 7417},   {33, 7453},   {100, 28614}, {101, 28615},
    {102, 28613}, {103, 28620}, {104, 28607}, {105, 28608}, {106, 3723},  {107, 3722},  {110, 5231},
};
// The text for codes that kCodeTexts lacks, such as 108, 109, 111, 1000 and 1001, which have a row
// in kCodeMessages only.
constexpr uint32_t kUnknownCodeText = 28617;
// At most this many characters of an error text.
constexpr uint32_t kErrorTextLimit = 250;

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {3666, u"The data of an entry does not match its checksum."},
    {3691, u"The file to add cannot be opened."},
    {3718, u"The archive could not be emptied."},
    {3719, u"The list of files could not be read."},
    {3722, u"The entry could not be added to the archive."},
    {3723, u"The operation was stopped."},
    {3724, u"The archive could not be saved."},
    {3725, u"The archive could not be copied."},
    {3737, u"The archive could not be moved."},
    {3831, u"The path must be absolute."},
    {4196, u"The password is wrong or missing."},
    {4210, u"The archive fits in one volume."},
    {4352, u"The volume could not be written."},
    {4613, u"The volume could not be read."},
    {5050, u"An encrypted entry cannot be given a new name."},
    {5058, u"The folder could not be added."},
    {5088, u"The compression level must lie between 0 and 9."},
    {5089, u"The archive could not be made self-extracting."},
    {5172, u"The archive operation failed (code 29)."},
    {5231, u"The target is too long."},
    {5387, u"The archive operation failed (code 30)."},
    {5767, u"The operation is not available for RAR archives."},
    {7417, u"The archive could not be closed."},
    {7453, u"The entry could not be renamed."},
    {28594, u"A file or folder could not be created, opened or deleted."},
    {28595, u"The file is not an archive of a known kind, or its entry cannot be opened."},
    {28596, u"The archive could not be written."},
    {28598, u"The name, entry or index was not found."},
    {28599, u"The archive could not be read."},
    {28600, u"The archive is damaged."},
    {28604, u"The operation is not available for this archive."},
    {28607, u"That name is already used by an open archive."},
    {28608, u"No archive is open under that name."},
    {28609, u"An entry with that name exists in the archive."},
    {28610, u"The archive cannot be opened for writing, or the volume was not given."},
    {28613, u"The archive is open for reading only."},
    {28614, u"The archive is not spread over several volumes."},
    {28615, u"The archive is spread over several volumes and cannot be changed."},
    {28616, u"Not enough memory."},
    {28617, u"Unknown archive error."},
    {28618, u"The index or volume number is out of range."},
    {28619, u"The file to add is the archive itself."},
    {28620, u"A volume must hold at least 307200 bytes."},
    {420101, u"The name, entry or index was not found."},
    {420102, u"A file or folder could not be created, opened or deleted."},
    {420103, u"The file is not an archive of a known kind, or its entry cannot be opened."},
    {420104, u"The archive cannot be opened for writing, or the volume was not given."},
    {420105, u"The operation is not available for this archive."},
    {420106, u"The index or volume number is out of range."},
    {420107, u"An entry with that name exists in the archive."},
    {420108, u"The file to add is the archive itself."},
    {420109, u"Not enough memory."},
    {420110, u"The archive could not be read."},
    {420111, u"The archive could not be written."},
    {420112, u"The archive is damaged."},
    {420113, u"The archive is not spread over several volumes."},
    {420114, u"The archive is spread over several volumes and cannot be changed."},
    {420115, u"The archive is open for reading only."},
    {420116, u"A volume must hold at least 307200 bytes."},
    {420119, u"No archive is open."},
    {420124, u"There is not enough room for a volume on %1 (%2!u! KB are needed)."},
    {420126, u"Insert volume %1!d! (%2)."},
    {420129, u"The data of an entry does not match its checksum."},
    {420130, u"The file to add cannot be opened."},
    {420131, u"The archive could not be copied."},
    {420132, u"The archive could not be moved."},
    {420133, u"The password is wrong or missing."},
    {420134, u"The archive fits in one volume."},
    {420135, u"The volume could not be written."},
    {420136, u"The volume could not be read."},
    {420137, u"The path must be absolute."},
    {420138, u"The archive kind is not supported."},
    {420139, u"The entry could not be added to the archive."},
    {420140, u"The operation was stopped."},
    {420141, u"No archive is open under that name."},
    {420142, u"That name is already used by an open archive."},
    {420143, u"The compression level must lie between 0 and 9."},
    {420144, u"The archive could not be made self-extracting."},
    {420145, u"The folder could not be added."},
    {420146, u"An encrypted entry cannot be given a new name."},
    {420147, u"The archive could not be saved."},
    {420148, u"The list of files could not be read."},
    {420149, u"The archive could not be emptied."},
    {420151, u"A size of 4 GB or more is not accepted here."},
    {420152, u"The volume is too large."},
    {420153, u"The target is too long."},
    {420155, u"The value is not of the expected type."},
    {420156, u"The operation is not available for RAR archives."},
    {420157, u"An archive variable cannot be assigned."},
    {420158, u"A file that belongs to an archive cannot be changed."},
    {420159, u"The attribute letter %1 is not known."},
    {420160, u"The encryption mark %1 is not known."},
    {420161, u"The archive could not be closed."},
    {420162, u"The entry could not be renamed."},
    {420163, u"%1!d! files were extracted one by one from %2: extracting them all at once is faster."},
};

// Derives the descriptor's error table from kTexts, one row per text with its number in the first
// three fields, so a text added there appears here too. The rows are built on the first call and
// not changed afterwards, which keeps the returned pointer good for the descriptor that stores it.
// A failed allocation ends the process, since the function is noexcept.
const gstErrorDef* ErrorTable() noexcept {
  static std::vector<gstErrorDef> table = [] {
    std::vector<gstErrorDef> rows;
    for (const WideMessageText& text : kTexts) rows.push_back({text.number, text.number, text.number, kErrorLevelError});
    return rows;
  }();
  return table.data();
}

}  // namespace

// The extern gives the constant external linkage, which a const at namespace scope lacks by
// default. ErrorTable() runs while the module's statics are initialised, and the row count can
// come from kTexts because the table has exactly one row per text.
extern const ModuleInfo gstModuleInfo = {
    ErrorTable(), sizeof(kTexts) / sizeof(kTexts[0]), kArchiveComponentNumber, u"kp200zip.dll", u"20.0.1.0",
    bLookUpArchiveMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

uint32_t nArchiveErrorMessage(int32_t code) noexcept {
  // The first match ends the search: 106 gives 420140, while 0 finds no row and falls through to
  // the 0 that means no message.
  for (const CodeMessage& row : kCodeMessages)
    if (row.code == code) return row.message;
  return 0;
}

// Works on kCodeTexts, not on the list used for error objects: code 5 leads to 28604, while 108
// has no row there and keeps 28617, the text for unknown codes.
std::u16string ArchiveErrorText(int32_t code) {
  uint32_t message = kUnknownCodeText;
  for (const CodeMessage& row : kCodeTexts)
    if (row.code == code) message = row.message;
  // One place more than the limit, for the terminator; zeroed, so the returned string is empty if
  // nothing is written into it.
  char16_t text[kErrorTextLimit + 1] = {};
  ArchiveMessageTable().GetText(message, text, kErrorTextLimit + 1);
  return text;
}

// To be called right after the failing operation, since it reads the platform's last error itself.
// Code 14 sets 420130 and adds that system error; code 21 sets 420133 alone.
int32_t nReportArchiveError(CXError* error, int32_t code) noexcept {
  const uint32_t message = nArchiveErrorMessage(code);
  // Success and codes without a message end here with nothing written, so an earlier error in the
  // object stays.
  if (!error || message == 0) return code;
  // Read before SetError, whose own work could replace the last error.
  const uint32_t system = platform::GetLastError();
  error->SetError(ArchiveModuleInfo(), message);
  // Only failures of the file system (2, 4, 14) carry its message; a wrong
  // password or a damaged archive would get whatever failed before.
  if (code == 2 || code == 4 || code == 14) error->SetSystemError(system);
  // The code comes back unchanged, so a caller can report and return in one step.
  return code;
}

const ModuleInfo* ArchiveModuleInfo() noexcept { return &gstModuleInfo; }

const CMessageTable& ArchiveMessageTable() noexcept {
  // Both statics are made on the first call, bytes first because table is built from it; they are
  // destroyed in reverse order, so bytes outlives table.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

// The descriptor's lookup callback: it searches the same table that ArchiveErrorText reads, so a
// number has one text for both.
bool bLookUpArchiveMessage(MessageLookup* request) noexcept { return ArchiveMessageTable().Search(request); }
