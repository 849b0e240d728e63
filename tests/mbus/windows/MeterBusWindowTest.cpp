// The M-Bus network editor and its new-ID dialog as a person drives them:
// opened through the main window's M-Bus step (its button is hidden in this
// build), mouse presses and releases on the tree, buttons and tabs, keys
// into the fields, the tree's pop-up menu answered through its seam.
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "mbus/UMBus_Network.h"
#include "mbus/windows/UMeter_Bus.h"
#include "mbus/windows/UNewIDNode.h"
#include "support/gui/ControlInput.h"
#include "platform/KeyCodes.h"
#include "platform/Menus.h"
#include "platform/services/Paths.h"
#include "platform/Shell.h"
#include "platform/SysMetrics.h"
#include "platform/TreeView.h"
#include "platform/services/XmlDoc.h"
#include "support/TestSupport.h"
#include "widgets/ExPageControl.h"
#include "widgets/LbButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using ULanguage::Text;

namespace {

// Integer centre of a rectangle; the division truncates, so Left 10 and Right 15 give X 12.
TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Sends a press and then a release at the control's centre, in the control's own coordinates. A 75
// by 25 button gets both at (37, 12), which is the sequence a real mouse click produces.
void ClickButton(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

// MakeVisible comes first so that the item has a display rectangle to aim at. The right-button
// form is what Menu uses to raise the tree's pop-up menu on that item.
void ClickItem(TTreeView& tv, TTreeNode* item, TMouseButton button = mbLeft)
{
    item->MakeVisible();
    const TPoint p = Mid(tv.DisplayRect(item));
    SendMouseDown(tv, p.X, p.Y, button);
    SendMouseUp(tv, p.X, p.Y, button);
}

// Looks the tab's rectangle up by the sheet's page index and presses and releases at its centre,
// as a person switching pages would.
void ClickTab(TExPageControl& pc, TExTabSheet* page)
{
    const TPoint p = Mid(pc.PageTabRect(page->PageIndex()));
    SendMouseDown(pc, p.X, p.Y);
    SendMouseUp(pc, p.X, p.Y);
}

// Focuses the edit, selects what it holds and types text over it.
void TypeInto(TForm& form, TEdit& e, const std::string& text)
{
    // The form is activated before the edit takes focus, so the keys sent to the form reach this
    // edit.
    ActivateWindowOf(form);
    e.SetFocus();
    // Selecting everything first makes the typed text replace the old contents rather than add to
    // them.
    e.SelectAll();
    TypeKeys(form, text);
}

// Only the item's direct children are listed, in tree order; grandchildren are not visited.
std::vector<std::string> Captions(TTreeNode* item)
{
    std::vector<std::string> c;
    for (int i = 0; i < item->Count(); ++i) c.push_back(item->Item(i)->Text());
    return c;
}

// Position 1 lies inside the range the editor accepts; VariableChecks shows that 0 and 101 are
// refused.
TVariabile Var(const std::string& desc)
{
    TVariabile v;
    v.Enable = true;
    v.Description = desc;
    v.Position = 1;
    return v;
}

// MBus_Type 1 is the wired kind, which the editor saves after "M-Bus on wires" is chosen. type 0
// stores id as the primary ID and type 1 as the secondary, and the unused ID is set to 1. For
// example, Wired(5, 1, ...) gives primary 1 and secondary 5.
TNodo Wired(int id, int type, const std::string& desc, std::vector<TVariabile> vars = {})
{
    TNodo n;
    n.Enable = true;
    n.Description = desc;
    n.MBus_Type = 1;
    n.Node_ID_Type = static_cast<std::uint8_t>(type);
    n.Node_ID_Primary = type == 0 ? id : 1;
    n.Node_ID_Secondary = type == 1 ? id : 1;
    n.Var_List = std::move(vars);
    return n;
}

// MBus_Type 0 is the wireless kind. The sixteen key bytes are set to the decimal strings "1" to
// "16", which Layouts expects to see back in E_Key in that order.
TNodo Radio(const std::string& address, const std::string& desc, std::vector<TVariabile> vars = {})
{
    TNodo n;
    n.Enable = true;
    n.Description = desc;
    n.MBus_Type = 0;
    n.wMBus_ManID = "0x2C2D";
    n.wMBus_Add = address;
    n.wMBus_Ver = "1";
    n.wMBus_DevType = "7";
    n.wMBus_En_Key = 1;
    for (size_t k = 0; k < 16; ++k) n.wMBus_Key[k] = std::to_string(k + 1);
    n.Var_List = std::move(vars);
    return n;
}

// The program with a configuration open; each modal window shown is
// answered by the next of the test's actions.
class MeterBusWindow : public ::testing::Test {
protected:
    // Builds the windows under the temporary directory and makes a project named Plant current. It
    // then replaces the modal and pop-up menu handlers, keeping the old ones so that TearDown can
    // restore them.
    void SetUp() override
    {
        using namespace UComon;
        Create_Windows(dir.path());
        main = FZelvatoreFirmWare;
        Project_Name = "Plant";
        Project_Folder = PathJoin(Projects_Root, "Plant");
        // The folder is created and the project named before Set_Files runs, because the tests
        // then read and write through paths such as UComon::File_M_Bus and
        // UComon::File_MQTT_Set_Topic.
        ForceDirectories(Project_Folder);
        Set_Files();
        // Every modal form is recorded in shown. The oldest queued action is removed before it
        // runs, so an action that itself shows a form hands that form the next one. A form shown
        // with an empty queue is only recorded.
        old = SetModalHandler([this](TForm& f) {
            shown.push_back(&f);
            if (!acts.empty()) {
                auto act = acts.front();
                acts.erase(acts.begin());
                act(f);
            }
        });
        // Records each menu's entries and returns the 1-based index of menuChoice, or 0 for no
        // choice. menuChoice is cleared after one use, so later menus choose nothing; entries
        // {"A", "B", "C"} with choice "B" return 2.
        oldMenu = SetPopupMenuHandler([this](const std::vector<std::string>& entries, TPoint) {
            menus.push_back(entries);
            if (menuChoice.empty()) return 0;
            const auto it = std::find(entries.begin(), entries.end(), menuChoice);
            menuChoice.clear();
            return it == entries.end() ? 0 : static_cast<int>(it - entries.begin()) + 1;
        });
    }
    // Handlers are restored before Destroy_Windows, so closing the windows does not reach this
    // fixture's lambdas.
    void TearDown() override
    {
        SetPopupMenuHandler(oldMenu);
        SetModalHandler(old);
        SetFileDialogHandler(nullptr);
        Destroy_Windows();
    }

    // Writes a network file for the editor to load. The ASSERT ends only this helper, with the
    // writer's error text attached.
    void Write_Network(const TNodoList& nodes)
    {
        std::string error;
        ASSERT_TRUE(Write_MBus_Network(UComon::File_M_Bus, nodes, error)) << error;
    }
    // Uses EXPECT rather than ASSERT so that a failed read is reported and whatever was read is
    // still returned.
    TNodoList Read_Network()
    {
        TNodoList nodes;
        EXPECT_EQ(Read_MBus_Network(UComon::File_M_Bus, nodes).Result, TNetworkRead::Read);
        return nodes;
    }
    // Opens the editor through the main window's step; inside runs while it
    // is shown.
    void Edit(const std::function<void(TFMeter_Bus&)>& inside)
    {
        // The action goes to the front of the queue so that the editor consumes it even if later
        // actions are already waiting. inside is captured by reference, which holds only because
        // the action runs during the click below, while Edit is still running.
        acts.insert(acts.begin(), [&](TForm& f) {
            ASSERT_EQ(&f, FMeter_Bus);
            ActivateWindowOf(f);
            inside(*FMeter_Bus);
        });
        // The button is hidden in this build, so it is shown before being clicked.
        main->Btn_MBus->Show();
        ClickButton(*main->Btn_MBus);
    }
    // Chooses an entry of the tree's pop-up menu after a right press and
    // release on item.
    void Menu(TFMeter_Bus& w, TTreeNode* item, const std::string& entry)
    {
        // The choice must be set before the right click because the pop-up handler reads it when
        // the menu appears. An empty entry, as in CopyAndPaste, chooses nothing and only records
        // the menu.
        menuChoice = entry;
        ClickItem(*w.TV_Network, item, mbRight);
    }
    // Texts of every message box recorded since boxes.shown was last cleared, in the order shown.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> e;
        for (const auto& s : boxes.shown) e.push_back(s.text);
        return e;
    }
    // The root's children follow Nodi_List order, so i indexes both.
    TTreeNode* NodeItem(TFMeter_Bus& w, int i) { return w.NODE_ORIG->Item(i); }

    // Removed with the fixture, taking the project and any written files with it.
    TempDir dir;
    RecordingMessageBoxes boxes;
    TFZelvatoreFirmWare* main = nullptr;
    // Every modal form shown, whether or not an action answered it.
    std::vector<TForm*> shown;
    std::vector<std::function<void(TForm&)>> acts;
    TModalHandler old;
    TPopupMenuHandler oldMenu;
    // Entries of each pop-up menu raised, oldest first.
    std::vector<std::vector<std::string>> menus;
    std::string menuChoice;
};

} // namespace

