/*
 * Implements the date-time picker on a QDateTimeEdit inside a plain box widget, with a check box
 * to its left that is hidden by default. The format helpers turn the locale's date and time
 * formats into picker formats, and picker formats into Qt display formats; ApplyFormat runs them
 * when the kind, mode or format changes. The value lives in Impl as a TDateTime: Show copies it
 * into the edit, and TakeFromEdit copies the edited fields back. programmatic_ counts changes made
 * by the program so the edit's change signal does not report them. Impl's event filter routes the
 * edit's keys and focus, and the calendar window's show and hide, to the control's virtual
 * handlers.
 */
#include "platform/DateTimePicker.h"

#include "platform/ControlsImpl.h"
#include "platform/services/SysUtils.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>

#include <algorithm>
#include <cctype>
#include <cmath>

// --- formats -------------------------------------------------------------------------

namespace {

// Runs of the same letter in a format, with quoted parts kept as they are.
template <class Fn>
void ForEachRun(const std::string& f, Fn fn)
{
    // Walks the format from left to right, handing fn each longest run of one character, or each
    // quoted part together with its quotes. Example: "dd'x'MM" gives ('d', "dd"), ('\'', "'x'"),
    // ('M', "MM").
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'') {
            size_t j = f.find('\'', i + 1);
            // With no closing quote, the quoted run takes everything to the end of the string.
            if (j == std::string::npos) j = f.size() - 1;
            fn('\'', f.substr(i, j - i + 1));
            i = j + 1;
            continue;
        }
        size_t j = i;
        while (j < f.size() && f[j] == c) ++j;
        fn(c, f.substr(i, j - i));
        i = j;
    }
}

// Wraps s in single quotes and doubles any quote inside it, so the Qt format shows the text
// literally.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

} // namespace

// Maps each run of the picker format to its Qt form, capping d and M at four letters. Example:
// "d/M/yyyyy" becomes "d/M/yyyy", and "ttt" becomes "AP".
std::string PlatformDateTimeFormat(const std::string& f)
{
    std::string out;
    ForEachRun(f, [&](char c, const std::string& run) {
        const size_t n = run.size();
        switch (c) {
        case '\'': out += run; break;
        case 'd': out += std::string(std::min<size_t>(n, 4), 'd'); break;
        case 'M': out += std::string(std::min<size_t>(n, 4), 'M'); break;
        case 'y': out += n <= 2 ? "yy" : "yyyy"; break;
        case 'h': out += n == 1 ? "h" : "hh"; break;
        case 'H': out += n == 1 ? "H" : "HH"; break;
        case 'm': out += n == 1 ? "m" : "mm"; break;
        case 's': out += n == 1 ? "s" : "ss"; break;
        case 't': out += n == 1 ? "A" : "AP"; break;
        // Letters are quoted so that no leftover letter is read as a Qt field; other characters
        // pass through unquoted.
        default:
            // Anything else is shown as it stands.
            if (std::isalpha(static_cast<unsigned char>(c))) out += Quote(run);
            else out += run;
            break;
        }
    });
    return out;
}

// Converts a format-settings date format, where month is m in either case, into picker letters,
// and writes the locale's date separator for each slash. Example: "dd/mm/yyyy" with separator '.'
// becomes "dd.MM.yyyy".
std::string PickerFormatOfDateFormat(const std::string& f)
{
    const TFormatSettings& fs = FormatSettings();
    std::string out;
    ForEachRun(f, [&](char c, const std::string& run) {
        const size_t n = run.size();
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'd': out += std::string(std::min<size_t>(n, 4), 'd'); break;
        case 'm': out += std::string(std::min<size_t>(n, 4), 'M'); break;
        case 'y': out += n <= 2 ? "yy" : "yyyy"; break;
        case '/': out += std::string(n, fs.DateSeparator); break;
        case '\'': out += run; break;
        default: out += run; break;
        }
    });
    return out;
}

