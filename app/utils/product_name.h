// The application's name as the catalogue's texts take it.
#pragma once

#include <string_view>

namespace tovrin::app {

inline constexpr std::string_view kProductName = "Tovrin";

}  // namespace tovrin::app
