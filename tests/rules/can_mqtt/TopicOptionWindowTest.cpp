// The MQTT topic window's "Allow CR and LF in Template" box across
// showings, ticked with the mouse as a person does.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"

#include <gtest/gtest.h>

using namespace UComon;

namespace {

class TopicOption : public RuleWindowsFixture {};

} // namespace

// Without a topic file the box keeps what the last showing left (unticked
// at the first); a file read sets it from its option, unticked when the
// file lacks the option.
TEST_F(TopicOption, TheBoxKeepsItsStateWhileTheFileIsMissing)
{
    auto* w = static_cast<TFMQTT_Set_Topic*>(Window(TWindowId::MQTT_Set_Topic));
    ASSERT_NE(w, nullptr);
    std::vector<bool> ticked;
    auto look = [&](TForm&) { ticked.push_back(w->CB_Allow_CR_LF->Checked()); };
    auto cancel = [&] { ClickButton(*w->Btn_Cancel); };
    // First showing: unticked; ticked with a click, then Cancel.
    acts.push_back([&](TForm& f) {
        look(f);
        ActivateWindowOf(f);
        ClickButton(*w->CB_Allow_CR_LF);
        EXPECT_TRUE(w->CB_Allow_CR_LF->Checked());
        cancel();
    });
    // Still no file: the tick stays.
    acts.push_back([&](TForm& f) {
        look(f);
        cancel();
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_FALSE(FileExists(File_MQTT_Set_Topic));

    // A file with the option "N" unticks it; OK writes it back as it stands.
    WriteFile(File_MQTT_Set_Topic, "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/><MQTT_Options>"
                                   "<Option_Allow_CR_LF>N</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>");
    acts.push_back([&](TForm& f) {
        look(f);
        ClickButton(*w->Btn_OK);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_NE(ReadFile(File_MQTT_Set_Topic).find("<Option_Allow_CR_LF>N</Option_Allow_CR_LF>"), std::string::npos);
    // Ticked again, then the file goes: the next showing keeps the tick.
    acts.push_back([&](TForm& f) {
        look(f);
        ActivateWindowOf(f);
        ClickButton(*w->CB_Allow_CR_LF);
        cancel();
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    ASSERT_TRUE(DeleteFile(File_MQTT_Set_Topic));
    acts.push_back([&](TForm& f) {
        look(f);
        cancel();
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    // A file without the option unticks it.
    WriteFile(File_MQTT_Set_Topic, "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>");
    acts.push_back([&](TForm& f) {
        look(f);
        cancel();
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_TRUE(acts.empty());
}
