// The grid's window on the offscreen platform: window-system input turned
// into the grid's key and mouse steps, painting, scroll bars, posted
// messages.
#include "platform/Application.h"
#include "platform/GridView.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void SendMouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct ViewFixture : ::testing::Test {
    TStringGrid grid;
    std::unique_ptr<TGridView> view;
    ViewFixture()
    {
        grid.SetColCount(10);
        grid.SetRowCount(100);
        view = std::make_unique<TGridView>(&grid);
        view->SetBounds(0, 0, 420, 300);
        view->Show();
        view->Widget()->setFocus();
        Application_ProcessMessages();
    }
    ~ViewFixture() override { view.reset(); }
};

TEST_F(ViewFixture, KeysArriveAsTheClassLibrarysSequence)
{
    std::vector<std::string> seen;
    grid.OnKeyDown = [&](TObject*, int& k, TShiftState s) {
        seen.push_back("down " + std::to_string(k) + (s.Contains(ssCtrl) ? "+ctrl" : ""));
    };
    grid.OnKeyPress = [&](TObject*, TKeyChar& c) { seen.push_back("press " + std::to_string(int(c))); };
    grid.OnKeyUp = [&](TObject*, int& k, TShiftState) { seen.push_back("up " + std::to_string(k)); };
    QWidget* w = view->Widget();
    SendKey(w, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    int page = grid.VisibleRowCount();
    SendKey(w, Qt::Key_PageDown);
    EXPECT_EQ(grid.Row(), 2 + page);
    SendKey(w, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    SendKey(w, Qt::Key_A, Qt::ControlModifier, "\x01");
    SendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(seen, (std::vector<std::string>{"down 40", "up 40", "down 34", "up 34", "down 36+ctrl", "up 36",
                                              "down 65+ctrl", "press 1", "up 65", "down 13", "press 13", "up 13"}));
}

TEST_F(ViewFixture, DraggingAColumnBorderBy10PixelsWidensItBy10)
{
    grid.SetOptions(grid.Options() + goColSizing);
    QWidget* vp = view->Viewport();
    int border = grid.CellRect(1, 0).Right;
    int before = grid.ColWidths(1);
    SendMouse(vp, QEvent::MouseButtonPress, {border, 8}, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, {border + 5, 8}, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, {border + 10, 8}, Qt::LeftButton);
    // While tracking, the paint draws the sizing line at the new border.
    QImage shot = vp->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(border + 10, 150)), QColor(Qt::black));
    SendMouse(vp, QEvent::MouseButtonRelease, {border + 10, 8}, Qt::NoButton);
    EXPECT_EQ(grid.ColWidths(1), before + 10);
}

TEST_F(ViewFixture, PaintsVisibleCellsThroughDrawCell)
{
    int drawn = 0, fixedDrawn = 0;
    grid.SetCells(1, 1, "Hello");
    grid.OnDrawCell = [&](TObject*, int, int, const TRect&, TGridDrawState st) {
        ++drawn;
        fixedDrawn += st.Contains(gdFixed);
    };
    QImage shot = view->Viewport()->grab().toImage();
    int cols = grid.FixedCols() + grid.VisibleColCount() + 1;  // with the partly visible one
    EXPECT_GE(drawn, (grid.VisibleRowCount() + 1) * grid.VisibleColCount());
    EXPECT_LE(drawn, (grid.VisibleRowCount() + 2) * cols);
    EXPECT_GT(fixedDrawn, 0);
    // The text of cell (1, 1) left ink in its rectangle.
    TRect r = grid.CellRect(1, 1);
    bool ink = false;
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
        for (int x = r.Left + 2; x < r.Right - 2; ++x) ink |= QColor(shot.pixel(x, y)).lightness() < 100;
    EXPECT_TRUE(ink);
}

TEST_F(ViewFixture, ScrollBarsFollowTheTopRowAndMoveIt)
{
    auto* area = static_cast<QAbstractScrollArea*>(view->Widget());
    QScrollBar* v = area->verticalScrollBar();
    EXPECT_EQ(v->minimum(), 1);
    EXPECT_EQ(v->maximum(), 100 - grid.VisibleRowCount());  // last page fully shown
    v->setValue(40);
    EXPECT_EQ(grid.TopRow(), 40);
    grid.SetTopRow(7);
    EXPECT_EQ(v->value(), 7);
    QWheelEvent wheel(QPointF(50, 50), view->Viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->Viewport(), &wheel);
    EXPECT_EQ(grid.Row(), 2);  // the wheel moves the current row, into view
    EXPECT_EQ(grid.TopRow(), 2);
}

TEST_F(ViewFixture, KeptScrollBarsShowGreyedWhileTheirContentFits)
{
    auto* area = static_cast<QAbstractScrollArea*>(view->Widget());
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    grid.SetColCount(2);
    grid.SetRowCount(3);
    Application_ProcessMessages();
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());

    grid.SetScrollBarsKept(false, true);
    Application_ProcessMessages();
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->isEnabled());
    EXPECT_FALSE(h->isVisible());

    // Content that does not fit: the kept bar works as any other.
    grid.SetRowCount(100);
    Application_ProcessMessages();
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->isEnabled());

    grid.SetRowCount(3);
    grid.SetScrollBarsKept(false, false);
    Application_ProcessMessages();
    EXPECT_FALSE(v->isVisible());
}

