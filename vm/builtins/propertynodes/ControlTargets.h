#pragma once
// A window or control of the control library as an access node's target:
// its name and control type (asked once, when the target is made), family
// kTargetFamilyControl, the library's object as its identity for the
// property gate, and its fields found by name. The target holds one
// reference on the element.
#include "vm/builtins/propertynodes/LanguageTarget.h"

// A new target over the element (the library's companion of an object),
// with one reference for the caller; null without memory or element.
ILanguageTarget* pNewControlTarget(void* pElement) noexcept;
