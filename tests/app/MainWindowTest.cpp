// Start-up, the main window, step dispatch and the configuration dialogs.
#include "app/UAbout.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "support/gui/ControlInput.h"
#include "platform/services/Paths.h"
#include "platform/Shell.h"
#include "support/FakeSeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using ULanguage::Text;
using namespace UComon;

namespace {

// Records every modal window and lets a test act in it.
struct ModalRecorder {
    ModalRecorder()
    {
        // The handler sees every modal window for the recorder's lifetime; the previous handler is
        // kept in old so that the destructor puts it back.
        old = SetModalHandler([this](TForm& f) {
            shown.push_back(&f);
            if (act) act(f);
        });
    }
    ~ModalRecorder() { SetModalHandler(old); }
    std::vector<TForm*> shown;
    // When act is empty, windows are only recorded; a test sets it to work inside the window while
    // it is shown.
    std::function<void(TForm&)> act;
    TModalHandler old;
};

// Each test gets a fresh temporary program folder. Members are built in order (folder, message-box
// recorder, modal recorder), so every message box and modal window during the test is caught.
class MainWindow : public ::testing::Test {
protected:
    void Start(const std::string& settings = "")
    {
        // An empty string writes no settings file, which gives a first start; otherwise the text
        // is written before start-up so it is read as the remembered state.
        if (!settings.empty()) WriteFile(PathJoin(dir.path(), "Zelvator.xml"), settings);
        // As the program starts: the other windows are made when needed.
        Create_Main_Window(dir.path());
        main = FZelvatoreFirmWare;
    }
    // Runs before the members are destroyed, so windows close while the recorders and the
    // temporary folder still exist.
    void TearDown() override { Destroy_Windows(); }
    std::string Settings(const std::string& project) const
    {
        // The project name is inserted as is, so tests can remember names such as ../outside
        // unchanged.
        return "<Conf_Settings><lastproj><projectname>" + project +
               "</projectname></lastproj></Conf_Settings>";
    }
    TempDir dir;
    RecordingMessageBoxes boxes;
    ModalRecorder modals;
    TFZelvatoreFirmWare* main = nullptr;
};

} // namespace