// Drives a whole edit by mouse and keyboard, checks the written file, then reopens the editor to
// see the same tree loaded back.
TEST_F(MeterBusWindow, NodeAndVariableAddedWithMouseAndKeysAndWritten)
{
    Edit([&](TFMeter_Bus& w) {
        EXPECT_EQ(w.Caption(), "M-Bus Network");
        EXPECT_EQ(w.NODE_ORIG->Text(), "M-Bus Network");
        EXPECT_EQ(w.Btn_Node->Caption(), "ADD NODE");
        // Clicking the radio button, rather than setting it, checks that the click path selects
        // the primary ID.
        ClickButton(*w.RB_Primary);
        EXPECT_TRUE(w.RB_Primary->Checked());
        TypeInto(w, *w.E_Primary, "5");
        TypeInto(w, *w.E_Desc_Node, "Heat meter");
        // "M-Bus on wires" with the keyboard.
        w.CB_MBus_Type->SetFocus();
        // Up and then down leave the list on its second entry when it starts at either of the
        // first two. That entry is "M-Bus on wires", saved as MBus_Type 1.
        PressKey(w, VK_UP);
        PressKey(w, VK_DOWN);
        EXPECT_EQ(w.CB_MBus_Type->Text(), "M-Bus on wires");
        // The button reads "ADD NODE" because no node is selected, so the click appends a node
        // captioned from the ID and description: "ID 5 - Heat meter".
        ClickButton(*w.Btn_Node);
        ASSERT_EQ(w.Nodi_List.size(), 1u);
        ASSERT_EQ(w.NODE_ORIG->Count(), 1);
        EXPECT_EQ(NodeItem(w, 0)->Text(), "ID 5 - Heat meter");

        // Selecting the node sets IND_NODO, turns the node button into "MODIFY NODE" and leaves
        // the nodes page showing.
        ClickItem(*w.TV_Network, NodeItem(w, 0));
        EXPECT_EQ(w.IND_NODO, 0);
        EXPECT_EQ(w.Btn_Node->Caption(), "MODIFY NODE");
        EXPECT_EQ(w.PC_Meter->ActivePage(), w.TS_Nodes);
        ClickTab(*w.PC_Meter, w.TS_Variables);
        EXPECT_EQ(w.PC_Meter->ActivePage(), w.TS_Variables);
        TypeInto(w, *w.E_Desc_Var, "Volume");
        w.CB_Type->SetFocus();
        // Two steps down reach "Volume (m³)", which the file stores as Type_Of_Data 2, as checked
        // after closing.
        PressKey(w, VK_DOWN);
        PressKey(w, VK_DOWN);
        EXPECT_EQ(w.CB_Type->Text(), "Volume (m³)");
        // Adds the variable under the selected node; the child caption takes the form "VAR - "
        // plus the description.
        ClickButton(*w.Btn_Var);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(Captions(NodeItem(w, 0)), std::vector<std::string>{"VAR - Volume"});
        EXPECT_TRUE(w.Is_Change);
        ClickButton(*w.Btn_OK);
    });
    // OK closes with mrOk only after the network has been written, so Read_Network sees the new
    // node.
    EXPECT_EQ(FMeter_Bus->ModalResult(), mrOk);
    const TNodoList nodes = Read_Network();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Node_ID_Primary, 5);
    EXPECT_EQ(nodes[0].Node_ID_Type, 0);
    EXPECT_EQ(nodes[0].MBus_Type, 1);
    ASSERT_EQ(nodes[0].Var_List.size(), 1u);
    EXPECT_EQ(nodes[0].Var_List[0].Type_Of_Data, 2);
    EXPECT_EQ(nodes[0].Var_List[0].Description, "Volume");
    // The editor's attribute order.
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(UComon::File_M_Bus), TXmlLoad::Read);
    std::vector<std::string> names;
    // Collects the attribute names of the first variable of the first node in file order and
    // compares them with the editor's own order.
    for (pugi::xml_attribute a : doc.Root().child("Nodo").child("Variabile").attributes()) names.push_back(a.name());
    EXPECT_EQ(names, Variable_Attribute_Order());

    // In a fresh window loaded from the file, Is_Change is false because nothing has been edited
    // since loading.
    Edit([&](TFMeter_Bus& w) {
        ASSERT_EQ(w.NODE_ORIG->Count(), 1);
        EXPECT_EQ(NodeItem(w, 0)->Text(), "ID 5 - Heat meter");
        EXPECT_EQ(Captions(NodeItem(w, 0)), std::vector<std::string>{"VAR - Volume"});
        EXPECT_FALSE(w.Is_Change);
    });
}

