// The calculator's key pad: its keys, their colours, the standard keys and
// their layout, drawing and the mouse.

#include "widgets/dropdown/CalculatorPanel.h"

#include "widgets/dropdown/DropDownDraw.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/Themes.h"

#include <algorithm>

// --- keys --------------------------------------------------------------------------------

void TButtonItem::Assign(const TPersistent* Source)
{
    // Only a TButtonItem source is copied field by field; any other source goes to the collection
    // item's own Assign below. The picture is copied through TBitmap::Assign rather than shared.
    if (const auto* s = dynamic_cast<const TButtonItem*>(Source)) {
        SetCaption(s->FCaption);
        SetCaptionColor(s->FCaptionColor);
        FTag = s->FTag;
        FImageIndex = s->FImageIndex;
        FImage.Assign(&s->FImage);
        FEnabled = s->FEnabled;
        FName = s->FName;
        return;
    }
    TCollectionItem::Assign(Source);
}

// Stores the rectangle as origin plus size; KeyRect rebuilds the right and bottom edges as Left +
// Width and Top + Height.
void TButtonItem::SetKeyRect(int Left, int Top, int Width, int Height)
{
    FLeft = Left;
    FTop = Top;
    FWidth = Width;
    FHeight = Height;
}

// The factory lambda makes the collection create TButtonItem entries, which is what lets Add,
// Insert and Items cast their results with static_cast.
TButtonItems::TButtonItems(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TButtonItem(c); }), FMyOwner(AOwner)
{
}

// --- appearance --------------------------------------------------------------------------

TButtonAppearance::TButtonAppearance()
{
    // These four colours are computed at construction with ShiftColor and replace the values the
    // members were declared with.
    FColorChecked = ShiftColor(0xF5F0E1, -10, -10, 0);
    FColorCheckedTo = ShiftColor(0xF9D2B2, -10, -10, 0);
    FColorDisabled = ShiftColor(clWhite, -5, -5, -5);
    FColorDisabledTo = FColorDisabled;
    FFont.SetSize(10);
    FFont.SetStyle(TFontStyles{fsBold});
}

// Shared by every generated colour setter: an equal value changes nothing and fires nothing, so
// the owning panel repaints only on a real change.
void TButtonAppearance::Set(TColor& Field, TColor Value)
{
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
}

void TButtonAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TButtonAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetColor(s->FColor);
    SetColorTo(s->FColorTo);
    SetShineColor(s->FShineColor);
    SetColorHot(s->FColorHot);
    SetColorHotTo(s->FColorHotTo);
    // The glow colours are written directly and fire no OnChange; the other colours go through
    // their setters and notify one by one.
    FGlowColorHot = s->FGlowColorHot;
    SetColorDown(s->FColorDown);
    SetColorDownTo(s->FColorDownTo);
    FGlowColorDown = s->FGlowColorDown;
    SetColorChecked(s->FColorChecked);
    SetColorCheckedTo(s->FColorCheckedTo);
    SetColorDisabled(s->FColorDisabled);
    SetColorDisabledTo(s->FColorDisabledTo);
    SetBorderColor(s->FBorderColor);
    SetBorderColorHot(s->FBorderColorHot);
    SetBorderColorDown(s->FBorderColorDown);
    SetBorderColorChecked(s->FBorderColorChecked);
    FFont.Assign(s->FFont);
    SetTextColor(s->FTextColor);
    SetSpecialTextColor(s->FSpecialTextColor);
}

// --- panel -------------------------------------------------------------------------------

