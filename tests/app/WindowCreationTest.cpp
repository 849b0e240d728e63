// When the program's windows are made: the main window at start, every
// other window when it is first needed. Driven as a person drives the
// program: the main window shown, real mouse presses and releases on its
// step buttons, the step windows answered while they are shown.
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "image/UBoot.h"
#include "params/UParGen.h"
#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/GridView.h"
#include "platform/services/Paths.h"
#include "rules/can_mqtt/UMQTT_SetAccess_Eth.h"
#include "rules/can_mqtt/UMQTT_Set_Access.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"
#include "rules/can_mqtt/UReceiveCAN.h"
#include "rules/can_mqtt/UTopicTemplate.h"
#include "rules/can_mqtt/UTransmitCAN.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

using ULanguage::Text;
using namespace UComon;

namespace {

void ClickButton(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class WindowCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = SetModalHandler([this](TForm& f) {
            shown.push_back(&f);
            ActivateWindowOf(f);
            ASSERT_FALSE(acts.empty()) << f.Caption();
            const auto act = acts.front();
            acts.pop_front();
            act(f);
        });
    }
    void TearDown() override
    {
        Destroy_Windows();
        SetModalHandler(old);
        Language_Name = "English";
        ULanguage::Load_Language();
        Project_Folder.clear();
        Set_Files();
    }
    // Starts the program as its entry does: the main window made and shown.
    void Start(const std::string& settings = "")
    {
        if (!settings.empty()) WriteFile(PathJoin(dir.path(), "Zelvator.xml"), settings);
        Create_Main_Window(dir.path());
        main = FZelvatoreFirmWare;
        main->ShowForm();
        ActivateWindowOf(*main);
    }
    // A configuration "Plant" with the files of the samples.
    void Plant()
    {
        const std::string plant = PathJoin(dir.path(), "PROJECTS/Plant");
        ForceDirectories(PathJoin(plant, "bin"));
        ForceDirectories(PathJoin(plant, "Certificates"));
        WriteFile(PathJoin(plant, "ParGen.xml"), ReadFile(TestDataPath("ParGen_values.xml")));
        // The TLS files it names.
        for (const char* f : {"server.crt", "ca.pem", "client.pem", "client.key"})
            WriteFile(PathJoin(plant, std::string("Certificates/") + f), "-----BEGIN-----\n");
        WriteFile(PathJoin(plant, "CAN_Rec_Frames.xml"), ReadFile(TestDataPath("rules/CAN_Rec_Frames_sample.xml")));
        WriteFile(PathJoin(plant, "CAN_Send_Frames.xml"), ReadFile(TestDataPath("rules/CAN_Send_Frames_sample.xml")));
        WriteFile(PathJoin(plant, "MQTT_Set_Topic.xml"), ReadFile(TestDataPath("rules/MQTT_Set_Topic_sample.xml")));
    }
    static std::string Settings(const std::string& project, const std::string& language = "English")
    {
        return "<Conf_Settings><lastproj><projectname>" + project + "</projectname></lastproj><lastlang><language>" +
               language + "</language></lastlang></Conf_Settings>";
    }
    // Picks the language of the options window's first slot (answering Yes)
    // and confirms the options with OK, all with the mouse.
    void Pick_First_Language()
    {
        boxes.Answer(mrYes);
        acts.push_back([](TForm&) {
            SendClick(*FSoftOptions->L_L[0], 2, 2);
            ClickButton(*FSoftOptions->Btn_OK);
        });
        ClickButton(*main->Btn_Opz);
    }
    // Opens the step of button b and cancels it, checking inside it.
    void Step(TLbButton* b, const std::function<void(TForm&)>& inside)
    {
        acts.push_back([inside](TForm& f) {
            inside(f);
            f.SetModalResult(mrCancel);
        });
        ClickButton(*b);
    }

