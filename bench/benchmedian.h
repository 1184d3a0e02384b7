#pragma once
// The median of a benchmark's samples: the upper of the two middle ones for an even count, 0 for
// none. Every benchmark that compares medians uses this one, so their figures are comparable.

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
