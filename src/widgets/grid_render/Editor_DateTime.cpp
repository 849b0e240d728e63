/*
 * Implements the flat date/time picker that the grid's date editors build on, and a date-time
 * picker that adds an embedded time-only picker at its right edge and an optional caption label
 * beside it. Auto-tab works in two steps: a digit key press snapshots the current value and lets
 * the platform apply the digit, then a posted check moves on when a field has changed. It moves
 * either with a posted Right-arrow key or, at the date's last field, into the embedded time
 * picker. In the combined kind, the date is the outer control's whole days and the time of day
 * comes from the embedded picker; setters write both values. Layout re-syncs, re-places or deletes
 * the embedded picker whenever the kind, bounds, colour or time change.
 */
#include "widgets/grid_render/Editor_DateTime.h"

#include "platform/ControlMessages.h"
#include "platform/Input.h"
#include "platform/Themes.h"

#include <algorithm>
#include <cmath>

unsigned DTPShiftFocusMessage()
{
    // The static local registers the message once and every later call returns the same number;
    // the constructor calls this early so it is registered before any picker needs it.
    static const unsigned msg = RegisterWindowMessage("DTPShiftFocus");
    return msg;
}

namespace {

bool IsDigit(char32_t k) { return k >= '0' && k <= '9'; }

// Whole days of v with the time of day t (both as a TDateTime keeps them:
// the fraction counts away from day 0).
TDateTime Combine(TDateTime day, TDateTime t)
{
    // Example: day -2.75 with t 0.25 gives d -2 and result -2.25, because a negative day keeps its
    // fraction on the far side of zero; day 5.9 with t 0.5 gives 5.5.
    const double d = std::trunc(day);
    return d >= 0 ? d + t : d - t;
}

// Example: -2.25 gives -0.25 before fabs, so the time of day is 0.25 whatever the sign of the day.
TDateTime TimeOf(TDateTime v) { return std::fabs(v - std::trunc(v)); }

} // namespace

// --- TCustomDateTimePicker --------------------------------------------------------------

TCustomDateTimePicker::TCustomDateTimePicker(TWinControl* parent) : TFlatDateTimePicker(parent)
{
    SetVariant(FlatVariant{true});
    FCtl3D = false;
    FBorderColor = clBlack;
    FAutoTab = false;
    (void)DTPShiftFocusMessage();
}

void TCustomDateTimePicker::PostShiftFocus()
{
    // Posted rather than called, so DoShiftFocus runs only after the platform has handled the
    // current key and the value already holds the new digit.
    PostToControl(*this, [this] { DoShiftFocus(); });
}

void TCustomDateTimePicker::KeyPress(char32_t& Key)
{
    if (!IsDigit(Key) || !FAutoTab) {
        TFlatDateTimePicker::KeyPress(Key);
        return;
    }
    // The time is snapshotted before the digit is applied, so DoShiftFocus can compare against it.
    if (TDateTimePicker::Kind() == TDateTimeKind::dtkTime) {
        int h = 0, m = 0, s = 0, ms = 0;
        DecodeTime(TDateTimePicker::DateTime(), h, m, s, ms);
        Fh = static_cast<std::uint16_t>(h);
        Fm = static_cast<std::uint16_t>(m);
        Fs = static_cast<std::uint16_t>(s);
        Fms = static_cast<std::uint16_t>(ms);
    }
    TFlatDateTimePicker::KeyPress(Key);
    // Decided once the platform has applied the digit.
    PostShiftFocus();
}

void TCustomDateTimePicker::DoShiftFocus()
{
    if (TDateTimePicker::Kind() != TDateTimeKind::dtkTime) return;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(TDateTimePicker::DateTime(), h, m, s, ms);
    // Milliseconds are not compared; if a field changed, the posted Right-arrow key moves the
    // caret on to the next field.
    if (h != Fh || m != Fm || s != Fs) PostKeyDown(*this, VK_RIGHT);
}

// --- TExDateTimePicker --------------------------------------------------------------------

TExDateTimePicker::TExDateTimePicker(TWinControl* parent) : TCustomDateTimePicker(parent)
{
    FLabelMargin = 4;
    FKind = dkDateTime;
    SetBorderStyle(TPickerBorderStyle::bsSingle);
    FCtl3D = true;
    // The timer is one-shot: each tick switches it off again.
    FFocusTimer = std::make_unique<TTimer>();
    FFocusTimer->SetEnabled(false);
    FFocusTimer->SetInterval(20);
    FFocusTimer->SetOnTimer([this] { FFocusTimer->SetEnabled(false); });
    FLabelFont.OnChange = [this] { PlaceLabel(); };
    FParentFnt = false;
    FFirstRun = true;
    FMetroStyle = false;
    // The window exists now: apply the kind again (which makes the
    // embedded time picker of dkDateTime).
    const TExDateTimeKind k = FKind;
    // SetKind returns early on an equal kind, so FKind is first set to something else to force the
    // full path, including creation of the embedded picker.
    FKind = dkDate;
    SetKind(k);
}

