/*
 * Drives the update window, TFBoot, inside the program's own windows on a temporary program
 * folder. Echo checks are answered by a ScriptedEcho on a tick clock, and a shell script installed
 * as the updater program records each run. Message boxes are recorded instead of shown. SetUp
 * opens the configuration and builds and saves the image, so the window finds the pair just built.
 * TearDown destroys the windows and resets the static wait limit that one test lowers. The tests
 * follow the check, the address and options remembered in UComon, refusals and write errors, octet
 * entry, both layouts and the common frame.
 */
#include "image/UBoot.h"

#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "core/windows/UFrame.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "image/BootFakes.h"
#include "image/UBootJob.h"
#include "image/USaveBincc.h"
#include "support/gui/ControlInput.h"
#include "platform/services/Paths.h"
#include "platform/Shell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The stand-in updater: records each start and the job file it found. The
// window waits for the updater on the tick clock, so the tests' clocks let
// each of its sleeps pass for real while the updater runs.
const char* const Recording_Updater =
    "#!/bin/sh\n"
    "d=$(dirname \"$0\")\n"
    "cat \"$d/Ethernet_Update.xml\" > \"$d/seen.xml\"\n"
    "echo run >> \"$d/runs.txt\"\n";

// A press and a release on the button, as the user clicks it.
void ClickButton(TControl& b)
{
    // Press and release land at the button's centre, so both fall inside its bounds.
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's windows on a temporary program folder, with one
        // configuration open.
        ForceDirectories(program.file("PROJECTS/Plant 1/bin"));
        // The settings file names "Plant 1" as the last configuration, which Create_Windows then
        // opens. The assertion below confirms this.
        WriteFile(program.file("Zelvator.xml"),
                  "<Conf_Settings><lastproj><projectname>Plant 1</projectname></lastproj></Conf_Settings>");
        Create_Windows(program.path());
        ASSERT_EQ(UComon::Project_Folder, program.file("PROJECTS/Plant 1"));
        // The window opens after a build: the updater gets the pair just built.
        USaveBincc::Create_Bin();
        USaveBincc::Save_Bin();
        boot = FBoot;
        ASSERT_NE(boot, nullptr);
        // Form_Type 1 is the Ethernet layout, with the address panel shown. The tests that set 0
        // get the serial panel instead.
        boot->Form_Type = 1;
    }
    void TearDown() override
    {
        Destroy_Windows();
        // The wait limit is a static that outlives a test, so it is put back to its default for
        // the tests that follow.
        UBoot::Updater_Wait_Limit_Ms = 150000;
    }

    void Install_Updater(const std::string& script)
    {
        const std::string exe = UBootJob::Updater_Program(program.path());
        WriteFile(exe, script);
        // The owner execute bit is needed to start the script. Without it, the start fails as in
        // the test of an updater that cannot start.
        fs::permissions(exe, fs::perms::owner_all, fs::perm_options::add);
    }
    int Updater_Runs() const
    {
        const std::string log = ReadFile(program.file("runs.txt"));
        // Each run appends one "run" line, so the count of newlines is the count of runs. The
        // tests expect 0 when the updater never ran.
        return int(std::count(log.begin(), log.end(), '\n'));
    }
    void Set_Address(const char* a, const char* b, const char* c, const char* d)
    {
        boot->E_IP1->SetText(a);
        boot->E_IP2->SetText(b);
        boot->E_IP3->SetText(c);
        boot->E_IP4->SetText(d);
    }
    std::vector<std::string> Octets() const
    {
        return {boot->E_IP1->Text(), boot->E_IP2->Text(), boot->E_IP3->Text(), boot->E_IP4->Text()};
    }

    TempDir program;
    RecordingMessageBoxes boxes;
    TFBoot* boot = nullptr;
};

} // namespace