TEST_F(MainWindow, FirstStartCreatesFoldersShowsNoConfigurationAndWritesDefaults)
{
    Start();
    // A first start in an empty folder makes the three working folders and opens no configuration.
    for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(DirectoryExists(PathJoin(dir.path(), f))) << f;
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(9));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Text(10));
    EXPECT_TRUE(Project_Folder.empty());
    EXPECT_FALSE(main->Timer_Update.Running());
    EXPECT_EQ(main->Caption(), "www.example.com - Configurator QS41010 - CAN / MQTT ");
    EXPECT_EQ(main->L_SW_Code->Caption(), "QS41010");
    EXPECT_EQ(main->L_Begin->Caption(), Text(0));

    main->Btn_Close->Click();
    // The settings file is compared only after Btn_Close, so the close is what must produce output
    // equal to the stored defaults.
    EXPECT_EQ(ReadFile(PathJoin(dir.path(), "Zelvator.xml")), ReadFile(TestDataPath("Zelvator_defaults.xml")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, V10LayoutHasExactlyTheSevenStepsAndThreeCornerButtons)
{
    Start();
    EXPECT_EQ(main->Width(), 694);
    EXPECT_EQ(main->Height(), 484);
    struct Pos {
        TLbButton* b;
        int left, top;
    } visible[] = {
        {main->Btn_New, 80, 112},          {main->Btn_Open, 258, 112},          {main->Btn_Prm_Gen, 80, 156},
        {main->Btn_MQTT_Set_Topic, 80, 200}, {main->Btn_CAN_Rec_Frame, 80, 244}, {main->Btn_CAN_Send_Frame, 80, 288},
        {main->Btn_CreateBin, 80, 332},    {main->Btn_Info, 516, 8},            {main->Btn_Opz, 574, 8},
        {main->Btn_Close, 632, 8},
    };
    // Ten visible buttons: the seven step buttons, with New and Open on one row, plus the three
    // corner buttons.
    int shownButtons = 0;
    // Every visible TLbButton anywhere in the window is counted, so an extra shown button fails
    // even when it is not in the table.
    main->ForEachControl([&](TControl* c) {
        if (dynamic_cast<TLbButton*>(c) && c->Visible()) ++shownButtons;
    });
    EXPECT_EQ(shownButtons, 10);
    for (const Pos& p : visible) {
        EXPECT_TRUE(p.b->Visible());
        EXPECT_EQ(p.b->Left(), p.left);
        EXPECT_EQ(p.b->Top(), p.top);
    }
    EXPECT_EQ(main->Btn_New->Width(), 170);
    EXPECT_EQ(main->Btn_Info->Width(), 50);
    EXPECT_EQ(main->Shape1->Top(), 383);
    EXPECT_EQ(main->L_Quembo->Left(), 565);
    EXPECT_EQ(main->L_Quembo->Top(), 348);
    EXPECT_FALSE(main->L_Step[6]->Visible());
    EXPECT_FALSE(main->LL_Update->Visible());
    // Created in the table's order, the main window first.
    const auto& order = Created_Windows();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), TWindowId::ZelvatoreFirmWare);
    // Creation order must be ascending by window id, with the main window's id at the front.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(MainWindow, ConfigurationStepsAreRefusedWhileNoneIsOpen)
{
    Start();
    // Modbus and DALI are not in the visible layout, yet they must be refused too.
    for (TLbButton* b : {main->Btn_Prm_Gen, main->Btn_MQTT_Set_Topic, main->Btn_CAN_Rec_Frame,
                         main->Btn_CAN_Send_Frame, main->Btn_CreateBin, main->Btn_Modbus_Set_Access,
                         main->Btn_DALI_Access}) {
        boxes.shown.clear();
        // Hidden buttons do not click; the handler refuses them all the same.
        if (b->Visible()) b->Click();
        else main->Btn_Click(b);
        // Cleared before each button, the recorder must hold exactly one error box with text 18
        // for that button alone.
        ASSERT_EQ(boxes.shown.size(), 1u) << b->Caption();
        EXPECT_EQ(boxes.shown[0].text, Text(18));
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    }
    EXPECT_TRUE(modals.shown.empty());
    // No modal window and no bin folder show that the refusal comes before any work.
    EXPECT_FALSE(DirectoryExists(PathJoin(dir.path(), "PROJECTS/bin")));

    // Information opens the About window with its fixed texts.
    main->Btn_Info->Click();
    // Information is the one button that works with no configuration open.
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0], FAbout);
    EXPECT_EQ(FAbout->Label10->Caption(), "1.002");
    EXPECT_EQ(FAbout->Label12->Caption(), "QM41010");
}

TEST_F(MainWindow, NewConfigurationNames)
{
    Start();
    const std::string projects = PathJoin(dir.path(), "PROJECTS");
    ASSERT_TRUE(CreateDir(PathJoin(projects, "Existing")));
    struct Case {
        const char* name;
        int text;  // expected message, 0 = created
    } cases[] = {
        {"", 107}, {"Existing", 106}, {"../evil", 105}, {"a/b", 105}, {"..", 105}, {".", 105},
        {"c:x", 105}, {"a\\b", 105}, {"Plant 1", 0},
    };
    // Each case opens the New dialog, types the name and presses OK; a refused name shows one box
    // and leaves the dialog's result at mrCancel, while an accepted name shows none.
    for (const Case& c : cases) {
        boxes.shown.clear();
        modals.act = [&](TForm&) {
            FNew_Project->E_New_Proj->TypeText(c.name);
            FNew_Project->Btn_OK->Click();
        };
        main->Btn_New->Click();
        if (c.text) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(boxes.shown[0].text, Text(c.text)) << c.name;
            EXPECT_EQ(FNew_Project->ModalResult(), mrCancel) << c.name;
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
    // Only the valid name made a folder, and no name such as ../evil reached outside PROJECTS.
    EXPECT_EQ(ListFolders(projects), (std::vector<std::string>{"Existing", "Plant 1"}));
    EXPECT_EQ(ListFolders(dir.path()), (std::vector<std::string>{"LANGUAGE", "MASTER", "PROJECTS"}));
    EXPECT_FALSE(DirectoryExists(PathJoin(dir.path(), "evil")));
    // The new configuration gets its bin folder, becomes the open one, and its file paths lie
    // inside it.
    EXPECT_TRUE(DirectoryExists(PathJoin(projects, "Plant 1/bin")));
    EXPECT_EQ(Project_Name, "Plant 1");
    EXPECT_EQ(Project_Folder, PathJoin(projects, "Plant 1"));
    EXPECT_EQ(File_ParGen, PathJoin(projects, "Plant 1/ParGen.xml"));
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(11));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Plant 1");

    // Enter in the edit confirms as OK does.
    modals.act = [&](TForm&) { FNew_Project->E_New_Proj->TypeText("Plant 2\r"); };
    main->Btn_New->Click();
    EXPECT_EQ(Project_Name, "Plant 2");
}

