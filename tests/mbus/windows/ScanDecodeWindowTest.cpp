// The scan window as a person drives it: opened through the main window's
// scan step (its button is hidden in this build) or shown for a wireless
// form, mouse presses and releases on buttons, rows and check boxes, keys
// into edits and combos, against the gateway simulator on 127.0.0.2 with
// the window's engine bound to 127.0.0.1.
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "mbus/GatewaySimulator.h"
#include "mbus/RadioTelegrams.h"
#include "mbus/ScanTestSupport.h"
#include "core/UComon.h"
#include "core/UWindowIds.h"
#include "core/windows/ULanguage.h"
#include "mbus/windows/UInsertKeyWireless.h"
#include "mbus/UMBus_Network.h"
#include "mbus/windows/UMeter_Bus.h"
#include "mbus/windows/UScanDecode.h"
#include "mbus/windows/UScanModbusStart.h"
#include "support/gui/ControlInput.h"
#include "platform/DrawListBox.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"
#include "platform/services/Paths.h"
#include "platform/Screens.h"
#include "platform/Timer.h"
#include "platform/TreeView.h"
#include "platform/WindowImage.h"
#include "platform/services/XmlDoc.h"
#include "support/TestSupport.h"
#include "widgets/ExStringGrid.h"
#include "widgets/LbButton.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using ULanguage::Text;

namespace {

using Bytes = TGatewaySimulator::Bytes;

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

void ClickButton(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

void ClickBox(TTreeView& tv, TTreeNode* item)
{
    item->MakeVisible();
    const TPoint p = Mid(tv.CheckBoxRect(item));
    SendClick(tv, p.X, p.Y);
}

void TypeInto(TForm& form, TControl& e, const std::string& text)
{
    ActivateWindowOf(form);
    e.SetFocus();
    if (auto* edit = dynamic_cast<TEdit*>(&e)) edit->SelectAll();
    TypeKeys(form, text);
}

// Chooses a combo's item with the arrow keys, from its first item.
void ChooseWithKeys(TForm& form, TComboBox& c, int index)
{
    ActivateWindowOf(form);
    c.SetFocus();
    PressKey(form, VK_HOME);
    for (int i = 0; i < index; ++i) PressKey(form, VK_DOWN);
}

TPoint CellMid(TExStringGrid& g, int col, int row) { return Mid(g.CellRect(col, row)); }

std::vector<std::string> Lines(const TDrawListBox& l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.Line(i));
    return v;
}

// The records of a long frame: a 32-bit volume (6016.277 m3), and a 16-bit one.
const Bytes Records = Hex("04 13 15 CD 5B 00 02 13 10 00");

std::string FileBytes(const std::string& path)
{
    std::string b;
    ReadFileBytes(path, b);
    return b;
}

// The program with a configuration open, the gateway simulator and a fast
// clock for the scan window's engine.
class ScanDecodeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace UComon;
        MBus_Slave_List.clear();
        wMBus_Slave_List.clear();
        Open_Program();
        old = SetModalHandler([this](TForm& f) {
            shown.push_back(&f);
            if (!acts.empty()) {
                auto act = acts.front();
                acts.erase(acts.begin());
                act(f);
            }
        });
        oldCursor = SetCursorPosSource([this] { return cursor; });
    }
    // The program's windows (again) with the configuration open.
    // All windows at once, or only the main window and the others when first
    // needed, as the program does.
    void Open_Program(bool all = true)
    {
        using namespace UComon;
        Destroy_Windows();
        if (all)
            Create_Windows(dir.path());
        else
            Create_Main_Window(dir.path());
        main = FZelvatoreFirmWare;
        Project_Name = "Plant";
        Project_Folder = PathJoin(Projects_Root, "Plant");
        ForceDirectories(Project_Folder);
        Set_Files();
    }
    void TearDown() override
    {
        SetCursorPosSource(oldCursor);
        SetModalHandler(old);
        clock.Unwatch();
        Destroy_Windows();
        UComon::MBus_Slave_List.clear();
        UComon::wMBus_Slave_List.clear();
    }

    void Write_ParGen(const std::string& prefix, const std::vector<std::string>& octets)
    {
        std::ofstream f(UComon::File_ParGen, std::ios::binary);
        f << "<Parametri>\n";
        for (std::size_t i = 0; i < octets.size(); ++i)
            if (!octets[i].empty()) f << "\t<" << prefix << i + 1 << ">" << octets[i] << "</" << prefix << i + 1 << ">\n";
        f << "</Parametri>\n";
    }
    // The window's engine on the fast clock, talking to the simulator (once
    // per test: the clock counts the simulator's datagrams from its start).
    void Attach(TFScanDecode& w)
    {
        if (attached) return;
        attached = true;
        w.Replace_Engine(&clock);
        TMBusScanDecode& e = w.Engine();
        e.Set_Gateway_Port(sim.Port());
        e.Set_Local_Address("127.0.0.1");
        clock.Watch(&sim, &e);
    }
    // Opens the scan window through the main window's step.
    void Scan_Step(const std::function<void(TFScanDecode&)>& inside)
    {
        acts.insert(acts.begin(), [&](TForm& f) {
            ASSERT_EQ(&f, FScanDecode);
            ActivateWindowOf(f);
            inside(*FScanDecode);
        });
        main->Btn_ScanDecode->Show();
        ClickButton(*main->Btn_ScanDecode);
    }
    // Shows the scan window for a device code and form type.
    void Show(int code, int formType, const std::function<void(TFScanDecode&)>& inside)
    {
        FScanDecode->XML_Code_Dev = code;
        FScanDecode->Form_Type = formType;
        FScanDecode->FileName_MBus = UComon::File_M_Bus;
        acts.insert(acts.begin(), [&](TForm& f) {
            ActivateWindowOf(f);
            inside(*FScanDecode);
        });
        FScanDecode->ShowModal();
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> e;
        for (const auto& s : boxes.shown) e.push_back(s.text);
        return e;
    }
    bool Wait_State(TFScanDecode& w, int state)
    {
        return Pump_While_Engine_Works(w.Engine(), [&] { return w.Form_Style() == state; });
    }
    // Starts a wireless scan on the simulator's port (the window shown with
    // Form_Type 1): "M-Bus Wireless" and mode N1 chosen with the keyboard.
    void Start_Listening(TFScanDecode& w)
    {
        ChooseWithKeys(w, *w.CB_Scan_Method, 1);
        ChooseWithKeys(w, *w.CB_Mode, 2);
        TypeInto(w, *w.E_Port, std::to_string(sim.Port()));
        for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
        ClickButton(*w.Btn_Start);
        ASSERT_EQ(w.Form_Style(), 4) << ::testing::PrintToString(Boxes());
        ASSERT_TRUE(Pump_While_Engine_Works(w.Engine(), [&] { return w.Engine().Wireless_Receive_Message(); }));
    }
    // A radio telegram through the simulator, handled and shown.
    void Radio(TFScanDecode& w, const std::string& telegram, std::size_t meters)
    {
        const std::uint64_t before = w.Engine().Telegrams_Handled();
        ASSERT_TRUE(sim.Send_Radio(Hex(telegram), 0x50));
        ASSERT_TRUE(Pump_While_Engine_Works(w.Engine(), [&] { return w.Engine().Telegrams_Handled() > before; }));
        ASSERT_TRUE(Pump_Until([&] { return w.ESG_Wireless->RowCount() >= static_cast<int>(meters) + 1; }));
        Pump_Until([] { return false; }, 50);
    }
    // The colour a cell of the grid is painted in when its row is not the
    // selected one (the selected row shows the selection colour).
    TColor Painted(TExStringGrid& g, int col, int row)
    {
        TBrush brush;
        brush.SetColor(clWindow);
        TFont font;
        g.GetCellColor(col, row, TGridDrawState{}, &brush, &font);
        return brush.Color();
    }

    TempDir dir;
    RecordingMessageBoxes boxes;
    TGatewaySimulator sim;
    TFastClock clock;
    TFZelvatoreFirmWare* main = nullptr;
    std::vector<TForm*> shown;
    std::vector<std::function<void(TForm&)>> acts;
    TModalHandler old;
    TCursorPosSource oldCursor;
    TPoint cursor{0, 0};
    bool attached = false;
};

} // namespace