TEST_F(MeterBusWindow, NodeChecks)
{
    // One entry per field check; an empty error means the node must be accepted and appended.
    struct Case {
        const char* what;
        std::function<void(TFMeter_Bus&)> fill;
        std::string error;  // "" accepted
    };
    // Builds a filler that chooses the wired kind (index 1) and puts text into the primary or
    // secondary edit.
    const auto wired = [](bool primary, const char* text) {
        return [=](TFMeter_Bus& w) {
            w.CB_MBus_Type->SetItemIndex(1);
            (primary ? w.RB_Primary : w.RB_Secondary)->SetChecked(true);
            (primary ? w.E_Primary : w.E_Secondary)->SetText(text);
        };
    };
    // Fills a valid wireless node and then overwrites the one field named. Key edits hold "zz"
    // with the key unticked, or "1" with it ticked, so the "keys zz unticked" case shows that
    // unticked keys are not checked.
    const auto radio = [](const char* field, const char* text, bool key = false) {
        return [=](TFMeter_Bus& w) {
            w.CB_MBus_Type->SetItemIndex(0);
            w.E_ManID->SetText("0x2C2D");
            w.E_Address->SetText("1");
            w.E_Version->SetText("1");
            w.E_DevType->SetText("7");
            for (TEdit* e : w.E_Key) e->SetText(key ? "1" : "zz");
            w.CB_Key_Enable->SetChecked(key);
            const std::string f = field;
            if (f == "man") w.E_ManID->SetText(text);
            if (f == "address") w.E_Address->SetText(text);
            if (f == "version") w.E_Version->SetText(text);
            if (f == "device") w.E_DevType->SetText(text);
            if (f == "key7") w.E_Key[6]->SetText(text);
        };
    };
    // The cases run in order on one window, so each accepted case adds a node. The bounds probed
    // are primary 256, one past 255, and address 0xFFFFFFFF accepted while 0x1FFFFFFFF is refused.
    const Case cases[] = {
        {"primary 256", wired(true, "256"), "Error!! Primary ID Node M-Bus must be between 0 and 255 "},
        {"secondary 100000000", wired(false, "100000000"), Text(882)},
        {"manufacturer 0x10000", radio("man", "0x10000"), Text(896)},
        {"address 0x1FFFFFFFF", radio("address", "0x1FFFFFFFF"),
         "Error!! Address must be between 0x00000000 and 0xFFFFFF"},
        {"address 0xFFFFFFFF", radio("address", "0xFFFFFFFF"), ""},
        {"version 256", radio("version", "256"), Text(898)},
        {"device type x", radio("device", "x"), Text(899)},
        {"key byte 7 300", radio("key7", "300", true), "Error!! Key (Byte 7) must be between 0x00 and 0xFF"},
        {"keys zz unticked", radio("", ""), ""},
    };
    Edit([&](TFMeter_Bus& w) {
        for (const Case& c : cases) {
            // Cleared on each pass so that Errors holds this case's messages alone.
            boxes.shown.clear();
            const size_t before = w.Nodi_List.size();
            c.fill(w);
            ClickButton(*w.Btn_Node);
            if (c.error.empty()) {
                EXPECT_TRUE(boxes.shown.empty()) << c.what;
                EXPECT_EQ(w.Nodi_List.size(), before + 1) << c.what;
            } else {
                EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.what;
                EXPECT_EQ(w.Nodi_List.size(), before) << c.what;
            }
            // Whether accepted or refused, the tree and the list must stay the same length.
            EXPECT_EQ(w.NODE_ORIG->Count(), static_cast<int>(w.Nodi_List.size())) << c.what;
        }
    });
}