TExDateTimePicker::~TExDateTimePicker()
{
    FFocusTimer.reset();
    if (FLabel) {
        // The Gone callback is cleared first, so deleting the label does not call back into this
        // half-destroyed control.
        FLabel->Gone = nullptr;
        delete FLabel;
        FLabel = nullptr;
    }
    delete FTimePicker;
    FTimePicker = nullptr;
}

void TExDateTimePicker::SetKind(TExDateTimeKind v)
{
    if (v == FKind) return;
    FKind = v;
    // dkDate and dkDateTime both make the outer picker a date picker; only dkTime makes it a time
    // picker.
    TDateTimePicker::SetKind(v == dkTime ? TDateTimeKind::dtkTime : TDateTimeKind::dtkDate);
    if (v == dkDateTime) CreateTimePicker();
    Layout();
}

void TExDateTimePicker::CreateTimePicker()
{
    if (FTimePicker || FKind != dkDateTime) return;
    // The picker starts hidden at a fixed size; Layout later shows it and sizes it to its text at
    // the right edge.
    FTimePicker = new TCustomDateTimePicker(this);
    FTimePicker->SetBounds(0, 0, 90, 17);
    FTimePicker->SetVisible(false);
    FTimePicker->SetEnabled(Enabled());
    FTimePicker->TDateTimePicker::SetKind(TDateTimeKind::dtkTime);
    FTimePicker->SetAutoTab(FAutoTab);
    // The embedded picker's events are re-raised as this control's own, so handlers see a single
    // control.
    FTimePicker->OnChange = [this](TControl*) {
        DoChange();
        if (OnTimeChange) OnTimeChange(this);
    };
    FTimePicker->OnClick = [this](TControl*) { DoClick(); };
    FTimePicker->OnKeyPress = [this](TControl* s, char32_t& k) { TimeKeyPress(s, k); };
    // Keys typed into the time part reach this control's own key handling.
    FTimePicker->OnKeyDown = [this](TControl*, int& k, TShiftState sh) { KeyDown(k, sh); };
}

TDateTime TExDateTimePicker::DateTime() const
{
    const TDateTime own = TDateTimePicker::DateTime();
    if (!FTimePicker) return own;
    // Example: own value 10.2 with the embedded value 3.75 gives 10.75, the outer day plus the
    // inner time of day.
    return Combine(own, TimeOf(FTimePicker->TDateTimePicker::DateTime()));
}

void TExDateTimePicker::SetDateTime(TDateTime v)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(v, h, m, s, ms);
    // Milliseconds are dropped: the time is re-encoded with ms 0 onto the same day, and both
    // pickers receive that same value.
    const TDateTime value = Combine(v, EncodeTime(h, m, s, 0));
    TDateTimePicker::SetDateTime(value);
    if (FKind == dkDateTime) CreateTimePicker();
    if (FTimePicker) FTimePicker->TDateTimePicker::SetDateTime(value);
}

TDateTime TExDateTimePicker::Date() const { return std::trunc(TDateTimePicker::DateTime()); }

void TExDateTimePicker::SetDate(TDateTime v)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(DateTime(), h, m, s, ms);
    // Keeps the current time of day (to the second) and replaces only the day.
    SetDateTime(Combine(v, EncodeTime(h, m, s, 0)));
}

TDateTime TExDateTimePicker::Time() const
{
    if (FKind == dkDateTime && FTimePicker) return TimeOf(FTimePicker->TDateTimePicker::DateTime());
    return TDateTimePicker::Time();
}

void TExDateTimePicker::SetTime(TDateTime v)
{
    TDateTimePicker::SetTime(v);
    // The embedded picker is the master of the time of day: it takes the
    // new time too, or the layout would put its old one back.
    if (FTimePicker) FTimePicker->TDateTimePicker::SetTime(v);
    Layout();
}

void TExDateTimePicker::SetTimeFormat(const std::string& f)
{
    if (FTimePicker) FTimePicker->TDateTimePicker::SetFormat(f);
    // The outer picker takes the format only when it shows the time itself; FTimeFormat is kept so
    // Layout can re-apply it to a later embedded picker.
    if (FKind == dkTime) TDateTimePicker::SetFormat(f);
    FTimeFormat = f;
    Layout();
}

void TExDateTimePicker::SetAutoTab(bool v)
{
    FAutoTab = v;
    if (FTimePicker) FTimePicker->SetAutoTab(v);
}

void TExDateTimePicker::SetBorderStyle(TPickerBorderStyle v)
{
    TCustomDateTimePicker::SetBorderStyle(v);
    Layout();
}

