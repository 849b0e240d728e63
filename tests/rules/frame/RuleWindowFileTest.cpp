// What OK does with a rule file it cannot write, and with one that could
// not be read as the window opened, as a person meets it: the windows opened
// from the main window, the cells typed, OK clicked with the mouse, the
// question answered with a key at the program's own message box.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/UComon.h"
#include "platform/services/Paths.h"
#include "rules/can_mqtt/UDefOffset.h"
#include "rules/can_mqtt/UReceiveCAN.h"
#include "rules/field/UDALI_Access.h"
#include "rules/frame/URuleFrame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

using namespace UComon;

namespace {

class RuleWindowFile : public RuleWindowsFixture {};

const char* const Net = "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"valve\"/></DNET_Net>";

// A rule window as the tests below drive it: the step that opens it, the
// file its OK writes, and a change typed into it that must not get lost.
struct TWindowCase {
    const char* what;
    std::function<void()> prepare;  // the files it reads, before it opens
    std::function<void(TFZelvatoreFirmWare&)> open;
    std::function<std::string()> file;
    std::function<TLbButton&()> ok, cancel;
    std::function<void(TForm&)> edit;     // "boiler" typed into a cell
    std::function<std::string()> edited;  // that cell's text
};

std::vector<TWindowCase> Windows()
{
    return {
        {"Receive CAN Frames", [] {},
         [](TFZelvatoreFirmWare& m) { ClickButton(*m.Btn_CAN_Rec_Frame); }, [] { return File_CAN_Rec_Frames; },
         []() -> TLbButton& { return *FReceiveCAN->Btn_OK; }, []() -> TLbButton& { return *FReceiveCAN->Btn_Cancel; },
         [](TForm& f) {
             using namespace ReceiveCAN_Col;
             TExColumnGrid& g = *FReceiveCAN->ECG_CAN_Receive;
             TypeCell(f, g, COBID, 1, "291");
             TypeCell(f, g, Dim, 1, "1");
             TypeCell(f, g, TimeOut, 1, "0");
             TypeCell(f, g, Mnemonic, 1, "boiler");
         },
         [] { return FReceiveCAN->ECG_CAN_Receive->GetCellEx(ReceiveCAN_Col::Mnemonic, 1); }},
        {"Define Offset", [] { WriteFile(File_DNETM_Net, Net); },
         [](TFZelvatoreFirmWare& m) { m.Btn_Click(m.Btn_DNet_Offset); }, [] { return File_DNETM_DefOff; },
         []() -> TLbButton& { return *FDefOffset->Btn_OK; }, []() -> TLbButton& { return *FDefOffset->Btn_Cancel; },
         [](TForm& f) {
             FDefOffset->PageControl1->SetActivePage(FDefOffset->TabSheet1);
             TypeCell(f, *FDefOffset->ECG_ByteIN, 2, 1, "boiler");
         },
         [] { return FDefOffset->ECG_ByteIN->GetCellEx(2, 1); }},
    };
}

} // namespace

// A file the window cannot write is named with the system's reason; the
// window stays open with what was typed, the old file as it was, and OK
// writes it once the fault is gone.
TEST_F(RuleWindowFile, ASaveErrorGivesItsReasonAndKeepsTheWindowWithItsRows)
{
    // An old file the windows read as one without rows.
    const std::string old = "<Old />\n";
    struct Fault {
        const char* what;
        std::function<void(const std::string& file)> make, mend;
        std::string reason;
        bool oldKept;
    } faults[] = {
        {"a folder in the file's place",
         [](const std::string& p) {
             DeleteFile(p);
             CreateDir(p);
         },
         [](const std::string& p) { RemoveDir(p); }, "Is a directory", false},
        {"a full disk", [](const std::string&) { SimulateWriteFailure(ENOSPC); },
         [](const std::string&) { SimulateWriteFailure(0); }, "No space left on device", true},
    };
    for (const TWindowCase& w : Windows()) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(w.what) + ", " + fault.what);
            w.prepare();
            WriteFile(w.file(), old);
            boxes.shown.clear();
            int stillOpen = -1;
            acts.push_back([&](TForm& f) {
                w.edit(f);
                fault.make(w.file());
                ClickButton(w.ok());
                stillOpen = f.ModalResult();
                fault.mend(w.file());
                if (fault.oldKept) {
                    EXPECT_EQ(ReadFile(w.file()), old);
                }
                EXPECT_EQ(w.edited(), "boiler");
                ClickButton(w.ok());
            });
            w.open(*main);
            EXPECT_EQ(stillOpen, mrNone);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
            EXPECT_EQ(boxes.shown[0].text,
                      std::string(TRuleFrame::Msg_File_Not_Written) + "\n" + w.file() + ": " + fault.reason);
            EXPECT_EQ(shown.back()->ModalResult(), mrOk);
            EXPECT_NE(ReadFile(w.file()).find("boiler"), std::string::npos);
        }
    }
}

// The question before a file that could not be read is replaced has No as
// its default: Return at it keeps the damaged file (which may still be
// mended by hand) and the window open with its rows.
TEST_F(RuleWindowFile, ReturnAtTheReplaceQuestionKeepsTheDamagedFile)
{
    std::vector<TWindowCase> windows = Windows();
    windows.push_back({"DALI Access", [] { DeleteFile(File_DALI2_Access); },
                       [](TFZelvatoreFirmWare& m) { m.Btn_Click(m.Btn_DALI_Access); },
                       [] { return File_DALI_Access; }, []() -> TLbButton& { return *FDALI_Access->Btn_OK; },
                       []() -> TLbButton& { return *FDALI_Access->Btn_Cancel; }, nullptr, nullptr});
    const std::string damaged = "<Rows><row Mnemonic=\"cut";
    for (const TWindowCase& w : windows) {
        SCOPED_TRACE(w.what);
        w.prepare();
        WriteFile(w.file(), damaged);
        boxes.shown.clear();
        int stillOpen = -1;
        acts.push_back([&](TForm& f) {
            ASSERT_EQ(boxes.shown.size(), 1u);  // the file named as the window opened
            if (w.edit) w.edit(f);
            boxes.ShowNextAsTheProgram([&] { PressSystemKey(f, VK_RETURN, {}, "\r"); });
            ClickButton(w.ok());
            stillOpen = f.ModalResult();
            if (w.edited) {
                EXPECT_EQ(w.edited(), "boiler");
            }
            ClickButton(w.cancel());
        });
        w.open(*main);
        EXPECT_EQ(stillOpen, mrNone);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, std::string(TRuleFrame::Msg_Replace_Unreadable) + "\n" + w.file());
        EXPECT_EQ(boxes.shown[1].buttons, TMsgDlgButtons::mbYesNo);
        EXPECT_EQ(boxes.shown[1].defaultButton, mrNo);
        EXPECT_EQ(boxes.shown[1].answer, mrNo);
        EXPECT_EQ(ReadFile(w.file()), damaged);
    }
}
