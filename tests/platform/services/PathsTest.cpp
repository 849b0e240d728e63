// Files replaced together, folders made and files renamed: what a failure says.
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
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

// A folder that cannot be made, or a file that cannot be renamed, says why.
TEST(Paths, AFolderOrRenameThatFailsGivesItsReason)
{
    TempDir dir;
    WriteFile(dir.file("Certificates"), "a file");
    struct Case {
        const char* what;
        std::function<bool(std::string*)> step;
        std::string why;
    } cases[] = {
        {"a file in the folder's place", [&](std::string* why) { return ForceDirectories(dir.file("Certificates"), why); },
         "File exists"},
        {"a file in a parent folder's place",
         [&](std::string* why) { return ForceDirectories(dir.file("Certificates/keys"), why); }, "Not a directory"},
        {"a folder in the target's place",
         [&](std::string* why) {
             ForceDirectories(dir.file("bank1.bin/x"));
             return RenameFile(dir.file("Certificates"), dir.file("bank1.bin"), why);
         },
         "Is a directory"},
        {"a read-only target",
         [&](std::string* why) {
             WriteFile(dir.file("Zelvator.xml"), "old");
             std::filesystem::permissions(dir.file("Zelvator.xml"), std::filesystem::perms::owner_read);
             return RenameFile(dir.file("Certificates"), dir.file("Zelvator.xml"), why);
         },
         "the file is read-only"},
        {"no file to rename", [&](std::string* why) { return RenameFile(dir.file("gone"), dir.file("x"), why); },
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(c.step(&why));
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(ReadFile(dir.file("Certificates")), "a file");
    EXPECT_EQ(ReadFile(dir.file("Zelvator.xml")), "old");
}
