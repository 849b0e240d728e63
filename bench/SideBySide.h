#pragma once
// Timing several programs on the same work in one run: each side is run
// Rounds times, the order of the sides turned round every round (so that
// none always runs first on a warm or cold machine), and each side's
// median is kept. A side does its own preparation and answers the
// milliseconds of the timed part only.

#include "BestMs.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

inline std::vector<double> SideBySide(int Rounds, const std::vector<std::function<double()>>& Sides)
{
    std::vector<std::vector<double>> runs(Sides.size());
    for (int round = 0; round < Rounds; ++round)
        for (size_t k = 0; k < Sides.size(); ++k) {
            const size_t s = round % 2 ? Sides.size() - 1 - k : k;
            runs[s].push_back(Sides[s]());
        }
    std::vector<double> medians;
    for (auto& r : runs) medians.push_back(Median(r));
    return medians;
}

// Hands the memory freed by earlier sides back to the system. A side that
// allocates much calls it before its clock starts: otherwise it runs on
// pages an earlier side left mapped or on a heap it left trimmed, by chance
// of the order, and that chance weighs most at the small sizes of a growth
// measurement.
inline void TrimHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Growth of a per-item cost from the first size to a later one, against an
// anchor's: (ours(n) / ours(n0)) / (anchor(n) / anchor(n0)) where each cost
// is the time divided by Work(n) (n, or n log n).
inline double GrowthRatio(double ours0, double ours, double anchor0, double anchor, double work0, double work)
{
    return ((ours / work) / (ours0 / work0)) / ((anchor / work) / (anchor0 / work0));
}

inline double NLogN(double n) { return n * std::log2(n); }
