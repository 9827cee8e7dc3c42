#include "database/localfile/EngineFile.h"

#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/streams/IXStream.h"
#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PageCache.h"
#include "platform/Files.h"

namespace {

void CopyName(char16_t out[kEngineNameBytes], const std::u16string& name) noexcept {
  const size_t n = std::min<size_t>(name.size(), kEngineNameBytes - 1);
  std::copy_n(name.data(), n, out);
  std::fill(out + n, out + kEngineNameBytes, u'\0');
}

constexpr uint32_t kReadWrite = platform::kFileAccessRead | platform::kFileAccessWrite;

bool bAccessChangeNeeded(uint32_t requested, uint32_t current) noexcept {
  if (requested == platform::kFileAccessRead) return current != platform::kFileAccessRead && current != kReadWrite;
  if (requested == kReadWrite) return current != kReadWrite;
  return true;
}

}  // namespace

CEngineFile::CEngineFile(const void* cacheKey)
    : m_cacheKey(cacheKey), m_pRecordStream(new CBinaryStream(CBinaryStream::kSmallGrowthStep)) {}

CEngineFile::~CEngineFile() { m_pRecordStream->Release(); }

void CEngineFile::RaiseMarked() const {
  const char16_t* path = const_cast<CEngineFile*>(this)->pszPath();
  RaiseDataFileError(kErrLargeFileFlag, path ? path : u"");
}

void CEngineFile::OpenOrCreate(const std::u16string& path, const std::u16string& name1,
                               const std::u16string& name2, bool marked, uint32_t cipherMode, uint32_t packMode,
                               uint32_t attributes, uint32_t access, uint32_t share, uint32_t disposition) {
  m_nCipherMode = cipherMode;
  m_nPackMode = packMode;
  m_bMarked = marked;
  CopyName(m_szName1, name1);
  CopyName(m_szName2, name2);
  if (marked) RaiseDataFileError(kErrLargeFileFlag, path);
  if (!bOpen(path.c_str(), access, share, disposition, attributes | FILE_FLAG_RANDOM_ACCESS, nullptr))
    RaiseStreamError(*this, path);
  m_nAccess = access;
  m_nShare = share;
  if (disposition == platform::kCreateAlways) {
    if (m_nHeaderPos < 0) m_nHeaderPos = 0;
    BuildBlock();
    WriteBlock(m_nHeaderPos + kFileHeaderSize);
  }
}

void CEngineFile::ReadHeader(int64_t* position, uint32_t fileType) {
  const std::u16string path = pszPath() ? pszPath() : u"";
  _CXErrorModule7 refused(kErrDamagedHeader, path.c_str());
  if (!bReadHeader(*position, fileType, nullptr, &refused.Error())) throw refused;
  uint32_t read = 0;
  if (!bReadAt(*position + kFileHeaderSize, m_headerBlock, kEngineHeaderBlockSize, &read))
    RaiseStreamError(*this, path);
  if (read != kEngineHeaderBlockSize) throw _CXErrorModule7(kErrDamagedHeader, path.c_str());
  m_nHeaderPos = *position;
  DecodeBlock();
  ConfigureRecordStream();
  *position += kFileHeaderSize + kEngineHeaderBlockSize;
}

void CEngineFile::WriteHeader(int64_t* position, const SFileHeader& common) {
  if (!bWriteHeader(*position, common)) RaiseStreamError(*this, pszPath() ? pszPath() : u"");
  m_nHeaderPos = *position;
  BuildBlock();
  WriteBlock(*position + kFileHeaderSize);
  ConfigureRecordStream();
  *position += kFileHeaderSize + kEngineHeaderBlockSize;
}

void CEngineFile::RewriteHeaders(const SFileHeader& common) {
  ForgetCachedPages();
  const int64_t headerPos = m_nHeaderPos < 0 ? 0 : m_nHeaderPos;
  int64_t position = 0;
  WriteHeader(&position, common);
  m_nHeaderPos = headerPos;
  WriteBlock(headerPos + kFileHeaderSize);
}

void CEngineFile::SetNames(const std::u16string& name1, const std::u16string& name2) {
  CopyName(m_szName1, name1);
  CopyName(m_szName2, name2);
  BuildBlock();
  WriteBlock(m_nHeaderPos + kFileHeaderSize);
}

