// The shell's dialogs driven as a person drives them: mouse presses and
// releases, key downs and key ups, each its own event.
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "support/gui/ControlInput.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

using ULanguage::Text;
using namespace UComon;

namespace {

class ShellInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = SetModalHandler([this](TForm& f) {
            shown.push_back(&f);
            ActivateWindowOf(f);
            if (act) act(f);
        });
    }
    void Start(const std::string& project = "")
    {
        if (!project.empty())
            WriteFile(PathJoin(dir.path(), "Zelvator.xml"),
                      "<Conf_Settings><lastproj><projectname>" + project + "</projectname></lastproj></Conf_Settings>");
        Create_Main_Window(dir.path());
        main = FZelvatoreFirmWare;
        main->ShowForm();
        ActivateWindowOf(*main);
    }
    void TearDown() override
    {
        Destroy_Windows();
        SetModalHandler(old);
    }
    // A left press and release in the middle of a button.
    static void ClickButton(TControl& b)
    {
        SendMouseDown(b, b.Width() / 2, b.Height() / 2);
        SendMouseUp(b, b.Width() / 2, b.Height() / 2);
    }

    TempDir dir;
    RecordingMessageBoxes boxes;
    std::vector<TForm*> shown;
    std::function<void(TForm&)> act;
    TModalHandler old;
    TFZelvatoreFirmWare* main = nullptr;
};

} // namespace

TEST_F(ShellInput, OpenConfigurationOpensTheItemClickedWithTheMouse)
{
    for (const char* n : {"Alpha", "Beta", "Gamma"}) ForceDirectories(PathJoin(dir.path(), std::string("PROJECTS/") + n));
    Start("Alpha");
    act = [&](TForm&) {
        ASSERT_EQ(FOpenConf->ListBox1->Items().Strings(FOpenConf->ListBox1->ItemIndex()), "Alpha");
        SendClickItem(*FOpenConf->ListBox1, 2);
        ClickButton(*FOpenConf->Btn_OK);
    };
    ClickButton(*main->Btn_Open);
    EXPECT_EQ(Project_Name, "Gamma");
    EXPECT_EQ(Project_Folder, PathJoin(dir.path(), "PROJECTS/Gamma"));

    // The keyboard chooses the same way.
    act = [&](TForm& f) {
        FOpenConf->ListBox1->SetFocus();
        PressKey(f, VK_UP);
        ClickButton(*FOpenConf->Btn_OK);
    };
    ClickButton(*main->Btn_Open);
    EXPECT_EQ(Project_Name, "Beta");
}

TEST_F(ShellInput, ConfigurationNamesDifferingInCaseOnly)
{
    ForceDirectories(PathJoin(dir.path(), "PROJECTS/Second"));
    Start();
    act = [&](TForm& f) {
        TypeKeys(f, "second");
        ClickButton(*FNew_Project->Btn_OK);
    };
    ClickButton(*main->Btn_New);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Text(106));
    EXPECT_EQ(ListFolders(Projects_Root), std::vector<std::string>{"Second"});
    EXPECT_TRUE(Project_Folder.empty());

    // Folders made elsewhere may still differ in case: Open prefers the
    // exact name of the configuration that is open.
    ForceDirectories(PathJoin(Projects_Root, "second"));
    Project_Name = "second";
    Project_Folder = PathJoin(Projects_Root, "second");
    act = [&](TForm&) {
        TListBox* l = FOpenConf->ListBox1;
        EXPECT_EQ(l->Items().Strings(l->ItemIndex()), "second");
        ClickButton(*FOpenConf->Btn_OK);
    };
    ClickButton(*main->Btn_Open);
    EXPECT_EQ(Project_Folder, PathJoin(Projects_Root, "second"));
}

TEST_F(ShellInput, EnterThatClosesADialogDoesNotClickTheButtonBehindIt)
{
    Start();
    act = [&](TForm& f) {
        TypeKeys(f, "Plant");
        // Enter goes down in the name edit and confirms the dialog ...
        SendKeyDown(*FocusedControl(f), VK_RETURN);
    };
    main->Btn_New->SetFocus();
    PressKey(*main, VK_SPACE, {}, " ");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Project_Name, "Plant");
    // ... and comes up on the main window, whose focused button is the one
    // that opened the dialog.
    ASSERT_EQ(FocusedControl(*main), main->Btn_New);
    SendKeyUp(*FocusedControl(*main), VK_RETURN);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

// A settings file that cannot be written is named with the system's reason,
// both after the options' OK and at the close, and the program still ends.
TEST_F(ShellInput, ASettingsFileThatCannotBeWrittenIsReportedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void()> make, mend;
        std::string reason;
    } cases[] = {
        {"a folder in its place", [] { ForceDirectories(PathJoin(Settings_File(), "x")); },
         [] { std::filesystem::remove_all(Settings_File()); }, "Is a directory"},
        {"a full disk", [] { SimulateWriteFailure(ENOSPC); }, [] { SimulateWriteFailure(0); },
         "No space left on device"},
        {"read-only",
         [] {
             WriteFile(Settings_File(), "<Conf_Settings />");
             std::filesystem::permissions(Settings_File(), std::filesystem::perms::owner_read);
         },
         [] { std::filesystem::remove(Settings_File()); }, "the file is read-only"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        c.make();
        act = [&](TForm&) { ClickButton(*FSoftOptions->Btn_OK); };
        ClickButton(*main->Btn_Opz);
        c.mend();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(boxes.shown[0].text,
                  std::string(TFZelvatoreFirmWare::Msg_Settings_Not_Saved) + "\n" + Settings_File() + ": " + c.reason);
    }

    // The close says the same, and the program still ends.
    boxes.shown.clear();
    cases[0].make();
    ClickButton(*main->Btn_Close);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              std::string(TFZelvatoreFirmWare::Msg_Settings_Not_Saved) + "\n" + Settings_File() + ": Is a directory");
    EXPECT_FALSE(main->Showing());
}

// An unreadable settings file is kept beside the new one; where that copy
// cannot be made, the file stays as it was and the message says why.
TEST_F(ShellInput, AnUnreadableSettingsFileThatCannotBeKeptIsReportedWithItsReason)
{
    WriteFile(PathJoin(dir.path(), "Zelvator.xml"), "<Conf_Settings><damaged");
    // A folder holding a file where the copy goes.
    ForceDirectories(PathJoin(dir.path(), "Zelvator.xml.bad/x"));
    Start();
    act = [&](TForm&) { ClickButton(*FSoftOptions->Btn_OK); };
    ClickButton(*main->Btn_Opz);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, std::string(TFZelvatoreFirmWare::Msg_Settings_Not_Saved) + "\n" +
                                       Settings_File() +
                                       ": the unreadable file could not be kept as \"Zelvator.xml.bad\" (Is a directory)");
    EXPECT_EQ(ReadFile(Settings_File()), "<Conf_Settings><damaged");
}

TEST_F(ShellInput, ALanguageFileWithAnUpperCaseExtensionIsLoaded)
{
    Start();
    WriteFile(PathJoin(Language_Folder, "Upper.LNG"), "STR1 =Zweiter Text\n");
    Language_Name = "Upper";
    ULanguage::Load_Language();
    EXPECT_EQ(Language_Name, "Upper");
    EXPECT_EQ(Text(1), "Zweiter Text");
    EXPECT_EQ(ULanguage::Language_File(Language_Folder, "upper"), PathJoin(Language_Folder, "Upper.LNG"));
    EXPECT_EQ(ULanguage::Language_File(Language_Folder, "Missing"), "");
    Language_Name = "English";
    ULanguage::Load_Language();
}