TEST_F(MeterBusWindow, IdClashes)
{
    // Four nodes: primary 1, secondary 5, primary 9 with one variable, and a wireless one.
    Write_Network({Wired(1, 0, "a"), Wired(5, 1, "b"), Wired(9, 0, "c", {Var("v")}), Radio("0x10", "r")});
    Edit([&](TFMeter_Bus& w) {
        // Selecting a variable sets both indexes yet leaves the node button as "ADD NODE". The
        // clicks below therefore add new nodes rather than change node 2.
        ClickItem(*w.TV_Network, NodeItem(w, 2)->Item(0));
        ASSERT_EQ(w.IND_NODO, 2);
        ASSERT_EQ(w.IND_VAR, 0);
        EXPECT_EQ(w.Btn_Node->Caption(), "ADD NODE");
        w.RB_Primary->SetChecked(true);
        w.E_Primary->SetText("9");
        // 9 is node 2's primary, so the node is refused.
        ClickButton(*w.Btn_Node);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(884)});
        boxes.shown.clear();
        // 5 is held only as a secondary, and the message differs from the primary clash.
        w.E_Primary->SetText("5");  // the secondary 5 of node 2
        ClickButton(*w.Btn_Node);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(885)});
        EXPECT_EQ(w.Nodi_List.size(), 4u);
        boxes.shown.clear();
        // A wireless node's IDs (1 and 1) never clash; the primary 1 of node 1 does.
        w.E_Primary->SetText("2");
        ClickButton(*w.Btn_Node);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(w.Nodi_List.size(), 5u);

        // Selecting the node itself loads its fields and switches to modify. Saving keeps its own
        // ID 9 without a clash and keeps its variable.
        ClickItem(*w.TV_Network, NodeItem(w, 2));
        EXPECT_EQ(w.Btn_Node->Caption(), "MODIFY NODE");
        EXPECT_EQ(w.E_Primary->Text(), "9");
        w.E_Desc_Node->SetText("c2");
        ClickButton(*w.Btn_Node);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(NodeItem(w, 2)->Text(), "ID 9 - c2");
        EXPECT_EQ(w.Nodi_List[2].Var_List.size(), 1u);
    });
}

// Each case starts from a freshly selected node 0 and checks one variable field against its
// bounds.
TEST_F(MeterBusWindow, VariableChecks)
{
    Write_Network({Wired(1, 0, "a")});
    struct Case {
        const char* what;
        std::function<void(TFMeter_Bus&)> fill;
        std::string error;
    };
    // 4294967295 is the largest unsigned 32-bit value and is accepted both in decimal and in hex;
    // one more is refused.
    const Case cases[] = {
        {"storage 4294967296", [](TFMeter_Bus& w) { w.E_StoNumber->SetText("4294967296"); }, Text(872)},
        {"storage 4294967295", [](TFMeter_Bus& w) { w.E_StoNumber->SetText("4294967295"); }, ""},
        {"storage 0xFFFFFFFF", [](TFMeter_Bus& w) { w.E_StoNumber->SetText("0xFFFFFFFF"); }, ""},
        {"tariff 0x100000", [](TFMeter_Bus& w) { w.E_Tariff->SetText("0x100000"); }, Text(873)},
        {"variable length 192",
         [](TFMeter_Bus& w) {
             // Index 7 is the choice that enables the length edit (see Layouts), and 192 is
             // refused there. The same length is accepted at index 2.
             w.CB_Dim->SetItemIndex(7);
             w.E_Length->SetText("192");
         },
         Text(874)},
        {"length 192 at 16 bits",
         [](TFMeter_Bus& w) {
             w.CB_Dim->SetItemIndex(2);
             w.E_Length->SetText("192");
         },
         ""},
        {"position 0", [](TFMeter_Bus& w) { w.E_Position->SetText("0"); }, Text(875)},
        {"position 101", [](TFMeter_Bus& w) { w.E_Position->SetText("101"); }, Text(875)},
        {"time point with * 10",
         [](TFMeter_Bus& w) {
             // These indexes are checked only by the outcome expected: type 20 with " * 10" is
             // refused, and so is type 19 with VIFE 17, while VIFE 38 is accepted.
             w.CB_Type->SetItemIndex(20);
             w.CB_Post_Ope->SetItemIndex(7);
         },
         "Error!! Post Operation must be \"None\" for this \"Type of Data\""},
        {"VIFE password with * 10",
         [](TFMeter_Bus& w) {
             w.CB_Type->SetItemIndex(19);
             w.CB_VIFE->SetItemIndex(17);
             w.CB_Post_Ope->SetItemIndex(7);
         },
         "Error!! Post Operation must be \"None\" for this type of \"VIFE\""},
        {"VIFE volts with * 10",
         [](TFMeter_Bus& w) {
             w.CB_Type->SetItemIndex(19);
             w.CB_VIFE->SetItemIndex(38);
             w.CB_Post_Ope->SetItemIndex(7);
         },
         ""},
    };
    // Guards the cases' names: index 7 of the post-operation list must be " * 10".
    ASSERT_EQ(Post_Operation_List().at(7), " * 10");
    Edit([&](TFMeter_Bus& w) {
        // With nothing selected the button does nothing and shows nothing.
        ClickButton(*w.Btn_Var);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(w.Nodi_List[0].Var_List.empty());
        for (const Case& c : cases) {
            // Fresh fields for a new variable.
            w.TV_Network->SetSelected(nullptr);
            // Selecting the node after clearing the selection makes the click a change of
            // selection, giving a new variable's fields.
            ClickItem(*w.TV_Network, NodeItem(w, 0));
            boxes.shown.clear();
            const size_t before = w.Nodi_List[0].Var_List.size();
            c.fill(w);
            ClickButton(*w.Btn_Var);
            if (c.error.empty()) {
                EXPECT_TRUE(boxes.shown.empty()) << c.what;
                ASSERT_EQ(w.Nodi_List[0].Var_List.size(), before + 1) << c.what;
            } else {
                EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.what;
                EXPECT_EQ(w.Nodi_List[0].Var_List.size(), before) << c.what;
            }
        }
        // The two accepted storage cases come first, so they are variables 0 and 1. Both hold
        // 4294967295, showing that the hex form is read as the same number.
        ASSERT_GE(w.Nodi_List[0].Var_List.size(), 2u);
        EXPECT_EQ(w.Nodi_List[0].Var_List[0].Storage_Number, 4294967295u);
        EXPECT_EQ(w.Nodi_List[0].Var_List[1].Storage_Number, 4294967295u);
    });
}