void CEngineFile::SetStateByte(uint8_t value) {
  m_headerBlock[kEngineHeaderStateOffset] = value;
  WriteBlock(m_nHeaderPos + kFileHeaderSize);
}

void CEngineFile::SetCipherKey(const uint8_t* key) noexcept {
  if (key) {
    std::memcpy(m_CipherKey, key, sizeof m_CipherKey);
  } else {
    std::memset(m_CipherKey, 0, sizeof m_CipherKey);
  }
  m_pRecordStream->SetCipherKey(m_CipherKey);
}

void CEngineFile::SetEnciphered(bool enciphered, uint32_t kind) noexcept {
  m_bEnciphered = enciphered;
  m_nCipherKind = kind;
}

bool CEngineFile::Close() noexcept {
  ForgetCachedPages();
  return CEngineFileStream::Close();
}

bool CEngineFile::Reopen(bool keep, uint32_t access, uint32_t share, uint32_t disposition) noexcept {
  if (keep || disposition == platform::kCreateAlways) ForgetCachedPages();
  if (!bReopen(access, share, disposition, FILE_FLAG_RANDOM_ACCESS)) return false;
  m_nAccess = access;
  m_nShare = share;
  return true;
}

bool CEngineFile::ChangeAccess(uint32_t access, uint32_t share, uint32_t disposition) noexcept {
  const bool shareChange = bShareChangeNeeded(&share, m_nShare);
  if (disposition != platform::kCreateAlways && !shareChange && !bAccessChangeNeeded(access, m_nAccess)) return true;
  const uint32_t previousAccess = m_nAccess;
  const uint32_t previousShare = m_nShare;
  if (Reopen(false, access, share, disposition)) return true;
  if (bReopen(previousAccess, previousShare, platform::kOpenAlways, FILE_FLAG_RANDOM_ACCESS)) {
    m_nAccess = previousAccess;
    m_nShare = previousShare;
  }
  return false;
}

void CEngineFile::BuildBlock() {
  if (!m_bEnciphered) m_nCipherKind = kCipherKindPlain;
  SEngineHeaderBlock block;
  block.name1 = m_szName1;
  block.name2 = m_szName2;
  block.state = m_headerBlock[kEngineHeaderStateOffset];
  block.marked = m_bMarked;
  block.enciphered = m_bEnciphered;
  block.cipherKind = m_nCipherKind;
  block.cipherMode = uint8_t(m_nCipherMode);
  block.packMode = uint8_t(m_nPackMode);
  EncodeEngineHeaderBlock(block, m_headerBlock);
}

void CEngineFile::DecodeBlock() {
  const SEngineHeaderBlock block = DecodeEngineHeaderBlock(m_headerBlock);
  if (block.marked) RaiseMarked();
  m_bEnciphered = block.enciphered;
  m_nCipherKind = block.cipherKind;
  m_nPackMode = block.packMode;
  m_nCipherMode = block.cipherMode;
  CopyName(m_szName1, block.name1);
  CopyName(m_szName2, block.name2);
  m_bMarked = false;
}

void CEngineFile::ConfigureRecordStream() noexcept {
  m_pRecordStream->Init(m_nCipherMode, m_nPackMode, 0, CBinaryStream::kSmallGrowthStep, m_CipherKey);
  m_pRecordStream->Clear();
}

void CEngineFile::WriteBlock(int64_t position) {
  const std::u16string path = pszPath() ? pszPath() : u"";
  if (m_nHeaderPos < 0) throw _CXErrorModule7(kErrDamagedHeader, path.c_str());
  uint32_t written = 0;
  if (!bWriteAt(position, m_headerBlock, kEngineHeaderBlockSize, &written) || written != kEngineHeaderBlockSize)
    RaiseStreamError(*this, path);
}

void CEngineFile::ForgetCachedPages() noexcept {
  if (!m_cacheKey) return;
  if (CEngineManager* manager = pEngineManager()) manager->PageCache().DropFilePages(m_cacheKey);
}

bool bShareChangeNeeded(uint32_t* requested, uint32_t current) noexcept {
  const uint32_t r = *requested;
  if (r == 0 || current == 3) return false;
  if (current == 0) return true;
  if (r == 3) return true;
  if (r == current) return false;
  *requested = 3;  // read over write or write over read: both
  return true;
}