TEST(NewConfiguration, BinFolderThatCannotBeMadeIsReportedAndLeavesNothing)
{
    // A program folder so deep that the configuration folder still fits the
    // platform's path limit (4095) but its "bin" folder does not.
    TempDir dir;
    RecordingMessageBoxes boxes;
    std::string deep = dir.path();
    const size_t name = 250;
    // rootWanted is the program folder's length, chosen so that PROJECTS, a slash and a
    // 250-character name total exactly 4093; adding /bin gives 4097, which is past 4095.
    const size_t rootWanted = 4093 - 1 - name - std::string("/PROJECTS").size();
    while (deep.size() + 201 <= rootWanted) deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(rootWanted - deep.size() - 1, 'e');
    ASSERT_TRUE(ForceDirectories(deep));
    Create_Windows(deep);
    // Checks that the arithmetic landed on 4093.
    ASSERT_EQ(Projects_Root.size() + 1 + name, 4093u);
    const std::string projectName(name, 'p');
    ModalRecorder modals;
    modals.act = [&](TForm&) {
        FNew_Project->E_New_Proj->TypeText(projectName);
        FNew_Project->Btn_OK->Click();
    };
    FZelvatoreFirmWare->Btn_New->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Text(105));
    // The configuration folder that did fit was removed again, so PROJECTS is empty and nothing is
    // open.
    EXPECT_TRUE(ListFolders(Projects_Root).empty());
    EXPECT_TRUE(Project_Folder.empty());
    Destroy_Windows();
}

TEST_F(MainWindow, RememberedConfigurationIsReopenedOnlyInsideProjects)
{
    ForceDirectories(PathJoin(dir.path(), "PROJECTS/Line A/bin"));
    Start(Settings("Line A"));
    EXPECT_EQ(Project_Folder, PathJoin(dir.path(), "PROJECTS/Line A"));
    EXPECT_EQ(File_CAN_Rec_Frames, PathJoin(dir.path(), "PROJECTS/Line A/CAN_Rec_Frames.xml"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Line A");
    Destroy_Windows();

    // A name leading outside PROJECTS opens nothing, even when that folder exists.
    ForceDirectories(PathJoin(dir.path(), "outside"));
    Start(Settings("../outside"));
    EXPECT_TRUE(Project_Folder.empty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(9));
    Destroy_Windows();

    // A remembered folder that is gone: no configuration, labels say so.
    Start(Settings("Gone"));
    EXPECT_TRUE(Project_Folder.empty());
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Text(10));
    // With nothing open, a step still refuses with message 18.
    main->Btn_Prm_Gen->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Text(18));
}

