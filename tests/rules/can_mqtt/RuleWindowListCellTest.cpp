// The list cells of the rule windows as a person uses them with the keys,
// as the window system gives them (to the open list, which holds the
// keyboard while it shows): the list opened with F2 and Alt+Down or with
// clicks, an item reached with Down and taken with Enter (or Escape to keep
// the cell), whatever key comes next, then OK. The rule file, and for the
// CAN frames the device image built from it, hold the item chosen.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "image/ImageFixture.h"
#include "platform/services/XmlDoc.h"
#include "rulefiles/URuleFiles.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"
#include "rules/can_mqtt/UReceiveCAN.h"
#include "rules/can_mqtt/UTransmitCAN.h"
#include "support/gui/RealDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace UComon;

namespace {

class RuleWindowListCells : public RuleWindowsFixture {};

// How a list cell is opened: F2 then Alt+Down, or a click on the current
// cell (its editor) and one on the editor's button.
enum class TOpen { Keys, Clicks };

// One choice in a list cell: Downs presses of Down in the open list, then
// Key (Enter or Escape), then Next with NextShift; the cell holds Value.
struct TListChoice {
    int Col;  // real column
    TOpen Open;
    int Downs;
    int Key;
    int Next;
    TShiftState NextShift;
    std::string Value;
};

std::string Trace(const TListChoice& c)
{
    return "column " + std::to_string(c.Col) + (c.Open == TOpen::Clicks ? " clicked open" : "") + ", " +
           std::to_string(c.Downs) + " x Down, " + (c.Key == VK_ESCAPE ? "Escape" : "Enter") + ", then key " +
           std::to_string(c.Next);
}

// Where the keys come from: the window system's event path (offscreen),
// or a real X server. Press gives a key and waits until the program took
// it; PopupIs waits until the open list shows (true) or is gone (false).
struct TKeys {
    std::function<bool(int vk, TShiftState shift)> Press;
    std::function<bool(bool shown)> PopupIs;
};

TKeys SystemKeys(TForm& f)
{
    return {[&f](int vk, TShiftState shift) {
                PressSystemKey(f, vk, shift, vk == VK_ESCAPE ? "\x1b" : vk == VK_RETURN ? "\r" : "");
                Application_ProcessMessages();
                return true;
            },
            [](bool shown) {
                Application_ProcessMessages();
                return PopupShown() == shown;
            }};
}

TKeys RealKeys()
{
    return {[](int vk, TShiftState shift) { return PressRealKey(vk, shift); },
            [](bool shown) { return PumpUntil([shown] { return PopupShown() == shown; }, 60000); }};
}

// Makes the choice in cell (c.Col, row) of g with keys and clicks as the
// window system gives them (clicks only offscreen); the list and the
// editor are gone after Enter or Escape, and the key after them changes
// no cell.
void Choose(TForm& f, TExColumnGrid& g, int row, const TListChoice& c, const TKeys& keys)
{
    SCOPED_TRACE(Trace(c));
    if (!OnRealDisplay()) ActivateWindowOf(f);
    g.SetFocus();
    const int col = g.DisplColIndex(c.Col);
    g.FocusCell(col, row);
    g.ScrollInView(col, row);
    Application_ProcessMessages();
    if (c.Open == TOpen::Keys) {
        ASSERT_TRUE(keys.Press(VK_F2, {}));
        ASSERT_TRUE(keys.Press(VK_DOWN, {ssAlt}));
    } else {
        const TRect r = g.CellRect(col, row);
        const int x = r.Right - 5, y = (r.Top + r.Bottom) / 2;
        SystemClick(*g.View(), x, y);
        Application_ProcessMessages();
        ASSERT_TRUE(g.EditMode());
        SystemClick(*g.View(), x, y);
    }
    ASSERT_TRUE(keys.PopupIs(true));
    for (int i = 0; i < c.Downs; ++i) ASSERT_TRUE(keys.Press(VK_DOWN, {}));
    ASSERT_TRUE(keys.Press(c.Key, {}));
    EXPECT_TRUE(keys.PopupIs(false));
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(g.GetCellEx(c.Col, row), c.Value);
    ASSERT_TRUE(keys.Press(c.Next, c.NextShift));
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(g.GetCellEx(c.Col, row), c.Value) << "after the next key";
}

void Fill(TExColumnGrid& g, int row, const std::vector<std::pair<int, std::string>>& cells)
{
    for (const auto& [col, text] : cells) g.SetCellEx(col, row, text);
}

// The attributes of the row elements under `section` of a rule file (the
// root itself when section is empty).
std::vector<pugi::xml_node> Rows(TXmlDocument& doc, const std::string& path, const char* section = "")
{
    EXPECT_EQ(doc.LoadFromFile(path), TXmlLoad::Read) << path;
    pugi::xml_node parent = *section ? ChildElement(doc.Root(), section) : doc.Root();
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node r : parent.children("row")) rows.push_back(r);
    return rows;
}

std::string Bank2() { return ReadFile(PathJoin(PathJoin(Project_Folder, "bin"), "bank2.bin")); }