    TempDir dir;
    RecordingMessageBoxes boxes;
    std::vector<TForm*> shown;
    std::deque<std::function<void(TForm&)>> acts;
    TModalHandler old;
    TFZelvatoreFirmWare* main = nullptr;
};

} // namespace

TEST_F(WindowCreation, StartMakesTheMainWindowAloneAndWindowsMadeLaterSeeItsStartUp)
{
    Plant();
    WriteFile(PathJoin(dir.path(), "LANGUAGE/Deutsch.lng"), "STR2100 = CAN-Empfang\nSTR400 = Kommunikation\n");
    Start(Settings("Plant", "Deutsch"));
    EXPECT_EQ(Created_Windows(), std::vector<TWindowId>{TWindowId::ZelvatoreFirmWare});
    for (int i = 1; i < static_cast<int>(TWindowId::Count); ++i)
        EXPECT_EQ(Made_Window(static_cast<TWindowId>(i)), nullptr) << i;
    EXPECT_EQ(FParGen, nullptr);
    EXPECT_EQ(FReceiveCAN, nullptr);

    // The first click makes the window: in the language and with the
    // configuration that the main window's start-up read.
    Step(main->Btn_CAN_Rec_Frame, [](TForm& f) {
        ASSERT_EQ(&f, FReceiveCAN);
        EXPECT_EQ(f.Caption(), "CAN-Empfang");
        EXPECT_EQ(FReceiveCAN->L_SW_Code->Caption(), "QS41010");
        EXPECT_EQ(FReceiveCAN->Grid(0)->GetCellEx(2, 1), "0x123");
    });
    ASSERT_EQ(shown.size(), 1u);
    TForm* first = FReceiveCAN;
    EXPECT_EQ(Created_Windows(), (std::vector<TWindowId>{TWindowId::ZelvatoreFirmWare, TWindowId::ReceiveCAN}));

    // The next click shows the same window; nothing else is made.
    Step(main->Btn_CAN_Rec_Frame, [&](TForm& f) { EXPECT_EQ(&f, first); });
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(Created_Windows().size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WindowCreation, ALanguageSwitchReachesWindowsMadeBeforeItAndWindowsMadeAfterIt)
{
    Plant();
    WriteFile(PathJoin(dir.path(), "LANGUAGE/Deutsch.lng"),
              "STR20 = Kommunikation einstellen\nSTR400 = Kommunikation\nSTR2100 = CAN-Empfang\n"
              "STR2200 = CAN-Senden\nSTR1400 = MQTT-Zugriff\n");
    Start(Settings("Plant"));
    const std::string english400 = Text(400), english2100 = Text(2100), english2200 = Text(2200);

    // Set Communication is made before the switch, Send Frames never is
    // until after it.
    Step(main->Btn_Prm_Gen, [&](TForm& f) { EXPECT_EQ(f.Caption(), english400); });
    ASSERT_NE(FParGen, nullptr);
    Pick_First_Language();
    EXPECT_EQ(Language_Name, "Deutsch");
    EXPECT_EQ(main->Btn_Prm_Gen->Caption(), "Kommunikation einstellen");
    EXPECT_EQ(FParGen->Caption(), "Kommunikation");
    // The switch makes no window.
    EXPECT_EQ(Made_Window(TWindowId::TransmitCAN), nullptr);
    EXPECT_EQ(Made_Window(TWindowId::ReceiveCAN), nullptr);

    Step(main->Btn_CAN_Send_Frame, [](TForm& f) {
        ASSERT_EQ(&f, FTransmitCAN);
        EXPECT_EQ(f.Caption(), "CAN-Senden");
        EXPECT_EQ(FTransmitCAN->Grid(0)->GetCellEx(2, 1), "1");
    });
    // A window that a language change does not re-text takes the texts in
    // force when it is made.
    ASSERT_NE(Window(TWindowId::MQTT_Set_Access), nullptr);
    EXPECT_EQ(FMQTT_Set_Access->Caption(), "MQTT-Zugriff");

    // Back to English (no file: the built-in texts): made windows follow,
    // and one made now shows English.
    DeleteFile(PathJoin(dir.path(), "LANGUAGE/Deutsch.lng"));
    WriteFile(PathJoin(dir.path(), "LANGUAGE/English.lng"), "");
    Pick_First_Language();
    EXPECT_EQ(Language_Name, "English");
    EXPECT_EQ(FParGen->Caption(), english400);
    EXPECT_EQ(FTransmitCAN->Caption(), english2200);
    Step(main->Btn_CAN_Rec_Frame, [&](TForm& f) { EXPECT_EQ(f.Caption(), english2100); });
    // The two questions of the language picks, nothing else.
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& b : boxes.shown) EXPECT_EQ(b.type, TMsgDlgType::mtConfirmation);
}