// From the main window's scan step: a primary scan finds meters 1 and 5,
// one record is unticked with the mouse and Save Conf. writes the file the
// node editor then shows. While the engine waits for meter 5's answer the
// window shows what the engine reported so far: it never waits for the
// engine.
TEST_F(ScanDecodeWindow, WiredRoadFromTheMainWindow)
{
    Write_ParGen("Ethernet_IP", {"127", "0", "0", "2"});
    sim.Add_Meter(1, 0x11111111, {TGatewaySimulator::Long_Frame(1, 0x11111111, Records)});
    sim.Add_Meter(5, 0x12345678, {TGatewaySimulator::Long_Frame(5, 0x12345678, Records)});
    Scan_Step([&](TFScanDecode& w) {
        EXPECT_EQ(w.XML_Code_Dev, 18);
        EXPECT_EQ(w.Form_Type, 0);
        EXPECT_EQ(w.FileName_MBus, UComon::File_M_Bus);
        EXPECT_EQ(w.Form_Style(), 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w.E_IP[i]->Text(), (std::vector<std::string>{"127", "0", "0", "2"}[i]));
        Attach(w);
        auto hold = std::make_unique<THoldRequests>(sim, std::vector<THoldRequests::TMatch>{Probe_Of(5)});
        ClickButton(*w.Btn_Start);
        EXPECT_EQ(w.Form_Style(), 2);
        EXPECT_TRUE(w.Btn_Stop->Visible());
        EXPECT_TRUE(w.Btn_Abort->Visible());
        EXPECT_FALSE(w.Btn_Start->Visible());
        EXPECT_TRUE(w.LB_Progress->Showing());
        ASSERT_TRUE(hold->Wait_Reached(w.Engine()));
        ASSERT_TRUE(Pump_Until([&] { return w.LB_Progress->Count() >= 5; })) << w.LB_Progress->Count();
        EXPECT_EQ(w.LB_Progress->Line(4), "ID = 4\t[NOT FOUND]");
        EXPECT_TRUE(w.Engine().InScan());
        hold.reset();
        ASSERT_TRUE(Wait_State(w, 3));

        const std::vector<std::string> lines = Lines(*w.LB_Progress);
        ASSERT_EQ(lines.size(), 251u);
        EXPECT_EQ(lines[0], "ID = 0\t[NOT FOUND]");
        EXPECT_EQ(lines[1], "ID = 1\t");
        EXPECT_EQ(lines[5], "ID = 5\t");
        EXPECT_EQ(lines[250], "ID = 250\t[NOT FOUND]");
        EXPECT_EQ(w.L_Num_Slaves->Caption(), "2");
        EXPECT_TRUE(w.VST->Showing());
        EXPECT_FALSE(w.LB_Progress->Showing());
        EXPECT_TRUE(w.Btn_New->Visible() && w.Btn_Save->Visible() && w.Btn_Save_Node->Visible());
        ASSERT_EQ(w.VST->Items().TopCount(), 2);
        TTreeNode* meter5 = w.VST->Items().TopItem(1);
        EXPECT_EQ(meter5->Text().rfind("Primary Address = 5 - Secondary Address = 12345678", 0), 0u);
        ASSERT_EQ(meter5->Count(), 2);
        EXPECT_EQ(meter5->Item(0)->Count(), Record_Details);
        // The detail lines of a record have no box: a click where one would
        // stand ticks nothing, and the record keeps its own state.
        TTreeNode* detail = meter5->Item(0)->Item(0);
        detail->MakeVisible();
        EXPECT_FALSE(detail->HasCheckBox());
        EXPECT_EQ(w.VST->CheckBoxRect(detail).Right, 0);
        {
            const TRect recordBox = w.VST->CheckBoxRect(meter5->Item(0));
            const TRect recordRow = w.VST->DisplayRect(meter5->Item(0));
            const TRect detailRow = w.VST->DisplayRect(detail);
            ASSERT_GT(detailRow.Right, detailRow.Left);
            SendClick(*w.VST, detailRow.Left + (Mid(recordBox).X - recordRow.Left), Mid(detailRow).Y);
        }
        EXPECT_EQ(detail->CheckState(), TTreeCheckState::Unchecked);
        EXPECT_EQ(meter5->Item(0)->CheckState(), TTreeCheckState::Checked);
        EXPECT_EQ(meter5->CheckState(), TTreeCheckState::Checked);
        // Unticking a meter unticks its records; ticking it again ticks them.
        TTreeNode* meter1 = w.VST->Items().TopItem(0);
        for (const TTreeCheckState state : {TTreeCheckState::Unchecked, TTreeCheckState::Checked}) {
            ClickBox(*w.VST, meter1);
            EXPECT_EQ(meter1->CheckState(), state);
            for (int i = 0; i < meter1->Count(); ++i) EXPECT_EQ(meter1->Item(i)->CheckState(), state) << i;
        }
        ClickBox(*w.VST, meter5->Item(1));
        EXPECT_EQ(meter5->Item(1)->CheckState(), TTreeCheckState::Unchecked);
        EXPECT_EQ(meter5->CheckState(), TTreeCheckState::Mixed);

        ClickButton(*w.Btn_Save);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Text(3330)});
        EXPECT_EQ(w.Form_Style(), 3);
        SendCloseBox(w);
    });

    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(UComon::File_M_Bus), TXmlLoad::Read);
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n : doc.Root().children("Nodo")) nodes.push_back(n);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_STREQ(nodes[1].attribute("ID_Primary").value(), "5");
    std::vector<std::string> enables;
    for (pugi::xml_node v : nodes[1].children("Variabile")) enables.push_back(v.attribute("Enable").value());
    EXPECT_EQ(enables, (std::vector<std::string>{"1", "0"}));

    // The node editor opened next shows both nodes.
    acts.push_back([](TForm& f) {
        auto& editor = dynamic_cast<TFMeter_Bus&>(f);
        ASSERT_TRUE(editor.NODE_ORIG);
        EXPECT_EQ(editor.NODE_ORIG->Count(), 2);
    });
    main->Btn_MBus->Show();
    ClickButton(*main->Btn_MBus);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], FMeter_Bus);
}