TEST_F(MeterBusWindow, Layouts)
{
    TVariabile v = Var("v");
    Write_Network({Wired(1, 0, "a", {Var("w")}), Radio("0x10", "r", {v})});
    Edit([&](TFMeter_Bus& w) {
        // UserSelect acts as a person's choice, so the change handlers run: type 21 enables the
        // ASCII VIF edit and type 20 disables it.
        w.CB_Type->UserSelect(21);
        EXPECT_TRUE(w.E_VIF_ASCII->Enabled());
        w.CB_Type->UserSelect(20);
        EXPECT_FALSE(w.E_VIF_ASCII->Enabled());
        w.CB_Dim->UserSelect(7);
        EXPECT_TRUE(w.E_Length->Enabled());
        w.CB_Dim->UserSelect(6);
        EXPECT_FALSE(w.E_Length->Enabled());

        // The wireless kind shows its panel and hides the wired-only controls.
        w.CB_MBus_Type->UserSelect(0);
        EXPECT_TRUE(w.P_Wireless->Visible());
        for (TControl* c : std::initializer_list<TControl*>{w.RB_Primary, w.RB_Secondary, w.CB_SND_NKE,
                                                            w.CB_Reset_App, w.CB_Var_List, w.CB_Cut_After})
            EXPECT_FALSE(c->Visible()) << c->ClassName();
        w.CB_MBus_Type->UserSelect(1);
        EXPECT_FALSE(w.P_Wireless->Visible());
        EXPECT_TRUE(w.RB_Primary->Visible());

        // A variable of the wireless node: the node's key bytes, each in its edit.
        ClickItem(*w.TV_Network, NodeItem(w, 1)->Item(0));
        EXPECT_EQ(w.PC_Meter->ActivePage(), w.TS_Variables);
        EXPECT_EQ(w.Btn_Var->Caption(), "MODIFY VARIABLE");
        for (size_t k = 0; k < 16; ++k) EXPECT_EQ(w.E_Key[k]->Text(), std::to_string(k + 1));
        EXPECT_TRUE(w.P_Wireless->Visible());

        // "By Position".
        ClickItem(*w.TV_Network, NodeItem(w, 1));
        // With node 1 selected, index 1 of the wireless variable list ("By Position") is saved by
        // modifying the node. After that, its variable shows only the position and size fields.
        w.CB_wVar_List->UserSelect(1);
        ClickButton(*w.Btn_Node);
        ClickItem(*w.TV_Network, NodeItem(w, 1)->Item(0));
        for (TControl* c : std::initializer_list<TControl*>{w.CB_Type, w.E_VIF_ASCII, w.CB_Fun_Field, w.CB_Unit,
                                                            w.E_StoNumber, w.E_Tariff, w.CB_VIFE})
            EXPECT_FALSE(c->Visible());
        EXPECT_TRUE(w.E_Position->Visible());
        EXPECT_TRUE(w.CB_Dim->Visible());
        // A wired node's variable brings the full layout back.
        ClickItem(*w.TV_Network, NodeItem(w, 0)->Item(0));
        EXPECT_TRUE(w.CB_Type->Visible());
        EXPECT_FALSE(w.E_Position->Visible());
    });
}

TEST_F(MeterBusWindow, DeleteAndCancel)
{
    Edit([&](TFMeter_Bus& w) {
        boxes.Answer(mrYes);
        // With no node at all, delete only shows a message and marks nothing changed.
        w.Menu_Command(TFMeter_Bus::cmDelete);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(886)});
        EXPECT_FALSE(w.Is_Change);
    });
    Write_Network({Wired(1, 0, "a", {Var("x"), Var("y")}), Wired(2, 0, "b")});
    const std::string before = ReadFile(UComon::File_M_Bus);
    Edit([&](TFMeter_Bus& w) {
        boxes.shown.clear();
        boxes.Answer(mrYes);
        // Deleting node 0 after Yes removes it with its two variables; the remaining node's
        // caption comes from its own ID.
        Menu(w, NodeItem(w, 0), Text(844));
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(887)});
        ASSERT_EQ(w.Nodi_List.size(), 1u);
        EXPECT_EQ(w.Nodi_List[0].Description, "b");
        EXPECT_EQ(w.NODE_ORIG->Count(), 1);
        EXPECT_EQ(NodeItem(w, 0)->Text(), "ID 2 - b");
        EXPECT_TRUE(w.Is_Change);
        // Cancel asks; No keeps the window.
        boxes.shown.clear();
        boxes.Answer(mrNo);
        // Cancel with unsaved changes asks first; No leaves ModalResult at mrNone, so the window
        // stays.
        ClickButton(*w.Btn_Cancel);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(895)});
        EXPECT_EQ(w.ModalResult(), mrNone);
        // The close box asks too.
        boxes.shown.clear();
        boxes.Answer(mrNo);
        SendCloseBox(w);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(895)});
        EXPECT_EQ(w.ModalResult(), mrNone);
        boxes.Answer(mrYes);
        ClickButton(*w.Btn_Cancel);
    });
    // After cancelling, the file is byte for byte as before, though a node was deleted in the
    // window.
    EXPECT_EQ(FMeter_Bus->ModalResult(), mrCancel);
    EXPECT_EQ(ReadFile(UComon::File_M_Bus), before);
}