TEST_F(WindowCreation, StepWindowsMadeByTheirButtonsLoadTheirDataAtEveryShowing)
{
    Plant();
    Start(Settings("Plant"));
    Step(main->Btn_Prm_Gen, [](TForm&) { EXPECT_EQ(FParGen->E_NTP_Poll_Time->Text(), "3600"); });
    Step(main->Btn_MQTT_Set_Topic, [](TForm&) {
        EXPECT_EQ(FMQTT_Set_Topic->ECG_Pub->GetCellEx(Topic_Col::Topic, 1), "plant/line 1/temp");
    });
    Step(main->Btn_CAN_Rec_Frame, [](TForm&) { EXPECT_EQ(FReceiveCAN->Grid(0)->GetCellEx(2, 1), "0x123"); });
    Step(main->Btn_CAN_Send_Frame, [](TForm&) { EXPECT_EQ(FTransmitCAN->Grid(0)->GetCellEx(2, 1), "1"); });
    // Update Device builds the image, then its window is made and shown
    // (the sample topics have rows the image refuses).
    DeleteFile(PathJoin(dir.path(), "PROJECTS/Plant/MQTT_Set_Topic.xml"));
    Step(main->Btn_CreateBin, [](TForm& f) { EXPECT_EQ(&f, FBoot); });
    EXPECT_TRUE(FileExists(PathJoin(dir.path(), "PROJECTS/Plant/bin/bank1.bin")));
    EXPECT_EQ(shown, (std::vector<TForm*>{FParGen, FMQTT_Set_Topic, FReceiveCAN, FTransmitCAN, FBoot}));
    EXPECT_EQ(Created_Windows(),
              (std::vector<TWindowId>{TWindowId::ZelvatoreFirmWare, TWindowId::ParGen, TWindowId::MQTT_Set_Topic,
                                      TWindowId::ReceiveCAN, TWindowId::TransmitCAN, TWindowId::Boot}));

    // A file changed on disk is read again at the next showing.
    const std::string rec = PathJoin(dir.path(), "PROJECTS/Plant/CAN_Rec_Frames.xml");
    std::string text = ReadFile(rec);
    text.replace(text.find("0x123"), 5, "0x456");
    WriteFile(rec, text);
    Step(main->Btn_CAN_Rec_Frame, [](TForm&) { EXPECT_EQ(FReceiveCAN->Grid(0)->GetCellEx(2, 1), "0x456"); });
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WindowCreation, AWindowOpenedByAnotherIsMadeWhenFirstNeeded)
{
    Plant();
    Start(Settings("Plant"));
    Step(main->Btn_MQTT_Set_Topic, [this](TForm& f) {
        EXPECT_EQ(Made_Window(TWindowId::TopicTemplate), nullptr);
        TExColumnGrid& g = *FMQTT_Set_Topic->ECG_Pub;
        acts.push_back([](TForm& e) {
            ASSERT_EQ(&e, FTopicTemplate);
            EXPECT_EQ(e.Caption(), Text(1701));
            EXPECT_EQ(FTopicTemplate->RE_TopicTemplate->Text(), "old");
            ClickButton(*FTopicTemplate->Btn_Cancel);
        });
        ActivateWindowOf(f);
        g.SetFocus();
        g.SetCellEx(Topic_Col::Pub_Template, 2, "old");
        const TPoint tpl = Mid(g.CellRect(g.DisplColIndex(Topic_Col::Pub_Template), 2));
        SendDblClick(*g.View(), tpl.X, tpl.Y);
    });
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(Created_Windows(), (std::vector<TWindowId>{TWindowId::ZelvatoreFirmWare, TWindowId::MQTT_Set_Topic,
                                                         TWindowId::TopicTemplate}));
}