// Form_Type 1: the OMS mode 7 telegram shows an encrypted row; the key
// typed into the dialog opened by a double click turns it green at the
// meter's next telegram; Stop, then Save Conf. appends the radio node.
TEST_F(ScanDecodeWindow, WirelessRoadWithAKey)
{
    FixedClockAndFormats formats;
    sim.Set_Radio(TGatewaySimulator::TRadio::Telit);
    {
        TNodo wired;
        wired.Enable = true;
        wired.MBus_Type = 1;
        wired.Description = "KAM";
        std::string error;
        ASSERT_TRUE(Write_MBus_Network(UComon::File_M_Bus, {wired}, error)) << error;
    }
    boxes.Answer(mrYes);  // 3337: add to the file
    Show(18, 1, [&](TFScanDecode& w) {
        EXPECT_EQ(w.E_Port->Text(), "502");
        Attach(w);
        Start_Listening(w);
        Radio(w, Mode7, 1);
        TExStringGrid& g = *w.ESG_Wireless;
        EXPECT_EQ(g.Cells(wmbus_col::N, 1), "1");
        EXPECT_EQ(g.Cells(wmbus_col::LLA_Manufacturer, 1), "ELS(1593)");
        EXPECT_EQ(g.Cells(wmbus_col::LLA_Address, 1), "12345678");
        EXPECT_EQ(g.Cells(wmbus_col::LLA_Version, 1), "51 (33)");
        EXPECT_EQ(g.Cells(wmbus_col::Message_Type, 1), "0x44");
        EXPECT_EQ(g.Cells(wmbus_col::RSSI, 1), "-82");
        for (int c = 1; c <= 11; ++c) EXPECT_EQ(Painted(g, c, 1), Encrypted_Row_Color) << c;

        // The pointer near the window's right bottom corner: the dialog
        // moves left and up inside the client area.
        const TPoint corner = ControlToScreen(w, {w.ClientWidth() - 4, w.ClientHeight() - 4});
        cursor = corner;
        acts.push_back([&](TForm& f) {
            ASSERT_EQ(&f, FInsertKeyWireless);
            const TPoint at = ScreenToControl(w, {f.Left(), f.Top()});
            EXPECT_EQ(at.X, w.ClientWidth() - f.Width());
            EXPECT_EQ(at.Y, w.ClientHeight() - f.Height());
            TypeInto(f, *FInsertKeyWireless->E_Key, "000102030405060708090a0b0c0d0e0f");
            EXPECT_EQ(FInsertKeyWireless->E_Key->Text(), "000102030405060708090A0B0C0D0E0F");
            ClickButton(*FInsertKeyWireless->Btn_OK);
        });
        const TPoint p = CellMid(g, 4, 1);
        SendDblClick(*g.View(), p.X, p.Y);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        ASSERT_TRUE(Pump_While_Engine_Works(
            w.Engine(), [&] { return w.Engine().Step_Scan() == wireless_step::Telit_Listening; }));
        EXPECT_EQ(sim.Count("ATS466=18\r"), 1);

        Radio(w, Mode7, 1);
        for (int c = 1; c <= 11; ++c) EXPECT_EQ(Painted(g, c, 1), Readable_Row_Color) << c;
        SendClick(*g.View(), p.X, p.Y);
        ASSERT_EQ(w.VST_Wireless->Items().TopCount(), 1);
        TTreeNode* meter = w.VST_Wireless->Items().TopItem(0);
        EXPECT_EQ(meter->Text(), "Manufacturer = ELS - Address = 12345678 - Version = 51 - Device Type = 3 - ");
        std::vector<std::string> records;
        for (int i = 0; i < meter->Count(); ++i) records.push_back(meter->Item(i)->Text());
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0], "Idle Filler");
        const auto volume = std::find_if(records.begin(), records.end(),
                                         [](const std::string& r) { return r != "Idle Filler"; });
        ASSERT_NE(volume, records.end());
        EXPECT_EQ(volume->rfind("Value = 28504.27 - Type = Volume", 0), 0u) << *volume;

        ClickButton(*w.Btn_Stop);
        ASSERT_TRUE(Wait_State(w, 5));
        EXPECT_EQ(sim.Log().back(), TMeterBus::Text("Quembo_Disable_Configuration_Mode"));
        ClickButton(*w.Btn_Save);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(3337), Text(3330)}));
        SendCloseBox(w);
    });
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(UComon::File_M_Bus), TXmlLoad::Read);
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n : doc.Root().children("Nodo")) nodes.push_back(n);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_STREQ(nodes[1].attribute("MBus_Type").value(), "0");
    EXPECT_STREQ(nodes[1].attribute("wMBus_En_Key").value(), "1");
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(std::string(nodes[1].attribute(("wMBus_Key_" + std::to_string(k)).c_str()).value()),
                  std::to_string(k - 1));
}

