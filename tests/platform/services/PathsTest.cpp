// Files replaced together: what a failure says.
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

// A set of files that cannot all be written says why, whether the step
// that failed was a file's staging or its rename at the commit.
TEST(StagedFiles, AFailureGivesTheReasonOfTheStepThatFailed)
{
    TempDir dir;
    const std::string devices = dir.file("DALI_Access.xml"), rules = dir.file("DALI2_Access.xml");

    // Staging: a folder where the second file goes, then a full disk.
    std::filesystem::create_directory(rules);
    {
        TStagedFiles files;
        EXPECT_TRUE(files.Stage(devices, "devices"));
        EXPECT_FALSE(files.Stage(rules, "rules"));
        EXPECT_EQ(files.Error(), "Is a directory");
    }
    std::filesystem::remove(rules);
    {
        TStagedFiles files;
        SimulateWriteFailure(ENOSPC);
        const bool staged = files.Stage(devices, "devices");
        SimulateWriteFailure(0);
        EXPECT_FALSE(staged);
        EXPECT_EQ(files.Error(), "No space left on device");
    }
    EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{});

    // The commit: the folder came after both files were staged, so the
    // rename onto it is what fails.
    TStagedFiles files;
    ASSERT_TRUE(files.Stage(devices, "devices"));
    ASSERT_TRUE(files.Stage(rules, "rules"));
    EXPECT_EQ(files.Error(), "");
    std::filesystem::create_directory(rules);
    EXPECT_EQ(files.Commit(), rules);
    EXPECT_EQ(files.Error(), "Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(rules));
    EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"DALI_Access.xml"});
}
