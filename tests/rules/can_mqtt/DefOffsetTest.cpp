// The DeviceNet byte offsets: the slave list, the offset file, the output
// rule, and the window keeping the choices of every slave.
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "support/gui/ControlInput.h"
#include "platform/GridView.h"
#include "platform/services/Paths.h"
#include "rules/can_mqtt/UDefOffset.h"
#include "rules/frame/URuleFrame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Two slaves: ID 3 with 2 input bytes and 1 output byte, ID 5 with no input and 3 output bytes.
const char* const Net = "<DNET_Net>"
                        "<row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"valve\"/>"
                        "<row ID=\"5\" NB_IN=\"0\" NB_OUT=\"3\" Mnemonic=\"drive\"/>"
                        "</DNET_Net>";

// One Nodo_DNET per slave, in list order, holding an offset and a mnemonic for each byte. The & is
// escaped and the text is in saved form, so loading and saving it gives the same bytes. Slave 3
// uses 12 both as an input and as an output.
const char* const Sample = "<Define_Offset>\n"
                           "\t<Nodo_DNET>\n"
                           "\t\t<ByteIN>\n"
                           "\t\t\t<row Offset=\"12\" Mnemonic=\"status\" />\n"
                           "\t\t\t<row Offset=\"None\" Mnemonic=\"\" />\n"
                           "\t\t</ByteIN>\n"
                           "\t\t<ByteOUT>\n"
                           "\t\t\t<row Offset=\"12\" Mnemonic=\"command &amp; mode\" />\n"
                           "\t\t</ByteOUT>\n"
                           "\t</Nodo_DNET>\n"
                           "\t<Nodo_DNET>\n"
                           "\t\t<ByteIN />\n"
                           "\t\t<ByteOUT>\n"
                           "\t\t\t<row Offset=\"0\" Mnemonic=\"\" />\n"
                           "\t\t\t<row Offset=\"1439\" Mnemonic=\"\" />\n"
                           "\t\t\t<row Offset=\"None\" Mnemonic=\"x\" />\n"
                           "\t\t</ByteOUT>\n"
                           "\t</Nodo_DNET>\n"
                           "</Define_Offset>\n"
                           "<!--SW_VERSION = 1.000-->\n";

struct Offsets : ::testing::Test {
    Offsets()
    {
        ULanguage::Load_Default_Lang();
        net = dir.file("DNETM_Net.xml");
        off = dir.file("DNETM_DefOff.xml");
    }
    // The offsets are read into the slaves the list made, so the list is loaded first.
    TSlaves_DN Load()
    {
        TSlaves_DN s;
        Load_Slave_DN(net, s, nullptr);
        Load_Offset_Slave_DN(off, s);
        return s;
    }
    TempDir dir;
    std::string net, off;
};

} // namespace

TEST_F(Offsets, FilesRoundTripAndNewBytesAreNone)
{
    // With neither file there, there are no slaves, and saving writes the empty root and the
    // version comment.
    TSlaves_DN none = Load();
    EXPECT_TRUE(none.empty());
    ASSERT_TRUE(Save_Offset_Slave_DN(off, none));
    EXPECT_EQ(ReadFile(off), "<Define_Offset />\n<!--SW_VERSION = 1.000-->\n");

    WriteFile(net, Net);
    WriteFile(off, Sample);
    TSlaves_DN s = Load();
    ASSERT_EQ(s.size(), 2u);
    // The &amp; is decoded on load.
    EXPECT_EQ(s[0]->SL_ByteOUT_M[0], "command & mode");
    // An empty result means no fault.
    EXPECT_FALSE(Check_Offsets(s));  // an input and an output may share a position
    ASSERT_TRUE(Save_Offset_Slave_DN(off, s));
    EXPECT_EQ(ReadFile(off), Sample);

    // A slave grown by a byte since: the new byte is "None".
    WriteFile(net, "<DNET_Net><row ID=\"3\" NB_IN=\"3\" NB_OUT=\"1\"/><row ID=\"x\" NB_IN=\"abc\" NB_OUT=\"\"/></DNET_Net>");
    s = Load();
    EXPECT_EQ(s[0]->SL_ByteIN, (std::vector<std::string>{"12", "None", "None"}));
    EXPECT_EQ(s[1]->ID, 0);  // numbers that are none count as 0
    EXPECT_EQ(s[1]->ByteIN, 0);
    EXPECT_TRUE(s[1]->SL_ByteOUT.empty());
}

