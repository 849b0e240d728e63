// Entry of every test program. A program with windows starts the GUI
// application on the offscreen platform. A program built on the GUI-free
// libraries alone starts a core application (the event loop that timers
// and work handed to the main thread need) and checks that no GUI library
// came into the process.
#ifdef ZEL_TEST_GUI
#include "platform/Application.h"
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#ifndef ZEL_TEST_GUI
// A GUI library linked in by any of the program's libraries is mapped into
// the process at start.
TEST(GuiFreeProgram, LoadsNoGuiLibrary)
{
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    bool coreMapped = false;
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* gui : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6OpenGL"})
            EXPECT_EQ(line.find(gui), std::string::npos) << line;
        if (line.find("libQt6Core") != std::string::npos) coreMapped = true;
    }
    // The list holds the libraries the program does load.
    EXPECT_TRUE(coreMapped);
}
#endif

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZEL_TEST_GUI
    Application_Initialize(argc, argv);
#else
    // Kept until the process ends, as the GUI application is.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
#endif
    return RUN_ALL_TESTS();
}

// Leak reports of system libraries (font configuration, D-Bus and GLib keep
// caches until the process ends) are not faults of the program; the list
// matches tests/lsan.supp and is read by the leak checker at start-up.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n";
}

// The sanitizers' options scripts/test sets, so that a plain ctest run or a
// test program started by hand checks as strictly; ASAN_OPTIONS and
// UBSAN_OPTIONS in the environment still override them.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return ZEL_ASAN_OPTIONS; }
extern "C" const char* __ubsan_default_options();
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
