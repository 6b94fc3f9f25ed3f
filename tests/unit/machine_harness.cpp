/*
 * Converts UTF-8 text to CP932 bytes through iconv, giving it an output buffer of ample size and
 * then cutting off the unused tail.
 */
#include "machine_harness.h"

#include <iconv.h>

namespace test {

std::string sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string in = utf8;
    std::string out(in.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size();
    std::size_t ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

}  // namespace test