TEST_F(Offsets, OutputRule)
{
    WriteFile(net, Net);
    WriteFile(off, Sample);
    TSlaves_DN s = Load();
    // Slave 5 byte 2 now shares output position 12 with slave 3 byte 0. The message names both by
    // ID and byte index, the earlier slave first.
    s[1]->SL_ByteOUT[2] = "12";
    EXPECT_EQ(Check_Offsets(s).value_or(""),
              "Error in ByteOUT! The same byte of MQTT is used in two bytes DeviceNet.\n\r"
              "( First ID = 3 Byte = 0, Second ID = 5 Byte = 2)");
    // 2000 lies beyond 1439 and is refused on its own.
    s[1]->SL_ByteOUT[2] = "2000";  // hand-edited: beyond the array
    EXPECT_EQ(Check_Offsets(s).value_or(""), std::string("Error in ByteOUT! ID = 5 Byte = 2") +
                                                 TFDefOffset::Msg_Position_Out + "1439");
    s[1]->SL_ByteOUT[2] = "None";
    // With the outputs fine again, -1 among the inputs is refused, and the message says ByteIN.
    s[0]->SL_ByteIN[1] = "-1";
    EXPECT_EQ(Check_Offsets(s).value_or(""), std::string("Error in ByteIN! ID = 3 Byte = 1") +
                                                 TFDefOffset::Msg_Position_Out + "1439");
}

namespace {

// Press and release at the centre of the control.
void ClickButton(TControl& b)
{
    SendMouseDown(b, b.Width() / 2, b.Height() / 2);
    SendMouseUp(b, b.Width() / 2, b.Height() / 2);
}

} // namespace

