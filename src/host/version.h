#pragma once

namespace host {

inline constexpr const char* version = "0.1.0";

}  // namespace host
