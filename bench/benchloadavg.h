#pragma once
// The machine's load averages (1, 5 and 15 minutes, from /proc/loadavg) as one short text, printed
// beside a benchmark's figures: a figure measured on a busy machine says so.

#include <cstdio>
#include <string>

inline std::string loadAverages()
{
    std::string text = "unknown";
    if (std::FILE *file = std::fopen("/proc/loadavg", "r")) {
        double one = 0, five = 0, fifteen = 0;
        if (std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen) == 3) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f", one, five, fifteen);
            text = buffer;
        }
        std::fclose(file);
    }
    return text;
}