struct Listener : TStringGrid {
    std::vector<std::intptr_t> got;
    unsigned id = RegisterWindowMessage("GridEditDone");
    void WndProc(TMessage& m) override
    {
        if (m.Msg == id) got.push_back(m.WParam * 1000 + m.LParam);
        TStringGrid::WndProc(m);
    }
};

TEST(GridViewTest, PostedMessageArrivesOnlyWhenTheEventLoopRuns)
{
    Listener g;
    TGridView v(&g);
    g.PostMessage(g.id, 3, 7);
    EXPECT_TRUE(g.got.empty());
    Application_ProcessMessages();
    EXPECT_EQ(g.got, (std::vector<std::intptr_t>{3007}));
}

TEST_F(ViewFixture, TypingEditsInTheTextFieldAndEnterStores)
{
    grid.SetOptions(grid.Options() + goEditing);
    SendKey(view->Widget(), Qt::Key_X, Qt::NoModifier, "x");
    ASSERT_NE(view->EditorWidget(), nullptr);
    auto* field = static_cast<QLineEdit*>(view->EditorWidget());
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "x");
    SendKey(field, Qt::Key_Y, Qt::NoModifier, "y");
    EXPECT_EQ(field->text(), "xy");
    SendKey(field, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(grid.Cells(1, 1), "xy");
    // Down in the field leaves the cell (stored) and moves on.
    SendKey(view->Widget(), Qt::Key_F2);
    SendKey(field, Qt::Key_Z, Qt::NoModifier, "z");
    SendKey(field, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "xyz");
}

TEST(GridViewTest, GridDestroyedBeforeItsWindowLeavesAnInertWindow)
{
    auto g = std::make_unique<TStringGrid>();
    TGridView v(g.get());
    v.Show();
    g->PostMessage(WM_USER + 1, 0, 0);
    g.reset();
    Application_ProcessMessages();  // the posted message finds no grid
    QImage shot = v.Viewport()->grab().toImage();
    SendKey(v.Widget(), Qt::Key_Down);
    EXPECT_EQ(v.Grid(), nullptr);
}

TEST(InputSeamTest, KeyStateAndBeepAnswerFromTheInstalledSources)
{
    auto old = SetKeyStateSource([](int vk) { return short(vk == VK_SHIFT ? 0x8000 : 0); });
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    SetKeyStateSource(old);
    int beeps = 0;
    auto prev = SetBeepHandler([&] { ++beeps; });
    Beep();
    SetBeepHandler(prev);
    EXPECT_EQ(beeps, 1);
}

// --- right to left ------------------------------------------------------------------------------

// A grid without texts (the default drawing's cells and lines only) on a
// window, laid out left to right or right to left.
struct MirrorView {
    explicit MirrorView(bool rightToLeft)
    {
        grid.SetColCount(6);
        grid.SetRowCount(30);
        grid.SetColWidths(2, 90);
        grid.SetBiDiMode(rightToLeft ? bdRightToLeft : bdLeftToRight);
        view = std::make_unique<TGridView>(&grid);
        view->SetBounds(0, 0, 420, 300);
        view->Show();
        view->Widget()->setFocus();
        Application_ProcessMessages();
    }
    ~MirrorView() { view.reset(); }
    QWidget* Viewport() const { return view->Viewport(); }
    // Where a point of the grid lies on the cell area.
    QPoint At(TPoint p) const { return {grid.MirrorX(p.X), p.Y}; }
    TStringGrid grid;
    std::unique_ptr<TGridView> view;
};

TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// The cell area of a right-to-left grid is the left-to-right picture turned
// round: column 0 at the right edge, every line and fill at its mirror image.
TEST(GridViewRightToLeft, PaintsTheMirrorImageOfTheLeftToRightPicture)
{
    // One window after the other, each with the focus.
    const QImage a = MirrorView(false).Viewport()->grab().toImage();
    const QImage b = MirrorView(true).Viewport()->grab().toImage();
    ASSERT_EQ(a.size(), b.size());
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            differ += a.pixel(x, y) != b.pixel(a.width() - 1 - x, y);
        }
    EXPECT_EQ(differ, 0);
    // The fixed column is at the right edge.
    const QColor edge(b.pixel(b.width() - 5, 40));
    EXPECT_EQ(edge, QColor(a.pixel(4, 40)));
}