TEST_F(MeterBusWindow, CopyAndPaste)
{
    Write_Network({Wired(5, 0, "five", {Var("x"), Var("y")}), Wired(7, 0, "seven", {Var("z")}),
                   Radio("0x20", "radio", {Var("r")})});
    Edit([&](TFMeter_Bus& w) {
        // Clears the recorded boxes, runs the action and returns the messages it produced.
        const auto error = [&](const std::function<void()>& act) {
            boxes.shown.clear();
            act();
            return Errors();
        };
        // Copying a node with the root selected is refused.
        EXPECT_EQ(error([&] { Menu(w, w.NODE_ORIG, Text(842)); }), std::vector<std::string>{"Error! Select a Node"});
        EXPECT_EQ(error([&] { w.Menu_Command(TFMeter_Bus::cmCopyNode); }),
                  std::vector<std::string>{Text(891)});
        // The paste entries are offered disabled before any copy.
        ASSERT_FALSE(menus.empty());
        // Seven entries are offered; entries 1 and 4, the paste entries, are disabled while
        // nothing has been copied.
        EXPECT_EQ(menus.back().size(), 7u);
        EXPECT_FALSE(LastPopupMenu().at(1).Enabled);
        EXPECT_FALSE(LastPopupMenu().at(4).Enabled);
        EXPECT_EQ(error([&] { w.Menu_Command(TFMeter_Bus::cmPasteVar); }), std::vector<std::string>{Text(893)});
        EXPECT_EQ(error([&] { Menu(w, NodeItem(w, 0), Text(840)); }), std::vector<std::string>{Text(889)});
        w.TV_Network->SetSelected(nullptr);
        EXPECT_EQ(error([&] { w.Menu_Command(TFMeter_Bus::cmCopyVar); }), std::vector<std::string>{Text(890)});

        // A variable of node 1 copied, pasted with node 2's variable selected.
        EXPECT_TRUE(error([&] { Menu(w, NodeItem(w, 0)->Item(1), Text(840)); }).empty());
        // This menu was built before the copy it ran, so paste was still disabled in it.
        EXPECT_TRUE(LastPopupMenu().at(1).Enabled == false);  // offered before the copy
        w.TV_Network->SetSelected(nullptr);
        // Pasting with nothing selected is refused even though a variable is held.
        EXPECT_EQ(error([&] { w.Menu_Command(TFMeter_Bus::cmPasteVar); }), std::vector<std::string>{Text(894)});
        // Pasting with one of node 1's variables selected appends the copy at the end of node 1.
        EXPECT_TRUE(error([&] { Menu(w, NodeItem(w, 1)->Item(0), Text(841)); }).empty());
        EXPECT_TRUE(LastPopupMenu().at(1).Enabled);
        EXPECT_EQ(Captions(NodeItem(w, 1)), (std::vector<std::string>{"VAR - z", "VAR - y"}));
        EXPECT_EQ(w.Nodi_List[1].Var_List.back().Description, "y");

        // Node 1 (primary 5) copied; a variable added to it afterwards is not pasted.
        EXPECT_TRUE(error([&] { Menu(w, NodeItem(w, 0), Text(842)); }).empty());
        ClickItem(*w.TV_Network, NodeItem(w, 0));
        w.E_Desc_Var->SetText("later");
        ClickButton(*w.Btn_Var);
        ASSERT_EQ(w.Nodi_List[0].Var_List.size(), 3u);
        // The dialog left at 5: refused with 883, the dialog stays open.
        acts.push_back([&](TForm& f) {
            ASSERT_EQ(&f, FNewIDNode);
            EXPECT_EQ(FNewIDNode->E_Primary->Text(), "5");
            EXPECT_TRUE(FNewIDNode->RB_Primary->Checked());
            EXPECT_TRUE(FNewIDNode->E_Primary->Visible());
            EXPECT_FALSE(FNewIDNode->E_Address->Visible());
            ClickButton(*FNewIDNode->Btn_OK);
            EXPECT_EQ(Errors(), std::vector<std::string>{"Error!! ID Node is already used "});
            EXPECT_EQ(f.ModalResult(), mrNone);
            // 300 is refused by the range; 6 with "abc" in the other edit is taken.
            boxes.shown.clear();
            // 300 is out of range, with its own message.
            FNewIDNode->E_Primary->SetText("300");
            ClickButton(*FNewIDNode->Btn_OK);
            EXPECT_EQ(Errors(), std::vector<std::string>{Text(1207)});
            boxes.shown.clear();
            // 6 is accepted. The "abc" in the secondary edit is not checked while the primary is
            // chosen, and the pasted node keeps the copy's secondary 1.
            FNewIDNode->E_Primary->SetText("6");
            FNewIDNode->E_Secondary->SetText("abc");
            ClickButton(*FNewIDNode->Btn_OK);
            EXPECT_TRUE(boxes.shown.empty());
        });
        boxes.shown.clear();
        // Pasting with the wireless node selected still appends at the end, giving index 3.
        Menu(w, NodeItem(w, 2), Text(843));
        ASSERT_EQ(w.Nodi_List.size(), 4u);
        EXPECT_EQ(w.NODE_ORIG->Count(), 4);
        const TNodo& pasted = w.Nodi_List[3];
        EXPECT_EQ(pasted.Node_ID_Primary, 6);
        EXPECT_EQ(pasted.Node_ID_Secondary, 1);  // the copy's, for "abc"
        EXPECT_EQ(NodeItem(w, 3)->Text(), "ID 6 - five");
        EXPECT_EQ(Captions(NodeItem(w, 3)), (std::vector<std::string>{"VAR - x", "VAR - y"}));
        EXPECT_EQ(pasted.Var_List.size(), 2u);

        // A wireless node: the address asked.
        EXPECT_TRUE(error([&] { Menu(w, NodeItem(w, 2), Text(842)); }).empty());
        acts.push_back([&](TForm&) {
            EXPECT_TRUE(FNewIDNode->E_Address->Visible());
            EXPECT_FALSE(FNewIDNode->RB_Primary->Visible());
            FNewIDNode->E_Address->SetText("0x1FFFFFFFF");
            ClickButton(*FNewIDNode->Btn_OK);
            EXPECT_EQ(Errors(), std::vector<std::string>{Text(1210)});
            EXPECT_EQ(FNewIDNode->ModalResult(), mrNone);
            FNewIDNode->E_Address->SetText("0x10");
            ClickButton(*FNewIDNode->Btn_OK);
        });
        boxes.shown.clear();
        // Appended as index 4 with the new address; the key bytes come from the copied node 2.
        Menu(w, NodeItem(w, 0), Text(843));
        ASSERT_EQ(w.Nodi_List.size(), 5u);
        EXPECT_EQ(NodeItem(w, 4)->Text(), "wM-Bus Node - Address 0x10 - radio");
        EXPECT_EQ(w.Nodi_List[4].wMBus_Add, "0x10");
        EXPECT_EQ(w.Nodi_List[4].wMBus_Key, w.Nodi_List[2].wMBus_Key);
        EXPECT_TRUE(w.Is_Change);
    });
    // The copies survive closing and reopening.
    Edit([&](TFMeter_Bus& w) {
        ASSERT_NE(w.Copy_Node, nullptr);
        ASSERT_NE(w.Copy_Var, nullptr);
        Menu(w, w.NODE_ORIG, "");
        EXPECT_TRUE(LastPopupMenu().at(1).Enabled);
        EXPECT_TRUE(LastPopupMenu().at(4).Enabled);
    });
}

