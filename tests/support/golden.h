// Golden screens: the screen model compared with a stored picture of it.
//
// NAME.screen holds 25 lines, each the 80 cells of a row in UTF-8; NAME.attr
// holds 25 lines of 80 letters: N for 07h, H for 70h, ? for anything else.
// Both live in tests/golden. With UPDATE_GOLDEN=1 in the environment the
// files are written from the model instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The screen model's characters and attributes in the golden file forms.
std::string RenderScreenText();
std::string RenderScreenAttributes();

::testing::AssertionResult MatchesGolden(std::string_view name);