TEST(DefOffsetWindow, ChoicesOfEverySlaveAreKeptAndTheOutputRuleStopsOk)
{
    TempDir dir;
    RecordingMessageBoxes boxes;
    Create_Windows(dir.path());
    UComon::Project_Folder = dir.path();
    UComon::Set_Files();
    // Only the list is written; with no offset file every byte starts as "None".
    WriteFile(UComon::File_DNETM_Net, Net);
    TModalHandler old = SetModalHandler([&](TForm& f) {
        // The offset window is the only modal window this test expects.
        ASSERT_EQ(&f, FDefOffset);
        TFDefOffset& w = *FDefOffset;
        // A header row plus the two slaves.
        ASSERT_EQ(w.ECG_DN_Slaves->RowCount(), 3);
        EXPECT_EQ(w.ECG_DN_Slaves->GetCellEx(3, 2), "drive");
        EXPECT_EQ(w.ECG_ByteIN->RowCount(), 3);   // slave 3: two input bytes
        EXPECT_EQ(w.ECG_ByteOUT->GetCellEx(1, 1), "None");
        // 1441 items, one more than the 1440 positions 0 to 1439.
        EXPECT_EQ(w.ECG_ByteOUT->Columns().Items(1)->ComboItems().Count(), 1441);
        w.ECG_ByteOUT->SetCellEx(1, 1, "12");
        // The description typed into its cell, as a person does.
        w.PageControl1->SetActivePage(w.TabSheet2);
        ActivateWindowOf(f);
        w.ECG_ByteOUT->SetFocus();
        w.ECG_ByteOUT->FocusCell(2, 1);
        TypeKeys(f, "valve out");
        PressKey(f, VK_RETURN, {}, "\r");
        EXPECT_EQ(w.ECG_ByteOUT->GetCellEx(2, 1), "valve out");
        // The other slave clicked with the mouse.
        const TRect second = w.ECG_DN_Slaves->CellRect(1, 2);
        // Clicking slave 5 shows its bytes. The 12 set for slave 3 must survive the switch, as
        // checked when slave 3 is clicked again.
        SendClick(*w.ECG_DN_Slaves->View(), (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
        EXPECT_EQ(w.ECG_DN_Slaves->Row(), 2);
        EXPECT_EQ(w.ECG_ByteIN->RowCount(), 1);   // slave 5: no input bytes
        EXPECT_EQ(w.ECG_ByteOUT->RowCount(), 4);
        // Slave 5 byte 2 also takes 12, the clash that the first OK must refuse.
        w.ECG_ByteOUT->SetCellEx(1, 3, "12");
        const TRect first = w.ECG_DN_Slaves->CellRect(0, 1);
        SendClick(*w.ECG_DN_Slaves->View(), (first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
        EXPECT_EQ(w.ECG_ByteOUT->GetCellEx(1, 1), "12");
        ClickButton(*w.Btn_OK);
        // The clash keeps the window open; its message is the one box checked after it closes.
        EXPECT_EQ(w.ModalResult(), mrNone);
        // 13 ends the clash, so the second OK closes the window and saves.
        w.ECG_ByteOUT->SetCellEx(1, 1, "13");
        ClickButton(*w.Btn_OK);
    });
    // Runs the step as its button would. The handler above acts while the window is modal.
    FZelvatoreFirmWare->Btn_Click(FZelvatoreFirmWare->Btn_DNet_Offset);  // hidden in this build
    SetModalHandler(old);
    // One box only: the second OK passes without a message.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Error in ByteOUT! The same byte of MQTT is used in two bytes DeviceNet.\n\r"
                                   "( First ID = 3 Byte = 0, Second ID = 5 Byte = 2)");
    TSlaves_DN s;
    Load_Slave_DN(UComon::File_DNETM_Net, s, nullptr);
    Load_Offset_Slave_DN(UComon::File_DNETM_DefOff, s);
    // The saved file holds the last choices of both slaves, and the typed description.
    EXPECT_EQ(s[0]->SL_ByteOUT[0], "13");
    EXPECT_EQ(s[0]->SL_ByteOUT_M[0], "valve out");
    EXPECT_EQ(s[1]->SL_ByteOUT[2], "12");
    Destroy_Windows();
}

namespace {

// The window opened by its step button over a configuration folder; act
// runs while it is shown.
struct DefOffsetOpen : ::testing::Test {
    DefOffsetOpen()
    {
        Create_Windows(dir.path());
        UComon::Project_Folder = dir.path();
        UComon::Set_Files();
    }
    ~DefOffsetOpen() override { Destroy_Windows(); }
    // The handler is installed only for this one opening and then put back. The result is the
    // window's ModalResult, read while it is shown.
    int Open(const std::function<void(TFDefOffset&)>& act)
    {
        // Stays mrNone if the window was never shown.
        int result = mrNone;
        TModalHandler old = SetModalHandler([&](TForm& f) {
            ASSERT_EQ(&f, FDefOffset);
            act(*FDefOffset);
            result = FDefOffset->ModalResult();
        });
        FZelvatoreFirmWare->Btn_Click(FZelvatoreFirmWare->Btn_DNet_Offset);  // hidden in this build
        SetModalHandler(old);
        return result;
    }
    TempDir dir;
    RecordingMessageBoxes boxes;
};

std::string WithNul(std::string text)
{
    // A NUL byte goes after "sta" inside "status", in the middle of an attribute value.
    text.insert(text.find("status") + 3, 1, '\0');
    return text;
}

} // namespace

// An offset file that cannot be read is named when the window opens, and OK
// replaces it only after Yes: No leaves it byte for byte and the window open.
TEST_F(DefOffsetOpen, AnUnreadableOffsetFileIsReplacedOnlyWhenTheUserAgrees)
{
    const std::string sample = Sample;
    const std::pair<const char*, std::string> damaged[] = {
        {"cut in half", sample.substr(0, sample.size() / 2)},
        {"empty", ""},
        {"one byte", "<"},
        {"NUL in an attribute", WithNul(sample)},
    };
    WriteFile(UComon::File_DNETM_Net, Net);
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        WriteFile(UComon::File_DNETM_DefOff, bytes);
        boxes.shown.clear();
        // The answers are queued in order: OK for the error box on opening, No for the question
        // that OK asks.
        boxes.Answer(mrOk);
        boxes.Answer(mrNo);
        EXPECT_EQ(Open([&](TFDefOffset& w) {
                      ASSERT_EQ(boxes.shown.size(), 1u);
                      EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
                      EXPECT_NE(boxes.shown[0].text.find(UComon::File_DNETM_DefOff), std::string::npos);
                      // The window still opens, with the slaves from the list and every byte
                      // "None".
                      EXPECT_EQ(w.ECG_ByteIN->GetCellEx(1, 1), "None");
                      ClickButton(*w.Btn_OK);
                      // OK does not close; it asks Yes or No, giving the fixed text and the path.
                      EXPECT_EQ(w.ModalResult(), mrNone);
                      ASSERT_EQ(boxes.shown.size(), 2u);
                      EXPECT_EQ(boxes.shown[1].buttons, TMsgDlgButtons::mbYesNo);
                      EXPECT_EQ(boxes.shown[1].text,
                                std::string(TRuleFrame::Msg_Replace_Unreadable) + "\n" + UComon::File_DNETM_DefOff);
                      // Cancel closes with mrCancel, and the damaged bytes are compared after it.
                      ClickButton(*w.Btn_Cancel);
                  }),
                  mrCancel);
        EXPECT_EQ(ReadFile(UComon::File_DNETM_DefOff), bytes);
    }
    // Yes: the file of the offsets shown.
    EXPECT_EQ(Open([&](TFDefOffset& w) {
                  w.ECG_ByteIN->SetCellEx(1, 1, "7");
                  ClickButton(*w.Btn_OK);
              }),
              mrOk);
    TSlaves_DN s;
    EXPECT_EQ(Load_Slave_DN(UComon::File_DNETM_Net, s, nullptr), TXmlLoad::Read);
    EXPECT_EQ(Load_Offset_Slave_DN(UComon::File_DNETM_DefOff, s), TXmlLoad::Read);
    EXPECT_EQ(s[0]->SL_ByteIN[0], "7");
}

// Without its slave list the window cannot tell whose offsets it shows: OK
// says so and never writes the offset file.
TEST_F(DefOffsetOpen, AnUnreadableSlaveListIsNamedAndOkNeverWritesTheOffsets)
{
    WriteFile(UComon::File_DNETM_DefOff, Sample);
    const std::string net = Net;
    // "</DNET_Net>" is 11 bytes, so cutting 12 also removes the > that ends the last row. The
    // empty string is the second case.
    for (const std::string& bytes : {net.substr(0, net.size() - 12), std::string()}) {
        SCOPED_TRACE(bytes);
        WriteFile(UComon::File_DNETM_Net, bytes);
        boxes.shown.clear();
        EXPECT_EQ(Open([&](TFDefOffset& w) {
                      ASSERT_EQ(boxes.shown.size(), 1u);
                      EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
                      EXPECT_NE(boxes.shown[0].text.find(UComon::File_DNETM_Net), std::string::npos);
                      // No slaves, so only the header row.
                      EXPECT_EQ(w.ECG_DN_Slaves->RowCount(), 1);
                      ClickButton(*w.Btn_OK);
                      EXPECT_EQ(w.ModalResult(), mrNone);
                      ASSERT_EQ(boxes.shown.size(), 2u);
                      EXPECT_EQ(boxes.shown[1].text,
                                std::string(TFDefOffset::Msg_Net_Unreadable) + "\n" + UComon::File_DNETM_Net);
                      ClickButton(*w.Btn_Cancel);
                  }),
                  mrCancel);
        // The offset file keeps the sample after every refusal.
        EXPECT_EQ(ReadFile(UComon::File_DNETM_DefOff), Sample);
    }
    // A missing list is no fault: no slaves, and OK writes the root alone.
    DeleteFile(UComon::File_DNETM_Net);
    boxes.shown.clear();
    EXPECT_EQ(Open([&](TFDefOffset& w) { ClickButton(*w.Btn_OK); }), mrOk);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ReadFile(UComon::File_DNETM_DefOff), "<Define_Offset />\n<!--SW_VERSION = 1.000-->\n");
}

// A pipe, folder, device or dangling link in place of either file is
// reported by what it is; the offsets are kept unless the user agrees.
TEST_F(DefOffsetOpen, NamesThatAreNoRegularFileAreReportedAndKept)
{
    // Each kind of thing is placed in turn at the list path and at the offset path.
    for (NonFile::Kind kind : NonFile::All) {
        SCOPED_TRACE(NonFile::Name(kind));
        for (bool list : {true, false}) {
            const std::string& path = list ? UComon::File_DNETM_Net : UComon::File_DNETM_DefOff;
            // Both are cleared each time. When the offset path is tested, a good list is written
            // so that only the offset path is at fault.
            DeleteFile(UComon::File_DNETM_Net);
            DeleteFile(UComon::File_DNETM_DefOff);
            if (!list) WriteFile(UComon::File_DNETM_Net, Net);
            NonFile thing(path, kind);
            boxes.shown.clear();
            boxes.Answer(mrOk);
            // The second box is the list's refusal, answered OK, or for the offset file the
            // replace question, answered No.
            boxes.Answer(list ? mrOk : mrNo);
            Open([&](TFDefOffset& w) {
                ASSERT_EQ(boxes.shown.size(), 1u);
                // The message gives the path, then on a new line what stands there.
                EXPECT_NE(boxes.shown[0].text.find(path + "\n(it is " + NonFile::Name(kind) + ", not a readable file)"),
                          std::string::npos)
                    << boxes.shown[0].text;
                ClickButton(*w.Btn_OK);
                EXPECT_EQ(w.ModalResult(), mrNone);
                ClickButton(*w.Btn_Cancel);
            });
            EXPECT_EQ(boxes.shown.size(), 2u);
            EXPECT_TRUE(thing.Unchanged());
            if (list) {
                // With the list at fault, OK never creates the offset file.
                EXPECT_FALSE(FileExists(UComon::File_DNETM_DefOff));
            }
            // Released and removed, so the next pass starts with the path clear.
            thing.Release();
            std::filesystem::remove(path);
        }
    }
}

// The splitter under the slave list moves the border between the list and
// the byte pages as the mouse drags it; neither side goes below 30 pixels.
TEST(DefOffsetWindow, SplitterDraggedWithTheMouseSizesTheSlaveListAndThePages)
{
    TempDir dir;
    Create_Windows(dir.path());
    TFDefOffset& w = *FDefOffset;
    // Shown, so that the panels lay out and the heights below have values.
    w.ShowForm();  // its panels lay their controls out as they are sized
    TSplitter& bar = *w.Splitter1;
    EXPECT_EQ(bar.Height(), 3);
    EXPECT_EQ(bar.Top(), w.Panel1->Top() + w.Panel1->Height());
    EXPECT_EQ(w.Panel3->Top(), bar.Top() + 3);
    EXPECT_EQ(bar.Cursor(), crVSplit);
    // Starting heights; each drag is measured against them.
    const int list = w.Panel1->Height(), grid = w.ECG_DN_Slaves->View()->Height();
    const int pages = w.Panel3->Height(), pageControl = w.PageControl1->Height();
    // Pressed one pixel into the bar, moved dy, released there.
    auto drag = [&](int dy) {
        SendMouseDown(bar, 100, 1);
        SendMouseMove(bar, 100, 1 + dy);
        SendMouseUp(bar, 100, 1 + dy);
    };
    // Down 40: the list and its grid grow by 40, the pages and their page control shrink by 40,
    // and the bar stays under the list.
    drag(40);
    EXPECT_EQ(w.Panel1->Height(), list + 40);
    EXPECT_EQ(w.ECG_DN_Slaves->View()->Height(), grid + 40);
    EXPECT_EQ(bar.Top(), w.Panel1->Top() + w.Panel1->Height());
    EXPECT_EQ(w.Panel3->Height(), pages - 40);
    EXPECT_EQ(w.PageControl1->Height(), pageControl - 40);
    // Up 60 after down 40 leaves the list 20 shorter than at the start.
    drag(-60);
    EXPECT_EQ(w.Panel1->Height(), list - 20);
    EXPECT_EQ(w.Panel3->Height(), pages + 20);
    // A drag far up stops with the list at 30 pixels.
    drag(-1000);
    EXPECT_EQ(w.Panel1->Height(), 30);
    // A drag far down stops with the pages at 30 pixels.
    drag(1000);
    EXPECT_EQ(w.Panel3->Height(), 30);
    EXPECT_EQ(w.P_Button->Top(), w.Panel3->Top() + 30);  // the buttons stay where they were
    Destroy_Windows();
}
