// The fixed screen: frame, banner, contact line, panel divider, status line.
#pragma once

#include <string_view>

extern const std::string_view BannerLine;
extern const std::string_view ContactLine;

void DrawScreenFrame();
