#include "check/check.h"

namespace himando {

// The check screen is not drawn yet: item 1 comes straight back to the menu.
int check_main() { return 0; }

}  // namespace himando
