// The PC-98's key values, as pc98key() gives them (key code x 256 +
// character): the machine's named keys, so that the program tells keys by
// their names rather than by numbers.
#pragma once

#include "machine/keys.h"

namespace pc98 {

namespace keys = machine::keys;

}  // namespace pc98
