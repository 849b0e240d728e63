// The About window as the Information button opens it.
#include "app/UAbout.h"
#include "app/UWindows.h"
#include "app/UZelvatoreFirmWare.h"
#include "core/windows/UFrame.h"
#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/WindowImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

// The logo place at the window's top left shows a picture of its own, not
// the window's background: the grabbed screen of the place holds the
// logo's colours, and a click on it still opens the home page.
TEST(AboutWindow, TheLogoPlaceShowsTheProgramsLogo)
{
    TempDir dir;
    RecordingMessageBoxes boxes;
    Create_Windows(dir.path());
    TFZelvatoreFirmWare* main = static_cast<TFZelvatoreFirmWare*>(Window(TWindowId::ZelvatoreFirmWare));
    std::vector<TForm*> shown;
    TBitmap logo;
    TRect place;
    const TModalHandler old = SetModalHandler([&](TForm& f) {
        shown.push_back(&f);
        auto* about = dynamic_cast<TFAbout*>(&f);
        ASSERT_NE(about, nullptr);
        Application_ProcessMessages();
        place = {about->Image2->Left(), about->Image2->Top(), about->Image2->Left() + about->Image2->Width(),
                 about->Image2->Top() + about->Image2->Height()};
        logo = ScreenImage(about->Image2);
        SendMouseDown(*about->LbButton1, 10, 10);
        SendMouseUp(*about->LbButton1, 10, 10);
    });
    SendMouseDown(*main->Btn_Info, 10, 10);
    SendMouseUp(*main->Btn_Info, 10, 10);
    SetModalHandler(old);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(place.Right - place.Left, 81);
    EXPECT_EQ(place.Bottom - place.Top, 81);
    ASSERT_EQ(logo.Width(), 81);
    ASSERT_EQ(logo.Height(), 81);
    std::set<TColor> colours;
    int background = 0;
    for (int y = 0; y < logo.Height(); ++y)
        for (int x = 0; x < logo.Width(); ++x) {
            colours.insert(logo.Pixel(x, y));
            background += logo.Pixel(x, y) == Window_Color;
        }
    EXPECT_GT(colours.size(), 20u);                 // a shaded picture, not a flat fill
    EXPECT_LT(background, 81 * 81 / 10);            // the place is covered, only its corners show through
    EXPECT_EQ(logo.Pixel(40, 40), clWhite);         // the Z crosses the middle
    EXPECT_EQ(shown[0]->ModalResult(), mrOk);
    Destroy_Windows();
}