TEST_F(MainWindow, OpenConfigurationPreselectsAndOpens)
{
    // The three names differ in case, and one of them starts with a lower-case letter.
    for (const char* n : {"Beta", "alpha", "Gamma"}) ForceDirectories(PathJoin(dir.path(), std::string("PROJECTS/") + n));
    Start(Settings("Gamma"));
    // The open configuration matches its entry when case is ignored.
    Project_Folder = PathJoin(Projects_Root, "GAMMA");
    // Gamma is preselected even though the open folder is named in capitals; the user then picks
    // Beta.
    modals.act = [&](TForm&) {
        EXPECT_EQ(FOpenConf->ListBox1->Items().Count(), 3);
        EXPECT_EQ(FOpenConf->ListBox1->Items().Strings(FOpenConf->ListBox1->ItemIndex()), "Gamma");
        FOpenConf->ListBox1->UserSelect(FOpenConf->ListBox1->Items().IndexOf("Beta"));
        FOpenConf->Btn_OK->Click();
    };
    main->Btn_Open->Click();
    EXPECT_EQ(Project_Name, "Beta");
    EXPECT_EQ(Project_Folder, PathJoin(dir.path(), "PROJECTS/Beta"));
    EXPECT_EQ(File_ParGen, PathJoin(dir.path(), "PROJECTS/Beta/ParGen.xml"));

    // Cancel changes nothing.
    modals.act = [&](TForm&) { FOpenConf->Btn_Cancel->Click(); };
    main->Btn_Open->Click();
    EXPECT_EQ(Project_Name, "Beta");

    // OK on a configuration whose folder vanished opens none.
    modals.act = [&](TForm&) {
        FOpenConf->ListBox1->UserSelect(FOpenConf->ListBox1->Items().IndexOf("alpha"));
        // The folder is removed after it is selected but before OK, so the list still shows it
        // while the folder is already gone.
        RemoveDir(PathJoin(dir.path(), "PROJECTS/alpha"));
        FOpenConf->Btn_OK->Click();
    };
    main->Btn_Open->Click();
    EXPECT_TRUE(Project_Folder.empty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(9));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Text(10));
}