// Converts a format-settings time format, where n means minutes, into picker letters. An AM/PM
// marker switches hours to the 1..12 form and becomes tt. Example: "h:nn am/pm" with ':' as the
// separator gives "h:mm tt".
std::string PickerFormatOfTimeFormat(const std::string& f)
{
    const TFormatSettings& fs = FormatSettings();
    const bool ampm = LowerCase(f).find("am/pm") != std::string::npos || LowerCase(f).find("ampm") != std::string::npos;
    std::string src = f;
    // The first occurrence of each marker spelling is replaced by a single placeholder character,
    // so the whole marker maps to one tt run instead of separate letter runs.
    for (const char* marker : {"am/pm", "AM/PM", "ampm", "AMPM"}) {
        const size_t p = src.find(marker);
        if (p != std::string::npos) src.replace(p, std::string(marker).size(), "\x01");
    }
    std::string out;
    ForEachRun(src, [&](char c, const std::string& run) {
        const size_t n = run.size();
        switch (std::tolower(static_cast<unsigned char>(c))) {
        // With a marker the 12-hour h/hh is used, otherwise the 24-hour H/HH, whatever case the
        // source used.
        case 'h': out += ampm ? (n == 1 ? "h" : "hh") : (n == 1 ? "H" : "HH"); break;
        case 'n': out += n == 1 ? "m" : "mm"; break;
        case 's': out += n == 1 ? "s" : "ss"; break;
        case ':': out += std::string(n, fs.TimeSeparator); break;
        case '\x01': out += "tt"; break;
        default: out += run; break;
        }
    });
    return out;
}

// --- values --------------------------------------------------------------------------

