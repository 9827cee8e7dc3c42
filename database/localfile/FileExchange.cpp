#include "database/localfile/FileExchange.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

// A temporary name that keeps being taken is given up after this many tries.
constexpr uint32_t kReserveAttempts = 16;

std::u16string FolderOf(const std::u16string& path) {
  const size_t last = path.find_last_of(u"\\/");
  return last == std::u16string::npos ? std::u16string() : path.substr(0, last + 1);
}

// One placeholder after another; false (those made removed) on the first
// that cannot be made.
bool bMakePlaceholders(const std::u16string& base, bool withIndex, bool withMemo, bool withFullText) {
  const std::u16string data = base + u".fic";
  if (!bMoveFile(data.c_str(), base.c_str(), nullptr)) {
    platform::DeleteFile(base);
    return false;
  }
  std::u16string made[3];
  size_t count = 0;
  const struct {
    bool wanted;
    const char16_t* extension;
  } parts[] = {{withIndex, u".ndx"}, {withMemo, u".mmo"}, {withFullText, u".ftx"}};
  for (const auto& part : parts) {
    if (!part.wanted) continue;
    const std::u16string path = base + part.extension;
    if (!bCopyFile(path.c_str(), data.c_str(), false, nullptr)) {
      platform::DeleteFile(data);
      for (size_t i = 0; i < count; ++i) platform::DeleteFile(made[i]);
      return false;
    }
    made[count++] = path;
  }
  return true;
}

// Moves the file to a free temporary name of the folder. The name is freed
// just before the move, so another process may take it in between: then
// the next name is tried, and a name taken so is left alone.
bool bMoveToTempName(const std::u16string& path, const std::u16string& folder, std::u16string* temp,
                     CXError* error) noexcept {
  CXError own;
  CXError& failure = error ? *error : own;
  for (uint32_t attempt = 0; attempt < kReserveAttempts; ++attempt) {
    if (!bCreateTempFileName(temp, folder.c_str(), u"ND", &failure)) return false;
    if (bSameFileName(temp->c_str(), path.c_str())) return true;
    platform::DeleteFile(*temp);
    if (bMoveFile(temp->c_str(), path.c_str(), &failure)) return true;
    if (failure.nSystemError != platform::kErrorAlreadyExists) return false;
  }
  return false;
}

}  // namespace

bool ExchangeFiles(const std::u16string& oldPath, const std::u16string& newPath, CXError* error) noexcept {
  // In one step where the host can: the three moves free the old path for
  // a moment, and another process reserving a temporary name may take it.
  if (platform::SwapFiles(oldPath, newPath)) return true;
  std::u16string temp;
  if (!bMoveToTempName(newPath, FolderOf(oldPath), &temp, error)) return false;
  if (!bMoveFile(newPath.c_str(), oldPath.c_str(), error)) {
    bMoveFile(newPath.c_str(), temp.c_str(), nullptr);
    return false;
  }
  if (!bMoveFile(oldPath.c_str(), temp.c_str(), error)) {
    bMoveFile(oldPath.c_str(), newPath.c_str(), nullptr);
    bMoveFile(newPath.c_str(), temp.c_str(), nullptr);
    return false;
  }
  return true;
}

void ReserveTempBaseName(char16_t out[kEnginePathChars], bool withIndex, bool withMemo, bool withFullText) {
  std::u16string folder;
  for (uint32_t attempt = 0; attempt < kReserveAttempts; ++attempt) {
    CXError error;
    std::u16string base;
    if (!bGetTempFolder(&folder, &error) || !bCreateTempFileName(&base, folder.c_str(), u"ND", &error)) {
      RaiseFileStepError(error);
    }
    if (!bMakePlaceholders(base, withIndex, withMemo, withFullText)) continue;
    const size_t length = std::min<size_t>(base.size(), kEnginePathChars - 1);
    std::copy_n(base.begin(), length, out);
    out[length] = 0;
    return;
  }
  CXError error;
  error.SetError(DatabaseModuleInfo(), kErrTempFileName, folder.c_str());
  RaiseFileStepError(error);
}

void RaiseFileStepError(const CXError& kept) {
  _CXErrorModule7 error;
  error.Error().CopyFrom(kept);
  error.Error().AddText(u"##InternalError##");
  throw error;
}
