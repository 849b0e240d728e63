/*
 * Tests of theme detection and theme helpers. FakeThemeSource stands in for the platform's Office
 * registry values, visual style scheme and locale-API presence. SourceGuard installs it for one
 * scope and restores the previous source on exit, so later tests see the real platform again. The
 * tests cover Office theme choice, the default UI font, theme-library binding, the integer handle
 * list and the process-wide theme notifier.
 */
#include "widgets/GridThemes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct FakeThemeSource : IThemeSource {
    std::map<std::string, int> office;
    int scheme = 0;
    bool localeEx = false;
    // Returns the stored value for an Office version key, or -1 when that version has no entry.
    int OfficeThemeValue(const std::string& v) const override
    {
        auto it = office.find(v);
        return it == office.end() ? -1 : it->second;
    }
    int VisualStyleScheme() const override { return scheme; }
    // Reports 2 when a "14.0" entry exists, else 1 for "12.0", else 0, so the newer version wins
    // when both are present.
    int InstalledOfficeVersion() const override { return office.count("14.0") ? 2 : office.count("12.0") ? 1 : 0; }
    bool HasGetLocaleInfoEx() const override { return localeEx; }
};

struct SourceGuard {
    // SetThemeSource returns the source it replaces; the guard keeps it so the destructor can put
    // it back even when an expectation fails.
    explicit SourceGuard(IThemeSource* s) : prev(SetThemeSource(s)) {}
    ~SourceGuard() { SetThemeSource(prev); }
    IThemeSource* prev;
};

} // namespace

// Without a fake source, binding either theme library leaves it unloaded with no OpenThemeData
// entry, so themes count as inactive and release changes nothing.
TEST(GridThemes, ThisPlatformIsClassicAndUnthemed)
{
    EXPECT_EQ(CurrentOfficeTheme(), ot2003Classic);
    EXPECT_EQ(DefaultUIFontName(), "Tahoma");
    for (TThemeLibrary* lib : {&GridThemeLibrary(), &PickerThemeLibrary()}) {
        BindThemeLibrary(*lib);
        EXPECT_FALSE(lib->Loaded);
        EXPECT_FALSE(lib->OpenThemeData);
        EXPECT_FALSE(ThemesActive(*lib));
        ReleaseThemeLibrary(*lib);
        EXPECT_FALSE(lib->Loaded);
    }
}

// Each case pairs Office entries with a visual style scheme. With no Office entry, schemes 0 to 3
// select classic, blue, olive and silver. Office values decide the theme otherwise, the newer
// version taking precedence.
TEST(GridThemes, OfficeSchemeDetection)
{
    struct Case {
        std::map<std::string, int> office;
        int scheme;
        TOfficeTheme expected;
    } cases[] = {
        {{{"14.0", 3}}, 1, ot2010Black},
        {{{"14.0", 1}, {"12.0", 3}}, 0, ot2010Blue},
        {{{"14.0", 5}}, 3, ot2003Blue},
        {{{"12.0", 2}}, 0, ot2007Silver},
        {{{"12.0", 0}}, 2, ot2003Blue},
        {{}, 0, ot2003Classic},
        {{}, 1, ot2003Blue},
        {{}, 2, ot2003Olive},
        {{}, 3, ot2003Silver},
    };
    for (const auto& c : cases) {
        FakeThemeSource src;
        src.office = c.office;
        src.scheme = c.scheme;
        // The guard is built inside the loop, so each case installs its own source and removes it
        // before the next.
        SourceGuard guard(&src);
        EXPECT_EQ(CurrentOfficeTheme(), c.expected) << "scheme " << c.scheme;
    }
}

// Segoe UI is chosen only when the source reports GetLocaleInfoEx; otherwise the name is Tahoma.
TEST(GridThemes, DefaultFontFollowsGetLocaleInfoEx)
{
    FakeThemeSource src;
    src.localeEx = true;
    SourceGuard guard(&src);
    EXPECT_EQ(DefaultUIFontName(), "Segoe UI");
}

// Indexes are 0-based. Reading, deleting or inserting outside the list throws EListError, and
// inserting at 4 in a list of 2 is out of range. DeleteValue removes a present value and ignores
// an absent one.
TEST(GridThemes, HandleList)
{
    THandleList l;
    l.Add(10);
    l.Add(20);
    l.Insert(0, 5);
    EXPECT_EQ(l.GetInteger(0), 5);
    l.DeleteValue(99); // absent: nothing
    l.DeleteValue(10);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_FALSE(l.HasValue(10));
    EXPECT_TRUE(l.HasValue(20));
    l.SetInteger(1, 30);
    EXPECT_EQ(l.GetInteger(1), 30);
    EXPECT_THROW(l.GetInteger(2), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    EXPECT_THROW(l.Insert(4, 1), EListError);
}

// The notifier is one for the whole process, and a grid made by an earlier
// test in the same process may already have made it without an owner; so
// what an owner does to it is looked at in a process of its own.
TEST(GridThemes, NotifierWithoutMonitorIgnoresWindowsAndDiesWithItsOwner)
{
    // The threadsafe style re-runs the test binary for the child, so the child starts without a
    // notifier left by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto fail = [](const char* what) {
                // Each failed check prints its message and exits with 1, which EXPECT_EXIT reports
                // as a mismatch against exit code 0.
                std::fprintf(stderr, "%s\n", what);
                std::exit(1);
            };
            auto* owner = new TComponent(nullptr);
            TThemeNotifier* n = ThemeNotifierInstance(owner);
            if (!n || n->Owner() != owner) fail("the first notifier belongs to the owner it was asked with");
            if (ThemeNotifierInstance(nullptr) != n) fail("a later call answers the same notifier");
            if (n->MonitorRunning()) fail("no monitor runs");
            n->RegisterWindow(42);
            n->RegisterWindow(42);
            if (n->Windows().Count() != 0) fail("without a monitor no window is kept");
            n->UnRegisterWindow(42);
            delete owner; // frees the notifier and clears the instance

            auto* owner2 = new TComponent(nullptr);
            TThemeNotifier* n2 = ThemeNotifierInstance(owner2);
            if (n2->Owner() != owner2) fail("a new notifier is made for the next owner");
            delete owner2;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