// Byte position k (1..8) of CAN table entry e in bank 2.
uint32_t BytePos(const std::string& bank2, int e, int k) { return U16(bank2, 32 * e + 16 + 2 * (k - 1)); }

const std::string Type11 = URuleFiles::CAN::Type_11;
const std::string Type29 = URuleFiles::CAN::Type_29;

// The choices made in the type and the eight byte cells of a frame (the
// first byte column given), each followed by another key; Byte8 holds "9"
// before and keeps it (Escape).
std::vector<TListChoice> FrameChoices(int type, int byte1)
{
    auto byte = [byte1](int k) { return byte1 + k - 1; };
    return {
        {type, TOpen::Keys, 1, VK_RETURN, VK_HOME, {}, Type29},
        {byte(1), TOpen::Keys, 4, VK_RETURN, VK_HOME, {ssCtrl}, "3"},
        {byte(2), TOpen::Keys, 2, VK_RETURN, VK_TAB, {}, "1"},
        {byte(3), TOpen::Keys, 3, VK_RETURN, VK_RIGHT, {}, "2"},
        {byte(4), TOpen::Keys, 1, VK_RETURN, VK_UP, {}, "0"},
        {byte(5), TOpen::Keys, 6, VK_RETURN, VK_END, {}, "5"},
        {byte(6), TOpen::Keys, 7, VK_RETURN, VK_LEFT, {}, "6"},
        {byte(7), TOpen::Clicks, 8, VK_RETURN, VK_HOME, {}, "7"},
        {byte(8), TOpen::Keys, 2, VK_ESCAPE, VK_END, {ssCtrl}, "9"},
    };
}

// The frame of those choices in the image: 29-bit, its bytes at 3, 1, 2,
// 0, 5, 6, 7 and 9.
void ExpectChosenFrame(const std::string& bank2, int e, uint32_t cobid)
{
    EXPECT_EQ(U32(bank2, 32 * e), cobid | 0x80000000u);
    const uint32_t bytes[] = {3, 1, 2, 0, 5, 6, 7, 9};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(BytePos(bank2, e, k), bytes[k - 1]) << "byte " << k;
}

// A frame window's file and image after the choices of FrameChoices in its
// first frame (CAN ID cobid) and Escape on the type of its second (11-bit,
// CAN ID cobid2).
void ExpectChosenFramesKept(const std::string& file, uint32_t cobid, uint32_t cobid2)
{
    TXmlDocument doc;
    const auto rows = Rows(doc, file);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0].attribute("CAN_Type").value()), Type29);
    const char* bytes[] = {"3", "1", "2", "0", "5", "6", "7", "9"};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(std::string(rows[0].attribute(("Byte" + std::to_string(k)).c_str()).value()), bytes[k - 1]);
    EXPECT_EQ(std::string(rows[1].attribute("CAN_Type").value()), Type11);

    BuildOk();
    const std::string bank2 = Bank2();
    ExpectChosenFrame(bank2, 0, cobid);
    EXPECT_EQ(U32(bank2, 32), cobid2);  // 11-bit
}

} // namespace

// Receive CAN Frames: the type and every byte of a frame chosen with the
// keys, and Escape on the type of a second frame.
TEST_F(RuleWindowListCells, ReceiveFramesKeepTheItemsChosenWithTheKeys)
{
    using namespace ReceiveCAN_Col;
    auto* w = static_cast<TFReceiveCAN*>(Window(TWindowId::ReceiveCAN));
    acts.push_back([&](TForm& f) {
        TExColumnGrid& g = *w->ECG_CAN_Receive;
        Fill(g, 1, {{COBID, "0x10000"}, {Dim, "8"}, {TimeOut, "0"}, {Byte1 + 7, "9"}});
        Fill(g, 2, {{COBID, "5"}, {Type, Type11}, {Dim, "1"}, {TimeOut, "0"}});
        for (const TListChoice& c : FrameChoices(Type, Byte1)) Choose(f, g, 1, c, SystemKeys(f));
        Choose(f, g, 2, {Type, TOpen::Keys, 1, VK_ESCAPE, VK_HOME, {}, Type11}, SystemKeys(f));
        ClickButton(*w->Btn_OK);
    });
    Show_Window(TWindowId::ReceiveCAN);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
    ExpectChosenFramesKept(File_CAN_Rec_Frames, 0x10000, 5);
}

// Send CAN Frames: the same in the transmit window.
TEST_F(RuleWindowListCells, SendFramesKeepTheItemsChosenWithTheKeys)
{
    using namespace TransmitCAN_Col;
    auto* w = static_cast<TFTransmitCAN*>(Window(TWindowId::TransmitCAN));
    acts.push_back([&](TForm& f) {
        TExColumnGrid& g = *w->ECG_CAN_Transmit;
        Fill(g, 1, {{COBID, "0x20000"}, {Dim, "8"}, {OnChange, "Y"}, {Byte1 + 7, "9"}});
        Fill(g, 2, {{COBID, "6"}, {Type, Type11}, {Dim, "1"}});
        for (const TListChoice& c : FrameChoices(Type, Byte1)) Choose(f, g, 1, c, SystemKeys(f));
        Choose(f, g, 2, {Type, TOpen::Clicks, 1, VK_ESCAPE, VK_DOWN, {}, Type11}, SystemKeys(f));
        ClickButton(*w->Btn_OK);
    });
    Show_Window(TWindowId::TransmitCAN);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
    ExpectChosenFramesKept(File_CAN_Send_Frames, 0x20000, 6);
}

