#include "vm/code/project/ClassFiles.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "common/kvfile/FileHeader.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "vm/code/project/CacheFileNames.h"
#include "vm/code/project/Project.h"

namespace {

bool bReadWholeFile(const std::u16string& path, std::vector<uint8_t>& bytes, CXError& error) {
  platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead,
                                                 platform::kFileShareRead | platform::kFileShareWrite,
                                                 platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) {
    error.SetSystemError(platform::GetLastError());
    return false;
  }
  uint64_t size = 0;
  uint32_t got = 0;
  bool read = platform::GetFileSize(file, &size) && size < 0x7FFFFFFFull;
  if (read) bytes.resize(static_cast<size_t>(size));
  read = read && (bytes.empty() || (platform::ReadFile(file, bytes.data(), static_cast<uint32_t>(size), &got) &&
                                    got == size));
  if (!read) error.SetSystemError(platform::GetLastError());
  platform::CloseFile(file);
  return read;
}

}  // namespace

std::u16string CompiledFilePath(const STestRunFile& testRun, const std::u16string& elementName,
                                const std::u16string& recordText, const std::u16string& extension,
                                bool inSubfolder) {
  std::u16string cacheFolder = testRun.compilationFolder;
  if (cacheFolder.empty()) {
    char16_t projectFolder[kPathBuffer] = {};
    char16_t root[kPathBuffer] = {};
    SplitPath(testRun.projectFile.c_str(), root, projectFolder, nullptr, nullptr);
    cacheFolder = std::u16string(root) + projectFolder;
  }
  if (!cacheFolder.empty() && cacheFolder.back() != u'\\') cacheFolder += u'\\';
  return CacheFileName(cacheFolder, testRun.configurationFolder, elementName, &recordText, extension, inSubfolder);
}

bool bTakeFileBody(const uint8_t* bytes, uint32_t size, uint32_t fileType, CBinaryStream& body, CXError& error,
                   const std::u16string& shownPath) {
  SFileHeader header;
  SHeaderRefusal refusal;
  if (!bytes || size < kFileHeaderSize || !bCheckFileHeader(bytes, fileType, header, refusal) ||
      header.headerSize > size) {
    error.SetError(VmModuleInfo(), refusal.message ? refusal.message : kMsgBadHeaderSize, shownPath.c_str());
    if (!refusal.debugLine.empty()) error.AddText(refusal.debugLine.c_str());
    return false;
  }
  body.Clear();
  const uint32_t rest = size - header.headerSize;
  if (rest && !body.WriteBytes(bytes + header.headerSize, rest)) {
    error.SetError(VmModuleInfo(), kErrElementLoad, shownPath.c_str());
    return false;
  }
  body.bSetPosition(0);
  return true;
}

bool bReadFileBody(const std::u16string& path, uint32_t fileType, CBinaryStream& body, CXError& error) {
  std::vector<uint8_t> bytes;
  return bReadWholeFile(path, bytes, error) &&
         bTakeFileBody(bytes.data(), static_cast<uint32_t>(bytes.size()), fileType, body, error, path);
}

bool bDecodeExecutionPartFile(const uint8_t* bytes, uint32_t size, CBinaryStream& buffer, CXError& error,
                              const std::u16string& shownPath) {
  CBinaryStream body;
  if (!bTakeFileBody(bytes, size, kFileTypeExecutionPart, body, error, shownPath)) return false;
  const uint32_t cipherMode = body.ReadInt32();
  const uint32_t packMode = body.ReadInt32();
  const uint32_t length = body.ReadInt32();
  if (body.bReadPastEnd() || length > body.nRemaining()) {
    error.SetError(VmModuleInfo(), kErrElementLoad, shownPath.c_str());
    return false;
  }
  buffer.Clear();
  if (!buffer.Init(cipherMode ? 1 : 0, packMode, 0, 0, nullptr) ||
      (length && !buffer.WriteEncodedBytes(body.pData() + body.nPosition(), length)) ||
      (length && buffer.nRewind() == 0)) {
    error.SetError(VmModuleInfo(), kErrElementLoad, shownPath.c_str());
    return false;
  }
  buffer.bSetPosition(0);
  return true;
}

bool bReadExecutionPartFile(const std::u16string& path, CBinaryStream& buffer, CXError& error) {
  std::vector<uint8_t> bytes;
  return bReadWholeFile(path, bytes, error) &&
         bDecodeExecutionPartFile(bytes.data(), static_cast<uint32_t>(bytes.size()), buffer, error, path);
}