TEST_F(MeterBusWindow, SecondaryFiveDoesNotBlockAPastedPrimaryFive)
{
    // The secondary 5 comes first and the primary 5 second.
    Write_Network({Wired(5, 1, "sec five"), Wired(5, 0, "prim five")});
    Edit([&](TFMeter_Bus& w) {
        // Copies the primary-5 node and deletes it after selecting it. Pasting it back at 5 is
        // accepted, since only a secondary 5 remains.
        Menu(w, NodeItem(w, 1), Text(842));
        ClickItem(*w.TV_Network, NodeItem(w, 1));
        boxes.Answer(mrYes);
        Menu(w, NodeItem(w, 1), Text(844));  // only the secondary 5 is left
        ASSERT_EQ(w.Nodi_List.size(), 1u);
        boxes.shown.clear();
        acts.push_back([&](TForm&) { ClickButton(*FNewIDNode->Btn_OK); });
        w.Menu_Command(TFMeter_Bus::cmPasteNode);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(w.Nodi_List.size(), 2u);
    });
}

TEST_F(MeterBusWindow, TopicsFromTheTopicFile)
{
    // Three publish entries become topics numbered from 1, each "n; topic; mnemonic;".
    WriteFile(UComon::File_MQTT_Set_Topic,
              "<MQTT><MQTT_Publish><r Topic=\"a/b\" Mnemonic=\"MnA\"/><r Topic=\"c\" Mnemonic=\"MnC\"/>"
              "<r Topic=\"d\" Mnemonic=\"MnD\"/></MQTT_Publish><MQTT_Subscribe/></MQTT>");
    TVariabile v = Var("t");
    // Topic 7 lies beyond the three entries, so the combo shows no choice (index -1). Saving must
    // keep 7 rather than write -1.
    v.Topic = 7;
    Write_Network({Wired(1, 0, "a", {v})});
    Edit([&](TFMeter_Bus& w) {
        EXPECT_EQ(w.MQTT_Topics, (std::vector<std::string>{"1; a/b; MnA;", "2; c; MnC;", "3; d; MnD;"}));
        EXPECT_EQ(w.CB_Topic->Items().Count(), 3);
        ClickItem(*w.TV_Network, NodeItem(w, 0)->Item(0));
        EXPECT_EQ(w.CB_Topic->ItemIndex(), -1);
        w.E_Desc_Var->SetText("t2");
        ClickButton(*w.Btn_Var);
        ClickButton(*w.Btn_OK);
    });
    EXPECT_EQ(Read_Network().at(0).Var_List.at(0).Topic, 7);
    EXPECT_EQ(Read_Network().at(0).Var_List.at(0).Description, "t2");
    // Without a publish section, the topic list is empty.
    WriteFile(UComon::File_MQTT_Set_Topic, "<MQTT><MQTT_Subscribe/></MQTT>");
    Edit([&](TFMeter_Bus& w) { EXPECT_TRUE(w.MQTT_Topics.empty()); });
}

TEST_F(MeterBusWindow, ImportNetwork)
{
    Write_Network({Wired(1, 0, "old")});
    const std::string before = ReadFile(UComon::File_M_Bus);
    std::string chosen;
    // Answers every open dialog with the name in chosen and checks that only XML files are
    // offered.
    SetFileDialogHandler([&](const TFileDialogRequest& r, std::string& name) {
        EXPECT_EQ(r.Filter, "XML File (*.xml)|*.xml");
        name = chosen;
        return true;
    });
    const std::string other = dir.file("other.xml");
    {
        std::string error;
        ASSERT_TRUE(Write_MBus_Network(other, {Wired(2, 0, "new"), Wired(3, 0, "newer")}, error));
    }
    WriteFile(dir.file("broken.xml"), "<M-Bus_Network><Nodo");
    Edit([&](TFMeter_Bus& w) {
        // Choosing the network file itself reloads it with no question and no message.
        chosen = UComon::File_M_Bus;  // the network file itself: reloaded only
        ClickButton(*w.Btn_Import);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(ReadFile(UComon::File_M_Bus), before);
        EXPECT_EQ(w.Nodi_List.size(), 1u);

        // A broken file is reported by name and the network file is left as it was.
        chosen = dir.file("broken.xml");
        ClickButton(*w.Btn_Import);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("broken.xml"), std::string::npos) << boxes.shown[0].text;
        EXPECT_EQ(ReadFile(UComon::File_M_Bus), before);

        boxes.shown.clear();
        chosen = other;
        // No keeps the current network. Yes copies the chosen file over the network file and
        // reloads it, so nothing is left unsaved.
        boxes.Answer(mrNo);
        ClickButton(*w.Btn_Import);
        EXPECT_EQ(Errors(), std::vector<std::string>{Text(871)});
        EXPECT_EQ(ReadFile(UComon::File_M_Bus), before);
        EXPECT_EQ(w.Nodi_List.size(), 1u);

        boxes.Answer(mrYes);
        ClickButton(*w.Btn_Import);
        EXPECT_EQ(ReadFile(UComon::File_M_Bus), ReadFile(other));
        ASSERT_EQ(w.Nodi_List.size(), 2u);
        EXPECT_EQ(NodeItem(w, 1)->Text(), "ID 3 - newer");
        EXPECT_FALSE(w.Is_Change);
    });
}

