/*
 * Runs the program from title to farewell. A boxed title with a rising sweep of tones comes first,
 * then the menu and the check in turn until the second item is chosen, then a closing box with a
 * falling sweep. The drawing helpers share the console's text colour, and each coloured run sets
 * it back to 15.
 */
#include "check/check.h"
#include "platform/console.h"
#include "platform/sjis_text.h"
#include "shell/shell.h"

namespace himando {

using namespace pc98::literals;

namespace {

const char* const main_title = "肥満度チェック　ムニローくんメニュー"_sjis;
// An item's place is the number menu() returns, and main() relies on it: 1 runs the check, 2 ends
// the loop.
const char* const main_items[] = {"肥満度チェック開始"_sjis, "終了"_sjis, nullptr};

const char* const box_edge = "--------------------------------";
const char* const box_side = "|                              |";
const char* const box_marks = "|    --                  --    |";

void box_row(int row, const char* text) {
    pc98::gotoxy(24, row);
    pc98::printf("%s", text);
}

// The text takes 3 + 2 + 13 = 18 columns, 31 to 48, just the gap in box_marks; row 11 must be
// drawn before it.
void credit_words() {
    pc98::gotoxy(31, 11);
    pc98::textcolor(2);
    pc98::cprintf("by ");
    pc98::textcolor(4);
    pc98::cprintf("Ｐ"_sjis);
    pc98::textcolor(2);
    pc98::cprintf("oribel studio");
    pc98::textcolor(15);
}

void title_screen() {
    box_row(8, box_edge);
    box_row(9, box_side);
    pc98::gotoxy(27, 9);
    pc98::textcolor(2);
    pc98::cprintf("肥満度チェック　"_sjis);
    pc98::textcolor(14);
    pc98::cprintf("ムニロ"_sjis);
    pc98::textcolor(2);
    pc98::cprintf("くん"_sjis);
    pc98::textcolor(15);
    box_row(10, box_side);
    box_row(11, box_marks);
    credit_words();
    box_row(12, box_edge);
}

void farewell_screen() {
    box_row(8, box_edge);
    box_row(9, box_side);
    pc98::gotoxy(26, 9);
    pc98::textcolor(2);
    pc98::cprintf("がんばってくださいね・・・"_sjis);
    pc98::textcolor(15);
    box_row(10, box_side);
    box_row(11, box_side);
    credit_words();
    box_row(12, box_edge);
}

void rising_jingle() {
    // 23 tones, 1000 to 9800, at 60 ms each hold the title for about 1.4 s.
    for (int f = 1000; f < 10000; f += 400) {
        pc98::sound(f);
        pc98::delay(60);
    }
    pc98::nosound();
}

void falling_jingle() {
    for (int f = 10000; f > 1000; f -= 400) {
        pc98::sound(f);
        pc98::delay(60);
    }
    pc98::nosound();
}

}  // namespace

int main() {
    pc98::textmode(16);
    pc98::pc98fkeyoff();
    pc98::clrscr();
    pc98::_setcursortype(0);
    title_screen();
    rising_jingle();
    // The menu marks its current item with the cursor alone, so it is shown again first.
    pc98::_setcursortype(1);

    int choice = 0;
    while (choice != 2) {
        choice = menu(1, main_title, main_items);
        if (choice == 1) check_main();
    }

    pc98::clrscr();
    pc98::_setcursortype(0);
    farewell_screen();
    falling_jingle();
    pc98::_setcursortype(1);
    pc98::pc98fkeyon();
    return 0;
}

}  // namespace himando