namespace {
// One standard key: caption, name, calculator tag, and whether it counts as an operator or
// function key.
struct TDefaultKey {
    const char* Caption;
    const char* Name;
    int Tag;
    bool Special;
};
// In the order of the panel's Buttons.
constexpr TDefaultKey DefaultKeys[] = {
    {"", "BTN_ON", 30, false},       {"Back", "BTN_BACK", 31, true}, {"CE", "BTN_CE", 32, true},
    {"C", "BTN_C", 16, true},        {"MC", "BTN_MC", 33, true},     {"MR", "BTN_MR", 34, true},
    {"MS", "BTN_MS", 35, true},      {"M+", "BTN_M+", 36, true},     {"0", "BTN_0", 0, false},
    {"1", "BTN_1", 1, false},        {"4", "BTN_4", 4, false},       {"7", "BTN_7", 7, false},
    {"8", "BTN_8", 8, false},        {"5", "BTN_5", 5, false},       {"2", "BTN_2", 2, false},
    {"+/-", "BTN_+/-", 14, false},   {".", "BTN_.", 15, false},      {"3", "BTN_3", 3, false},
    {"6", "BTN_6", 6, false},        {"9", "BTN_9", 9, false},       {"/", "BTN_/", 13, true},
    {"*", "BTN_*", 12, true},        {"-", "BTN_-", 11, true},       {"+", "BTN_+", 10, true},
    {"=", "BTN_=", 17, true},        {"1/x", "BTN_1/x", 38, false},  {"%", "BTN_%", 18, false},
    {"sqrt", "BTN_sqrt", 37, true},
};
// The number of standard keys (28); both CreateDefaultKeys and LayoutKeys are bounded by it.
constexpr int KeyCount = static_cast<int>(sizeof(DefaultKeys) / sizeof(DefaultKeys[0]));

// Column and row of the standard keys below the top row (indexes 4 to 27).
struct TKeyCell {
    int Column, Row;
};
// Entry 0 puts ON at column 0 of the top row. LayoutKeys never reads entries 1 to 3, because it
// places Back, CE and C itself.
constexpr TKeyCell KeyCells[KeyCount] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, // ON, Back, CE, C: the top row
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, // MC MR MS M+
    {1, 4}, {1, 3}, {1, 2}, {1, 1}, // 0 1 4 7
    {2, 1}, {2, 2}, {2, 3}, {2, 4}, // 8 5 2 +/-
    {3, 4}, {3, 3}, {3, 2}, {3, 1}, // . 3 6 9
    {4, 1}, {4, 2}, {4, 3}, {4, 4}, // / * - +
    {5, 4}, {5, 3}, {5, 2}, {5, 1}, // = 1/x % sqrt
};
} // namespace

TCustomButtonPanel::TCustomButtonPanel(TWinControl* parent)
    : TCustomControl(parent), FButtons(std::make_unique<TButtonItems>(nullptr)),
      FButtonAppearance(std::make_unique<TButtonAppearance>())
{
    // Key and appearance changes both end in Changed, which repaints only a panel that belongs to
    // no drop-down.
    FButtons->OnChange = [this] { Changed(); };
    FButtonAppearance->OnChange = [this](TObject*) { Changed(); };
    // Runs when a watched component is destroyed and clears whichever pointer refers to it. The
    // edit pointer and its notice are always cleared together.
    FWatch = std::make_unique<TRemovalWatch>([this](TComponent* c) {
        if (c == FImages) FImages = nullptr;
        if (c == FEditNotice) {
            FEdit = nullptr;
            FEditNotice = nullptr;
        }
    });
    // Mouse tracking is needed so MouseMove fires without a button held, which keeps the hot key
    // current.
    SetMouseTracking(true);
}

TCustomButtonPanel::~TCustomButtonPanel()
{
    // The callbacks capture this. Clearing them first means no change fired while the members are
    // torn down can reach the panel.
    FButtons->OnChange = nullptr;
    FButtonAppearance->OnChange = nullptr;
}

void TCustomButtonPanel::Changed()
{
    if (!FExDropDown) Invalidate();
}

void TCustomButtonPanel::SetImages(TCustomImageList* Value)
{
    if (FImages == Value) return;
    // Hands the watch the old and new list, so the removal lambda can clear FImages if the new
    // list is destroyed elsewhere.
    FWatch->Replace(FImages, Value);
    FImages = Value;
    LayoutKeys();
}

