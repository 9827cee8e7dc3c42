// What the header of a data file tells while the file may be closed: the
// character set word, the password flag, the structure generation and the
// two identification names. A closed file's header is opened read only
// for each question and closed again; nothing is kept between questions.
#include "common/errors/CXError.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IdentificationNames.h"
#include "database/localfile/LocalFile.h"

void CLocalFile::AnswerFromHeader(const std::function<void(const CDataFile&)>& answer) {
  CFileLock lock(*this);
  if (bIsOpen()) return answer(*m_dataFile);
  CDataFile header(nullptr);
  try {
    header.Open(m_dataPath, true);
  } catch (_CXErrorModule7& error) {
    CompleteOpenError(m_dataPath, kFilesFromDisk, error.Error());
    throw;
  }
  answer(header);
}

bool CLocalFile::bHeaderQuestion(CXError& error, const std::function<void(const CDataFile&)>& answer) noexcept {
  try {
    AnswerFromHeader(answer);
    return true;
  } catch (const _CXErrorModule7& failure) {
    error.CopyFrom(failure.Error());
  } catch (...) {
  }
  return false;
}

uint32_t CLocalFile::nGetFileHeaderValue() {
  uint32_t word = 0;
  AnswerFromHeader([&](const CDataFile& header) { word = header.nGetUserWord(); });
  return word;
}

bool CLocalFile::bGetPasswordFlag(bool* isProtected, CXError& error) {
  return bHeaderQuestion(error, [&](const CDataFile& header) { *isProtected = header.bIsProtected(); });
}

bool CLocalFile::bGetStructureGeneration(uint32_t* generation, CXError& error) {
  return bHeaderQuestion(error, [&](const CDataFile& header) { *generation = header.GetStructureGeneration(); });
}

bool CLocalFile::bGetIdentificationName1(std::u16string* value, CXError& error) {
  return bHeaderQuestion(error, [&](const CDataFile& header) {
    *value = WideIdentificationName(header.IdentificationNames().first);
  });
}

bool CLocalFile::bGetIdentificationName2(std::u16string* value, CXError& error) {
  return bHeaderQuestion(error, [&](const CDataFile& header) {
    *value = WideIdentificationName(header.IdentificationNames().second);
  });
}
