// The application shell: program entry and the numbered menu.
#pragma once

namespace himando {

// The program's own entry: title, main menu loop, farewell.
int main();

// Shows a title and a numbered item list (ended by a null pointer) and returns
// the number of the item chosen by RETURN or by its digit.
int menu(int start, const char* title, const char* const* items);

}  // namespace himando
