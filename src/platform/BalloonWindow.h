#pragma once
// A balloon tip: a small pop-up with a rounded outline and a pointer,
// showing an icon, a bold title and a text, over the window of a control.
// When the pointer rests on that window for the initial delay, the window
// asks OnNeedText for the text at that point and shows it beside the
// pointer; it goes after the auto-hide delay, when the pointer leaves the
// window, or on Pop. Moving on while a tip shows brings the next one after
// the reshow delay. It never takes the focus.

#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>

class TControl;

class TBalloonWindow {
public:
    // Follows the pointer over Owner's window (its client area).
    explicit TBalloonWindow(TControl& Owner);
    ~TBalloonWindow();
    TBalloonWindow(const TBalloonWindow&) = delete;
    TBalloonWindow& operator=(const TBalloonWindow&) = delete;

    // Title and icon (0 none, 1 information, 2 warning, 3 error; others
    // count as 0). The title keeps at most 255 characters.
    void SetTitle(const std::string& Title, int Icon);
    const std::string& Title() const;
    int Icon() const;
    // Milliseconds; -1 takes the platform's default (500, 100 and 5000).
    void SetDelays(int Initial, int Reshow, int AutoHide);
    int InitialDelay() const;
    int ReshowDelay() const;
    int AutoHideDelay() const;
    // 255 opaque .. 0 invisible.
    void SetOpacity(int Alpha);
    int Opacity() const;
    // clNone: the tip's own colours.
    void SetColors(TColor Text, TColor Background);
    void SetMaxTipWidth(int Width);

    // The text for a point of the owner's client area; false or an empty
    // text shows nothing.
    std::function<bool(TPoint ClientPoint, std::string& Text)> OnNeedText;

    // Takes the tip down (the pointer resting again brings the next).
    void Pop();
    bool Showing() const;
    // The text shown (or last shown) and the tip's place on the screen.
    const std::string& Text() const;
    TRect BoundsRect() const;

    // Balloon windows that exist now.
    static int Count();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
