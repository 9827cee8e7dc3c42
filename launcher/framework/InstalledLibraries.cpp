/*
 * Gives freshly installed framework libraries the names an application expects. The application's
 * library list pairs component numbers with names; the table here turns each number into the
 * standard file name, which is looked up in the framework folder and moved to the listed name,
 * with retries for a limited time.
 */
#include "launcher/framework/InstalledLibraries.h"

#include <strings.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/text/Utf8.h"
#include "launcher/framework/FrameworkLocation.h"
#include "launcher/resources/LibraryListBlock.h"

namespace launcher {

namespace {

struct StandardFile {
  uint32_t component;
  const char16_t* name;
};

// Searched in this order; the first row with the number wins.
constexpr StandardFile kStandardFiles[] = {
    {41, u"kp200ce.dll"},   {10, u"kp200com.dll"},   {21, u"kp200etat.dll"}, {7, u"kp200nd.dll"},
    {25, u"kp200img.dll"},  {3, u"kp200mat.dll"},    {1, u"kp200obj.dll"},   {13, u"kp200ole.dll"},
    {15, u"kp200ora.dll"},  {44, u"kp200pcl.dll"},   {9, u"kp200prn.dll"},   {28, u"kp200sql.dll"},
    {16, u"kp200sqs.dll"},  {8, u"kp200std.dll"},    {0, u"kp200vm.dll"},    {42, u"kp200zip.dll"},
    {4, u"kp200xml.dll"},   {6, u"kp200grf.dll"},    {18, u"kp200rpl.dll"},  {40, u"kp200barc.dll"},
    {26, u"kp200cpl.dll"},  {19, u"kv200db"},        {34, u"kv200db2"},      {2, u"kv200zrm"},
    {30, u"kv553nd"},       {29, u"kv200html"},      {33, u"kv200ifmx"},     {11, u"kv200jav"},
    {32, u"kv200msql"},     {47, u"kv200nxml"},      {17, u"kv200oldb"},     {37, u"kv200pdf"},
    {38, u"kv200prgs"},     {39, u"kv200postgresql"}, {5, u"kv200rtf"},      {35, u"kv200syb"},
    {14, u"kv200trs"},      {56, u"kv200net2"},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(sizeof kStandardFiles / sizeof kStandardFiles[0] == 38);

constexpr uint32_t kRetryStepMs = 100;

bool bMove(const std::string& from, const std::string& to) {
  std::error_code error;
  // Names that differ only in case count as already moved. Without this test, equal paths would
  // have the file itself deleted by the next line.
  if (strcasecmp(from.c_str(), to.c_str()) == 0) return true;
  // A failure here, such as no old target, is ignored; the rename overwrites the error and alone
  // decides the result.
  std::filesystem::remove(to, error);
  std::filesystem::rename(from, to, error);
  return !error;
}

}  // namespace

// Component 0 is a real entry, the machine library, so an unknown number is reported by an empty
// name.
std::u16string StandardComponentFileName(uint32_t component) {
  for (const StandardFile& file : kStandardFiles)
    if (file.component == component) return file.name;
  return {};
}

void RenameInstalledLibraries(const std::vector<uint8_t>& libraryList, const std::string& hostFolder,
                              uint32_t retryMs) {
  std::vector<LibraryListEntry> entries;
  // A list that does not parse leaves the folder as it is.
  if (!bReadLibraryListEntries(libraryList.data(), libraryList.size(), &entries)) return;
  for (const LibraryListEntry& entry : entries) {
    if (!(entry.flags & kLibraryEntryUsed) || entry.name.empty()) continue;
    const std::u16string standard = StandardComponentFileName(entry.component);
    const std::string from = standard.empty() ? std::string() : LibraryFileInFolder(hostFolder, standard);
    if (from.empty()) continue;
    const std::filesystem::path name(Utf16ToUtf8(entry.name));
    // The listed name gives the stem and the file found gives the extension: "SHOPVM.dll" for a
    // found "kp200vm.so" becomes "SHOPVM.so".
    const std::string to = (std::filesystem::path(hostFolder) / name.stem()).string() +
                           std::filesystem::path(from).extension().string();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point first = Clock::now();
    // The limit applies to each entry separately. When it runs out, the entry is left and the next
    // one is tried.
    while (!bMove(from, to) && Clock::now() - first < std::chrono::milliseconds(retryMs))
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryStepMs));
  }
}

}  // namespace launcher