void TCustomButtonPanel::SetEdit(TControl* Value)
{
    if (FEdit == Value) return;
    // The watch is given the edit's removal-notice component, not the edit itself; FEditNotice
    // remembers it for the next Replace and for the removal lambda.
    TComponent* notice = Value ? &Value->RemovalNotice() : nullptr;
    FWatch->Replace(FEditNotice, notice);
    FEdit = Value;
    FEditNotice = notice;
}

void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value)
{
    if (FButtonPanelType == Value) return;
    FButtonPanelType = Value;
    LayoutKeys();
}

// Inside a drop-down nothing is created here, so the owner decides which keys the panel gets.
void TCustomButtonPanel::Loaded()
{
    if (!FExDropDown) CreateDefaultKeys();
}

void TCustomButtonPanel::GetContentRect(TRect& R) const
{
    R = Rect(FOffSetX, FOffSetY, Width() - FOffSetX, Height() - FOffSetY);
}

// The hot and pressed indexes are reset before the keys go, so no stale index outlives the items
// it referred to.
void TCustomButtonPanel::ClearKeys()
{
    FButtonHot = FButtonDown = -1;
    FButtons->Clear();
}

void TCustomButtonPanel::ResetKeys()
{
    ClearKeys();
    CreateDefaultKeys();
}

void TCustomButtonPanel::CreateDefaultKeys()
{
    // An existing key set is never added to or replaced. ResetKeys clears first when a fresh
    // standard set is wanted.
    if (FButtons->Count() > 0) return;
    if (FButtonPanelType == plCalculator) {
        // BeginUpdate/EndUpdate group the 28 additions into one collection update instead of one
        // per key.
        FButtons->BeginUpdate();
        for (const TDefaultKey& k : DefaultKeys) {
            TButtonItem* item = FButtons->Add();
            item->SetCaption(k.Caption);
            item->SetName(k.Name);
            item->SetTag(k.Tag);
            // Special keys are flagged so DrawKey uses SpecialTextColor for them; the caption
            // colour set with it is only stored.
            if (k.Special) {
                item->SetCaptionColor(0x000080);
                item->SetSpecial(true);
            }
        }
        FButtons->EndUpdate();
    }
    // Called in both modes; in custom mode LayoutKeys returns at once.
    LayoutKeys();
}

void TCustomButtonPanel::LayoutKeys()
{
    // Only calculator mode has a grid. An empty panel has nothing to place.
    if (FButtonPanelType != plCalculator || FButtons->Count() == 0) return;
    TRect R;
    GetContentRect(R);
    // Six columns and five rows share the content rectangle after fixed gaps. Example: a 200×150
    // panel with 8-pixel margins gives R = (8,8,192,142), so w = (184-8)/6 = 29 and h = (134-4)/5
    // = 26.
    const int w = (R.Right - R.Left - 8) / 6;
    const int h = (R.Bottom - R.Top - 4) / 5;
    // With h = 26 and R.Top = 8, the rows start at 8, 38, 63, 88 and 113. There is a 4-pixel gap
    // under the top row, and each later row overlaps the one above by one pixel.
    const int rows[5] = {R.Top, R.Top + h + 4, R.Top + 2 * h + 3, R.Top + 3 * h + 2, R.Top + 4 * h + 1};
    // With w = 29 the columns start at 8, 41, 69, 97, 130 and 158. There is a 4-pixel gap after
    // column 0 and after column 3; the other neighbours overlap by one pixel.
    const int c0 = R.Left, c1 = c0 + w + 4, c2 = c1 + w - 1, c3 = c2 + w - 1, c4 = c3 + w + 4, c5 = c4 + w - 1;
    const int columns[6] = {c0, c1, c2, c3, c4, c5};
    // The top row: ON in the first column, then Back, CE and C side by side
    // over the width from c1 to the right edge of c5.
    const int x = c1;
    // v is the width of Back and CE: (158+29-41-8)/3 = 46 in the example, with 4-pixel gaps
    // between the three keys.
    const int v = (c5 + w - x - 8) / 3;
    for (int i = 0; i < FButtons->Count(); ++i) {
        TButtonItem& key = *FButtons->Items(i);
        switch (i) {
        case 1: key.SetKeyRect(x, R.Top, v, h); break;
        case 2: key.SetKeyRect(x + v + 4, R.Top, v, h); break;
        // C takes whatever width is left up to the right edge of column 5, so rounding in v never
        // leaves a gap. In the example it starts at 141 and is 46 wide.
        case 3: key.SetKeyRect(x + 2 * v + 8, R.Top, c5 + w - (x + 2 * v + 8), h); break;
        default:
            // Keys beyond the standard 28 keep their rectangle and are not placed.
            if (i < KeyCount) key.SetKeyRect(columns[KeyCells[i].Column], rows[KeyCells[i].Row], w, h);
            break;
        }
    }
    // Invalidates the panel unless it belongs to a drop-down.
    Changed();
}

