#pragma once
// Runs a reader of our output files (a Debian tool or a Python script) in a
// shell: its output and error text, the test failing when it exits with
// anything but 0.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline std::string RunTool(const std::string& command)
{
    TempDir dir;
    const std::string out = dir.file("out.txt");
    const int status = std::system((command + " > '" + out + "' 2>&1").c_str());
    const std::string text = ReadFile(out);
    EXPECT_EQ(status, 0) << command << ":\n" << text;
    return text;
}
