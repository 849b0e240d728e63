/*
 * Checks where the user's settings folder is found and how any text becomes a file name inside it.
 * The folder is XDG_CONFIG_HOME when that is absolute, else .config in HOME, each followed by the
 * program's name. An override set by a test wins until it is cleared with an empty text. EnvVar
 * sets a variable for one scope and restores it on leaving.
 */
#include "platform/services/ConfigFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is saved before the variable is changed; a null value unsets it.
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is deleted so that no second object restores the same variable.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name's text must outlive the object; the tests pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(ConfigFolder, XdgConfigHomeElseDotConfigInTheHomeFolderThenTheProgramsName)
{
    EnvVar home("HOME", "/home/engineer");
    {
        EnvVar xdg("XDG_CONFIG_HOME", "/srv/settings");
        EXPECT_EQ(UserConfigFolder(), "/srv/settings/test_platform_services");
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(UserConfigFolder(), "/home/engineer/.config/test_platform_services");
    }
    {
        // Only an absolute folder counts.
        EnvVar xdg("XDG_CONFIG_HOME", "relative/settings");
        EXPECT_EQ(UserConfigFolder(), "/home/engineer/.config/test_platform_services");
    }
    // A test points it elsewhere, whatever the environment says; taking
    // that back leaves the environment's answer again.
    EnvVar xdg("XDG_CONFIG_HOME", "/srv/settings");
    // The call returns the override it replaces, "" when there was none.
    EXPECT_EQ(SetUserConfigFolder("/tmp/elsewhere"), "");
    EXPECT_EQ(UserConfigFolder(), "/tmp/elsewhere");
    EXPECT_EQ(SetUserConfigFolder(""), "/tmp/elsewhere");
    EXPECT_EQ(UserConfigFolder(), "/srv/settings/test_platform_services");
    {
        EnvVar unset("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(UserConfigFolder(), "/home/engineer/.config/test_platform_services");
    }
}

TEST(ConfigFolder, PlainFileNameOfNeverLeadsOutOfTheFolder)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Software\\Maker\\Grid", "Software_Maker_Grid"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\nnew", "tab_here_new"},
        {"", "_"},
        {".", "_."},
        {"..", "_.."},
        {"Topics \xC3\xA9", "Topics \xC3\xA9"},
    };
    // Path separators, reserved characters and control characters become '_'; an empty text gives
    // "_", and "." and ".." get a leading '_' so they cannot name the folder or its parent; UTF-8
    // bytes pass unchanged.
    for (const auto& c : cases) EXPECT_EQ(PlainFileNameOf(c.text), c.name) << c.text;
}
