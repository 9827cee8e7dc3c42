// Loading a project: its project element read from its first library (the
// description, the internal components and their preparation), then its
// library attached; for an external component project, between the two,
// the description keys, the preparation of its folders and the checkers,
// and after them the container released for the time being and the
// execution context started.
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/digest/Md5Digest.h"
#include "common/text/CodePages.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

std::string Narrow(const std::u16string& text) {
  std::string out(text.size() * 2 + 1, '\0');
  const int32_t n = nWideToMultiByte(kCodePage1252, text.c_str(), static_cast<int32_t>(text.size()), out.data(),
                                     static_cast<int32_t>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

struct SDigest {
  CMd5Digest* digest = new CMd5Digest();
  ~SDigest() { digest->Release(); }
};

// The second key of a component's description stream, built at run time
// from the component's name, two version words and a 32-byte value of
// those and the container's identity; it is never stored.
void DescriptionStreamKey(const std::u16string& name, uint32_t first, uint32_t second,
                          const std::u16string& identity, uint8_t key[CBinaryStream::kKeySize]) {
  const std::string narrowName = Narrow(name);
  const std::string narrowIdentity = Narrow(identity);
  const uint32_t words[2] = {first, second};
  SDigest md5;
  uint8_t value[32];
  md5.digest->Update(narrowName.data(), static_cast<uint32_t>(narrowName.size()));
  md5.digest->Update(words, sizeof words);
  md5.digest->Update(narrowIdentity.data(), static_cast<uint32_t>(narrowIdentity.size()));
  md5.digest->Final(value);
  md5.digest->Update(narrowIdentity.data(), static_cast<uint32_t>(narrowIdentity.size()));
  md5.digest->Update(words, sizeof words);
  md5.digest->Update(narrowName.data(), static_cast<uint32_t>(narrowName.size()));
  md5.digest->Final(value + 16);
  md5.digest->Update(narrowName.data(), static_cast<uint32_t>(narrowName.size()));
  md5.digest->Update(words, sizeof words);
  md5.digest->Update(value, sizeof value);
  md5.digest->Final(key);
}

}  // namespace

bool CProject::bReadProjectElement(CProjectLibrary& library, uint32_t language, CXError& error) {
  CBinaryStream part;
  CElementRequest request;
  InitElementRequest(request, nullptr, language);
  request.kind = kKindProjectCode;
  request.flags = kRequestNoCode;
  request.target = &part;
  if (pFindElementInLibraries(library, request, &m_ownLink, false, error) != kLookupFound) return false;
  // The project element's own code is the project's main code.
  CLibraryElement* element = request.elementFound;
  if (element->blockASize != 0) {
    CBinaryStream code;
    if (!library.container->bReadBlockA(element, code) ||
        !(m_mainSource = pCreateCodeSource(code, element->name, u"", true, &library, false, error)))
      return false;
    m_elementCode[element] = m_mainSource;
  }
  m_projectCodeLoaded = true;
  auto description = std::make_unique<CProjectDescription>(m_environment.runMode);
  part.nRewind();
  if (!description->bReadFromPart(part.pData(), part.nSize(), error)) return false;
  description->SetPath(element->path ? element->path : u"");
  if (m_name.empty()) m_name = description->Name();
  library.description = std::move(description);
  m_description = library.description.get();
  SetProjectCipherKey(m_description->Name());
  if (!bMakeInternalComponents(*m_description, &library, error)) return false;
  for (const auto& link : m_loadedLinks)
    if (!link->bPrepare(error)) return false;
  return true;
}

bool CProject::bAttachProjectLibrary(CProjectLibrary& library, CXError& error) {
  if (!bAttachLibrary(library, error)) return false;
  // The links made for this library had their steps with it.
  for (const auto& link : m_loadedLinks)
    if (link->library == &library) link->LibraryLoaded();
  return true;
}

bool CProject::bLoadProjectFromLibrary(CProjectLibrary& library, uint32_t language, CXError& error) {
  return bReadProjectElement(library, language, error) && bAttachProjectLibrary(library, error);
}

void CProject::SetDescriptionKeys(const CLibraryContainer& container) {
  SetProjectCipherKey(DescribedName());
  CBinaryStream* stream = m_environment.descriptionStream;
  if (!stream || stream->nCipherMode() == 0) return;
  uint8_t key[CBinaryStream::kKeySize];
  DescriptionStreamKey(m_name, m_description ? m_description->nVersion() : 0, container.Info().requiredRuntime,
                       FormatIdentity(container), key);
  stream->SetCipherKey(key);
  std::memset(key, 0, sizeof key);
}

bool CProject::bOpenComponentProject(CProjectLibrary& library, CXError& error) {
  if (!bReadProjectElement(library, 0, error)) return false;
  SetDescriptionKeys(*library.container);
  // The description's folder and the paths inside it move beside the
  // component's own library.
  m_description->ChangeFolder(m_folder, false);
  if (!bCheckAll(!TestRunFile().projectFile.empty(), error) || !bAttachProjectLibrary(library, error)) return false;
  library.container->Release(kvl::kReleaseCloseIfAsked);  // opened again when needed
  return bStartExecutionContext(error);
}
