// What the help panel shows, line by line (screen rows 14-25, from column 55),
// as a person reads it on the check screen.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

struct PanelLine {
    int row;
    std::uint16_t attr;
    const char* text;  // UTF-8
};

inline const std::vector<PanelLine> general_help = {
    {14, 0x0F, "      vaved"},
    {15, 0x0F, "RETURN or NUMBER 入力開始"},
    {16, 0x0F, "　身長、体重を入力後"},
    {17, 0x0F, "  RETURN を押すと処理開始"},
    {19, 0x0F, "表示色"},
    {20, 0x04, " 　赤  太りすぎ、痩せすぎ"},
    {21, 0x0E, " 　黄  太り気味、痩せ気味"},
    {22, 0x02, " 　緑  ベリイナイス！"},
};

inline const std::vector<PanelLine> input_help = {
    {14, 0x0F, "身長の入力"},   {15, 0x0F, "  小数点含み９桁まで"},
    {16, 0x0F, "  単位はｃｍ"}, {17, 0x0F, "  入力範囲 100から200"},
    {18, 0x0F, "  修正は BS"},  {20, 0x0F, "  小数点含み９桁まで"},
    {21, 0x0F, "  単位はｋｇ"}, {23, 0x0F, "  修正は BS"},
};

}  // namespace test