TEST_F(MeterBusWindow, FaultyNetworkFileIsReportedAndReplacedOnlyAfterAQuestion)
{
    // Node 2's third variable without "Desc".
    Write_Network({Wired(1, 0, "a"), Wired(2, 0, "b", {Var("1"), Var("2"), Var("3")})});
    std::string text = ReadFile(UComon::File_M_Bus);
    // Erasing 9 characters removes exactly ` Desc="3"`: a space, the 4-letter name, "=" and three
    // characters of quoted value.
    const size_t at = text.find(" Desc=\"3\"");
    ASSERT_NE(at, std::string::npos);
    WriteFile(UComon::File_M_Bus, text.erase(at, 9));
    const std::string before = ReadFile(UComon::File_M_Bus);
    Edit([&](TFMeter_Bus& w) {
        // On opening, one message names the file, the node, the variable and the attribute. The
        // faulty variable is dropped and the other two are kept.
        ASSERT_EQ(boxes.shown.size(), 1u);
        const std::string& e = boxes.shown[0].text;
        for (const char* part : {"M_Bus.xml", "node 2", "variable 3", "Desc"})
            EXPECT_NE(e.find(part), std::string::npos) << e;
        EXPECT_EQ(w.Nodi_List.size(), 2u);
        EXPECT_EQ(Captions(NodeItem(w, 1)), (std::vector<std::string>{"VAR - 1", "VAR - 2"}));
        boxes.shown.clear();
        boxes.Answer(mrNo);
        // OK asks Yes/No, naming the file, before overwriting a file that was read with faults; No
        // keeps the window, the nodes and the file.
        ClickButton(*w.Btn_OK);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].buttons, TMsgDlgButtons::mbYesNo);
        EXPECT_NE(boxes.shown[0].text.find(UComon::File_M_Bus), std::string::npos);
        EXPECT_EQ(w.ModalResult(), mrNone);
        EXPECT_EQ(w.Nodi_List.size(), 2u);
        EXPECT_EQ(ReadFile(UComon::File_M_Bus), before);
    });
}

TEST_F(MeterBusWindow, FailedWriteKeepsTheWindowAndItsNodes)
{
    Write_Network({Wired(1, 0, "a")});
    Edit([&](TFMeter_Bus& w) {
        const std::string path = UComon::File_M_Bus;
        // Points the path into a folder that does not exist, so writing fails. The real path is
        // restored before the lambda ends, so later steps use it again.
        UComon::File_M_Bus = dir.file("gone/M_Bus.xml");
        ClickButton(*w.Btn_OK);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("gone/M_Bus.xml"), std::string::npos);
        EXPECT_EQ(w.ModalResult(), mrNone);
        EXPECT_EQ(w.Nodi_List.size(), 1u);
        EXPECT_EQ(w.NODE_ORIG->Count(), 1);
        UComon::File_M_Bus = path;
    });
}

TEST_F(MeterBusWindow, WideListsOpenLeftwards)
{
    WriteFile(UComon::File_MQTT_Set_Topic,
              "<MQTT><MQTT_Publish><r Topic=\"a/very/long/topic/name/for/the/list/width\" Mnemonic=\"M\"/>"
              "</MQTT_Publish></MQTT>");
    Edit([&](TFMeter_Bus& w) {
        // Measures each item's text in the combo's own font, on a 1 by 1 scratch bitmap.
        const auto widest = [](TComboBox& c) {
            TBitmap scratch(1, 1);
            scratch.Canvas().Font().Assign(static_cast<const TControl&>(c).Font());
            int m = 0;
            for (int i = 0; i < c.Items().Count(); ++i) m = std::max(m, scratch.Canvas().TextWidth(c.Items().Strings(i)));
            return m;
        };
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        // Dropped width is the widest text plus 12 plus 30 for types, or 65 for VIFE and topics,
        // plus a scroll bar width for the first two. A widest text of 200 with a bar of 17 gives
        // 259 for types.
        EXPECT_EQ(w.CB_Type->DroppedWidth(), widest(*w.CB_Type) + 12 + 30 + bar);
        EXPECT_EQ(w.CB_VIFE->DroppedWidth(), widest(*w.CB_VIFE) + 12 + 65 + bar);
        EXPECT_EQ(w.CB_Topic->DroppedWidth(), widest(*w.CB_Topic) + 12 + 65);
        w.PC_Meter->SetActivePage(w.TS_Variables);
        // Each open list's right edge meets the combo's, so a list wider than the combo extends to
        // the left.
        for (TComboBox* c : {w.CB_Type, w.CB_VIFE, w.CB_Topic}) {
            c->SetDroppedDown(true);
            const TRect r = c->DroppedRect();
            EXPECT_EQ(r.Right, c->Width()) << c->Items().Strings(0);
            EXPECT_EQ(r.Right - r.Left, c->DroppedWidth());
            c->SetDroppedDown(false);
        }
    });
}

TEST(MeterBus, BACnetUnitsOfTypesAndVIFE)
{
    // Looks units up by type index and VIFE index. Other types pass VIFE 0; for type 19 the VIFE
    // decides, with 69, 65 and 72 giving different units.
    EXPECT_EQ(Found_BACnet_EngUnits(0, 0), 18);
    EXPECT_EQ(Found_BACnet_EngUnits(13, 0), 62);
    EXPECT_EQ(Found_BACnet_EngUnits(19, 69), 47);
    EXPECT_EQ(Found_BACnet_EngUnits(19, 65), 64);
    EXPECT_EQ(Found_BACnet_EngUnits(19, 72), 95);
    EXPECT_EQ(Found_BACnet_EngUnits(4, 0), 95);
}