void TExDateTimePicker::SetColor(TColor c)
{
    TCustomDateTimePicker::SetColor(c);
    Layout();
}

void TExDateTimePicker::SetEnabled(bool v)
{
    TCustomDateTimePicker::SetEnabled(v);
    if (FTimePicker) FTimePicker->SetEnabled(v);
    // A label set to be always enabled does not follow the control's enabled state.
    if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(v);
}

void TExDateTimePicker::SetVisible(bool v)
{
    TCustomDateTimePicker::SetVisible(v);
    if (FLabel) FLabel->SetVisible(v);
}

void TExDateTimePicker::SetBounds(int left, int top, int width, int height)
{
    TCustomDateTimePicker::SetBounds(left, top, width, height);
    // The label is only moved once it has a parent; Layout then re-places the embedded picker
    // against the new width.
    if (FLabel && FLabel->Parent()) PlaceLabel();
    Layout();
}

void TExDateTimePicker::EnableTimePicker()
{
    // This is used only when the check box is shown, so an unchecked box disables the time part.
    if (FTimePicker) FTimePicker->SetEnabled(Enabled() && Checked());
}

void TExDateTimePicker::Layout()
{
    if (!FTimePicker) return;
    FTimePicker->SetColor(Color());
    FTimePicker->SetEnabled(Enabled() && (Checked() || !ShowCheckbox()));
    FTimePicker->SetVisible(FKind == dkDateTime);
    if (FKind != dkDateTime) {
        // Colour, enabled state and visibility are set before the kind check; when the kind is no
        // longer dkDateTime, the embedded picker is deleted.
        delete FTimePicker;
        FTimePicker = nullptr;
        return;
    }
    // DateTime() combines the outer days with the embedded picker's own time, so this keeps its
    // time of day and only aligns the day.
    FTimePicker->TDateTimePicker::SetDateTime(DateTime());
    FTimePicker->TDateTimePicker::SetFormat(FTimeFormat);
    FTimePicker->SetFont(static_cast<const TControl*>(this)->Font());
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(static_cast<const TControl*>(this)->Font());
    std::string text = FTimePicker->Text();
    if (text.size() > 255) text.resize(255);
    // Example: text 60 px wide gives w 91; with W 200 and a theme active but not Metro, the left
    // edge is 200-91-34 = 75.
    const int w = scratch.Canvas().TextWidth(text) + 31;
    const int W = Width(), H = Height();
    if (IsThemeActive()) {
        if (MetroActive()) FTimePicker->SetBounds(W - w - 21, 1, w, H - 2);
        else FTimePicker->SetBounds(W - w - 34, 1, w, H - 2);
    } else {
        FTimePicker->SetBounds(W - w - 21, 2, w, H - 4);
    }
}

// --- label

std::string TExDateTimePicker::LabelCaption() const { return FLabel ? FLabel->Caption() : std::string(); }

void TExDateTimePicker::SetLabelCaption(const std::string& s)
{
    // The label is a sibling in the parent and is made on the first caption; with no parent yet,
    // the caption is dropped.
    if (!FLabel && Parent()) {
        FLabel = new TEditLabel(Parent());
        // If the label goes first, this callback clears the pointer so later calls see no label.
        FLabel->Gone = [this] { FLabel = nullptr; };
        FLabel->SetFont(FLabelFont);
        FLabel->OnClick = [this](TControl*) {
            if (OnLabelClick) OnLabelClick(this);
        };
        FLabel->OnDblClick = [this](TControl*) {
            if (OnLabelDblClick) OnLabelDblClick(this);
        };
    }
    if (!FLabel) return;
    FLabel->SetCaption(s);
    PlaceLabel();
}

void TExDateTimePicker::SetLabelFont(const TFont& f) { FLabelFont.Assign(f); }

void TExDateTimePicker::SetLabelPosition(TLabelPosition v)
{
    FLabelPosition = v;
    PlaceLabel();
}

void TExDateTimePicker::SetLabelMargin(int v)
{
    FLabelMargin = v;
    PlaceLabel();
}

void TExDateTimePicker::SetLabelTransparent(bool v)
{
    FLabelTransparent = v;
    PlaceLabel();
}

void TExDateTimePicker::SetLabelAlwaysEnabled(bool v)
{
    FLabelAlwaysEnabled = v;
    // Switching the option off leaves the label enabled until the next SetEnabled call.
    if (FLabel && v) FLabel->SetEnabled(true);
    Invalidate();
}