// Closing the window while a scan runs hides it at once; the engine runs
// its closing steps on its own, and a new scan works after reopening.
TEST_F(ScanDecodeWindow, CloseBoxDuringAScanLeavesTheGatewaysMode)
{
    sim.Add_Meter(3, 0x33333333, {TGatewaySimulator::Long_Frame(3, 0x33333333, Records)});
    for (const bool wireless : {false, true}) {
        SCOPED_TRACE(wireless ? "wireless" : "wired");
        sim.Set_Radio(wireless ? TGatewaySimulator::TRadio::Telit : TGatewaySimulator::TRadio::None);
        std::unique_ptr<THoldRequests> hold;
        const std::string disable = wireless ? "Quembo_Disable_Configuration_Mode" : "Quembo_Disable_Analyzer_Mode";
        const int disabledBefore = sim.Count(disable);
        Show(18, 1, [&](TFScanDecode& w) {
            Attach(w);
            for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
            // The engine is held while the window closes: in its primary
            // search (the request to address 2), or at the gateway's
            // answer to leaving configuration mode. The close returns all
            // the same, the engine still in its scan.
            if (wireless) {
                Start_Listening(w);
                const std::size_t heard = UComon::wMBus_Slave_List.size();
                ASSERT_TRUE(sim.Send_Radio(Hex(Mode7), 0x50));
                ASSERT_TRUE(
                    Pump_While_Engine_Works(w.Engine(), [&] { return UComon::wMBus_Slave_List.size() > heard; }));
                const Bytes leave = TMeterBus::Text(disable.c_str());
                hold = std::make_unique<THoldRequests>(
                    sim, std::vector<THoldRequests::TMatch>{[leave](const Bytes& r) { return r == leave; }});
            } else {
                ChooseWithKeys(w, *w.CB_Scan_Method, 0);
                hold = std::make_unique<THoldRequests>(sim, std::vector<THoldRequests::TMatch>{Probe_Of(2)});
                ClickButton(*w.Btn_Start);
                ASSERT_EQ(w.Form_Style(), 2);
                ASSERT_TRUE(hold->Wait_Reached(w.Engine()));
            }
            SendCloseBox(w);
            EXPECT_TRUE(w.Engine().InScan());
        });
        EXPECT_EQ(sim.Count(disable), disabledBefore);
        hold.reset();
        EXPECT_FALSE(FScanDecode->Visible());
        TMBusScanDecode& e = FScanDecode->Engine();
        ASSERT_TRUE(Pump_While_Engine_Works(e, [&] { return !e.InScan(); }));
        EXPECT_FALSE(e.UDP_Active());
        EXPECT_GT(sim.Count(disable), disabledBefore);

        // Reopened, a new wired scan runs to its end.
        sim.Set_Radio(TGatewaySimulator::TRadio::None);
        Show(18, 0, [&](TFScanDecode& w) {
            EXPECT_EQ(w.Form_Style(), 1);
            ClickButton(*w.Btn_Start);
            ASSERT_EQ(w.Form_Style(), 2) << ::testing::PrintToString(Boxes());
            ASSERT_TRUE(Wait_State(w, 3)) << ::testing::PrintToString(Boxes());
            EXPECT_EQ(w.L_Num_Slaves->Caption(), "1");
        });
    }
}

