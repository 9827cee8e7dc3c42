/*
 * Keeps one path of instances per thread, which guards extend on construction and shorten on
 * destruction.
 */
#include "vm/variables/collections/CollectionWalkGuard.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const CInstance*>& WalkPath() noexcept {
  thread_local std::vector<const CInstance*> path;
  return path;
}

}  // namespace

CCollectionWalkGuard::CCollectionWalkGuard(const CInstance* pInstance) noexcept : m_pInstance(pInstance) {
  std::vector<const CInstance*>& path = WalkPath();
  if (std::find(path.begin(), path.end(), pInstance) != path.end()) return;
  try {
    path.push_back(pInstance);
    // Set only after the push succeeded, so a guard that found a cycle or ran out of memory
    // removes nothing later.
    m_bEntered = true;
  } catch (...) {
  }
}

CCollectionWalkGuard::~CCollectionWalkGuard() {
  if (!m_bEntered) return;
  std::vector<const CInstance*>& path = WalkPath();
  // Guards end in reverse order of creation: the instance is the last one.
  if (!path.empty() && path.back() == m_pInstance) path.pop_back();
}