TEST_F(UpdateWindow, AnsweringGatewayGetsTheJobAndOneUpdaterRun)
{
    Install_Updater(Recording_Updater);
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    boot->FormShow();
    Set_Address("192", "168", "2", "10");
    boot->CB_Update_Options->UserSelect(UBootJob::Option_Configuration);
    boot->CB_Update_Option_Read_Back->SetChecked(false);

    boot->Btn_Update->Click();

    EXPECT_TRUE(boxes.shown.empty());
    // A check answered at once sends two echoes to the typed address. The configuration option
    // gives two operations, bank 1 and bank 2.
    EXPECT_EQ(echo.hosts, (std::vector<std::string>{"192.168.2.10", "192.168.2.10"}));
    EXPECT_EQ(Updater_Runs(), 1);
    const std::string job = ReadFile(UBootJob::Job_File(program.path()));
    // The job file has to be complete on disk before the updater starts, since the script copies
    // what it finds at its start.
    EXPECT_EQ(ReadFile(program.file("seen.xml")), job);  // written before the start
    TXmlDocument xml;
    ASSERT_TRUE(xml.LoadFromString(job));
    EXPECT_EQ(ElementText(ChildElement(xml.Root(), "IP_Address_Dev")), "192.168.2.10");
    EXPECT_EQ(ElementChildCount(ChildElement(xml.Root(), "Operations")), 2);
    EXPECT_EQ(UComon::Device_IP, "192.168.2.10");
    EXPECT_EQ(UComon::Update_Option_Index, UBootJob::Option_Configuration);
    EXPECT_FALSE(UComon::Update_Read_Back);
    EXPECT_TRUE(boot->Btn_Update->Enabled());
    EXPECT_TRUE(boot->Btn_Cancel->Enabled());

    // The next showing restores what was remembered, not what the controls hold.
    Set_Address("1", "2", "3", "4");
    boot->CB_Update_Options->UserSelect(UBootJob::Option_Firmware);
    boot->CB_Update_Option_Read_Back->SetChecked(true);
    // FormShow fills the controls from UComon's remembered address, option and read-back setting,
    // overriding what was typed since.
    boot->FormShow();
    EXPECT_EQ(Octets(), (std::vector<std::string>{"192", "168", "2", "10"}));
    EXPECT_EQ(boot->CB_Update_Options->ItemIndex(), UBootJob::Option_Configuration);
    EXPECT_EQ(boot->CB_Update_Options->Text(), "Configuration");
    EXPECT_FALSE(boot->CB_Update_Option_Read_Back->Checked());
}

TEST_F(UpdateWindow, FailedChecksShowTheirMessageAndChangeNothing)
{
    struct Case {
        const char* what;
        const char* script;  // "" uses the system's echo client
        std::vector<const char*> octets;
        std::string message;
        TMsgDlgType type;
    };
    const Case cases[] = {
        {"silent gateway", "S", {"192", "168", "2", "10"}, "Device Not Found!", TMsgDlgType::mtWarning},
        {"octet 300", "", {"192", "168", "2", "300"}, "Error!!! Check the Ip Address", TMsgDlgType::mtError},
        {"empty octet", "", {"192", "", "2", "1"}, "Error!!! Check the Ip Address", TMsgDlgType::mtError},
        {"letters", "", {"192", "168", "x", "1"}, "Error!!! Check the Ip Address", TMsgDlgType::mtError},
        {"no ICMP socket", "U", {"192", "168", "2", "10"}, UBoot::Msg_Check_Not_Possible, TMsgDlgType::mtError},
    };
    Install_Updater(Recording_Updater);
    for (const Case& c : cases) {
        boxes.shown.clear();
        // The remembered values are reset in each round, so the checks that they stay unchanged
        // mean something for every case.
        UComon::Device_IP = "192.168.2.205";
        UComon::Update_Option_Index = 0;
        SleepingTickClock clock;
        std::unique_ptr<ScriptedEcho> echo;
        // Cases with an empty script install no ScriptedEcho. They are the malformed addresses,
        // which are expected to fail before any echo. The unique_ptr's destructor puts the
        // previous echo client back at the end of each round.
        if (*c.script) echo = std::make_unique<ScriptedEcho>(clock, c.script);
        boot->FormShow();
        Set_Address(c.octets[0], c.octets[1], c.octets[2], c.octets[3]);
        boot->CB_Update_Options->UserSelect(UBootJob::Option_Firmware);
        const auto start = clock.now;

        boot->Btn_Update->Click();

        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text.substr(0, c.message.size()), c.message) << c.what;
        EXPECT_EQ(boxes.shown[0].type, c.type) << c.what;
        if (std::string(c.script) == "S") {
            // 'S' advances the clock by each echo's whole time-out, so a silent gateway costs more
            // than 5000 ms of tick time. 'U' throws before any time passes.
            EXPECT_GT(clock.now - start, 5000u);
        }
        if (std::string(c.script) == "U") {
            EXPECT_EQ(clock.now - start, 0u);
        }
        EXPECT_FALSE(FileExists(UBootJob::Job_File(program.path()))) << c.what;
        EXPECT_EQ(Updater_Runs(), 0) << c.what;
        EXPECT_EQ(UComon::Device_IP, "192.168.2.205") << c.what;
        EXPECT_EQ(UComon::Update_Option_Index, 0) << c.what;
        EXPECT_TRUE(boot->Btn_Update->Enabled()) << c.what;
    }
}

