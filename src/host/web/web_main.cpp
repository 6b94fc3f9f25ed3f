// himando in a browser: the program on a page (web/shell.html, web/host.js).
#include "web_host.h"

int main() { return host::web::run_page(); }
