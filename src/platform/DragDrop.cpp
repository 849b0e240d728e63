/*
 * Keeps a process-wide registry of named clipboard formats, a data object that serves ready byte
 * blocks by format, and the mapping between those formats and mime types. DoDragDrop runs the drag
 * loop through one of three paths: a function installed with SetDoDragDrop, Qt's own QDrag loop,
 * or LocalDrag, which follows mouse events itself on the offscreen and minimal platforms. DropHook
 * is an event filter on a registered widget that turns Qt's drag events into IDropTarget and
 * watcher calls. DataObjectFromMime turns an incoming QMimeData back into blocks. The registry,
 * the installed loop and the local drag's last pointer position are state shared by all of these.
 */
#include "platform/DragDrop.h"

#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/services/SysUtils.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QByteArray>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <mutex>

// --- named formats ---------------------------------------------------------------------------

namespace {

// Index i of names stands for id 0xC000 + i; names are only ever appended, so an id keeps its name
// for the life of the process, and lock guards every read and write.
struct FormatRegistry {
    std::mutex lock;
    std::vector<std::string> names; // id 0xC000 + index
};

// A function-local static, built on first use, so registration works even during static
// initialisation elsewhere.
FormatRegistry& Registry()
{
    static FormatRegistry r;
    return r;
}

constexpr unsigned short FirstNamedFormat = 0xC000;

} // namespace

// Linear search with SameText first, so registering a name again returns its old id. Example: the
// first new name gets 0xC000 and the second 0xC001.
unsigned short RegisterClipboardFormat(const std::string& name)
{
    // 0 is the "no format" answer that DataObjectFromMime also checks for.
    if (name.empty()) return 0;
    FormatRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    for (size_t i = 0; i < r.names.size(); ++i)
        if (SameText(r.names[i], name)) return static_cast<unsigned short>(FirstNamedFormat + i);
    // At most 0x3FFF names, so the highest id is 0xC000 + 0x3FFE = 0xFFFE and never wraps past
    // 0xFFFF; any further new name gets 0.
    if (r.names.size() >= 0x3FFF) return 0;
    r.names.push_back(name);
    return static_cast<unsigned short>(FirstNamedFormat + r.names.size() - 1);
}

std::string ClipboardFormatName(unsigned short id)
{
    FormatRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    // Ids below 0xC000 (the predefined formats such as CF_UNICODETEXT) and ids not yet handed out
    // have no name and give an empty string.
    if (id < FirstNamedFormat || size_t(id - FirstNamedFormat) >= r.names.size()) return {};
    return r.names[size_t(id - FirstNamedFormat)];
}

// --- a data object of ready blocks ---------------------------------------------------------------