// The status after "Scan in Progress..." follows the primary search: the
// scan held at address 2 over a tick, then at address 9 over the next.
TEST_F(ScanDecodeWindow, StatusFollowsARunningPrimaryScan)
{
    Show(18, 0, [&](TFScanDecode& w) {
        Attach(w);
        for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
        THoldRequests hold(sim, {Probe_Of(2), Probe_Of(9)});
        ClickButton(*w.Btn_Start);
        ASSERT_EQ(w.Form_Style(), 2);
        const std::string shown[] = {Text(3318) + " 2 / 250", Text(3318) + " 9 / 250"};
        for (std::size_t stage = 1; stage <= 2; ++stage) {
            ASSERT_TRUE(hold.Wait_Reached(w.Engine(), stage));
            // The window's timer looks at the engine once a second, and the
            // engine stays at the address until released; the caption may
            // have changed already while the test waited for the hold.
            const std::string& expected = shown[stage - 1];
            EXPECT_TRUE(Pump_Until([&] { return w.L_Scan_Progress->Caption() == expected; }))
                << w.L_Scan_Progress->Caption();
            hold.Release();
        }
        ASSERT_TRUE(Wait_State(w, 3));
    });
}

// Radio meters as they are heard: the 31st grows the grid to 32 rows; a
// double click on a plain meter's row opens nothing; unticking a meter in
// the record tree unticks its records; after the grid's current row moved
// with the keyboard a tick in the tree changes no meter's flags.
TEST_F(ScanDecodeWindow, RadioMeterRowsAndTheRecordTree)
{
    sim.Set_Radio(TGatewaySimulator::TRadio::Telit);
    Show(18, 1, [&](TFScanDecode& w) {
        Attach(w);
        Start_Listening(w);
        TExStringGrid& g = *w.ESG_Wireless;
        for (int m = 1; m <= 31; ++m) {
            const std::string id = (m < 10 ? "0" : "") + std::to_string(m) + "000000";
            Radio(w, Plain_Telegram(id, "0413 15CD5B00 0213 1000"), static_cast<std::size_t>(m));
            if (m >= 30) {
                EXPECT_EQ(g.RowCount(), m + 1);
            }
        }
        EXPECT_EQ(g.Cells(wmbus_col::N, 31), "31");
        EXPECT_EQ(g.Cells(wmbus_col::LLA_Address, 31), "00000031");
        EXPECT_EQ(Painted(g, 3, 31), Readable_Row_Color);

        const std::size_t shownBefore = shown.size();
        const TPoint row1 = CellMid(g, 4, 1);
        SendDblClick(*g.View(), row1.X, row1.Y);
        EXPECT_EQ(shown.size(), shownBefore);
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());

        std::vector<std::shared_ptr<TSlave_wMBus>> meters;
        {
            std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
            meters = UComon::wMBus_Slave_List;
        }
        ASSERT_EQ(meters.size(), 31u);
        // Every Enable flag of the first two meters and their records.
        auto flags = [&] {
            std::lock_guard<std::recursive_mutex> lock(MBus_Data_Mutex());
            std::vector<bool> f;
            for (std::size_t i = 0; i < 2; ++i) {
                f.push_back(meters[i]->Enable);
                for (const auto& r : meters[i]->List_Var) f.push_back(r->Enable);
            }
            return f;
        };
        SendClick(*g.View(), row1.X, row1.Y);
        ASSERT_EQ(g.Row(), 1);
        ASSERT_EQ(w.VST_Wireless->Items().TopCount(), 1);
        TTreeNode* meter = w.VST_Wireless->Items().TopItem(0);
        ASSERT_EQ(meter->Count(), 2);
        EXPECT_EQ(flags(), std::vector<bool>(6, true));
        ClickBox(*w.VST_Wireless, meter);
        EXPECT_EQ(meter->Item(0)->CheckState(), TTreeCheckState::Unchecked);
        EXPECT_EQ(meter->Item(1)->CheckState(), TTreeCheckState::Unchecked);
        EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, true, true, true}));
        ClickBox(*w.VST_Wireless, meter);
        EXPECT_EQ(flags(), std::vector<bool>(6, true));

        // The current row moved down with the keyboard: the tree still shows
        // meter 1, and its box changes nothing.
        SendKeyDown(*g.View(), VK_DOWN);
        SendKeyUp(*g.View(), VK_DOWN);
        ASSERT_EQ(g.Row(), 2);
        ASSERT_EQ(w.VST_Wireless->Items().TopItem(0), meter);
        ClickBox(*w.VST_Wireless, meter->Item(1));
        EXPECT_EQ(meter->Item(1)->CheckState(), TTreeCheckState::Unchecked);
        EXPECT_EQ(flags(), std::vector<bool>(6, true));
    });
}