// a and b track the largest picture width and height, c and d the largest caption width and
// height. The result is built from these four maxima.
void TCustomButtonPanel::GetKeySize(TSize& ASize)
{
    int a = 0, b = 0, c = 0, d = 0;
    // A 1×1 scratch bitmap provides a canvas for measuring text without drawing on the panel.
    TBitmap scratch(1, 1);
    TCanvas& canvas = scratch.Canvas();
    // Captions are measured with the control's own font, not the appearance font DrawKey draws
    // with.
    canvas.Font().Assign(static_cast<const TControl*>(this)->Font());
    for (int i = 0; i < FButtons->Count(); ++i) {
        const TButtonItem& key = *FButtons->Items(i);
        // A key's own picture takes precedence; the image list size counts only for keys without a
        // picture that have an ImageIndex.
        if (!key.Image().Empty()) {
            a = std::max(a, key.Image().Width());
            b = std::max(b, key.Image().Height());
        } else if (FImages && key.ImageIndex() >= 0) {
            a = std::max(a, FImages->Width());
            b = std::max(b, FImages->Height());
        }
        const TSize extent = canvas.TextExtent(key.Caption());
        // Empty captions count as zero so they add no text size.
        c = std::max(c, key.Caption().empty() ? 0 : extent.cx);
        d = std::max(d, key.Caption().empty() ? 0 : extent.cy);
    }
    switch (FButtonLayout) {
    case ilCaptionLeft:
    case ilCaptionRight:
        // Side-by-side layouts add the picture and caption widths, plus the gap only when both
        // exist. Example: a 16×16 picture, a 20×13 caption and offsets of 4 give cx = 8+16+0+20 =
        // 44 and cy = 16+8 = 24.
        ASize.cx = 2 * FButtonOffSetX + a + (a > 0 && c > 0 ? FCaptionGap : 0) + c;
        ASize.cy = std::max(d, b) + 2 * FButtonOffSetY;
        break;
    case ilCaptionTop:
    case ilCaptionBottom:
        ASize.cx = std::max(c, a) + 2 * FButtonOffSetX;
        // Stacked layouts add the heights instead and take the wider of picture and caption for
        // the width.
        ASize.cy = 2 * FButtonOffSetY + b + (b > 0 && d >= 1 ? FCaptionGap : 0) + d;
        break;
    }
}

void TCustomButtonPanel::InvalidateKey(int Index)
{
    // Any valid index repaints the whole panel rather than just the key's rectangle; -1 and
    // out-of-range indexes do nothing.
    if (Index >= 0 && Index < FButtons->Count()) Invalidate();
}

void TCustomButtonPanel::KeyClick(int Index)
{
    if (OnButtonClick) OnButtonClick(this, Index);
}

// --- drawing -----------------------------------------------------------------------------

