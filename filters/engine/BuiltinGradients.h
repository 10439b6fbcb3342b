#pragma once

// The fifteen gradients the gradient list starts with, shared by the
// gradient map dialog and the gradient tool.

#include <vector>

#include "filters/engine/GradMapMaker.h"

namespace reru {

constexpr int kBuiltinGradientCount = 15;

// In list order.
std::vector<CGradMapMaker32> MakeBuiltinGradients();

} // namespace reru
