// The trivial curses program that himando's terminal is measured against
// (key -> screen, bench/key_latency.sh): each key puts the other of two
// characters into one cell and refreshes. Keypad mode and the escape delay
// as himando sets them.
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    mvaddstr(0, 0, "reference terminal: each key changes the cell below");
    mvaddch(2, 39, '.');
    refresh();
    bool on = false;
    wint_t wc = 0;
    while (wget_wch(stdscr, &wc) != ERR) {
        on = !on;
        mvaddch(2, 39, on ? '#' : '.');
        refresh();
    }
    endwin();
    return 0;
}
