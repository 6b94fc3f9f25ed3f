#!/usr/bin/env bash
# The static check screen as a replay of "1 snap check" shows it.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
from check_lib import *

status, s = replay("1 snap check\n")
c = s["check"]

texts = [
    (4, 4, "1  身長"), (4, 6, "2  体重"), (4, 8, "3  終了"),
    (22, 4, " cm"), (22, 6, " Kg"),
    (27, 3, "****ブローカー変法*****************"), (10, 13, "ブローカー変法"),
    (27, 4, "  正常 ±10%　太りすぎ 20 %以上  痩せすぎ ｰ20%以下"),
    (27, 5, "あなたの肥満度指数       %"), (54, 5, "標準体重は       Kg です。"),
    (27, 7, "****ＢＭＩ（Body Mass Index）法****"), (37, 13, "ＢＭＩ法"),
    (27, 8, "  正常 20-24  太りすぎ 26.5以上  痩せすぎ 19.0以下"),
    (27, 9, "あなたの肥満度指数      "), (54, 9, "標準体重は       Kg です。"),
    (27, 14, "200Kg"), (27, 23, "  0Kg"), (2, 14, "200Kg"), (2, 23, "  0Kg"),
    (6, 24, "100cm"), (24, 24, "200cm"), (31, 24, "100cm"), (49, 24, "200cm"),
]
for col, row, text in texts:
    width = len(text.encode("cp932"))
    equal(c.cells(row, col, col + width - 1), text, f"text at {col},{row}")
    equal(c.attrs_of(row, col, col + width - 1), {15}, f"attribute of the text at {col},{row}")
equal(c.cells(4, 69, 69), "ｰ", "half-width minus sign")
equal(c.rows[3][68], 0xB0, "its Shift JIS byte")

equal(c.cells(1, 1, 44), "肥満度チェック　ムニロ君　チェックしましょ！", "title")
equal(c.attrs_of(1, 1, 44), {2}, "title green")
equal(c.cells(1, 45, 80), " " * 36, "rest of row 1")
help_colours = {14: 15, 15: 15, 16: 15, 17: 15, 19: 15, 20: 4, 21: 14, 22: 2}
for row, colour in help_colours.items():
    text = c.cells(row, 55, 80).rstrip()
    width = len(text.encode("cp932"))
    equal(c.attrs_of(row, 55, 54 + width), {colour}, f"help row {row} colour")
equal(panel_top(c), GENERAL_HELP_TOP, "general help")

equal(c.cursor(), (4, 4), "cursor on item 1")
equal(c["window"], [1, 1, 80, 25], "window")
equal(c["text_attr"], 15, "text attribute")
equal(c["fkey_row"], False, "function-key row hidden")
equal(c["graphics"]["open"], True, "graphics open")

colours = set()
for row in c.pixels():
    colours.update(row)
equal(colours, {0, 2, 3, 5}, "colours on the graphics plane")
for x in range(250, 255):
    for y in (356, 355, 352):
        equal(c.pixel(x, y), 5, f"level first segment at {x},{y}")
equal((c.pixel(250, 351), c.pixel(254, 350)), (5, 5), "26.5 curve falling 351 -> 350")
equal([c.pixel(200, y) for y in (289, 295, 309, 316)], [5, 5, 5, 5], "Broca line ends")
equal(sorted({c.pixel(399, y) for y in range(221, 370)}), [0], "curves end before x = 399")
equal(c.pixel(398, 370 - 19 * 198 * 198 * 3 // 40000), 5, "BMI 19 curve ends at x = 398")
equal((c.pixel(95, 48), c.pixel(167, 64), c.pixel(50, 220), c.pixel(400, 370)), (3, 3, 3, 3), "frame corners")
equal((c.pixel(430, 206), c.pixel(638, 386), c.pixel(639, 386)), (2, 2, 0), "panel frame")
finish()
PY
