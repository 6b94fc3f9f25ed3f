#include "check/check.h"

namespace himando {

// Chart markers come with the evaluation.
void pointing(float /*height*/, float /*weight*/, float /*broca_index*/, float /*bmi*/) {}

}  // namespace himando