// The updater only ever gets the pair just built: a bank file changed or
// left by an interrupted build since stops the update before the check.
TEST_F(UpdateWindow, BankFilesThatAreNotTheBuiltPairAreNeverHandedOver)
{
    Install_Updater(Recording_Updater);
    const std::string bank2 = PathJoin(UComon::Project_Folder, "bin/bank2.bin");
    const std::string built = ReadFile(bank2);
    WriteFile(bank2, "bank 2 of another build");
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    boot->FormShow();
    Set_Address("192", "168", "2", "10");
    ClickButton(*boot->Btn_Update);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, std::string(UBoot::Msg_Image_Not_Built).size()),
              UBoot::Msg_Image_Not_Built);
    // The mismatch is found before the check, so no echo is sent at all.
    EXPECT_TRUE(echo.hosts.empty());
    EXPECT_FALSE(FileExists(UBootJob::Job_File(program.path())));
    EXPECT_EQ(Updater_Runs(), 0);

    // The built pair back in place: the update goes ahead.
    WriteFile(bank2, built);
    boxes.shown.clear();
    ClickButton(*boot->Btn_Update);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Updater_Runs(), 1);
}

TEST_F(UpdateWindow, ButtonsAreOffWhileTheCheckRuns)
{
    Install_Updater(Recording_Updater);
    SleepingTickClock clock;
    // With script "SR", the first echo stays silent and every later one is answered, because the
    // last letter repeats.
    ScriptedEcho echo(clock, "SR");
    std::vector<bool> updateOn, cancelOn;
    echo.onEcho = [&] {
        updateOn.push_back(boot->Btn_Update->Enabled());
        cancelOn.push_back(boot->Btn_Cancel->Enabled());
        // A press during the check starts nothing.
        boot->Btn_Update->Click();
        // Calling the click handler directly gets past the disabled button and still starts
        // nothing, so the handler itself refuses a second start during the check.
        boot->Btn_UpdateClick();
    };
    boot->FormShow();
    Set_Address("10", "0", "0", "1");
    boot->Btn_Update->Click();

    // Three echoes here, against two when the gateway answers at once: the silent first echo is
    // followed by two answered ones. Neither nested press adds an echo.
    EXPECT_EQ(echo.hosts.size(), 3u);
    EXPECT_EQ(updateOn, std::vector<bool>(3, false));
    EXPECT_EQ(cancelOn, std::vector<bool>(3, false));
    EXPECT_EQ(Updater_Runs(), 1);
    EXPECT_TRUE(boot->Btn_Update->Enabled());
    EXPECT_TRUE(boot->Btn_Cancel->Enabled());
}

TEST_F(UpdateWindow, UpdaterThatCannotStartIsReported)
{
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    const std::string exe = UBootJob::Updater_Program(program.path());
    // First the updater file is absent. Then it is present but not executable, since WriteFile
    // sets no execute bit. Both fail only at the start.
    for (bool present : {false, true}) {
        boxes.shown.clear();
        if (present) WriteFile(exe, "#!/bin/sh\nexit 0\n");  // not executable
        boot->FormShow();
        Set_Address("10", "0", "0", "1");
        boot->Btn_Update->Click();
        ASSERT_EQ(boxes.shown.size(), 1u) << present;
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        EXPECT_NE(boxes.shown[0].text.find(exe), std::string::npos) << boxes.shown[0].text;
        // The job file was written all the same, the address remembered.
        EXPECT_TRUE(FileExists(UBootJob::Job_File(program.path())));
        EXPECT_EQ(UComon::Device_IP, "10.0.0.1");
    }
}

