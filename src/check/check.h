// The obesity check: check screen, dialogue, evaluation, markers, help panel.
#pragma once

namespace himando {

// Runs one whole check screen; returns 0 when the user leaves it.
int check_main();

// Evaluates a height (cm) and weight (kg) by both methods, prints the results
// in their rating colours and marks the person on both charts.
void calc(float height, float weight);

// Marks the person on both charts in the colours of the two ratings.
void pointing(float height, float weight, float broca_index, float bmi);

// Redraws the help panel: 0 erase, 1 general help, 2 input help.
void help_mes(int type);

}  // namespace himando
