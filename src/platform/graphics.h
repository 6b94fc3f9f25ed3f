// The graphics library on the PC-98 graphics plane, by the names the program
// uses.
#pragma once

namespace pc98 {

// The driver object linked into the program.
struct DriverObject {
    const char* name;
};
inline constexpr DriverObject PC98_driver{"PC98"};

constexpr int DETECT = 0;
constexpr int grOk = 0;

int registerbgidriver(const DriverObject& driver);
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
void setcolor(int colour);
int getcolor();
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void closegraph();

}  // namespace pc98
