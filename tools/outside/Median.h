#pragma once

#include <algorithm>
#include <vector>

namespace lumiqo::outside {

// The median of the figures (the upper middle one of an even count); 0 when
// there are none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace lumiqo::outside
