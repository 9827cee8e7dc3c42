// Patch containers and the companion container of a library container.
#include <cstring>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/files/FileHelpers.h"
#include "common/text/TextCompare.h"
#include "platform/FileFind.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"

using namespace kvl;

namespace {

constexpr size_t kMaxPath = 260;

// Length of the folder part (up to and including the last separator).
size_t nFolderLength(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? 0 : slash + 1;
}

// The path without the extension of its file name.
std::u16string WithoutExtension(const std::u16string& path) {
  size_t dot = path.find_last_of(u'.');
  return dot == std::u16string::npos || dot < nFolderLength(path) ? path : path.substr(0, dot);
}

}  // namespace

bool CLibraryContainer::bKeepPatch(const CLibraryContainer& candidate) const noexcept {
  return candidate.bHasFlag(kContainerIsPatch) && candidate.m_info.numberD >= m_info.numberD &&
         std::memcmp(candidate.m_info.identity, m_info.identity, sizeof m_info.identity) == 0;
}

void CLibraryContainer::InsertPatch(CLibraryContainer* patch) noexcept {
  auto it = m_patches.begin();
  while (it != m_patches.end() && (*it)->m_info.numberD >= patch->m_info.numberD) ++it;
  m_patches.insert(it, patch);
}

void CLibraryContainer::TakePatchSpecials() noexcept {
  // Walking from the lowest patch to the highest, the highest number wins.
  for (auto it = m_patches.rbegin(); it != m_patches.rend(); ++it) {
    CLibraryContainer& patch = **it;
    if (patch.m_project) m_project = patch.m_project;
    for (int slot = 0; slot < 4; ++slot)
      if (patch.m_special[slot]) m_special[slot] = patch.m_special[slot];
    if (patch.m_firstNamed) m_firstNamed = patch.m_firstNamed;
  }
}

void CLibraryContainer::SearchPatches(uint32_t flags) noexcept {
  for (CLibraryContainer* patch : m_patches) delete patch;
  m_patches.clear();
  m_patchWarning.Reset();
  std::u16string pattern = WithoutExtension(m_path) + u".KVL.*";
  if (pattern.size() > kMaxPath) return;
  std::u16string folder = m_path.substr(0, nFolderLength(m_path));
  platform::FindData found;
  platform::FindHandle find = platform::FindFirstFile(pattern, &found);
  if (find == platform::kInvalidFindHandle) return;
  do {
    std::u16string candidatePath = folder + found.name;
    if (candidatePath.size() < pattern.size() || candidatePath.size() > kMaxPath ||
        nCompareText(candidatePath.c_str(), m_path.c_str(), 1) == 0)
      continue;
    auto* candidate = new (std::nothrow) CLibraryContainer(m_useArena);
    if (!candidate) continue;
    if (!candidate->bOpenEx(candidatePath.c_str(), 0, flags | kOpenHeaderOnly)) {
      // A stray file beside the container must not stop the application:
      // it is skipped, and the reason is kept as a warning.
      m_patchWarning.CopyFrom(candidate->m_error);
      m_patchWarning.nLevel = kErrorLevelWarning;
      m_patchWarning.AddFormattedText(u"Correctif ignore : %s", candidatePath.c_str());
      delete candidate;
      continue;
    }
    if (bKeepPatch(*candidate))
      InsertPatch(candidate);
    else
      delete candidate;
  } while (platform::FindNextFile(find, &found));
  platform::CloseFind(find);
  TakePatchSpecials();
}

std::u16string CLibraryContainer::CompanionPath() const {
  std::u16string path = WithoutExtension(m_path) + u".kvkt";
  return path.size() > kMaxPath ? std::u16string() : path;
}

bool CLibraryContainer::bOpenCompanionFile(uint32_t flags, std::unique_ptr<CLibraryContainer>& companion) noexcept {
  companion.reset(new (std::nothrow) CLibraryContainer(m_useArena));
  if (!companion) return false;
  if (m_parent) {
    // A nested container's companion lies in its parent's companion, at the
    // companion element of its own element.
    CLibraryElement* mirror = m_parentElement ? m_parentElement->companion : nullptr;
    if (m_parent->m_companions.empty() || !mirror || mirror->mainCount == 0) {
      companion.reset();
      return true;
    }
    CLibraryContainer& parentCompanion = *mirror->owner;
    uint64_t position = parentCompanion.nAbsolute(mirror->mainParts[0].offset);
    return companion->bOpenEx(parentCompanion.m_path.c_str(), position, flags | kOpenHeaderOnly);
  }
  std::u16string path = CompanionPath();
  if (path.empty() || !bFileExists(path.c_str())) {
    companion.reset();
    return true;
  }
  return companion->bOpenEx(path.c_str(), 0, flags | kOpenHeaderOnly);
}

bool CLibraryContainer::bAttachCompanion(uint32_t flags) noexcept {
  for (CLibraryContainer* old : m_companions) delete old;
  m_companions.clear();
  std::unique_ptr<CLibraryContainer> companion;
  if (!bOpenCompanionFile(flags, companion)) {
    if (companion) m_error.CopyFrom(companion->m_error);
    return false;
  }
  if (!companion) return true;
  if (std::memcmp(companion->m_info.identity, m_info.identity, sizeof m_info.identity) != 0 ||
      companion->m_info.stamp != m_info.stamp || companion->m_elements.size() != m_elements.size())
    return true;  // another build's companion: ignored
  for (size_t i = 0; i < m_elements.size(); ++i) {
    CLibraryElement* mine = m_elements[i];
    CLibraryElement* theirs = companion->m_elements[i];
    theirs->companion = mine->companion;
    mine->companion = theirs;
  }
  companion->Release(kReleaseCloseIfAsked);
  m_companions.insert(m_companions.begin(), companion.release());
  return true;
}

int32_t CLibraryContainer::nCompanionStatus() noexcept {
  if (!(m_flags & kContainerCompanion)) return kCompanionMatches;
  std::u16string path = CompanionPath();
  if (path.empty() || !bFileExists(path.c_str())) return kCompanionNoFile;
  CLibraryContainer check(false);
  if (!check.bOpenEx(path.c_str(), 0, kOpenReadWriteShare | kOpenHeaderOnly)) return kCompanionUnreadable;
  bool same = std::memcmp(check.m_info.identity, m_info.identity, sizeof m_info.identity) == 0 &&
              check.m_info.stamp == m_info.stamp;
  return same ? kCompanionMatches : kCompanionOther;
}
