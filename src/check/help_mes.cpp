#include "check/check.h"

namespace himando {

// The help panel comes with the check screen.
void help_mes(int /*type*/) {}

}  // namespace himando