// A configuration folder whose name is not valid UTF-8 is listed with a
// replacement character; choosing it says so and keeps what is open.
TEST_F(MainWindow, AFolderNameThatIsNoTextIsReportedNotSilentlyIgnored)
{
    const std::string odd = "Plant \xE9t\xE9";  // Latin-1 bytes, no UTF-8
    ForceDirectories(PathJoin(dir.path(), "PROJECTS/Beta"));
    // A file system that refuses such a name skips the test instead of failing it.
    if (!ForceDirectories(PathJoin(dir.path(), "PROJECTS/" + odd)))
        GTEST_SKIP() << "the file system does not take a name that is no UTF-8";
    Start(Settings("Beta"));
    modals.act = [&](TForm&) {
        ASSERT_EQ(FOpenConf->ListBox1->Items().Count(), 2);
        EXPECT_EQ(FOpenConf->ListBox1->Items().Strings(1), "Plant \xEF\xBF\xBDt\xEF\xBF\xBD");
        SendClickItem(*FOpenConf->ListBox1, 1);
        FOpenConf->Btn_OK->Click();
    };
    main->Btn_Open->Click();
    // Exactly one message names the listed entry and UTF-8, and Beta stays open with its label.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Plant \xEF\xBF\xBDt\xEF\xBF\xBD"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("UTF-8"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(Project_Name, "Beta");
    EXPECT_EQ(Project_Folder, PathJoin(dir.path(), "PROJECTS/Beta"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Beta");
}

TEST_F(MainWindow, UpdateDeviceFailureIsShownAndNothingEscapes)
{
    ForceDirectories(PathJoin(dir.path(), "PROJECTS/P"));
    // A file named bin where the folder belongs makes the update step fail.
    WriteFile(PathJoin(dir.path(), "PROJECTS/P/bin"), "not a folder");
    Start(Settings("P"));
    ASSERT_FALSE(Project_Folder.empty());
    // The failure must not leave the click as an exception; it must show one non-empty error and
    // open no modal window.
    EXPECT_NO_THROW(main->Btn_CreateBin->Click());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    EXPECT_FALSE(boxes.shown[0].text.empty());
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(MainWindow, LinksGoToTheMakersHomePage)
{
    Start();
    std::vector<std::string> opened;
    // The opener is replaced, so nothing is really opened, and each request is recorded.
    auto old = SetShellOpener([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    main->L_Quembo->Click();
    ASSERT_NE(Window(TWindowId::About), nullptr);
    FAbout->Label4Click();
    SetShellOpener(old);
    // The main window's link label and the About window's label both ask for the same target.
    EXPECT_EQ(opened, (std::vector<std::string>(2, "http://www.example.com/HOME/default.asp?frompg=QS41010")));
    EXPECT_EQ(main->L_Quembo->Caption(), "www.example.com");
}

TEST_F(MainWindow, ChangeLanguageReappliesTextsButNotTheAboutWindow)
{
    Start();
    // Only two strings are given; the About window's Version label must keep its text after the
    // change.
    WriteFile(PathJoin(dir.path(), "LANGUAGE/Deutsch.lng"), "STR15 = Neue Konfiguration\nSTR9 = Keine\n");
    Language_Name = "Deutsch";
    ULanguage::Load_Language();
    main->Change_Language();
    EXPECT_EQ(main->Btn_New->Caption(), "Neue Konfiguration");
    EXPECT_EQ(main->L_Name_Conf->Caption(), "Keine");
    main->Btn_Info->Click();
    EXPECT_EQ(FAbout->Label3->Caption(), "Version :");
}

TEST(StartProgram, ReturnsWhenTheProgramEndsOrAtTheLimitWithoutEndingIt)
{
    TempDir dir;
    RecordingMessageBoxes boxes;
    Create_Windows(dir.path());
    const std::string quick = dir.file("quick.sh");
    WriteFile(quick, "#!/bin/sh\nexit 0\n");
    const std::string slow = dir.file("slow.sh");
    const std::string pidFile = dir.file("slow.pid");
    // $$ is the shell's process id, and exec makes sleep replace the shell in that same process,
    // so the written id is the one to check and stop later.
    WriteFile(slow, "#!/bin/sh\necho $$ > \"$1\"\nexec sleep 30\n");
    // Both scripts must be executable to be started.
    chmod(quick.c_str(), 0755);
    chmod(slow.c_str(), 0755);

    // The waits are counted on the tick clock in the program's own polls,
    // each of which passes for real.
    SleepingTickClock clock;
    std::uint64_t t0 = clock.now;
    EXPECT_TRUE(FZelvatoreFirmWare->Start_Program(quick, "", false));
    // The quick script must return well before the bound, showing that the wait ended when the
    // program ended.
    EXPECT_LT(clock.now - t0, 150000u) << "returned when the program ended, not at the limit";

    t0 = clock.now;
    // The last argument, 300, is the limit; the call still returns true when the limit is reached.
    EXPECT_TRUE(FZelvatoreFirmWare->Start_Program(slow, "\"" + pidFile + "\"", true, 300));
    EXPECT_GE(clock.now - t0, 300u);
    EXPECT_LE(clock.now - t0, 310u) << "one poll past the limit at most";
    // The script writes its number itself; on a loaded machine it may not
    // have run yet when the wait ended (the count of polls only keeps a
    // broken test from hanging).
    int pid = 0;
    for (int i = 0; i < 1200 && pid <= 0; ++i) {
        pid = std::atoi(ReadFile(pidFile).c_str());
        if (pid <= 0) usleep(50 * 1000);
    }
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only checks that the process exists, which proves the limit did
    // not end the program.
    EXPECT_EQ(kill(pid, 0), 0) << "the program must still run";
    // SIGTERM ends the sleeping script so that it does not outlive the test.
    kill(pid, SIGTERM); // our own stand-in

    // A program that cannot be started is not waited for.
    t0 = clock.now;
    // A missing file cannot be started: the call returns false and the clock does not move.
    EXPECT_FALSE(FZelvatoreFirmWare->Start_Program(dir.file("missing"), "", false));
    EXPECT_EQ(clock.now, t0);
    Destroy_Windows();
}