// Set MQTT Topics: QoS, Data Type and Template on both pages.
TEST_F(RuleWindowListCells, TopicsKeepTheItemsChosenWithTheKeys)
{
    using namespace Topic_Col;
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Topic&>(f);
        TExColumnGrid& pub = *w.ECG_Pub;
        Fill(pub, 1, {{Topic, "plant/t"}, {Dimension, "4"}, {Position, "0"}, {Pub_Mnemonic, "m"}});
        const TListChoice pubChoices[] = {
            {QoS, TOpen::Keys, 2, VK_RETURN, VK_HOME, {}, "2"},
            {Data_Type, TOpen::Keys, 3, VK_RETURN, VK_HOME, {ssCtrl}, "String"},
            {Pub_Template, TOpen::Keys, 1, VK_RETURN, VK_TAB, {}, "$VALUE$"},
        };
        for (const TListChoice& c : pubChoices) Choose(f, pub, 1, c, SystemKeys(f));

        w.PageControl1->SetActivePage(w.Sheet(1));
        TExColumnGrid& sub = *w.ECG_Sub;
        Fill(sub, 1, {{Topic, "plant/s"}, {Dimension, "4"}, {Position, "0"}, {Sub_Template, "$VALUE$"},
                      {Sub_Mnemonic, "m"}});
        const TListChoice subChoices[] = {
            {QoS, TOpen::Keys, 1, VK_RETURN, VK_RIGHT, {}, "1"},
            {Data_Type, TOpen::Clicks, 2, VK_RETURN, VK_LEFT, {}, "Float"},
            {Sub_Template, TOpen::Keys, 1, VK_ESCAPE, VK_HOME, {}, "$VALUE$"},
        };
        for (const TListChoice& c : subChoices) Choose(f, sub, 1, c, SystemKeys(f));
        ClickButton(*w.Btn_OK);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
    TXmlDocument doc;
    auto rows = Rows(doc, File_MQTT_Set_Topic, "MQTT_Publish");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(rows[0].attribute("QoS").value()), "2");
    EXPECT_EQ(std::string(rows[0].attribute("DataType").value()), "String");
    EXPECT_EQ(std::string(rows[0].attribute("Template").value()), "$VALUE$");
    TXmlDocument doc2;
    rows = Rows(doc2, File_MQTT_Set_Topic, "MQTT_Subscribe");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(rows[0].attribute("QoS").value()), "1");
    EXPECT_EQ(std::string(rows[0].attribute("DataType").value()), "Float");
    EXPECT_EQ(std::string(rows[0].attribute("Template").value()), "$VALUE$");
}

// On a real X server, where the open list is a pop-up window that grabs
// the keyboard and the keys come from the server: the type and a byte of a
// frame chosen with the keys, and Escape on another byte.
TEST_F(RuleWindowListCells, OnARealDisplayReceiveFramesKeepTheItemsChosenWithTheKeys)
{
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X server (CTest's x11_rule_windows)";
    using namespace ReceiveCAN_Col;
    auto* w = static_cast<TFReceiveCAN*>(Window(TWindowId::ReceiveCAN));
    acts.push_back([&](TForm& f) {
        TExColumnGrid& g = *w->ECG_CAN_Receive;
        ASSERT_TRUE(WaitUntilExposed(f));
        ASSERT_TRUE(WaitUntilActive(f));
        Fill(g, 1, {{COBID, "0x10000"}, {Dim, "2"}, {TimeOut, "0"}, {Byte1 + 1, "9"}});
        const TListChoice choices[] = {
            {Type, TOpen::Keys, 1, VK_RETURN, VK_HOME, {}, Type29},
            {Byte1, TOpen::Keys, 4, VK_RETURN, VK_HOME, {ssCtrl}, "3"},
            {Byte1 + 1, TOpen::Keys, 2, VK_ESCAPE, VK_RIGHT, {}, "9"},
        };
        for (const TListChoice& c : choices) Choose(f, g, 1, c, RealKeys());
        ClickButton(*w->Btn_OK);
    });
    Show_Window(TWindowId::ReceiveCAN);
    EXPECT_TRUE(acts.empty());
    EXPECT_TRUE(boxes.shown.empty());
    TXmlDocument doc;
    const auto rows = Rows(doc, File_CAN_Rec_Frames);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(rows[0].attribute("CAN_Type").value()), Type29);
    EXPECT_EQ(std::string(rows[0].attribute("Byte1").value()), "3");
    EXPECT_EQ(std::string(rows[0].attribute("Byte2").value()), "9");
}
