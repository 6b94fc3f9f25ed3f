/*
 * Draws a numbered list and moves the cursor between its rows until RETURN takes the current item
 * or a digit names one; item k stands on row 2k + 2.
 */
#include "input/input.h"
#include "platform/console.h"
#include "shell/shell.h"

namespace himando {

int menu(int start, const char* title, const char* const* items) {
    pc98::clrscr();
    pc98::gotoxy(20, 2);
    pc98::textcolor(2);
    pc98::cprintf("%s", title);

    int count = 0;
    for (int k = 1; items[k - 1] != nullptr; ++k) {
        pc98::gotoxy(30, 2 * k + 2);
        pc98::printf("%d  %s", k, items[k - 1]);
        count = k;
    }

    int current = start;
    pc98::gotoxy(30, 2 * current + 2);
    int code = 0;
    for (;;) {
        code = get_cursol();
        // Wraps at both ends: with two items, down from 2 gives 3, past count, so 1.
        if (code == down_key && ++current > count) current = 1;
        if (code == up_key && --current < 1) current = count;
        pc98::gotoxy(30, 2 * current + 2);
        if (code == return_key) break;
        if (code > count) continue;
        if (code == other_key) continue;
        break;
    }
    if (code >= 1 && code <= count) current = code;
    return current;
}

}  // namespace himando