// A job file that cannot be written is named with the system's reason, and
// the updater is not started.
TEST_F(UpdateWindow, AJobFileThatCannotBeWrittenIsNamedWithItsReason)
{
    Install_Updater(Recording_Updater);
    const std::string jobFile = UBootJob::Job_File(program.path());
    struct Case {
        const char* what;
        std::function<void()> make, mend;
        std::string reason;
    } cases[] = {
        {"a folder in its place", [&] { ForceDirectories(PathJoin(jobFile, "x")); },
         [&] { fs::remove_all(jobFile); }, "Is a directory"},
        {"a full disk", [] { SimulateWriteFailure(ENOSPC); }, [] { SimulateWriteFailure(0); },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        SleepingTickClock clock;
        ScriptedEcho echo(clock, "R");
        // The handler runs while the window is shown modally. It breaks the job file's place,
        // presses Update, repairs the place, then closes the window with Cancel.
        const TModalHandler previous = SetModalHandler([&](TForm& f) {
            ActivateWindowOf(f);
            c.make();
            ClickButton(*boot->Btn_Update);
            c.mend();
            ClickButton(*boot->Btn_Cancel);
        });
        boot->ShowModal();
        SetModalHandler(previous);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(boxes.shown[0].text, "Cannot write the file \"" + jobFile + "\": " + c.reason);
        // Both echoes of an answered check are sent before the job file is written, so the check
        // runs even though the write then fails.
        EXPECT_EQ(echo.hosts.size(), 2u);
        EXPECT_FALSE(FileExists(jobFile));
        EXPECT_EQ(Updater_Runs(), 0);
    }
}

TEST_F(UpdateWindow, SlowUpdaterIsWaitedForUpToTheLimitAndLeftRunning)
{
    // The updater ends only once the test lets it (or after half a minute,
    // should the test stop before): the window's wait can only end by its
    // limit.
    Install_Updater("#!/bin/sh\nd=$(dirname \"$0\")\ni=0\n"
                    "while [ ! -f \"$d/go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                    "echo done > \"$d/done.txt\"\n");
    UBoot::Updater_Wait_Limit_Ms = 200;
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    boot->FormShow();
    Set_Address("10", "0", "0", "1");
    const std::uint64_t start = clock.now;
    boot->Btn_Update->Click();
    EXPECT_EQ(echo.hosts.size(), 2u);
    // The check's echoes and the wait for the updater, on the tick clock.
    const std::uint64_t waited = clock.now - start;
    // The tick time covers the two answered echoes, 1 ms each, and the wait for the updater. It
    // has to reach the 200 ms limit and stay well under 1000.
    EXPECT_GE(waited, 200u);
    EXPECT_LT(waited, 1000u) << "ended at the limit set, not at the default one";
    EXPECT_FALSE(FileExists(program.file("done.txt")));
    WriteFile(program.file("go"), "");
    // The test then creates "go" and polls up to 3000 times 10 ms for "done.txt". Finding it shows
    // that the window left the updater running instead of ending it.
    for (int i = 0; i < 3000 && !FileExists(program.file("done.txt")); ++i) SleepMs(10);
    EXPECT_TRUE(FileExists(program.file("done.txt")));  // never ended by the window
}

TEST_F(UpdateWindow, TypedDotsMoveToTheNextOctet)
{
    UComon::Device_IP = "";
    Set_Address("", "", "", "");
    const TModalHandler previous = SetModalHandler([&](TForm&) {
        // Showing puts the focus on the first octet; each character goes to
        // the edit that has the focus, as the keyboard does.
        for (char ch : std::string("192.168.2.10.")) {
            // Typing goes to whichever edit has the focus, so a dot that failed to move the focus
            // would put two octets into one edit.
            auto* edit = dynamic_cast<TEdit*>(boot->ActiveControl());
            ASSERT_NE(edit, nullptr) << ch;
            edit->TypeText(std::string(1, ch));
        }
        EXPECT_TRUE(boot->E_IP4->Focused());
    });
    boot->ShowModal();
    SetModalHandler(previous);
    // The trailing dot after the fourth octet leaves no character in it, and the focus stays on
    // the last edit.
    EXPECT_EQ(Octets(), (std::vector<std::string>{"192", "168", "2", "10"}));
}

TEST_F(UpdateWindow, ShowingTakesTheRememberedAddressOnlyWhenValid)
{
    struct Case {
        const char* deviceIp;
        std::vector<std::string> octets;
    };
    // An address with spaces around it is trimmed and taken. An octet above 255, an empty address
    // or one with three parts leaves the edits as they were, here all "7".
    const Case cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {" 10.1.2.3 ", {"10", "1", "2", "3"}},
        {"300.1.1.1", {"7", "7", "7", "7"}},
        {"", {"7", "7", "7", "7"}},
        {"1.2.3", {"7", "7", "7", "7"}},
    };
    for (const Case& c : cases) {
        UComon::Device_IP = c.deviceIp;
        Set_Address("7", "7", "7", "7");
        boot->FormShow();
        EXPECT_EQ(Octets(), c.octets) << c.deviceIp;
    }
    EXPECT_EQ(boot->Caption(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(boot->L_SW_Desc->Caption(), "Update Device Using the Ethernet Port");
    EXPECT_TRUE(boot->P_IP_Address->Visible());
    EXPECT_FALSE(boot->P_Serial->Visible());
    EXPECT_FALSE(boot->P_Eth_Search->Visible());
    // The Ethernet layout is 230 high. The serial layout below is 232 high.
    EXPECT_EQ(boot->Height(), 230);
}

TEST_F(UpdateWindow, CancelAndTheSerialLayoutStartNothing)
{
    Install_Updater(Recording_Updater);
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    const TModalHandler previous = SetModalHandler([&](TForm&) {
        boot->CB_Update_Options->UserSelect(UBootJob::Option_Firmware);
        boot->Btn_Cancel->Click();
    });
    // A choice made in the window and then cancelled is not remembered, so Update_Option_Index
    // stays 0.
    EXPECT_EQ(boot->ShowModal(), mrCancel);
    SetModalHandler(previous);
    EXPECT_EQ(UComon::Update_Option_Index, 0);

    boot->Form_Type = 0;
    boot->FormShow();
    EXPECT_EQ(boot->Height(), 232);
    EXPECT_TRUE(boot->P_Serial->Visible());
    EXPECT_FALSE(boot->P_IP_Address->Visible());
    boot->CB_Update_Options->UserSelect(UBootJob::Option_Firmware);
    boot->CB_Update_Option_Read_Back->SetChecked(false);
    // In the serial layout, Update stores the option and the read-back setting but sends no echo,
    // writes no job and starts no updater.
    boot->Btn_Update->Click();
    // The serial layout keeps the choices and nothing else.
    EXPECT_EQ(UComon::Update_Option_Index, UBootJob::Option_Firmware);
    EXPECT_FALSE(UComon::Update_Read_Back);

    EXPECT_TRUE(echo.hosts.empty());
    EXPECT_FALSE(FileExists(UBootJob::Job_File(program.path())));
    EXPECT_EQ(Updater_Runs(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateWindow, UpdateDeviceBuildsTheImageThenShowsTheWindowThatRunsTheUpdater)
{
    Install_Updater(Recording_Updater);
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "R");
    // Starting from the serial layout shows that Update Device switches to the Ethernet layout
    // itself. The test checks Form_Type 1 afterwards.
    boot->Form_Type = 0;  // Update Device sets the Ethernet layout itself
    std::vector<TForm*> shown;
    const TModalHandler previous = SetModalHandler([&](TForm& form) {
        shown.push_back(&form);
        // The image is on disk before the window shows.
        EXPECT_TRUE(FileExists(UBootJob::Bank_File(UComon::Project_Folder, 1)));
        EXPECT_TRUE(FileExists(UBootJob::Bank_File(UComon::Project_Folder, 2)));
        EXPECT_TRUE(boot->P_IP_Address->Visible());
        EXPECT_EQ(boot->E_IP1->Text() + "." + boot->E_IP4->Text(), "192.205");  // the remembered address
        boot->Btn_Update->Click();
    });
    // Update Device builds and saves both bank files, then shows this window modally. Inside it,
    // the handler presses Update.
    FZelvatoreFirmWare->Btn_CreateBin->Click();
    SetModalHandler(previous);

    ASSERT_EQ(shown, std::vector<TForm*>{boot});
    EXPECT_EQ(boot->Form_Type, 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    EXPECT_EQ(echo.hosts.front(), "192.168.2.205");
    EXPECT_EQ(Updater_Runs(), 1);
    TXmlDocument job;
    ASSERT_EQ(job.LoadFromFile(program.file("seen.xml")), TXmlLoad::Read);
    const pugi::xml_node operations = ChildElement(job.Root(), "Operations");
    // The remembered option is firmware and configuration, giving three operations. The last one
    // names bank 2 in the open configuration's bin folder.
    ASSERT_EQ(ElementChildCount(operations), 3);
    EXPECT_EQ(ElementText(ChildElement(operations.last_child(), "Ope_FileName")),
              UBootJob::Bank_File(program.file("PROJECTS/Plant 1"), 2));
}

// Update Device with bank files that cannot be written: the message names
// the file with the system's reason, the update window stays closed and the
// pair on disk stays whole (or, where bank 1 was already replaced, goes).
TEST_F(UpdateWindow, BankFilesThatCannotBeWrittenAreNamedWithTheirReason)
{
    const std::string bin = PathJoin(UComon::Project_Folder, "bin");
    const std::string bank1 = UBootJob::Bank_File(UComon::Project_Folder, 1);
    const std::string bank2 = UBootJob::Bank_File(UComon::Project_Folder, 2);
    auto notWritten = [](const std::string& file, const std::string& why) {
        return "The device image file \"" + file + "\" cannot be written: " + why + ".";
    };
    struct Case {
        const char* what;
        std::function<void()> make, mend;
        std::string message;
        std::vector<std::string> left;  // the files in "bin" afterwards
    } cases[] = {
        {"a folder in bank 1's place",
         [&] {
             fs::remove(bank1);
             ForceDirectories(PathJoin(bank1, "x"));
         },
         [&] { fs::remove_all(bank1); }, notWritten(bank1, "Is a directory"), {"bank2.bin"}},
        {"a full disk", [] { SimulateWriteFailure(ENOSPC); }, [] { SimulateWriteFailure(0); },
         notWritten(bank1, "No space left on device"), {"bank1.bin", "bank2.bin"}},
        {"a read-only bank 2", [&] { fs::permissions(bank2, fs::perms::owner_read); },
         [&] { fs::permissions(bank2, fs::perms::owner_all); }, notWritten(bank2, "the file is read-only"),
         {"bank1.bin", "bank2.bin"}},
        {"a file in the folder's place",
         [&] {
             fs::remove_all(bin);
             WriteFile(bin, "not a folder");
         },
         [&] { fs::remove(bin); }, notWritten(bank1, "Not a directory"), {}},
        {"a folder in bank 2's place",
         [&] {
             fs::remove(bank2);
             ForceDirectories(PathJoin(bank2, "x"));
         },
         [&] { fs::remove_all(bank2); },
         "The device image file \"" + bank2 + "\" cannot be written: Is a directory; \"" + bank1 +
             "\" has been removed so that no mismatched pair remains.",
         {}},
    };
    std::vector<TForm*> shown;
    const TModalHandler previous = SetModalHandler([&](TForm& form) { shown.push_back(&form); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts again from a bin folder holding old bank 1 and old bank 2, before its
        // own obstacle is made.
        ForceDirectories(bin);
        WriteFile(bank1, "old bank 1");
        WriteFile(bank2, "old bank 2");
        boxes.shown.clear();
        c.make();
        SendClick(*FZelvatoreFirmWare->Btn_CreateBin, 5, 5);
        // The folder is listed before mend removes the obstacle, so it shows what the failed build
        // left.
        const std::vector<std::string> left = ListFiles(bin);
        c.mend();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(left, c.left);
        // Any bank file that survives must still hold its old content, so a failed write never
        // leaves a partly replaced file.
        if (FileExists(bank1)) {
            EXPECT_EQ(ReadFile(bank1), "old bank 1");
        }
        if (FileExists(bank2)) {
            EXPECT_EQ(ReadFile(bank2), "old bank 2");
        }
    }
    SetModalHandler(previous);
    // The update window is never shown after any of these failures.
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateWindow, TypingAnAddressOverTheRememberedOneReplacesEveryOctet)
{
    UComon::Device_IP = "192.168.2.205";
    const TModalHandler previous = SetModalHandler([&](TForm& f) {
        ActivateWindowOf(f);
        // Showing puts the focus on the first octet; every key goes to the
        // edit that has the focus, each dot moves it on.
        TypeKeys(f, "127.0.0.1");
        EXPECT_TRUE(boot->E_IP4->Focused());
    });
    boot->ShowModal();
    SetModalHandler(previous);
    EXPECT_EQ(Octets(), (std::vector<std::string>{"127", "0", "0", "1"}));
}

TEST_F(UpdateWindow, TheWindowStaysWhileTheCheckRunsAndUpdateDeviceWaits)
{
    Install_Updater(Recording_Updater);
    SleepingTickClock clock;
    ScriptedEcho echo(clock, "SR");
    int shows = 0;
    // During the check's echoes, the close box and a second Update Device press are sent. The
    // window must stay open, and no second window may show.
    echo.onEcho = [&] {
        // The close box and a further Update Device press during the check.
        SendCloseBox(*boot);
        SendClick(*FZelvatoreFirmWare->Btn_CreateBin, 5, 5);
    };
    int result = 0;
    const TModalHandler previous = SetModalHandler([&](TForm& f) {
        ++shows;
        ActivateWindowOf(f);
        SendClick(*boot->Btn_Update, 5, 5);
        // A ModalResult of 0 after the check means the close box sent during the check did not
        // close the window. Only the close box sent afterwards gives mrCancel.
        EXPECT_EQ(boot->ModalResult(), 0); // still open after the check
        result = boot->ModalResult();
        SendCloseBox(*boot);
    });
    SendClick(*FZelvatoreFirmWare->Btn_CreateBin, 5, 5);
    SetModalHandler(previous);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boot->ModalResult(), mrCancel); // closed afterwards
    EXPECT_EQ(echo.hosts.size(), 3u);
    EXPECT_EQ(Updater_Runs(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateWindow, WearsTheCommonFrameAndShowsWholeCaptions)
{
    boot->FormShow();
    EXPECT_EQ(boot->Color(), Window_Color);
    EXPECT_EQ(boot->L_SW_Code->Caption(), UComon::SW_Code);
    EXPECT_EQ(static_cast<const TControl*>(boot->L_SW_Code)->Font().Color(), clGray);
    EXPECT_EQ(static_cast<const TControl*>(boot->L_SW_Desc)->Font().Color(), clGray);
    EXPECT_TRUE(static_cast<const TControl*>(boot->L_SW_Desc)->Font().Style().Contains(fsBold));
    EXPECT_EQ(boot->P_Title->Height(), 69);
    EXPECT_EQ(boot->P_Button->Top() + boot->P_Button->Height(), boot->ClientHeight());
    for (TLbButton* b : {boot->Btn_Update, boot->Btn_Cancel}) {
        EXPECT_EQ(b->Color(), 0xEDF7F8u);
        EXPECT_EQ(b->HotTrackColor(), clYellow);
        EXPECT_EQ(b->Style(), bsEncarta);
        // The caption shows whole, also in the bold of a pressed button.
        TBitmap probe(1, 1);
        probe.Canvas().Font().Assign(static_cast<const TControl*>(b)->Font());
        const int plain = probe.Canvas().TextWidth(b->Caption());
        probe.Canvas().Font().SetStyle({fsBold});
        const int bold = probe.Canvas().TextWidth(b->Caption());
        EXPECT_LE(std::max(plain, bold), b->Width() - 8) << b->Caption();
        EXPECT_LE(b->Left() + b->Width(), boot->ClientWidth());
    }
    EXPECT_EQ(boot->Btn_Update->Caption(), "Execute Update Firmware");
}