namespace {

// Day 0 of TDateTime: whole days count from this date.
const QDate& Epoch()
{
    static const QDate e(1899, 12, 30);
    return e;
}

// Converts a TDateTime to a UTC QDateTime. The whole part gives the days from Epoch, and the size
// of the fraction gives the time of day, also for negative values. Example: -1.25 gives 1899-12-29
// 06:00.
QDateTime ToQ(TDateTime v)
{
    double days = std::trunc(v);
    long long ms = std::llround(std::fabs(v - days) * 86400000.0);
    // Rounding can reach a full day; for example, a fraction of 0.9999999999 rounds to 86400000
    // ms. That day is carried into the day count, away from zero, so the time stays below
    // midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += v < 0 ? -1 : 1;
    }
    return QDateTime(Epoch().addDays(static_cast<qint64>(days)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

// The inverse of ToQ: for days before Epoch the time is subtracted, so 1899-12-29 06:00 gives
// -1.25 again.
TDateTime FromQ(const QDateTime& dt)
{
    const double days = static_cast<double>(Epoch().daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

} // namespace

// --- widgets ------------------------------------------------------------------------------

namespace {

// The control's own widget. It reports each resize, which the picker answers by laying out the
// edit and the check box, and it passes mouse moves on in its own coordinates.
class Box : public QWidget {
public:
    explicit Box(std::function<void()> resized) : resized_(std::move(resized)) {}
    std::function<void(int, int, Qt::KeyboardModifiers)> mouseMoved;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        resized_();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        if (mouseMoved) mouseMoved(p.x(), p.y(), e->modifiers());
        QWidget::mouseMoveEvent(e);
    }

private:
    std::function<void()> resized_;
};

// The date-time edit: fields as the picker's (see the header).
class Edit : public QDateTimeEdit {
public:
    explicit Edit(TDateTimePicker* c) : control(c) {}
    TDateTimePicker* control;
    // Runs after the platform has painted the edit; the picker sets it to PaintAfter.
    std::function<void(TCanvas&)> paintAfter;
    std::function<void(int, int, Qt::KeyboardModifiers)> mouseMoved;

    QLineEdit* Field() const { return lineEdit(); }
    // Selects field i and puts the caret in it. An index outside 0..sectionCount-1 is ignored, so
    // Left on the first field or Right on the last does nothing.
    void SelectField(int i)
    {
        if (i < 0 || i >= sectionCount()) return;
        setCurrentSectionIndex(i);
        setSelectedSection(sectionAt(i));
    }
    // Runs the platform's key handling directly, skipping both the Left/Right and digit logic
    // below and the event filter, since no event is sent; used to type a character that KeyPress
    // replaced.
    void PlatformKey(QKeyEvent* e) { QDateTimeEdit::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Only Left and Right without Ctrl, Alt or Shift move between fields; with a modifier the
        // platform handles them.
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        if (plain && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
            SelectField(currentSectionIndex() + (e->key() == Qt::Key_Right ? 1 : -1));
            e->accept();
            return;
        }
        // Records, before the platform handles the key, whether a single digit was typed and which
        // field had the caret.
        const bool digit = e->text().size() == 1 && e->text()[0].isDigit();
        const int section = currentSectionIndex();
        QDateTimeEdit::keyPressEvent(e);
        // A completed field keeps the caret: the next digit starts it anew.
        if (digit && currentSectionIndex() != section) SelectField(section);
    }
    // Lets the picker draw on top of the finished frame. The painter is shifted by the edit's
    // position, so the canvas uses the box's coordinates, which are the control's.
    void paintEvent(QPaintEvent* e) override
    {
        QDateTimeEdit::paintEvent(e);
        if (!paintAfter) return;
        QPainter p(this);
        p.translate(-pos());
        TCanvas canvas(&p);
        paintAfter(canvas);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Adds the edit's position so that moves are reported in box coordinates, as Box reports
        // them.
        const QPoint p = e->position().toPoint() + pos();
        if (mouseMoved) mouseMoved(p.x(), p.y(), e->modifiers());
        QDateTimeEdit::mouseMoveEvent(e);
    }
};

} // namespace

// Connects the Qt widgets to the control: it holds the value, the edit and the calendar window,
// and filters their events.
struct TDateTimePicker::Impl : QObject {
    // Keys count only when they come from the picker's own edit (a key the
    // edit passes on reaches the box too, on its way to the window).
    struct KeyScope {
        // Raises keyDepth_ while a key from the edit is being handled. DoKeyDown, DoKeyPress and
        // DoKeyUp do nothing while keyDepth_ is 0, so a key that reaches them another way is
        // ignored.
        explicit KeyScope(TDateTimePicker* c) : control(c) { ++control->keyDepth_; }
        ~KeyScope() { --control->keyDepth_; }
        TDateTimePicker* control;
    };
    TDateTimePicker* control = nullptr;
    Edit* edit = nullptr;
    TDateTime value = 0;
    QWidget* popup = nullptr;
    QPushButton* today = nullptr;

    // Returning true stops the event before the edit sees it; every path that leaves the key to
    // the edit returns false.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The calendar window's show and hide become DropDown and CloseUp, whatever opened or
        // closed it; the event still goes on.
        if (o == popup) {
            if (e->type() == QEvent::Show) control->DropDown();
            else if (e->type() == QEvent::Hide) control->CloseUp();
            return false;
        }
        if (o != edit) return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            const TShiftState sh = ToShift(ke->modifiers());
            int vk = ToVirtualKey(ke->key());
            const KeyScope scope(control);
            // A KeyDown handler that sets the key to 0 swallows it before the edit sees it.
            if (vk && control->DoKeyDown(vk, sh)) return true;
            // F4 and Alt+Down toggle the calendar and are consumed even with no calendar, in which
            // case SetDroppedDown returns at once.
            if (vk == VK_F4 || (vk == VK_DOWN && sh.Contains(ssAlt))) {
                control->SetDroppedDown(!control->DroppedDown());
                return true;
            }
            // Only Return, Escape, Backspace and printable text become KeyPress characters (13,
            // 27, 8, or the first code point), and only without Ctrl or Alt.
            char32_t ch = 0;
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) ch = 13;
            else if (ke->key() == Qt::Key_Escape) ch = 27;
            else if (ke->key() == Qt::Key_Backspace) ch = 8;
            else if (!ke->text().isEmpty() && ke->text()[0].unicode() >= 32) ch = ke->text().toUcs4().value(0);
            if (ch && !sh.Contains(ssCtrl) && !sh.Contains(ssAlt)) {
                const char32_t typed = ch;
                if (control->DoKeyPress(ch)) return true;
                // When the handler replaced the character, the new one is typed into the edit
                // instead of the original, through PlatformKey so the filter does not run twice.
                if (ch != typed) {
                    QKeyEvent other(QEvent::KeyPress, ke->key(), ke->modifiers(), QString::fromUcs4(&ch, 1));
                    edit->PlatformKey(&other);
                    return true;
                }
            }
            return false;
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            int vk = ToVirtualKey(ke->key());
            const KeyScope scope(control);
            return vk && control->DoKeyUp(vk, ToShift(ke->modifiers()));
        }
        case QEvent::FocusIn:
            // Focus coming back from the calendar popup does not count as entering the control
            // again.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) control->DoEnter();
            return false;
        case QEvent::FocusOut:
            // Losing focus to the popup, or while the calendar is open, does not count as leaving.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && !control->DroppedDown())
                control->DoExit();
            return false;
        default: return false;
        }
    }

    // The value the edit shows; the fields it does not show keep theirs.
    void TakeFromEdit()
    {
        const QDateTime shown = edit->dateTime();
        QDateTime now = ToQ(value);
        const auto sections = edit->displayedSections();
        if (sections & QDateTimeEdit::DateSections_Mask) now.setDate(shown.date());
        if (sections & QDateTimeEdit::TimeSections_Mask) {
            QTime t = now.time();
            const QTime s = shown.time();
            // An AM/PM field also takes the shown hour, because switching it changes the hour.
            // Milliseconds always keep the old value.
            t = QTime((sections & (QDateTimeEdit::HourSection | QDateTimeEdit::AmPmSection)) ? s.hour() : t.hour(),
                      (sections & QDateTimeEdit::MinuteSection) ? s.minute() : t.minute(),
                      (sections & QDateTimeEdit::SecondSection) ? s.second() : t.second(), t.msec());
            now.setTime(t);
        }
        value = FromQ(now);
    }

    // Puts the value into the edit. programmatic_ is raised, so the edit's change signal returns
    // without reporting it as a user change.
    void Show()
    {
        ++control->programmatic_;
        edit->setDateTime(ToQ(value));
        --control->programmatic_;
    }

    // Null unless the edit is in calendar-popup mode, which ApplyFormat sets only for the date
    // kind in combo mode when date fields are shown.
    QCalendarWidget* Calendar() const { return edit->calendarPopup() ? edit->calendarWidget() : nullptr; }

    // Brings the calendar in line with weekNumbers_, todayMark_ and showToday_. It does nothing
    // while there is no calendar, so the setters may call it at any time; ApplyFormat and
    // SetDroppedDown call it again later.
    void StyleCalendar()
    {
        QCalendarWidget* cal = Calendar();
        if (!cal) return;
        // When the calendar sits in a window not seen before, the filter is installed on that
        // window and a new Today button is made for it.
        if (popup != cal->window()) {
            popup = cal->window();
            popup->installEventFilter(this);
            today = nullptr;
        }
        cal->setVerticalHeaderFormat(control->weekNumbers_ ? QCalendarWidget::ISOWeekNumbers
                                                           : QCalendarWidget::NoVerticalHeader);
        cal->setFirstDayOfWeek(Qt::Monday);
        // A null date clears every date's format, so a mark left from an earlier day or an earlier
        // setting does not stay.
        cal->setDateTextFormat(QDate(), QTextCharFormat());
        if (control->todayMark_) {
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            f.setFontUnderline(true);
            cal->setDateTextFormat(QDate::currentDate(), f);
        }
        // The Today button is added once per window, and only when the window has a layout to take
        // it.
        if (!today && popup->layout()) {
            today = new QPushButton(popup);
            today->setFlat(true);
            popup->layout()->addWidget(today);
            QObject::connect(today, &QPushButton::clicked, today, [this] {
                const TDateTime now = ::Now();
                control->SetDroppedDown(false);
                // Today keeps the current time of day: Now's whole days plus the old value's
                // fraction. Example: a value of 45000.75 and Now of 45123.4 give 45123.75.
                value = std::trunc(now) + (value - std::trunc(value));
                Show();
                // Show keeps the edit's signal from reporting the change, so this user change is
                // reported here.
                control->DateTimeChangeNotify(false);
            });
        }
        if (today) {
            today->setText(QString::fromStdString("Today: " + DateToStr(::Now())));
            today->setVisible(control->showToday_);
        }
    }
};