// The options shown, hidden and filled by device code, form type and method.
TEST_F(ScanDecodeWindow, OptionLayouts)
{
    struct Case {
        int code, formType;
        bool wireless;
        std::string prefix;               // the elements written to the parameter file
        std::vector<std::string> octets;  // "" leaves an element out
        std::vector<std::string> ip;      // the edits after showing
        std::string port;
        bool portEnabled;
        int height;
    };
    const Case cases[] = {
        {18, 0, false, "Ethernet_IP", {"10", "1", "2", "3"}, {"10", "1", "2", "3"}, "", true, 523},
        {18, 1, true, "Ethernet_IP", {"10", "1", "2", "3"}, {"10", "1", "2", "3"}, "10001", true, 571},
        {15, 1, true, "Modbus_TCP_Slave_IP", {"10", "1", "2", "4"}, {"10", "1", "2", "4"}, "10001", false, 571},
        {6, 1, true, "BACnet_IP", {"10", "1", "2", "6"}, {"10", "1", "2", "6"}, "502", true, 571},
        {11, 0, false, "PROFINET_IP", {"10", "1", "2", "11"}, {"10", "1", "2", "11"}, "", true, 523},
        {10, 0, false, "Eth_IP", {"10", "1", "2", "10"}, {"10", "1", "2", "10"}, "", true, 523},
        {3, 0, false, "IP_", {"10", "1", "2", "33"}, {"10", "1", "2", "33"}, "", true, 523},
        {18, 0, false, "Ethernet_IP", {"10", "1", "", "7"}, {"10", "1", "2", "7"}, "", true, 523},
        {18, 0, false, "", {}, {"192", "168", "2", "205"}, "", true, 523},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.formType);
        Open_Program();
        DeleteFile(UComon::File_ParGen);
        if (!c.prefix.empty()) Write_ParGen(c.prefix, c.octets);
        Show(c.code, c.formType, [&](TFScanDecode& w) {
            if (c.wireless) ChooseWithKeys(w, *w.CB_Scan_Method, 1);
            EXPECT_EQ(w.ClientHeight(), c.height);
            EXPECT_EQ(w.CB_Scan_Method->Visible(), c.formType == 1);
            EXPECT_EQ(w.CB_Scan_By->Visible(), !c.wireless);
            EXPECT_EQ(w.E_Port->Visible(), c.wireless);
            EXPECT_EQ(w.CB_Mode->Visible(), c.wireless);
            EXPECT_EQ(w.CB_Channel->Visible(), c.wireless);
            EXPECT_EQ(w.CB_Baud->Visible(), !c.wireless);
            EXPECT_EQ(w.CB_Parity->Visible(), !c.wireless);
            EXPECT_EQ(w.E_Cut_After->Visible(), !c.wireless);
            EXPECT_TRUE(w.CB_BCD->Visible());
            EXPECT_FALSE(w.CB_Hardware->Enabled());
            EXPECT_EQ(w.CB_Hardware->Text(), "Ethernet");
            if (c.wireless) {
                EXPECT_EQ(w.E_Port->Text(), c.port);
                EXPECT_EQ(w.E_Port->Enabled(), c.portEnabled);
            }
            for (int i = 0; i < 4; ++i) EXPECT_EQ(w.E_IP[i]->Text(), c.ip[static_cast<std::size_t>(i)]) << i;
        });
    }
    // "." moves on from the first three IP edits and is never entered.
    Show(18, 0, [&](TFScanDecode& w) {
        TypeInto(w, *w.E_IP[0], "1.2.3.4.");
        EXPECT_EQ(w.E_IP[0]->Text(), "1");
        EXPECT_EQ(w.E_IP[1]->Text(), "2");
        EXPECT_EQ(w.E_IP[2]->Text(), "3");
        EXPECT_EQ(w.E_IP[3]->Text(), "4");
        EXPECT_TRUE(w.E_IP[3]->Focused());
    });
}