void TCustomButtonPanel::DrawKey(int Index, TCanvas& Canvas)
{
    // An index outside the collection draws nothing; an empty or inverted rectangle also draws
    // nothing (a key LayoutKeys never placed).
    if (Index < 0 || Index >= FButtons->Count()) return;
    const TButtonItem& key = *FButtons->Items(Index);
    const TRect kr = key.KeyRect();
    // The face is first filled with the brush the caller set (Paint sets the panel colour) and
    // then themed when themes are active.
    if (kr.Right <= kr.Left || kr.Bottom <= kr.Top) return;

    // 1: the face.
    Canvas.FillRect(kr);
    if (HTHEME theme = IsThemeActive() ? OpenThemeData(nullptr, "button") : nullptr) {
        // Disabled takes precedence over pressed, and pressed over hot.
        const int state = !Enabled()               ? PBS_DISABLED
                          : Index == FButtonDown ? PBS_PRESSED
                          : Index == FButtonHot  ? PBS_HOT
                                                 : PBS_NORMAL;
        DrawThemeBackground(theme, Canvas, BP_PUSHBUTTON, state, kr);
        CloseThemeData(theme);
    }

    // 2: the content and caption box.
    TRect C = kr;
    // Content and caption are placed inside the key, inset by the per-key offsets.
    InflateRect(C, -FButtonOffSetX, -FButtonOffSetY);
    const TButtonAppearance& look = *FButtonAppearance;
    Canvas.Font().Assign(look.Font());
    // The special flag chooses the appearance's second text colour; the key's CaptionColor is not
    // used here.
    Canvas.Font().SetColor(key.Special() ? look.SpecialTextColor() : look.TextColor());
    Canvas.Brush().SetStyle(bsClear);
    const bool picture = !key.Image().Empty();
    // The image list is used only when the key has no picture of its own, matching GetKeySize.
    const bool listed = !picture && FImages && key.ImageIndex() >= 0;
    const int cw = picture ? key.Image().Width() : listed ? FImages->Width() : 0;
    const int ch = picture ? key.Image().Height() : listed ? FImages->Height() : 0;
    const bool content = picture || listed;
    auto drawContent = [&](int x, int y) {
        if (picture)
            Canvas.DrawTransparent(x, y, key.Image());
        else if (listed)
            FImages->Draw(Canvas, x, y, key.ImageIndex());
    };
    // 4: single-line and vertically centred; centred across without
    // content and in the top and bottom layouts.
    auto drawCaption = [&](TRect r, bool centred) {
        // Empty captions are skipped, so keys such as ON with an empty caption draw only their
        // face and content.
        if (key.Caption().empty()) return;
        DrawText(Canvas, key.Caption(), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (centred ? DT_CENTER : DT_LEFT));
    };
    // Used in the caption-top layout to place the picture under the caption.
    const int captionHeight = key.Caption().empty() ? 0 : Canvas.TextHeight(key.Caption());

    // 3: by the layout.
    switch (FButtonLayout) {
    case ilCaptionRight: {
        int x = C.Left;
        if (content) {
            drawContent(x, C.Top + (C.Bottom - C.Top - ch) / 2);
            // The caption starts after the picture and gap, and is left-aligned when there is
            // content.
            x += cw + FCaptionGap;
        }
        drawCaption(Rect(x, C.Top, C.Right, C.Bottom), !content);
        break;
    }
    case ilCaptionLeft: {
        TRect t = C;
        // The caption area is shortened by the picture width, and the picture is drawn right after
        // the measured caption text.
        t.Right -= cw;
        drawCaption(t, !content);
        if (content) {
            const int x = C.Left + Canvas.TextWidth(key.Caption()) + FCaptionGap;
            drawContent(x, C.Top + (C.Bottom - C.Top - ch) / 2);
        }
        break;
    }
    case ilCaptionTop: {
        TRect t = C;
        t.Bottom -= ch;
        drawCaption(t, true);
        if (content) {
            const int x = C.Left + (C.Right - C.Left - cw) / 2;
            // Without a caption the picture is centred vertically. Otherwise it sits a gap below
            // half the caption's height past the middle of the shortened area.
            const int y = key.Caption().empty() ? C.Top + (C.Bottom - C.Top - ch) / 2
                                                : t.Top + (t.Bottom - t.Top + captionHeight) / 2 + FCaptionGap;
            drawContent(x, y);
        }
        break;
    }
    case ilCaptionBottom: {
        const int x = C.Left + (C.Right - C.Left - cw) / 2;
        int top = C.Top;
        if (content) {
            // The picture goes to the top when a caption follows, or is centred vertically when
            // there is none. The caption then starts a gap below it.
            const int y = key.Caption().empty() ? C.Top + (C.Bottom - C.Top - ch) / 2 : C.Top;
            drawContent(x, y);
            top = y + ch + FCaptionGap;
        }
        drawCaption(Rect(C.Left, top, C.Right, C.Bottom), true);
        break;
    }
    }
    // The solid brush is restored because drawCaption left it clear and Paint fills with the brush
    // next.
    Canvas.Brush().SetStyle(bsSolid);
}

