// The class of one method's obesity index, shown by the colour of its result
// field and of its chart marker.
#pragma once

namespace himando {

enum class rating { red, yellow, green };

// Broca obesity index (%): green within +-10, yellow within +-20, red beyond
// and for a value that is not a number.
rating broca_rating(float index);

// BMI: green 20-24, yellow 19 up to 20 and above 24 up to 26.5, red beyond
// and for a value that is not a number.
rating bmi_rating(float bmi);

}  // namespace himando
