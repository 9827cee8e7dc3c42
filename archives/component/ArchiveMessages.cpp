#include "archives/component/ArchiveMessages.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kArchiveComponentNumber = 42;

struct CodeMessage {
  int32_t code;
  uint32_t message;
};

constexpr CodeMessage kCodeMessages[] = {
    {1, 420101},   {2, 420102},   {3, 420103},   {4, 420104},   {5, 420105},   {6, 420106},   {7, 420107},
    {8, 420108},   {9, 420109},   {10, 420110},  {11, 420111},  {12, 420112},  {13, 420129},  {14, 420130},
    {15, 420149},  {16, 420148},  {17, 420147},  {18, 420131},  {19, 420132},  {20, 420137},  {21, 420133},
    {22, 420134},  {23, 420135},  {24, 420136},  {25, 420146},  {26, 420145},  {27, 420144},  {28, 420143},
    {31, 420156},  {32, 420161},  {33, 420162},  {100, 420113}, {101, 420114}, {102, 420115}, {103, 420116},
    {104, 420142}, {105, 420141}, {106, 420140}, {107, 420139}, {108, 420151}, {109, 420152}, {110, 420153},
    {111, 420155}, {1000, 420119}, {1001, 420138},
};

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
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

const gstErrorDef* ErrorTable() noexcept {
  static std::vector<gstErrorDef> table = [] {
    std::vector<gstErrorDef> rows;
    for (const WideMessageText& text : kTexts) rows.push_back({text.number, text.number, text.number, kErrorLevelError});
    return rows;
  }();
  return table.data();
}

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    ErrorTable(), sizeof(kTexts) / sizeof(kTexts[0]), kArchiveComponentNumber, u"kp200zip.dll", u"20.0.1.0",
    bLookUpArchiveMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

uint32_t nArchiveErrorMessage(int32_t code) noexcept {
  for (const CodeMessage& row : kCodeMessages)
    if (row.code == code) return row.message;
  return 0;
}

int32_t nReportArchiveError(CXError* error, int32_t code) noexcept {
  const uint32_t message = nArchiveErrorMessage(code);
  if (!error || message == 0) return code;
  const uint32_t system = platform::GetLastError();
  error->SetError(ArchiveModuleInfo(), message);
  error->SetSystemError(system);
  return code;
}

const ModuleInfo* ArchiveModuleInfo() noexcept { return &gstModuleInfo; }

const CMessageTable& ArchiveMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpArchiveMessage(MessageLookup* request) noexcept { return ArchiveMessageTable().Search(request); }