// A silent gateway ends in 3329 and state 1; a wireless start on a port
// another socket holds shows the engine's text; New Scan keeps the radio
// meters and empties the wired ones.
TEST_F(ScanDecodeWindow, FailuresAndNewScan)
{
    sim.Set_Silent(true);
    Show(18, 1, [&](TFScanDecode& w) {
        Attach(w);
        for (int i = 0; i < 4; ++i) w.E_IP[i]->SetText(i == 0 ? "127" : i == 3 ? "2" : "0");
        ClickButton(*w.Btn_Start);
        ASSERT_EQ(w.Form_Style(), 2);
        ASSERT_TRUE(Wait_State(w, 1));
        EXPECT_EQ(Boxes(), std::vector<std::string>{Text(3329)});
        boxes.shown.clear();

        asio::io_context io;
        asio::ip::udp::socket holder(io, asio::ip::udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
        ChooseWithKeys(w, *w.CB_Scan_Method, 1);
        TypeInto(w, *w.E_Port, std::to_string(holder.local_endpoint().port()));
        ClickButton(*w.Btn_Start);
        EXPECT_EQ(w.Form_Style(), 1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], w.Engine().Start_Error());
        EXPECT_FALSE(Boxes()[0].empty());
    });
    sim.Set_Silent(false);
    sim.Add_Meter(2, 0x22222222, {TGatewaySimulator::Long_Frame(2, 0x22222222, Records)});
    UComon::wMBus_Slave_List.push_back(std::make_shared<TSlave_wMBus>());
    Show(18, 0, [&](TFScanDecode& w) {
        ClickButton(*w.Btn_Start);
        ASSERT_TRUE(Wait_State(w, 3));
        ClickButton(*w.Btn_New);
        EXPECT_EQ(w.Form_Style(), 1);
        EXPECT_TRUE(UComon::MBus_Slave_List.empty());
        EXPECT_EQ(UComon::wMBus_Slave_List.size(), 1u);
    });
}

// The key dialog: length, characters, upper case, at most 32 characters.
TEST_F(ScanDecodeWindow, KeyDialogChecks)
{
    struct Case {
        std::string typed;
        std::string box;  // "" closes with OK
    };
    const Case cases[] = {
        {std::string(31, '0'), Text(3004)},
        {std::string(31, '0') + "G", Text(3003)},
        {"000102030405060708090a0b0c0d0e0f", ""},
        {std::string(32, 'A') + "B", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.shown.clear();
        int result = 0;
        acts.push_back([&](TForm& f) {
            TypeInto(f, *FInsertKeyWireless->E_Key, c.typed);
            EXPECT_LE(FInsertKeyWireless->E_Key->Text().size(), 32u);
            ClickButton(*FInsertKeyWireless->Btn_OK);
            result = f.ModalResult();
        });
        FInsertKeyWireless->ShowModal();
        if (c.box.empty()) {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(result, mrOk);
            EXPECT_TRUE(Check_Data(FInsertKeyWireless->E_Key->Text()));
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
            EXPECT_EQ(result, 0);
        }
    }
}

// A key typed before the engine listens is refused: our own error box, the
// row stays red.
TEST_F(ScanDecodeWindow, KeyRefusedByTheEngine)
{
    Show(18, 1, [&](TFScanDecode& w) {
        auto meter = std::make_shared<TSlave_wMBus>();
        meter->Cripted = true;
        UComon::wMBus_Slave_List.push_back(meter);
        w.Show_Wireless_Slave_Row(0, meter.get());
        acts.push_back([&](TForm& f) {
            TypeInto(f, *FInsertKeyWireless->E_Key, std::string(32, '1'));
            ClickButton(*FInsertKeyWireless->Btn_OK);
        });
        ChooseWithKeys(w, *w.CB_Scan_Method, 1);
        w.P_Wireless->Show();
        w.Realign();
        const TPoint p = CellMid(*w.ESG_Wireless, 3, 1);
        SendDblClick(*w.ESG_Wireless->View(), p.X, p.Y);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find("key was not taken"), std::string::npos);
        EXPECT_FALSE(meter->Enable_Key);
        EXPECT_EQ(Painted(*w.ESG_Wireless, 2, 1), Encrypted_Row_Color);
    });
}