// A click lands on the cell that shows under it; Left goes to the next
// column and Right back; the vertical scroll bar stands at the left.
TEST(GridViewRightToLeft, MouseKeysAndScrollBarFollowTheMirroredLayout)
{
    MirrorView v(true);
    const QPoint p = v.At(Middle(v.grid.CellRect(3, 2)));
    EXPECT_GT(p.x(), 0);
    SendMouse(v.Viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
    SendMouse(v.Viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
    EXPECT_EQ(v.grid.Col(), 3);
    EXPECT_EQ(v.grid.Row(), 2);
    SendKey(v.view->Widget(), Qt::Key_Left);
    EXPECT_EQ(v.grid.Col(), 4);
    SendKey(v.view->Widget(), Qt::Key_Right);
    SendKey(v.view->Widget(), Qt::Key_Right);
    EXPECT_EQ(v.grid.Col(), 2);
    auto* area = static_cast<QAbstractScrollArea*>(v.view->Widget());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_LT(area->verticalScrollBar()->geometry().right(), area->viewport()->geometry().left());
    // The pointer's place reads in the grid's coordinates.
    QCursor::setPos(v.Viewport()->mapToGlobal(p));
    const TPoint c = v.grid.CursorClientPos();
    if (QCursor::pos() == v.Viewport()->mapToGlobal(p)) {
        EXPECT_EQ(c.X, v.grid.MirrorX(p.x()));
    }
    EXPECT_EQ(v.grid.ScreenToClient(v.grid.ClientToScreen({17, 9})), (TPoint{17, 9}));
    EXPECT_EQ(v.grid.ClientToScreen({17, 9}).X, v.Viewport()->mapToGlobal(QPoint(v.grid.MirrorX(17), 9)).x());
}

// The editor's field and the controls on the cells stand over the mirrored
// cells, also after the window is resized; their Left reads as placed.
TEST(GridViewRightToLeft, EditorAndControlsStandOverTheMirroredCells)
{
    MirrorView v(true);
    v.grid.SetOptions(v.grid.Options() + goEditing);
    v.grid.FocusCell(2, 3, true);
    v.grid.ShowEditor();
    ASSERT_TRUE(v.view->EditorWindowShown());
    const TRect r = v.grid.CellRect(2, 3);
    const QRect shown = v.view->EditorWidget()->geometry();
    EXPECT_EQ(shown.left(), v.grid.ClientWidth() - r.Right);
    EXPECT_EQ(shown.right() + 1, v.grid.ClientWidth() - r.Left);
    v.grid.HideEditor();

    TPanel* c = new TPanel(v.view.get());
    c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    EXPECT_EQ(c->Left(), r.Left);
    EXPECT_EQ(c->Widget()->x(), v.grid.ClientWidth() - r.Right);
    v.view->SetBounds(0, 0, 480, 300);
    Application_ProcessMessages();
    EXPECT_EQ(c->Left(), r.Left);
    EXPECT_EQ(c->Widget()->x(), v.grid.ClientWidth() - r.Right);
    // Back to left to right, the control stands where it was placed.
    v.grid.SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(c->Widget()->x(), r.Left);
    EXPECT_EQ(c->Left(), r.Left);
}

TEST(KeyTranslationTest, QtKeysAndControlCharacters)
{
    struct Case {
        int qt;
        bool keypad;
        int vk;
    } keys[] = {{Qt::Key_Down, false, VK_DOWN},   {Qt::Key_PageDown, false, VK_NEXT}, {Qt::Key_Return, false, VK_RETURN},
                {Qt::Key_Enter, false, VK_RETURN}, {Qt::Key_A, false, 'A'},          {Qt::Key_7, true, VK_NUMPAD0 + 7},
                {Qt::Key_7, false, '7'},           {Qt::Key_F2, false, VK_F2},       {Qt::Key_Backtab, false, VK_TAB},
                {Qt::Key_Minus, true, VK_SUBTRACT}, {Qt::Key_Comma, false, VK_OEM_COMMA}, {Qt::Key_unknown, false, 0}};
    for (auto k : keys) EXPECT_EQ(VirtualKeyFromQtKey(k.qt, k.keypad), k.vk) << k.qt;
    // Key events made from a virtual key read back as that key (the numeric
    // pad's with the keypad flag their makers add).
    for (int vk : {VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP,
                   VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE, VK_OEM_COMMA, VK_OEM_MINUS, int('0'), int('Z'), VK_F1,
                   VK_F12, VK_NUMPAD0, VK_NUMPAD0 + 9})
        EXPECT_EQ(VirtualKeyFromQtKey(QtKeyFromVirtualKey(vk), vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9), vk) << vk;
    EXPECT_EQ(QtKeyFromVirtualKey(VK_OEM_PERIOD), Qt::Key_Period);
    EXPECT_EQ(QtKeyFromVirtualKey(0xFF), 0);
    struct Chars {
        int vk;
        TShiftState s;
        std::u16string text;
        TKeyChar want;
    } chars[] = {{VK_RETURN, {}, u"\r", 13}, {VK_ESCAPE, {}, u"\x1b", 27}, {VK_BACK, {}, u"\b", 8},
                 {'C', {ssCtrl}, u"", 3},    {'A', {}, u"a", u'a'},        {'A', {ssShift}, u"A", u'A'},
                 {'A', {ssAlt}, u"a", 0},    {VK_LEFT, {}, u"", 0},        {'E', {}, u"é", u'é'}};
    for (auto c : chars) EXPECT_EQ(KeyPressChar(c.vk, c.s, c.text), c.want) << c.vk;
}

}  // namespace
