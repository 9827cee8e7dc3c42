#pragma once
// The operand and parameter conversions' element services over the
// control library's windows and controls: an element is the companion the
// library hands over for one of its language objects; the machine's own
// variables stay counted as variables.
#include "vm/code/conversions/ElementServices.h"

// The services (installed with the control element services when the
// machine loads).
IElementServices& ControlConversionServices() noexcept;
