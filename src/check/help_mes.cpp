#include "check/check.h"
#include "check/layout.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/sjis_text.h"

namespace himando {

using namespace pc98::literals;

namespace {

// Window rows 1 to 9 of the general help; row 5 stays empty.
const char* const general_help[] = {
    "      vaved",
    "RETURN or NUMBER 入力開始"_sjis,
    "　身長、体重を入力後"_sjis,
    "  RETURN を押すと処理開始"_sjis,
    nullptr,
    "表示色"_sjis,
    " 　赤  太りすぎ、痩せすぎ"_sjis,
    " 　黄  太り気味、痩せ気味"_sjis,
    " 　緑  ベリイナイス！"_sjis,
};

// Window rows 1 to 10 of the input help: the height block, then the weight block.
const char* const input_help[] = {
    "身長の入力"_sjis,
    "  小数点含み９桁まで"_sjis,
    "  単位はｃｍ"_sjis,
    "  入力範囲 100から200"_sjis,
    "  修正は BS"_sjis,
    nullptr,
    "  小数点含み９桁まで"_sjis,
    "  単位はｋｇ"_sjis,
    nullptr,
    "  修正は BS"_sjis,
};

void show_general_help() {
    const int rows = static_cast<int>(sizeof general_help / sizeof general_help[0]);
    for (int r = 1; r <= rows; ++r) {
        // Rows 7 to 9 are the colour legend, each line in its own colour.
        if (r == 7) pc98::textcolor(4);
        if (r == 8) pc98::textcolor(14);
        if (r == 9) pc98::textcolor(2);
        if (general_help[r - 1] == nullptr) continue;
        pc98::gotoxy(1, r);
        pc98::cprintf("%s", general_help[r - 1]);
    }
    pc98::textcolor(15);
}

void show_input_help() {
    const int rows = static_cast<int>(sizeof input_help / sizeof input_help[0]);
    for (int r = 1; r <= rows; ++r) {
        if (input_help[r - 1] == nullptr) continue;
        pc98::gotoxy(1, r);
        pc98::cprintf("%s", input_help[r - 1]);
    }
}

}  // namespace

void help_mes(int type) {
    const int col = pc98::wherex();
    const int row = pc98::wherey();

    // The panel: a 26 x 12 text window, framed in green.
    pc98::window(layout::panel_left, layout::panel_top, layout::panel_right, layout::panel_bottom);
    pc98::clrscr();
    pc98::setcolor(2);
    pc98::rectangle(layout::frame_left, layout::frame_top, layout::frame_right, layout::frame_bottom);
    pc98::textattr(pc98::NORMAL_ATTR);

    switch (type) {
    case 0:
        pc98::clrscr();
        pc98::setcolor(0);
        pc98::rectangle(layout::frame_left, layout::frame_top, layout::frame_right, layout::frame_bottom);
        break;
    case 1: show_general_help(); break;
    case 2: show_input_help(); break;
    default: break;
    }

    pc98::window(1, 1, 80, 25);
    pc98::gotoxy(col, row);
}

}  // namespace himando
