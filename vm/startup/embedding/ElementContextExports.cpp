// The context a handle's calls run in: the host makes a context the
// channel's override around calls that must run there and puts the
// previous one back afterwards. They work on the handle's own channel.
#include "common/Export.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/embedding/Channel.h"

using namespace embedding;

KP_EXPORT CExecContext* pKSEGetContexteElement(void* handle) noexcept {
  SChannel* channel = pChannelOf(handle);
  return channel ? channel->contextOverride : nullptr;
}

KP_EXPORT CExecContext* pKSEModifieContexteElement(void* handle, CExecContext* context) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel) return nullptr;
  CExecContext* previous = channel->contextOverride;
  CExecContext* target = context ? context : pGetCurrentExecContext(nullptr);
  if (!target) return previous;
  target->AddRef();
  channel->contextOverride = target;
  return previous;
}

KP_EXPORT CExecContext* pKSERestaureContexteElement(void* handle, CExecContext* previous) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel || !channel->contextOverride) return nullptr;
  CExecContext* current = channel->contextOverride;
  channel->contextOverride = previous;
  current->Release();
  return current;
}
