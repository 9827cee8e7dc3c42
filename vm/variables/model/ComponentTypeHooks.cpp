/*
 * Keeps one hook table, created empty when first asked for.
 */
#include "vm/variables/model/ComponentTypeHooks.h"

SComponentTypeHooks& ComponentTypeHooks() noexcept {
  static SComponentTypeHooks hooks;
  return hooks;
}