// The start-register dialog, the per-meter dialog and Cancel anywhere.
TEST_F(ScanDecodeWindow, ExportDialogs)
{
    struct StartCase {
        std::string typed;
        bool ok;
    };
    for (const StartCase& c : {StartCase{"0", false}, StartCase{"65536", false}, StartCase{"abc", false},
                               StartCase{"1", true}, StartCase{"65535", true}}) {
        SCOPED_TRACE(c.typed);
        boxes.shown.clear();
        int result = 0;
        acts.push_back([&](TForm& f) {
            TypeInto(f, *FScanModbusStart->E_Start, c.typed);
            ClickButton(*FScanModbusStart->Btn_OK);
            result = f.ModalResult();
        });
        FScanModbusStart->ShowModal();
        EXPECT_EQ(result, c.ok ? mrOk : 0);
        EXPECT_EQ(Boxes(), c.ok ? std::vector<std::string>{} : std::vector<std::string>{Text(3206)});
        if (c.ok) {
            EXPECT_EQ(FScanModbusStart->StartModAdd, std::stoi(c.typed));
        }
    }

    // Per-meter dialog for code 13, filled from three wired meters.
    for (int p : {1, 5, 9}) {
        auto m = std::make_shared<TSlave_MBus>();
        m->Primary_Addresss = static_cast<std::uint16_t>(p);
        m->Secondary_Addresss = p == 1 ? "12345678" : "0000000" + std::to_string(p);
        UComon::MBus_Slave_List.push_back(m);
    }
    TFScanDecode& w = *FScanDecode;
    w.XML_Code_Dev = 13;
    w.FileName_MBus = UComon::File_M_Bus;
    w.Carica_Dati_Modbus_Start_Add();
    TExStringGrid& g = *FModbusStartAdd_SD->sga;
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(0, 1), "1 - 12345678");
    EXPECT_EQ(g.Cells(0, 2), "5 - 00000005");
    EXPECT_EQ(g.Cells(1, 1), "1");
    struct RowCase {
        int row;
        std::string value, box;
    };
    for (const RowCase& c : {RowCase{3, "", Text(3108) + "3" + Text(3109)},
                             RowCase{2, "60000", Text(3108) + "2" + Text(3110)}}) {
        boxes.shown.clear();
        w.Carica_Dati_Modbus_Start_Add();
        g.SetCellEx(1, c.row, c.value);
        acts.push_back([&](TForm&) { ClickButton(*FModbusStartAdd_SD->Btn_OK); });
        FModbusStartAdd_SD->ShowModal();
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_EQ(c.box, c.row == 3 ? "Error row 3!! Modbus Start Address cannot be empty"
                                    : "Error row 2!! Modbus Start Address must be between 1 and 59999");
    }

    // Cancel in the question, the start dialog or the per-meter dialog
    // leaves the file as it is.
    {
        std::ofstream f(UComon::File_M_Bus, std::ios::binary);
        f << "<M-Bus_Network>\n</M-Bus_Network>\n";
    }
    const std::string before = FileBytes(UComon::File_M_Bus);
    struct CancelCase {
        int type;
        std::vector<int> answers;  // of the message boxes
        bool dialog;               // a dialog is shown and cancelled
    };
    for (const CancelCase& c : {CancelCase{0, {mrCancel}, false}, CancelCase{0, {mrYes}, true},
                                CancelCase{1, {mrNo}, true}}) {
        boxes.shown.clear();
        for (int a : c.answers) boxes.Answer(a);
        std::size_t shownBefore = shown.size();
        if (c.dialog)
            acts.push_back([](TForm& f) { f.SetModalResult(mrCancel); });
        w.Select_SaveXML(c.type);
        EXPECT_EQ(shown.size() - shownBefore, c.dialog ? 1u : 0u);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Text(3337)});
        EXPECT_EQ(FileBytes(UComon::File_M_Bus), before);
    }
}

// In the program, where windows are made when first needed, adding a scan
// to the network file asks for the start register in its own dialog.
TEST_F(ScanDecodeWindow, AppendingAsksForTheStartRegisterAlsoWhenWindowsAreMadeOnDemand)
{
    Open_Program(false);
    {
        std::ofstream f(UComon::File_M_Bus, std::ios::binary);
        f << "<M-Bus_Network>\n</M-Bus_Network>\n";
    }
    ASSERT_EQ(FScanModbusStart, nullptr);
    auto* w = static_cast<TFScanDecode*>(Need_Window(TWindowId::ScanDecode));
    ASSERT_NE(w, nullptr);
    w->XML_Code_Dev = 13;
    w->FileName_MBus = UComon::File_M_Bus;
    boxes.Answer(mrYes);  // 3337: add to the file
    acts.push_back([](TForm& f) {
        ASSERT_EQ(&f, FScanModbusStart);
        ClickButton(*FScanModbusStart->Btn_Cancel);
    });
    w->Select_SaveXML(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], FScanModbusStart);
}

// The scan step asks 49 when the network file exists; No shows nothing.
TEST_F(ScanDecodeWindow, ScanStepWarnsAboutAnExistingNetworkFile)
{
    {
        std::ofstream f(UComon::File_M_Bus, std::ios::binary);
        f << "<M-Bus_Network/>";
    }
    boxes.Answer(mrNo);
    main->Btn_ScanDecode->Show();
    ClickButton(*main->Btn_ScanDecode);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Text(49));
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtWarning);
    boxes.Answer(mrYes);
    FScanDecode->Form_Type = 1;
    FScanDecode->XML_Code_Dev = 3;
    ClickButton(*main->Btn_ScanDecode);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], FScanDecode);
    EXPECT_EQ(FScanDecode->XML_Code_Dev, 18);
    EXPECT_EQ(FScanDecode->Form_Type, 0);
    EXPECT_EQ(FScanDecode->FileName_MBus, UComon::File_M_Bus);
}