void TCustomButtonPanel::Paint()
{
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    // The whole panel is first filled with its colour; a panel outside a drop-down also gets a
    // black one-pixel frame.
    c.FillRect(Rect(0, 0, Width(), Height()));
    if (!FExDropDown) {
        c.Brush().SetColor(clBlack);
        c.FrameRect(Rect(0, 0, Width(), Height()));
        c.Brush().SetColor(Color());
    }
    // The hot key is skipped here and drawn last, so where key rectangles overlap by a pixel the
    // hot key's face lies on top.
    for (int i = 0; i < FButtons->Count(); ++i)
        if (i != FButtonHot) {
            c.Brush().SetColor(Color());
            DrawKey(i, c);
        }
    if (FButtonHot >= 0) {
        c.Brush().SetColor(Color());
        DrawKey(FButtonHot, c);
    }
}

// --- mouse -------------------------------------------------------------------------------

int TCustomButtonPanel::KeyAt(int X, int Y) const
{
    // Keys are tried in index order and the first hit wins, so on an overlapping pixel the lower
    // index is chosen.
    for (int i = 0; i < FButtons->Count(); ++i) {
        const TRect r = FButtons->Items(i)->KeyRect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TCustomButtonPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const int i = KeyAt(X, Y);
    // A press on empty space or on a disabled key leaves the pressed key unchanged.
    if (i < 0 || !FButtons->Items(i)->Enabled()) return;
    InvalidateKey(FButtonDown);
    FButtonDown = i;
    InvalidateKey(i);
}

void TCustomButtonPanel::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const int i = KeyAt(X, Y);
    // Returns early when the pointer stays over the same key.
    if (i == FButtonHot) return;
    const int old = FButtonHot;
    // Disabled keys never become hot; moving onto one clears the hot key.
    FButtonHot = i >= 0 && FButtons->Items(i)->Enabled() ? i : -1;
    if (old != FButtonHot) {
        InvalidateKey(old);
        InvalidateKey(FButtonHot);
    }
}

void TCustomButtonPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FButtonDown < 0) return;
    const int pressed = FButtonDown;
    // A click counts only if the button is released over the key it was pressed on. Releasing
    // elsewhere just releases the key.
    const bool counts = KeyAt(X, Y) == pressed;
    // The pressed state is cleared before KeyClick, so an OnButtonClick handler already sees
    // DownKey() == -1.
    FButtonDown = -1;
    InvalidateKey(pressed);
    if (counts) KeyClick(pressed);
}

void TCustomButtonPanel::DoMouseLeave()
{
    TCustomControl::DoMouseLeave();
    if (FButtonHot < 0) return;
    const int old = FButtonHot;
    FButtonHot = -1;
    InvalidateKey(old);
}

// A size change recomputes the grid, because the key sizes come from the content rectangle.
void TCustomButtonPanel::Resized()
{
    TCustomControl::Resized();
    LayoutKeys();
}