// Builds the box as the control's widget, then the edit inside it, then the check box. The value
// starts at today's date with no time, and the format is applied before the value is first shown.
TDateTimePicker::TDateTimePicker(TWinControl* parent) : TWinControl(parent, nullptr), d_(std::make_unique<Impl>())
{
    d_->control = this;
    // Each resize of the box lays out the edit and the check box, then runs Resized.
    auto* box = new Box([this] {
        Layout();
        Resized();
    });
    AttachWidget(box);
    tabStop_ = true;
    box->setFocusPolicy(Qt::StrongFocus);
    d_->edit = new Edit(this);
    d_->edit->setParent(box);
    d_->edit->show();
    d_->edit->setTimeSpec(Qt::UTC);
    d_->edit->setMinimumDateTime(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
    d_->edit->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    d_->edit->setMouseTracking(true);
    d_->edit->installEventFilter(d_.get());
    d_->edit->paintAfter = [this](TCanvas& c) { PaintAfter(c); };
    d_->edit->mouseMoved = [this](int x, int y, Qt::KeyboardModifiers m) { MouseMove(ToShift(m), x, y); };
    // Focus given to the control goes to the edit, where the event filter sees it.
    box->setFocusProxy(d_->edit);
    box->setMouseTracking(true);
    box->mouseMoved = [this](int x, int y, Qt::KeyboardModifiers m) { MouseMove(ToShift(m), x, y); };
    checkBox_ = new TCheckBox(this);
    checkBox_->SetCaption("");
    checkBox_->SetChecked(true);
    // The check box never takes focus, so keyboard focus stays on the edit.
    checkBox_->Widget()->setFocusPolicy(Qt::NoFocus);
    checkBox_->SetVisible(false);
    // A click enables the edit only while the box is checked. While programmatic_ is raised, as in
    // SetChecked, the click is not reported as a user change.
    checkBox_->OnClick = [this](TControl*) {
        d_->edit->setEnabled(Enabled() && checkBox_->Checked());
        if (programmatic_) return;
        DateTimeChangeNotify(!checkBox_->Checked());
    };
    // User edits copy the shown fields into the value and are reported; changes the program makes
    // through Show or ApplyFormat are skipped.
    QObject::connect(d_->edit, &QDateTimeEdit::dateTimeChanged, d_->edit, [this](const QDateTime&) {
        if (programmatic_) return;
        d_->TakeFromEdit();
        DateTimeChangeNotify(false);
    });
    d_->value = std::trunc(::Now());
    ApplyFormat();
    d_->Show();
    // The default size is 186 by 21 pixels; the first layout follows.
    box->resize(186, 21);
    Layout();
}

TDateTimePicker::~TDateTimePicker()
{
    // The filters are removed before Impl is destroyed, so no event reaches Impl after it is gone.
    if (d_->popup) d_->popup->removeEventFilter(d_.get());
    d_->edit->removeEventFilter(d_.get());
}

TDateTime TDateTimePicker::DateTime() const { return d_->value; }

void TDateTimePicker::SetDateTime(TDateTime v)
{
    // A bound of 0 means no limit; otherwise the value is clamped into the range. Example: a
    // minDate_ of 45000 turns 44999.5 into 45000.
    if (minDate_ != 0 && v < minDate_) v = minDate_;
    if (maxDate_ != 0 && v > maxDate_) v = maxDate_;
    // The same value again leaves the fields (and a number being typed) alone.
    if (v != d_->value) {
        d_->value = v;
        d_->Show();
    }
    // DateTimeSent runs even when the value was unchanged.
    DateTimeSent(false);
}

TDateTime TDateTimePicker::Date() const { return std::trunc(d_->value); }

void TDateTimePicker::SetDate(TDateTime v)
{
    // The time is the size of the fraction. For a negative day it is subtracted, matching ToQ, so
    // SetDate(-2) on a value of 10.25 gives -2.25.
    const TDateTime t = std::fabs(d_->value - std::trunc(d_->value));
    const TDateTime day = std::trunc(v);
    SetDateTime(day >= 0 ? day + t : day - t);
}

TDateTime TDateTimePicker::Time() const { return std::fabs(d_->value - std::trunc(d_->value)); }

void TDateTimePicker::SetTime(TDateTime v)
{
    const TDateTime day = std::trunc(d_->value);
    // Same sign rule as SetDate: SetTime(0.5) on a value of -3.25 gives -3.5.
    const TDateTime t = std::fabs(v - std::trunc(v));
    SetDateTime(day >= 0 ? day + t : day - t);
}

void TDateTimePicker::SetEnabled(bool v)
{
    TWinControl::SetEnabled(v);
    // The edit stays disabled while the check box is cleared, even when the control is enabled.
    d_->edit->setEnabled(v && Checked());
    checkBox_->SetEnabled(v);
}

void TDateTimePicker::SetMinDate(TDateTime v) { minDate_ = v; }
void TDateTimePicker::SetMaxDate(TDateTime v) { maxDate_ = v; }

void TDateTimePicker::SetKind(TDateTimeKind k)
{
    kind_ = k;
    ApplyFormat();
}

void TDateTimePicker::SetDateMode(TDTDateMode m)
{
    dateMode_ = m;
    ApplyFormat();
}

void TDateTimePicker::SetFormat(const std::string& f)
{
    if (f == format_) return;
    format_ = f;
    ApplyFormat();
}

void TDateTimePicker::ApplyFormat()
{
    std::string f = format_;
    // An empty format falls back to the locale: the long time for the time kind, the short date
    // otherwise.
    if (f.empty())
        f = kind_ == TDateTimeKind::dtkTime ? PickerFormatOfTimeFormat(FormatSettings().LongTimeFormat)
                                            : PickerFormatOfDateFormat(FormatSettings().ShortDateFormat);
    // setDisplayFormat and setDateTime can emit dateTimeChanged; the raised counter keeps those
    // emissions from counting as user changes.
    ++programmatic_;
    d_->edit->setDisplayFormat(QString::fromStdString(PlatformDateTimeFormat(f)));
    // The calendar drops down only for the date kind in combo mode, and only when the format shows
    // a date field.
    const bool calendar = kind_ == TDateTimeKind::dtkDate && dateMode_ == TDTDateMode::dmComboBox &&
                          (d_->edit->displayedSections() & QDateTimeEdit::DateSections_Mask);
    d_->edit->setCalendarPopup(calendar);
    // The value is put back after the format change, which may have altered what the edit holds.
    d_->edit->setDateTime(ToQ(d_->value));
    --programmatic_;
    // Styled after the popup mode is set, since Calendar returns null until then.
    d_->StyleCalendar();
}

std::string TDateTimePicker::Text() const { return d_->edit->text().toStdString(); }
int TDateTimePicker::CurrentField() const { return d_->edit->currentSectionIndex(); }
int TDateTimePicker::FieldCount() const { return d_->edit->sectionCount(); }
void TDateTimePicker::SetCurrentField(int i) { d_->edit->SelectField(i); }

void TDateTimePicker::SetShowCheckbox(bool v)
{
    showCheckbox_ = v;
    checkBox_->SetVisible(v);
    // Hiding the check box also checks it, so Checked stays true without it.
    if (!v) SetChecked(true);
    Layout();
}

bool TDateTimePicker::Checked() const { return !showCheckbox_ || checkBox_->Checked(); }

void TDateTimePicker::SetChecked(bool v)
{
    ++programmatic_;
    checkBox_->SetChecked(v);
    d_->edit->setEnabled(Enabled() && checkBox_->Checked());
    --programmatic_;
    // Reported as a change made by the program, with noDate when the box was cleared.
    DateTimeSent(!v);
}

bool TDateTimePicker::DroppedDown() const { return d_->popup && d_->popup->isVisible(); }

void TDateTimePicker::SetDroppedDown(bool v)
{
    QCalendarWidget* cal = d_->Calendar();
    // Nothing happens without a calendar, or when it is already in the requested state, so
    // DropDown and CloseUp (run from the window's show and hide) are not repeated.
    if (!cal || v == DroppedDown()) return;
    d_->StyleCalendar();
    if (!v) {
        d_->popup->hide();
        return;
    }
    // The calendar opens on the value's date, just below the edit, and takes focus; the FocusOut
    // this causes is ignored because the popup is then visible.
    cal->setSelectedDate(ToQ(d_->value).date());
    const QPoint below = d_->edit->mapToGlobal(QPoint(0, d_->edit->height()));
    d_->popup->move(below);
    d_->popup->show();
    cal->setFocus();
}

void TDateTimePicker::SetCalendarWeekNumbers(bool v)
{
    weekNumbers_ = v;
    d_->StyleCalendar();
}

void TDateTimePicker::SetCalendarShowToday(bool v)
{
    showToday_ = v;
    d_->StyleCalendar();
}

void TDateTimePicker::SetCalendarTodayMark(bool v)
{
    todayMark_ = v;
    d_->StyleCalendar();
}

TSize TDateTimePicker::CalendarMinimumSize() const
{
    QCalendarWidget* cal = d_->Calendar();
    if (!cal) return {};
    const QSize s = cal->window()->minimumSizeHint();
    return {s.width(), s.height()};
}

TSize TDateTimePicker::CalendarSize() const
{
    // popup is set only by StyleCalendar, so the size is empty until a calendar has been styled.
    if (!d_->popup) return {};
    return {d_->popup->width(), d_->popup->height()};
}

void TDateTimePicker::SetCalendarSize(int w, int h)
{
    if (d_->popup) d_->popup->resize(w, h);
}

void TDateTimePicker::Layout()
{
    // Layout can run from Box's resize before the constructor has made the edit and the check box.
    if (!d_ || !d_->edit || !checkBox_) return;
    // With the check box shown, the edit starts 18 pixels in, and the 16-pixel box sits at x 2,
    // centred vertically and never above the top. Example: a height of 21 puts the box at y 2.
    const int cb = showCheckbox_ ? 18 : 0;
    if (showCheckbox_) checkBox_->SetBounds(2, std::max((Height() - 16) / 2, 0), 16, 16);
    d_->edit->setGeometry(cb, 0, std::max(Width() - cb, 0), Height());
}

void TDateTimePicker::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TDateTimePicker::KeyPress(char32_t& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TDateTimePicker::KeyUp(int& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// The base ignores noDate and runs Change.
void TDateTimePicker::DateTimeChangeNotify(bool) { Change(); }

void TDateTimePicker::Change()
{
    if (OnChange) OnChange(this);
}

// The base does nothing.
void TDateTimePicker::DateTimeSent(bool) {}

void TDateTimePicker::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TDateTimePicker::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

void TDateTimePicker::MouseMove(TShiftState, int, int) {}
void TDateTimePicker::PaintAfter(TCanvas&) {}

// Only keys that arrive through the edit's filter (keyDepth_ above 0) reach KeyDown; a key the
// handler sets to 0 is reported as handled. DoKeyPress and DoKeyUp follow the same rule.
bool TDateTimePicker::DoKeyDown(int& key, TShiftState shift)
{
    if (!keyDepth_) return false;
    KeyDown(key, shift);
    return key == 0;
}

bool TDateTimePicker::DoKeyPress(char32_t& key)
{
    if (!keyDepth_) return false;
    KeyPress(key);
    return key == 0;
}

bool TDateTimePicker::DoKeyUp(int& key, TShiftState shift)
{
    if (!keyDepth_) return false;
    KeyUp(key, shift);
    return key == 0;
}