TEST_F(WindowCreation, ClosingTheProgramWritesTheSettingsWhicheverWindowsWereMade)
{
    for (const char* n : {"Alpha", "Beta"}) ForceDirectories(PathJoin(dir.path(), std::string("PROJECTS/") + n));
    Start(Settings("Alpha"));
    // Another configuration opened through the Open dialog, made on the click.
    acts.push_back([](TForm&) {
        SendClickItem(*FOpenConf->ListBox1, FOpenConf->ListBox1->Items().IndexOf("Beta"));
        ClickButton(*FOpenConf->Btn_OK);
    });
    ClickButton(*main->Btn_Open);
    ASSERT_EQ(Project_Name, "Beta");
    SendCloseBox(*main);
    EXPECT_FALSE(main->Showing());
    EXPECT_NE(ReadFile(Settings_File()).find("<projectname>Beta</projectname>"), std::string::npos);
    Destroy_Windows();

    // The next start reopens it, making no other window.
    Start();
    EXPECT_EQ(Project_Folder, PathJoin(dir.path(), "PROJECTS/Beta"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Beta");
    EXPECT_EQ(Created_Windows().size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WindowCreation, RemainingWindowsAreMadeInTheTablesOrderAndAllGoAtTheEnd)
{
    Start();
    ASSERT_NE(Window(TWindowId::ReceiveCAN), nullptr);
    Create_Remaining_Windows();
    const std::vector<TWindowId>& order = Created_Windows();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], TWindowId::ZelvatoreFirmWare);
    EXPECT_EQ(order[1], TWindowId::ReceiveCAN);
    EXPECT_TRUE(std::is_sorted(order.begin() + 2, order.end()));
    EXPECT_EQ(std::count(order.begin(), order.end(), TWindowId::ReceiveCAN), 1);
    // Every window of the table, the one without code of its own included.
    for (int i = 0; i < static_cast<int>(TWindowId::Count); ++i)
        EXPECT_NE(Made_Window(static_cast<TWindowId>(i)), nullptr) << i;
    EXPECT_EQ(Made_Window(TWindowId::MQTT_SetAccess_Eth), FMQTT_SetAccess_Eth);
    // The second MQTT access window takes no texts from the table: a
    // language change leaves its caption.
    EXPECT_EQ(FMQTT_SetAccess_Eth->Caption(), "MQTT Set Access");
    EXPECT_EQ(FMQTT_SetAccess_Eth->L_SW_Code->Caption(), "QS41010");
    UComon::UI_Texts.Put(1400, "MQTT Zugriff");
    main->Change_Language();
    EXPECT_EQ(FMQTT_SetAccess_Eth->Caption(), "MQTT Set Access");
    EXPECT_EQ(Need_Window(TWindowId::TopicTemplate), FTopicTemplate);

    Destroy_Windows();
    EXPECT_TRUE(Created_Windows().empty());
    for (TForm* global : std::initializer_list<TForm*>{FZelvatoreFirmWare, FParGen, FReceiveCAN, FTopicTemplate,
                                                      FSoftOptions, FBoot})
        EXPECT_EQ(global, nullptr);
    // Without a program nothing is made.
    EXPECT_EQ(Window(TWindowId::ParGen), nullptr);
    EXPECT_EQ(Need_Window(TWindowId::ParGen), nullptr);
    EXPECT_EQ(FParGen, nullptr);
}
