/*
 * Shows pop-up menus as a QMenu at a screen point and reports the chosen entry as a 1-based index,
 * or 0 for none. A handler set through SetPopupMenuHandler stands in for the real menu: it gets
 * the captions and returns the index itself. The entry version also records its entries for
 * LastPopupMenu and accepts only enabled entries that aren't separators. TPopupMenu::Popup builds
 * on the entry version.
 */
#include "platform/Menus.h"

#include "platform/Controls.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {
TPopupMenuHandler& Handler()
{
    static TPopupMenuHandler h;
    return h;
}

std::vector<TMenuEntry>& Last()
{
    static std::vector<TMenuEntry> entries;
    return entries;
}
} // namespace

// Returns the previous handler so the caller can put it back.
TPopupMenuHandler SetPopupMenuHandler(TPopupMenuHandler handler)
{
    TPopupMenuHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

int TrackPopupMenu(const std::vector<std::string>& entries, TPoint screenPos, TControl* owner)
{
    // The handler's answer is returned without a range check.
    if (Handler()) return Handler()(entries, screenPos);
    QMenu menu(owner ? owner->Widget() : nullptr);
    std::vector<QAction*> actions;
    for (const auto& e : entries) actions.push_back(menu.addAction(QString::fromStdString(e)));
    // exec blocks until an entry is chosen or the menu is dismissed; a dismissal gives a null
    // action and so 0.
    QAction* chosen = menu.exec(QPoint(screenPos.X, screenPos.Y));
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return static_cast<int>(i) + 1;
    return 0;
}

const std::vector<TMenuEntry>& LastPopupMenu() { return Last(); }

int TrackPopupMenu(const std::vector<TMenuEntry>& entries, TPoint screenPos, TControl* owner)
{
    Last() = entries;
    // Example: with the entries Open, "-" and a disabled Save, an answer of 2 or 3 gives 0 and an
    // answer of 1 gives 1.
    const auto usable = [&](int id) {
        return id >= 1 && id <= static_cast<int>(entries.size()) && entries[static_cast<size_t>(id - 1)].Enabled &&
               entries[static_cast<size_t>(id - 1)].Caption != "-";
    };
    if (Handler()) {
        std::vector<std::string> captions;
        for (const auto& e : entries) captions.push_back(e.Caption);
        const int id = Handler()(captions, screenPos);
        return usable(id) ? id : 0;
    }
    QMenu menu(owner ? owner->Widget() : nullptr);
    std::vector<QAction*> actions;
    for (const auto& e : entries) {
        // A "-" caption becomes a separator but still takes an index, so action positions match
        // entry positions.
        QAction* a = e.Caption == "-" ? menu.addSeparator() : menu.addAction(QString::fromStdString(e.Caption));
        a->setEnabled(e.Enabled);
        actions.push_back(a);
    }
    QAction* chosen = menu.exec(QPoint(screenPos.X, screenPos.Y));
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return usable(static_cast<int>(i) + 1) ? static_cast<int>(i) + 1 : 0;
    return 0;
}

void TPopupMenu::Popup(TPoint ScreenPos, TControl* Owner)
{
    const int id = TrackPopupMenu(Items, ScreenPos, Owner);
    // Turns the 1-based answer into the 0-based item index for OnItemClick; an answer of 0 raises
    // no event.
    if (id >= 1 && id <= static_cast<int>(Items.size()) && OnItemClick) OnItemClick(this, id - 1);
}
