/*
 * Plain value type around an integer vector; copying one copies its numbers.
 */
#pragma once

#include <vector>

struct Record
{
    std::vector<int> fields;
};
