#include "check/check.h"

namespace himando {

// Evaluation comes with its own change.
void calc(float /*height*/, float /*weight*/) {}

}  // namespace himando
