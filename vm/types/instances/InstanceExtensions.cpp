/*
 * Manages what an instance's extensions hold: storage counts on owners, references on attached
 * instances and the failure record.
 */
#include "vm/types/instances/InstanceExtensions.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "vm/types/classes/Instance.h"

CInstanceExtensions::~CInstanceExtensions() {
  for (CInstance* owner : m_owners) owner->ReleaseStorage();
  ReleaseAttached();
  DropFailure();
}

void CInstanceExtensions::ReleaseAttached() noexcept {
  std::vector<CInstance*> instances;
  // The list is emptied first, so a release that leads back here finds nothing to give back twice.
  instances.swap(attached);
  for (CInstance* instance : instances) instance->Release();
}

bool CInstanceExtensions::bAddOwner(CInstance* owner) noexcept {
  try {
    m_owners.push_back(owner);
  } catch (...) {
    return false;
  }
  // Counted only once the entry is stored, so a failed push_back leaves no count to undo. An owner
  // added twice holds two counts and needs two removals.
  owner->AddStorageRef();
  return true;
}

void CInstanceExtensions::RemoveOwner(CInstance* owner) noexcept {
  auto it = std::find(m_owners.begin(), m_owners.end(), owner);
  if (it == m_owners.end()) return;
  m_owners.erase(it);
  owner->ReleaseStorage();
}

void CInstanceExtensions::AfterDestruction() noexcept {
  std::vector<CInstance*> owners;
  owners.swap(m_owners);
  for (CInstance* owner : owners) owner->ReleaseStorage();
  ReleaseAttached();
}

void CInstanceExtensions::DropFailure() noexcept {
  if (pFailure) pFailure->Release();
  pFailure = nullptr;
  bFailureIgnorable = false;
}

bool CInstanceExtensions::bCopyFrom(const CInstanceExtensions& source) noexcept {
  if (&source == this) return true;
  nAssociation = source.nAssociation;
  // Owners {A, B} with source owners {B, C} become {A, B, C}; on failure the new association and
  // the owners already added stay.
  for (CInstance* owner : source.m_owners)
    if (std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end() && !bAddOwner(owner)) return false;
  return true;
}