namespace {

// Enumerator over a snapshot of format ids with a cursor; it reports every entry as content aspect
// in global memory, the only medium TBlockDataObject serves.
class TBlockEnum : public IEnumFormatEtc {
public:
    TBlockEnum(std::vector<unsigned short> formats, size_t index) : formats_(std::move(formats)), index_(index) {}
    // Fills as many entries as remain. Example: three formats with the cursor at 2 and celt 2
    // gives one entry, fetched 1 and S_FALSE.
    HRESULT Next(unsigned celt, TFormatEtc* rgelt, unsigned* fetched) override
    {
        unsigned n = 0;
        while (n < celt && index_ < formats_.size()) {
            rgelt[n] = TFormatEtc{formats_[index_], false, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            ++n;
            ++index_;
        }
        if (fetched) *fetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    // Skipping past the end parks the cursor at the end and reports S_FALSE.
    HRESULT Skip(unsigned celt) override
    {
        index_ += celt;
        if (index_ > formats_.size()) {
            index_ = formats_.size();
            return S_FALSE;
        }
        return S_OK;
    }
    HRESULT Reset() override
    {
        index_ = 0;
        return S_OK;
    }
    // The clone copies both the ids and the current position, so it carries on from the same place
    // independently.
    HRESULT Clone(std::shared_ptr<IEnumFormatEtc>& out) override
    {
        out = std::make_shared<TBlockEnum>(formats_, index_);
        return S_OK;
    }

private:
    std::vector<unsigned short> formats_;
    size_t index_;
};

} // namespace

// A format added twice keeps its first place in the order and gets the new bytes; otherwise the
// block is appended, so the enumeration order is the order of first Add.
void TBlockDataObject::Add(unsigned short format, std::vector<std::uint8_t> bytes)
{
    auto block = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    for (auto& b : blocks_)
        if (b.first == format) {
            b.second = block;
            return;
        }
    blocks_.emplace_back(format, block);
}

HRESULT TBlockDataObject::QueryGetData(const TFormatEtc& format)
{
    // Only the content aspect is served, and only to a request whose tymed bits include global
    // memory.
    if (format.dwAspect != DVASPECT_CONTENT || !(format.tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    for (const auto& b : blocks_)
        if (b.first == format.cfFormat) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT TBlockDataObject::GetData(const TFormatEtc& format, TStgMedium& medium)
{
    // The medium is cleared first, so a failed call always leaves it empty.
    medium = TStgMedium();
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    for (const auto& b : blocks_)
        if (b.first == format.cfFormat) {
            medium.tymed = TYMED_HGLOBAL;
            // The receiver gets its own copy, as with a block handed over.
            medium.hGlobal = std::make_shared<std::vector<std::uint8_t>>(*b.second);
            return S_OK;
        }
    return DV_E_FORMATETC;
}

HRESULT TBlockDataObject::EnumFormatEtc(unsigned direction, std::shared_ptr<IEnumFormatEtc>& out)
{
    // Only the get direction is enumerated; the enumerator snapshots the formats present now, so a
    // later Add is not seen by it.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<unsigned short> f;
    for (const auto& b : blocks_) f.push_back(b.first);
    out = std::make_shared<TBlockEnum>(std::move(f), 0);
    return S_OK;
}

// Unregistered ids, and predefined ones other than CF_UNICODETEXT, give an empty type. Example: a
// format named "My Format" travels as "application/x-zelvator-my-format"; only blanks become "-",
// and other characters are just lowered.
std::string FormatMimeType(unsigned short format)
{
    if (format == CF_UNICODETEXT) return "text/plain";
    const std::string name = ClipboardFormatName(format);
    if (name.empty()) return {};
    if (SameText(name, "Rich Text Format")) return "text/rtf";
    std::string m = "application/x-zelvator-";
    for (char ch : name) m += (ch == ' ') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return m;
}

// Inserts "drag-" after the program's prefix, e.g. "application/x-zelvator-my-format" becomes
// "application/x-zelvator-drag-my-format"; "text/plain", "text/rtf" and an empty type fail the
// prefix test and come back unchanged.
std::string DragMimeType(unsigned short format)
{
    const std::string m = FormatMimeType(format);
    const std::string own = "application/x-zelvator-";
    if (m.compare(0, own.size(), own) != 0) return m;
    return own + "drag-" + m.substr(own.size());
}

// --- the window system's drag loop -----------------------------------------------------------------

namespace {

// Holds the loop set by SetDoDragDrop; while empty, DoDragDrop uses QtDragLoop.
TDoDragDropFn& DragLoop()
{
    static TDoDragDropFn fn;
    return fn;
}

// Where the in-process drag loop saw the pointer last (while it runs).
bool g_localDragRuns = false;
QPoint g_localDragPos;

QString MimeOfFormat(unsigned short format) { return QString::fromStdString(DragMimeType(format)); }

// Returns a copy of the block, or an empty vector when the object refuses the format or hands back
// no block, so a failure reads the same as an empty block.
std::vector<std::uint8_t> BlockOf(IDataObject& data, unsigned short format)
{
    TStgMedium m;
    if (data.GetData(TFormatEtc{format, false, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, m) != S_OK || !m.hGlobal)
        return {};
    return *m.hGlobal;
}

// The caller owns the returned QMimeData. Formats are pulled one at a time, and each format the
// object refuses to serve is skipped.
QMimeData* MimeOf(IDataObject& data)
{
    auto* mime = new QMimeData;
    std::shared_ptr<IEnumFormatEtc> en;
    if (data.EnumFormatEtc(DATADIR_GET, en) == S_OK && en) {
        TFormatEtc f;
        unsigned got = 0;
        // The loop ends on S_FALSE, which Next gives once the list is exhausted.
        while (en->Next(1, &f, &got) == S_OK && got == 1) {
            if (data.QueryGetData(f) != S_OK) continue;
            if (f.cfFormat == CF_UNICODETEXT) {
                std::vector<std::uint8_t> b = BlockOf(data, f.cfFormat);
                std::u16string w;
                // Reads little-endian UTF-16 units up to the first zero unit; a trailing odd byte
                // is ignored. Example: bytes 41 00 00 00 give "A".
                for (size_t i = 0; i + 1 < b.size(); i += 2) {
                    char16_t u = char16_t(b[i] | (b[i + 1] << 8));
                    if (u == 0) break;
                    w += u;
                }
                mime->setText(QString::fromStdU16String(w));
                continue;
            }
            const QString type = MimeOfFormat(f.cfFormat);
            // Unregistered formats have no type and are left out; text/plain is skipped so no
            // other format can overwrite the text set above.
            if (type.isEmpty() || type == QStringLiteral("text/plain")) continue;
            std::vector<std::uint8_t> b = BlockOf(data, f.cfFormat);
            mime->setData(type, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
        }
    }
    return mime;
}

Qt::DropActions ActionsOf(int effects)
{
    Qt::DropActions a;
    if (effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
    return a;
}

// Maps one chosen action; IgnoreAction and any other value become DROPEFFECT_NONE.
int EffectOf(Qt::DropAction a)
{
    switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

int EffectsOf(Qt::DropActions a)
{
    int e = 0;
    if (a & Qt::CopyAction) e |= DROPEFFECT_COPY;
    if (a & Qt::MoveAction) e |= DROPEFFECT_MOVE;
    if (a & Qt::LinkAction) e |= DROPEFFECT_LINK;
    return e;
}

TShiftState KeysOf(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    if (b & Qt::LeftButton) s.Include(ssLeft);
    if (b & Qt::RightButton) s.Include(ssRight);
    if (b & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

// The drag loop of a window system without one: follows the mouse events
// of this program's windows (whichever window they are addressed to) and
// delivers enter, move, leave and drop events to the window under the
// pointer that takes drops.
class LocalDrag : public QObject {
public:
    // mime is not owned and must outlive Run; source is held by reference for the same span.
    LocalDrag(QMimeData* mime, IDropSource& source, int okEffects) : mime_(mime), source_(source), ok_(okEffects) {}
    // The application-wide filter makes every mouse and key event of any window pass through
    // eventFilter while the nested loop runs; exec returns only once Finish calls exit. The effect
    // is reported only for a drop, and result_ stays DRAGDROP_S_CANCEL unless Finish sets it.
    HRESULT Run(int& effect)
    {
        qApp->installEventFilter(this);
        g_localDragRuns = true;
        g_localDragPos = QCursor::pos();
        loop_.exec();
        g_localDragRuns = false;
        qApp->removeEventFilter(this);
        effect = result_ == DRAGDROP_S_DROP ? effect_ : DROPEFFECT_NONE;
        return result_;
    }

protected:
    // Returning true swallows each mouse and key event, so no window sees clicks or keys during
    // the drag.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint g = me->globalPosition().toPoint();
            Qt::MouseButtons held = me->buttons();
            if (e->type() == QEvent::MouseButtonRelease) {
                // On a release, the released button is taken out of the held set, so the source
                // sees it as up and can answer with a drop.
                held &= ~me->button();
                // The drop lands where the last movement showed it would.
                if (moved_) g = lastPos_;
            }
            FromQt([&] { Step(g, me->modifiers(), held); });
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Escape asks the source with EscapePressed set, using the buttons from the last mouse
            // event; any other key repeats the move at the last position, so a modifier change can
            // alter the effect.
            if (e->type() == QEvent::KeyPress && ke->key() == Qt::Key_Escape)
                FromQt([&] { Finish(source_.QueryContinueDrag(true, KeysOf(ke->modifiers(), buttons_))); });
            else if (target_)
                FromQt([&] { Move(lastPos_, ke->modifiers(), buttons_); });
            return true;
        }
        default: return false;
        }
    }

private:
    // The window under g, or above w, that takes drops (or watches drags).
    static QWidget* TakerFrom(QWidget* w)
    {
        while (w && !w->acceptDrops()) w = w->parentWidget();
        return w;
    }
    static QWidget* TargetAt(const QPoint& g) { return TakerFrom(QApplication::widgetAt(g)); }
    // Does nothing without a target; otherwise sends the leave event and clears both the target
    // and the effect.
    void Leave()
    {
        if (!target_) return;
        QDragLeaveEvent le;
        QApplication::sendEvent(target_, &le);
        target_ = nullptr;
        effect_ = DROPEFFECT_NONE;
    }
    // Enter events are sent only when the taker under the pointer changes and is not the widget
    // that refused last, so a refusing widget does not get an enter on every move.
    void Move(const QPoint& g, Qt::KeyboardModifiers mods, Qt::MouseButtons held)
    {
        QWidget* t = TargetAt(g);
        if (t != target_ && t != refused_) {
            Leave();
            refused_ = nullptr;
            // A window that lets the drag pass hands it on to the one below.
            for (QWidget* w = t; w; w = w->isWindow() ? nullptr : TakerFrom(w->parentWidget())) {
                QDragEnterEvent en(w->mapFromGlobal(g), ActionsOf(ok_), mime_, held, mods);
                QApplication::sendEvent(w, &en);
                if (en.isAccepted()) {
                    target_ = w;
                    break;
                }
                // Only the widget directly under the pointer is remembered as refusing, even when
                // an ancestor then takes the drag.
                if (w == t) refused_ = t;
            }
        }
        // The effect is the target's chosen action masked by the allowed effects. Example: the
        // target picks move while ok_ is copy only, so 2 & 1 gives none.
        effect_ = DROPEFFECT_NONE;
        if (target_) {
            QDragMoveEvent mv(target_->mapFromGlobal(g), ActionsOf(ok_), mime_, held, mods);
            QApplication::sendEvent(target_, &mv);
            if (mv.isAccepted()) effect_ = EffectOf(mv.dropAction()) & ok_;
        }
        source_.GiveFeedback(effect_);
    }
    // Move runs only while the left button is held, so the release itself sends no move. On a drop
    // answer, a drop event goes only to a target showing a nonzero effect; otherwise the target
    // hears a leave.
    void Step(const QPoint& g, Qt::KeyboardModifiers mods, Qt::MouseButtons held)
    {
        moved_ = true;
        lastPos_ = g;
        g_localDragPos = g;
        buttons_ = held;
        if (held & Qt::LeftButton) Move(g, mods, held);
        const HRESULT r = source_.QueryContinueDrag(false, KeysOf(mods, held));
        if (r == DRAGDROP_S_DROP) {
            if (target_ && effect_ != DROPEFFECT_NONE) {
                QDropEvent dr(target_->mapFromGlobal(g), ActionsOf(ok_), mime_, held, mods);
                QApplication::sendEvent(target_, &dr);
                effect_ = dr.isAccepted() ? EffectOf(dr.dropAction()) & ok_ : DROPEFFECT_NONE;
                // After a drop the target is cleared without a leave event, since the drop already
                // ended the drag there.
                target_ = nullptr;
            } else {
                Leave();
            }
        }
        Finish(r);
    }
    void Finish(HRESULT r)
    {
        // S_OK means the drag goes on; a cancel or an error also sends a leave, while a drop keeps
        // effect_ for Run to report.
        if (r == S_OK) return;
        if (r != DRAGDROP_S_DROP) Leave();
        result_ = r;
        loop_.exit();
    }

    QMimeData* mime_;
    IDropSource& source_;
    int ok_;
    QEventLoop loop_;
    // QPointer, so a widget deleted during the drag reads as null instead of dangling.
    QPointer<QWidget> target_;
    // The window under the pointer that let the drag pass.
    QPointer<QWidget> refused_;
    int effect_ = DROPEFFECT_NONE;
    HRESULT result_ = DRAGDROP_S_CANCEL;
    QPoint lastPos_;
    bool moved_ = false;
    // Counts as a held left button until the first mouse event reports the real buttons.
    Qt::MouseButtons buttons_ = Qt::LeftButton;
};

// The offscreen and minimal platforms take the local loop; every other platform uses Qt's loop.
bool WindowSystemDrags()
{
    const QString p = QGuiApplication::platformName();
    return p != QStringLiteral("offscreen") && p != QStringLiteral("minimal");
}

// The effect is reset first, so every failure path reports none. On the local path the unique_ptr
// keeps the mime data alive for the whole loop.
HRESULT QtDragLoop(const std::shared_ptr<IDataObject>& data, IDropSource& source, int okEffects, int& effect)
{
    effect = DROPEFFECT_NONE;
    if (!data || !QApplication::instance()) return E_FAIL;
    if (!WindowSystemDrags()) {
        std::unique_ptr<QMimeData> mime(MimeOf(*data));
        LocalDrag drag(mime.get(), source, okEffects);
        return drag.Run(effect);
    }
    // The drag needs a widget to belong to: the one under the cursor, else the active window, else
    // the call fails.
    QWidget* from = QApplication::widgetAt(QCursor::pos());
    if (!from) from = QApplication::activeWindow();
    if (!from) return E_FAIL;
    auto* drag = new QDrag(from);
    drag->setMimeData(MimeOf(*data));
    // exec blocks until the window system ends the drag; the source gets feedback once, with the
    // final effect.
    effect = EffectOf(drag->exec(ActionsOf(okEffects)));
    source.GiveFeedback(effect);
    // The window system ends the loop itself; the source hears the end as a
    // released button, or as Escape when nothing was dropped.
    return source.QueryContinueDrag(effect == DROPEFFECT_NONE, TShiftState());
}

// Hands the drag events of a window that takes drops to its target, and
// tells its watcher of the drags hovering over it.
class DropHook : public QObject {
public:
    // Parented to the widget, so the hook is deleted along with it, and Global can map points
    // through parent().
    explicit DropHook(QWidget* w) : QObject(w) {}
    // Not owned; RegisterDragDrop's caller keeps it alive until RevokeDragDrop.
    IDropTarget* target_ = nullptr;
    TDragWatcher watcher_;
    std::shared_ptr<IDataObject> data_;
    // The watcher took the drag under way.
    bool watching_ = false;

protected:
    // The watcher hears the enter before the target, and its answer alone sets watching_. The
    // enter is accepted when a target exists or the watcher wanted it; the effect the target
    // leaves at enter is not used, because each move answers for itself.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter: {
            auto* de = static_cast<QDragEnterEvent*>(e);
            bool wanted = false;
            FromQt([&] {
                if (watcher_) wanted = watcher_(TDragWatch::Enter, Local(de));
                if (!target_) return;
                data_ = DataObjectFromMime(*de->mimeData());
                int eff = EffectsOf(de->possibleActions());
                target_->DragEnter(data_, KeysOf(de->modifiers(), de->buttons()), Global(de), eff);
            });
            watching_ = wanted;
            if (!target_ && !wanted) {
                de->ignore();
                return true;
            }
            // Taken, so that the moves follow; each move says whether it may drop.
            de->acceptProposedAction();
            return true;
        }
        case QEvent::DragMove: {
            auto* de = static_cast<QDragMoveEvent*>(e);
            // The effect starts as every action the drag allows; the target narrows it, and
            // without a target it becomes none.
            int eff = EffectsOf(de->possibleActions());
            FromQt([&] {
                if (watcher_ && watching_) watcher_(TDragWatch::Move, Local(de));
                if (target_)
                    target_->DragOver(KeysOf(de->modifiers(), de->buttons()), Global(de), eff);
                else
                    eff = DROPEFFECT_NONE;
            });
            Answer(de, eff);
            return true;
        }
        case QEvent::DragLeave:
            FromQt([&] {
                // A leave carries no position, so the watcher gets (-1, -1).
                if (watcher_ && watching_) watcher_(TDragWatch::Leave, {-1, -1});
                if (target_) target_->DragLeave();
            });
            watching_ = false;
            data_.reset();
            return true;
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            int eff = EffectsOf(de->possibleActions());
            FromQt([&] {
                // The drag ends here: the watcher hears it leave.
                if (watcher_ && watching_) watcher_(TDragWatch::Leave, Local(de));
                if (!target_) {
                    eff = DROPEFFECT_NONE;
                    return;
                }
                // The target gets a data object freshly built from the drop's own mime data, not
                // the one kept since the enter.
                auto data = DataObjectFromMime(*de->mimeData());
                target_->Drop(data, KeysOf(de->modifiers(), de->buttons()), Global(de), eff);
            });
            watching_ = false;
            data_.reset();
            Answer(de, eff);
            return true;
        }
        default: return false;
        }
    }

private:
    static TPoint Local(QDropEvent* e)
    {
        const QPoint p = e->position().toPoint();
        return {p.x(), p.y()};
    }
    TPoint Global(QDropEvent* e) const
    {
        // Maps from the widget passed to the constructor, which is this hook's parent.
        const QPoint g = static_cast<QWidget*>(parent())->mapToGlobal(e->position().toPoint());
        return {g.x(), g.y()};
    }
    // Prefers move over copy over link. Example: eff 3 (copy and move) answers MoveAction; 0
    // ignores the event.
    static void Answer(QDropEvent* e, int eff)
    {
        const Qt::DropAction a = (eff & DROPEFFECT_MOVE)   ? Qt::MoveAction
                                 : (eff & DROPEFFECT_COPY) ? Qt::CopyAction
                                 : (eff & DROPEFFECT_LINK) ? Qt::LinkAction
                                                           : Qt::IgnoreAction;
        if (a == Qt::IgnoreAction) {
            e->ignore();
            return;
        }
        e->setDropAction(a);
        e->accept();
    }
};

// Returns the first DropHook child; MakeHook reuses an existing hook, so a widget has at most one.
DropHook* HookOf(QWidget* w)
{
    for (QObject* o : w->children())
        if (auto* h = dynamic_cast<DropHook*>(o)) return h;
    return nullptr;
}

} // namespace

HRESULT DoDragDrop(const std::shared_ptr<IDataObject>& data, IDropSource& source, int okEffects, int& effect)
{
    // An installed loop takes over completely; QtDragLoop runs only while none is set.
    if (DragLoop()) return DragLoop()(data, source, okEffects, effect);
    return QtDragLoop(data, source, okEffects, effect);
}

void SetDoDragDrop(TDoDragDropFn fn) { DragLoop() = std::move(fn); }

TPoint DragCursorPos()
{
    // While the local loop runs, this is the position it last saw, not the screen cursor.
    const QPoint p = g_localDragRuns ? g_localDragPos : QCursor::pos();
    return {p.x(), p.y()};
}

namespace {

// Reuses the widget's hook when one exists, and switches drop acceptance on each time.
DropHook* MakeHook(QWidget* w)
{
    DropHook* h = HookOf(w);
    if (!h) {
        h = new DropHook(w);
        w->installEventFilter(h);
    }
    w->setAcceptDrops(true);
    return h;
}

// A hook with neither a target nor a watcher goes.
void DropHookIfIdle(QWidget* w, DropHook* h)
{
    // The hook is removed only once both target and watcher are gone; removal also turns drop
    // acceptance off.
    if (h->target_ || h->watcher_) return;
    w->removeEventFilter(h);
    delete h;
    w->setAcceptDrops(false);
}

} // namespace

HRESULT RegisterDragDrop(TWinControl* Window, IDropTarget* Target)
{
    QWidget* w = Window ? Window->ClientWidget() : nullptr;
    if (!w || !Target) return E_FAIL;
    // Registering again replaces the previous target on the same hook.
    MakeHook(w)->target_ = Target;
    return S_OK;
}

HRESULT RevokeDragDrop(TWinControl* Window)
{
    QWidget* w = Window ? Window->ClientWidget() : nullptr;
    if (!w) return E_FAIL;
    DropHook* h = HookOf(w);
    // Fails when no target is registered, even if a watcher is; a remaining watcher keeps the hook
    // alive.
    if (!h || !h->target_) return E_FAIL;
    h->target_ = nullptr;
    h->data_.reset();
    DropHookIfIdle(w, h);
    return S_OK;
}

HRESULT WatchDrags(TWinControl* Window, TDragWatcher Watcher)
{
    QWidget* w = Window ? Window->ClientWidget() : nullptr;
    if (!w) return E_FAIL;
    // A null watcher clears any watching and succeeds even when the widget has no hook.
    if (Watcher) {
        MakeHook(w)->watcher_ = std::move(Watcher);
        return S_OK;
    }
    if (DropHook* h = HookOf(w)) {
        h->watcher_ = nullptr;
        h->watching_ = false;
        DropHookIfIdle(w, h);
    }
    return S_OK;
}

// --- drops from the window system --------------------------------------------------------------

namespace {

// Little-endian, low byte first: 20 is written as 14 00 00 00.
void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// Writes UTF-16 little-endian units followed by a zero unit as the terminator.
void PutWide(std::vector<std::uint8_t>& b, const QString& s)
{
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        b.push_back(std::uint8_t(u & 0xFF));
        b.push_back(std::uint8_t(u >> 8));
    }
    b.push_back(0);
    b.push_back(0);
}

} // namespace

std::shared_ptr<TBlockDataObject> DataObjectFromMime(const QMimeData& mime)
{
    auto d = std::make_shared<TBlockDataObject>();
    QString text = mime.hasText() ? mime.text() : QString();
    std::vector<std::string> files;
    QString link;
    // Every local file is kept; of the other URLs only the first becomes the link.
    for (const QUrl& u : mime.urls()) {
        if (u.isLocalFile())
            files.push_back(u.toLocalFile().toStdString());
        else if (link.isEmpty())
            link = u.toString();
    }
    if (!files.empty()) {
        std::vector<std::uint8_t> b;
        // Five 32-bit fields make a 20-byte header, then zero-terminated wide names and one more
        // zero unit ending the list. Example: one file "a" gives 20 + 4 + 2 = 26 bytes.
        PutU32(b, 20); // names follow the header
        PutU32(b, 0);  // drop point
        PutU32(b, 0);
        PutU32(b, 0);  // not in the non-client area
        PutU32(b, 1);  // wide names
        for (const auto& f : files) PutWide(b, QString::fromStdString(f));
        b.push_back(0);
        b.push_back(0);
        d->Add(CF_HDROP, std::move(b));
    }
    if (!link.isEmpty()) {
        // The link is stored as zero-terminated UTF-8, and it also serves as the text when the
        // drop carries none.
        const QByteArray a = link.toUtf8();
        std::vector<std::uint8_t> b(a.begin(), a.end());
        b.push_back(0);
        d->Add(RegisterClipboardFormat("UniformResourceLocator"), std::move(b));
        if (text.isEmpty()) text = link;
    }
    if (!text.isEmpty()) {
        std::vector<std::uint8_t> b;
        PutWide(b, text);
        d->Add(CF_UNICODETEXT, std::move(b));
    }
    for (const QString& type : mime.formats()) {
        // Text and URL lists were already turned into blocks above.
        if (type == QStringLiteral("text/plain") || type == QStringLiteral("text/uri-list")) continue;
        const QByteArray a = mime.data(type);
        unsigned short id = 0;
        if (type == QStringLiteral("text/rtf")) {
            id = RegisterClipboardFormat("Rich Text Format");
        } else if (type.startsWith(QStringLiteral("application/x-zelvator-drag-"))) {
            // Walks the registered ids in order until the first id with no name, comparing each
            // one's drag type; names are never empty and never removed, so the first gap marks the
            // end.
            for (unsigned short f = FirstNamedFormat; f < 0xFFFF; ++f) {
                const std::string name = ClipboardFormatName(f);
                if (name.empty()) break;
                if (MimeOfFormat(f) == type) {
                    id = f;
                    break;
                }
            }
        }
        // Types matching no format (id 0) are dropped.
        if (id != 0) d->Add(id, std::vector<std::uint8_t>(a.begin(), a.end()));
    }
    return d;
}