void TExDateTimePicker::PlaceLabel()
{
    if (!FLabel) return;
    FLabel->SetTransparent(FLabelTransparent);
    FLabel->SetFont(FParentFnt ? static_cast<const TControl*>(this)->Font() : FLabelFont);
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(FLabel->Font());
    const int tw = scratch.Canvas().TextWidth(FLabel->Caption());
    // Only the position is computed from the control's bounds, the caption's text width and the
    // margin; the label keeps its own size.
    const TPoint p = EditLabelPlace(FLabelPosition, Left(), Top(), Width(), Height(), FLabel->Width(), FLabel->Height(),
                                    tw, FLabelMargin);
    FLabel->SetBounds(p.X, p.Y, FLabel->Width(), FLabel->Height());
    FLabel->SetVisible(Visible());
}

// --- notifications

void TExDateTimePicker::DoChange()
{
    if (OnChange) OnChange(this);
}

void TExDateTimePicker::DoClick()
{
    if (OnClick) OnClick(this);
}

// The embedded time picker's OnKeyPress lands here and does nothing more.
void TExDateTimePicker::TimeKeyPress(TControl*, char32_t&) {}

void TExDateTimePicker::KeyPress(char32_t& Key)
{
    if (IsDigit(Key) && FAutoTab) {
        int y = 0, m = 0, d = 0;
        // The date parts are snapshotted before the digit; TCustomDateTimePicker::KeyPress then
        // applies the digit and posts the shift, which reaches the DoShiftFocus below.
        DecodeDate(DateTime(), y, m, d);
        Fy = static_cast<std::uint16_t>(y);
        FmDate = static_cast<std::uint16_t>(m);
        Fd = static_cast<std::uint16_t>(d);
    }
    TCustomDateTimePicker::KeyPress(Key);
}

void TExDateTimePicker::DoShiftFocus()
{
    if (FKind == dkTime) {
        TCustomDateTimePicker::DoShiftFocus();
        return;
    }
    int y = 0, m = 0, d = 0;
    DecodeDate(DateTime(), y, m, d);
    const bool dayChanged = d != Fd, monthChanged = m != FmDate, yearChanged = y != Fy;
    // No date part changed, so the digit did not complete a field and the caret stays put.
    if (!dayChanged && !monthChanged && !yearChanged) return;
    const std::string f = Format();
    auto focusTime = [this] {
        if (FTimePicker && FTimePicker->CanFocus()) FTimePicker->SetFocus();
    };
    if (!f.empty()) {
        const char c = f.back();
        // Example: with format "dd.MM.yyyy", finishing the day posts Right-arrow, while finishing
        // the year (last char 'y') moves focus into the time part.
        const bool lastField = (dayChanged && (c == 'd' || c == 'D')) || (monthChanged && (c == 'm' || c == 'M')) ||
                               (yearChanged && (c == 'y' || c == 'Y'));
        if (lastField) focusTime();
        else PostKeyDown(*this, VK_RIGHT);
        return;
    }
    // With no format, the year counts as the last field.
    if (dayChanged || monthChanged) PostKeyDown(*this, VK_RIGHT);
    else focusTime();
}

void TExDateTimePicker::DateTimeSent(bool noDate)
{
    TCustomDateTimePicker::DateTimeSent(noDate);
    if (!ShowCheckbox()) return;
    // The platform sends no change notice for a value the program sets, so
    // there is no echo to skip afterwards.
    EnableTimePicker();
    // The flag is reset after every value sent from code.
    FIgnoreTimePickerCheck = false;
}

void TExDateTimePicker::DateTimeChangeNotify(bool noDate)
{
    TCustomDateTimePicker::DateTimeChangeNotify(noDate);
    if (!ShowCheckbox()) return;
    // FIgnoreTimePickerCheck skips at most one notice, because it is reset after each one; noDate
    // (an unchecked box) disables the time part.
    if (FTimePicker && !FIgnoreTimePickerCheck) {
        EnableTimePicker();
        if (noDate) FTimePicker->SetEnabled(false);
    }
    FIgnoreTimePickerCheck = false;
}

void TExDateTimePicker::DoEnter()
{
    // The label is bold only while focused, and only when FFocusLabel is set; DoExit removes bold
    // in every case.
    if (FFocusLabel && FLabel) {
        TFont f = FLabel->Font();
        f.SetStyle(f.Style() + fsBold);
        FLabel->SetFont(f);
    }
    TCustomDateTimePicker::DoEnter();
}

void TExDateTimePicker::DoExit()
{
    if (FLabel) {
        TFont f = FLabel->Font();
        f.SetStyle(f.Style() - fsBold);
        FLabel->SetFont(f);
    }
    TCustomDateTimePicker::DoExit();
}

void TExDateTimePicker::PaintAfter(TCanvas& Canvas)
{
    TCustomDateTimePicker::PaintAfter(Canvas);
    if (FFirstRun) {
        FFirstRun = false;
        // Only the first paint posts one Layout, which runs after that paint has finished.
        PostToControl(*this, [this] { Layout(); });
    }
}
