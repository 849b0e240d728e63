#pragma once
// The most heap the program held at once while a piece of code ran, above
// what it held when the piece began (allocations of every thread count).
// Counted through AddressSanitizer's allocator hooks, so it is exact and does
// not depend on what earlier tests left in the process; in a build without
// AddressSanitizer nothing is counted and Measured() is false.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_HEAP_PEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_HEAP_PEAK 1
#endif
#endif

#ifdef ZEL_HEAP_PEAK
#include <atomic>

// The sanitizer runtime's allocator interface (declared here: not every
// compiler installs its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void*);
int __sanitizer_get_ownership(const volatile void*);
}

namespace heap_peak {
inline std::atomic<long long> Held{0}, Peak{0};
inline void OnMalloc(const volatile void*, std::size_t Size)
{
    const long long now = Held.fetch_add(static_cast<long long>(Size)) + static_cast<long long>(Size);
    long long peak = Peak.load();
    while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
    }
}
inline void OnFree(const volatile void* P)
{
    if (P && __sanitizer_get_ownership(P)) Held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(P)));
}
} // namespace heap_peak
#endif

// Measures from its construction: PeakBytes() is the peak so far.
class THeapPeak {
public:
    THeapPeak()
    {
#ifdef ZEL_HEAP_PEAK
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(heap_peak::OnMalloc, heap_peak::OnFree) != 0;
        (void)installed;
        FBase = heap_peak::Held.load();
        heap_peak::Peak.store(FBase);
#endif
    }
    static bool Measured()
    {
#ifdef ZEL_HEAP_PEAK
        return true;
#else
        return false;
#endif
    }
    long long PeakBytes() const
    {
#ifdef ZEL_HEAP_PEAK
        return heap_peak::Peak.load() - FBase;
#else
        return 0;
#endif
    }

private:
#ifdef ZEL_HEAP_PEAK
    long long FBase = 0;
#endif
};
