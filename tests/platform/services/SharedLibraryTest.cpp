// Libraries loaded at their first use: what is bound, and the errors that
// name the library when it cannot be loaded or lacks a function.

#include "platform/services/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef ZEL_THREAD_STORAGE_MODULE
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The C maths library, there on every system the program runs on.
constexpr const char* Libm = "libm.so.6";
constexpr const char* Missing = "libzel-not-installed.so.7";

// What a function pointer holds before it is bound.
double Unbound(double x) { return x; }

TEST(SharedLibrary, BindsTheLibrarysFunctions)
{
    TSharedFunctions lib(Libm);
    double (*cosine)(double) = nullptr;
    double (*power)(double, double) = nullptr;
    lib.Bind(cosine, "cos");
    lib.Bind(power, "pow");
    EXPECT_EQ(lib.Error(), "");
    ASSERT_NE(cosine, nullptr);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(power(2.0, 10.0), 1024.0);
}

TEST(SharedLibrary, ErrorNamesTheLibraryAndWhatFailed)
{
    // A library that is not there (with the loader's reason after the
    // name), and one that lacks functions (the first of them named); a
    // function not found is left null.
    struct Case {
        std::string library;
        std::vector<std::string> functions;
        std::string errorStart;
        std::vector<bool> bound;
    };
    const std::string notLoaded = std::string(Missing) + " cannot be loaded (" + Missing + ": ";
    const Case cases[] = {
        {Missing, {}, notLoaded, {}},
        {Missing, {"cos"}, notLoaded, {false}},
        {Libm,
         {"cos", "zel_no_such_function", "zel_nor_this_one", "sin"},
         "libm.so.6 has no function zel_no_such_function",
         {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        TSharedFunctions lib(c.library.c_str());
        for (std::size_t i = 0; i < c.functions.size(); ++i) {
            double (*fn)(double) = &Unbound;
            lib.Bind(fn, c.functions[i].c_str());
            EXPECT_EQ(fn != nullptr, c.bound[i]) << c.functions[i];
        }
        EXPECT_EQ(lib.Error().rfind(c.errorStart, 0), 0u) << lib.Error();
        if (c.library == Libm) {
            EXPECT_EQ(lib.Error(), c.errorStart);
        }
    }
}

struct TMathApi {
    double (*cos)(double) = nullptr;
    void Bind(TSharedFunctions& Lib) { Lib.Bind(cos, "cos"); }
};

struct TMissingApi {
    void (*open)() = nullptr;
    void Bind(TSharedFunctions& Lib) { Lib.Bind(open, "zel_open"); }
};

TEST(SharedLibrary, FunctionsAreLoadedOnceAndTheErrorKept)
{
    std::string error = "untouched";
    const TMathApi* math = SharedFunctions<TMathApi>(Libm, &error);
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(math->cos(0.0), 1.0);
    EXPECT_EQ(SharedFunctions<TMathApi>(Libm), math);

    for (int call = 0; call < 2; ++call) {
        error.clear();
        EXPECT_EQ(SharedFunctions<TMissingApi>(Missing, &error), nullptr);
        EXPECT_EQ(error.rfind(std::string(Missing) + " cannot be loaded", 0), 0u) << error;
        EXPECT_EQ(SharedFunctions<TMissingApi>(Missing), nullptr);
    }
}

#ifdef ZEL_THREAD_STORAGE_MODULE
// Threads that hold their own block of a loaded library's thread storage
// while the leak checker runs over every thread. The first block a new
// thread allocates of that size starts 16 bytes into a page; a checker
// that takes the memory before such a block for a header crashes scanning
// from it, and the test program dies here instead of reporting.
TEST(SharedLibrary, TheLeakCheckerRunsOverThreadsHoldingALoadedLibrarysThreadStorage)
{
    TSharedFunctions lib(ZEL_THREAD_STORAGE_MODULE);
    long (*countCall)() = nullptr;
    lib.Bind(countCall, "zel_count_call_in_thread");
    ASSERT_EQ(lib.Error(), "");
    EXPECT_EQ(countCall(), 1);

    constexpr int Threads = 3;
    std::mutex m;
    std::condition_variable changed;
    int counted = 0;
    bool checked = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            const long first = countCall();
            std::unique_lock lock(m);
            counted += first == 1 ? 1 : 0;
            changed.notify_all();
            changed.wait(lock, [&] { return checked; });
        });
    {
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return counted == Threads; });
    }
    // Nothing is lost while every thread holds its block.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    {
        std::lock_guard lock(m);
        checked = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(countCall(), 2);
}
#endif

} // namespace
