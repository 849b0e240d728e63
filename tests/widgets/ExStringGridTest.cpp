/*
 * Runs TExStringGrid through its defaults, Assign, its answers about editing, check texts, filter
 * lists, fixed cells, colours, hints and editors, and the ownership of cell graphics and property
 * objects, each test building its own grids. FakeForm records the resize handlers that grids owned
 * by it add and remove, so the tests can check that grids leave the form in either order and
 * follow its size. A theme source installed through SetThemeSource, and put back afterwards, gives
 * grids a desktop scheme to adapt to. Tests that end with graphics or properties still in cells
 * rely on the grid's destructor to free them under the leak checker.
 */
#include "widgets/ExStringGrid.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_render/Parts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A form grids can follow: a component with resize handlers.
class FakeForm : public TComponent, public IGridOwnerForm {
public:
    // The size starts at 600 by 400 and changes only through Resize; a grid that sizes with the
    // form measures its growth from these values.
    int FormWidth() const override { return w; }
    int FormHeight() const override { return h; }
    int AddResizeHandler(std::function<void(TObject*)> handler) override
    {
        // Keys start at 1 and only grow, so a removed key is never reused and each grid keeps its
        // own key after others leave.
        handlers[++lastKey] = std::move(handler);
        return lastKey;
    }
    // Erasing a key that is not there does nothing, so a second removal of the same key has no
    // effect.
    void RemoveResizeHandler(int key) override { handlers.erase(key); }
    void Resize(int nw, int nh)
    {
        w = nw;
        h = nh;
        // Handlers run from a copy of the map, so a handler that adds or removes handlers does not
        // disturb the loop; one removed mid-loop still gets this call.
        auto copy = handlers;
        for (auto& [k, fn] : copy) fn(this);
    }
    int w = 600;
    int h = 400;
    int lastKey = 0;
    // Keyed by the number AddResizeHandler returned; the tests read its size to see how many grids
    // still listen.
    std::map<int, std::function<void(TObject*)>> handlers;
};

} // namespace

// Each case pairs a value read from a new grid with its expected default; all are widened to long
// long so colours, enums, booleans and counts fit one table.
TEST(ExStringGrid, DefaultsAfterConstruction)
{
    TExStringGrid g;
    struct Case {
        const char* name;
        long long actual;
        long long expected;
    } cases[] = {
        {"Width", g.Width(), 400},
        {"Height", g.Height(), 250},
        {"RowCount", g.RowCount(), 10},
        {"ColCount", g.ColCount(), 5},
        {"FixedRows", g.FixedRows(), 1},
        {"FixedCols", g.FixedCols(), 1},
        {"DefaultRowHeight", g.DefaultRowHeight(), 22},
        {"fixed row height", g.RowHeights(0), 22},
        {"data row height", g.RowHeights(5), 22},
        {"DefaultColWidth", g.DefaultColWidth(), 64},
        {"HighlightColor", g.HighlightColor, clHighlight},
        {"HintColor", g.HintColor, clInfoBk},
        {"ActiveCellColor", g.ActiveCellColor, clGray},
        {"ActiveCellColorTo", g.ActiveCellColorTo, clNone},
        {"AutoFilterUpdate", g.AutoFilterUpdate, true},
        {"BorderColor", g.BorderColor(), 0xB99D7F},
        {"DefaultAlignment", g.DefaultAlignment == TAlignment::taLeftJustify, true},
        {"DefaultEditor", g.DefaultEditor, edNormal},
        {"DisabledFontColor", g.DisabledFontColor, clSilver},
        {"EnableHTML", g.EnableHTML, true},
        {"EnableWheel", g.EnableWheel, true},
        {"EnhRowColMove", g.EnhRowColMove, true},
        {"FilterNormalCellsOnly", g.FilterNormalCellsOnly, true},
        {"FilterDropDownColumns", g.FilterDropDownColumns, fdNormal},
        {"FixedFooters", g.FixedFooters, 0},
        {"IntelliPan", g.IntelliPan, ipVertical},
        {"IntelliZoom", g.IntelliZoom, true},
        {"InvalidEntryIcon", g.InvalidEntryIcon, ieWarning},
        {"Look", g.Look(), glXP},
        {"ScrollBarAlways", g.ScrollBarAlways, saNone},
        {"ScrollColor", g.ScrollColor, clNone},
        {"ScrollType", g.ScrollType, ssNormal},
        {"SelectionColor", g.SelectionColor, 0xEACAB6},
        {"SelectionColorMixerFactor", g.SelectionColorMixerFactor(), 50},
        {"SelectionTextColor", g.SelectionTextColor, clBlack},
        {"ShowSelection", g.ShowSelection, true},
        {"ShowDesignHelper", g.ShowDesignHelper, true},
        {"URLColor", g.URLColor, clBlue},
        {"UseInternalHintClass", g.UseInternalHintClass, true},
        {"VAlignment", g.VAlignment, vtaTop},
        {"PasswordChar", g.PasswordChar, '*'},
        {"Delimiter", g.Delimiter, 0},
        {"QuoteEmptyCells", g.QuoteEmptyCells, true},
        {"SaveFixedCells", g.SaveFixedCells, true},
        {"SaveVirtCells", g.SaveVirtCells, true},
        {"SaveWithHTML", g.SaveWithHTML, true},
        {"LoadFirstRow", g.LoadFirstRow, true},
        {"ShowNullDates", g.ShowNullDates, true},
        {"ZoomFactor", g.ZoomFactor, 0},
        {"NumHiddenColumns", g.NumHiddenColumns(), 0},
        {"column 512 visible", !g.Model().IsHiddenCol(512), true},
        {"NUVGradientFrom", g.NUVGradientFrom(), clWhite},
        {"NUVGradientTo", g.NUVGradientTo(), ColorToRGB(clBtnFace)},
        {"NUVGradientMirrorTo", g.NUVGradientMirrorTo(), clNone},
        {"ComponentStyle", g.ComponentStyle, tsWindowsXP},
        {"FixedFont bold", g.FixedFont().Style().Contains(fsBold), true},
        {"ActiveCellFont bold", g.ActiveCellFont().Style().Contains(fsBold), true},
        {"Bands total length", g.Bands().TotalLength(), 2},
        {"Grouping SummaryLineColor", g.Grouping().SummaryLineColor, 0xFF0000},
        {"ShowModified colour", g.ShowModified().Color(), 0x00FFFF},
        {"SearchFooter visible", g.SearchFooter().Visible(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(g.FloatFormat, "%.2f");
    EXPECT_EQ(g.FilterDropDownClear, "(All)");
    EXPECT_EQ(g.CheckTrue, "Y");
    EXPECT_EQ(g.CheckFalse, "N");
    EXPECT_EQ(g.XMLEncoding, "ISO-8859-1");
    EXPECT_EQ(g.FixedFont().Name(), "Tahoma");
    EXPECT_EQ(g.SearchFooter().FindNextCaption(), ""); // not placed in a designer
}

TEST(ExStringGrid, Version)
{
    TExStringGrid g;
    // The number holds the four parts of the version string one byte each, the first in the top
    // byte: 06, 02, 01, 03.
    EXPECT_EQ(g.GetVersionNr(), 0x06020103);
    EXPECT_EQ(g.GetVersionString(), "6.2.1.3 Sep, 2012");
    EXPECT_EQ(g.Version(), g.GetVersionString());
}

TEST(ExStringGrid, AssignFromAnotherGridAndFromOtherObjects)
{
    TExStringGrid a, b;
    a.SetColCount(7);
    a.SetRowCount(12);
    a.SetColWidths(3, 99);
    a.SetCells(2, 4, "x");
    a.Bands().SetActive(true);
    a.Navigation().AdvanceOnEnter = true;
    a.Grouping().GroupCountFormat = "(%d)";
    a.Grouping().SummaryLineWidth = 5; // not copied by Grouping.Assign
    a.ScrollType = ssFlat;

    TFont notAGrid;
    // Neither a font nor null changes b: it keeps 5 columns, 10 rows and bands off.
    b.Assign(&notAGrid);
    b.Assign(nullptr);
    EXPECT_EQ(b.ColCount(), 5);
    EXPECT_EQ(b.RowCount(), 10);
    EXPECT_FALSE(b.Bands().Active());

    b.Assign(&a);
    EXPECT_EQ(b.ColCount(), 7);
    EXPECT_EQ(b.RowCount(), 12);
    EXPECT_EQ(b.ColWidths(3), 99);
    EXPECT_EQ(b.Cells(2, 4), "x");
    EXPECT_TRUE(b.Bands().Active());
    EXPECT_TRUE(b.Navigation().AdvanceOnEnter);
    EXPECT_EQ(b.Grouping().GroupCountFormat, "(%d)");
    // The width stays 2 rather than a's 5, while the other Grouping value set on a does come
    // across.
    EXPECT_EQ(b.Grouping().SummaryLineWidth, 2);
    EXPECT_EQ(b.ScrollType, ssFlat);
    // The copies are the grid's own objects.
    a.Bands().SetActive(false);
    EXPECT_TRUE(b.Bands().Active());
}

TEST(ExStringGrid, CanEditCell)
{
    // By the cases: without cell properties the cell is editable even with editing off; with them,
    // read-only wins over everything, and editing off is overridden by a suspended edit flag or by
    // range select and edit.
    struct Case {
        const char* name;
        bool props, readOnly, editing, suspended, rangeSelectAndEdit, expected;
    } cases[] = {
        {"no properties, editing off", false, false, false, false, false, true},
        {"properties, editing on", true, false, true, false, false, true},
        {"read-only, editing on", true, true, true, false, false, false},
        {"editing off", true, false, false, false, false, false},
        {"editing only suspended", true, false, false, true, false, true},
        {"range select and edit", true, false, false, false, true, true},
        {"read-only, suspended", true, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        TExStringGrid g;
        if (c.props) g.SetReadOnly(2, 3, c.readOnly);
        g.SetOptions(c.editing ? g.Options() + goEditing : g.Options() - goEditing);
        g.Parts().FEditDisable = c.suspended;
        g.MouseActions().RangeSelectAndEdit = c.rangeSelectAndEdit;
        // can starts true, so each case shows whether CanEditCell turned it off.
        bool can = true;
        g.CanEditCell(2, 3, can);
        EXPECT_EQ(can, c.expected) << c.name;
    }
}

TEST(ExStringGrid, CanEditCellAsksTheEventWithRowFirstAndTheBaseCell)
{
    TExStringGrid g;
    g.SetOptions(g.Options() + goEditing);
    g.MergeCells(1, 1, 2, 2);
    int askedRow = -1, askedCol = -1;
    // The handler's parameters come row first, unlike CanEditCell's column-first call; it records
    // what it was asked and refuses the edit.
    g.OnCanEditCell = [&](TObject* s, int ARow, int ACol, bool& CanEdit) {
        EXPECT_EQ(s, &g);
        askedRow = ARow;
        askedCol = ACol;
        CanEdit = false;
    };
    bool can = true;
    g.CanEditCell(2, 2, can); // covered by the area based at (1, 1)
    EXPECT_FALSE(can);
    EXPECT_EQ(askedCol, 1);
    EXPECT_EQ(askedRow, 1);

    // A column beyond the grid counts as editable without asking.
    askedCol = -1;
    // can starts false here, so a true result shows the call set it.
    can = false;
    g.CanEditCell(40, 2, can);
    EXPECT_TRUE(can);
    EXPECT_EQ(askedCol, -1);
}

TEST(ExStringGrid, CheckTexts)
{
    TExStringGrid g;
    EXPECT_EQ(g.GetCheckTrue(1, 1), "Y");
    EXPECT_EQ(g.GetCheckFalse(1, 1), "N");
    // The handler changes the text for one cell only; every other cell keeps Y, and the false text
    // stays N because only the true event is set.
    g.OnGetCheckTrue = [](TObject*, int ACol, int ARow, std::string& v) {
        if (ACol == 2 && ARow == 3) v = "1";
    };
    EXPECT_EQ(g.GetCheckTrue(2, 3), "1");
    EXPECT_EQ(g.GetCheckTrue(3, 2), "Y");
    EXPECT_EQ(g.GetCheckFalse(2, 3), "N");
}

TEST(ExStringGrid, ColumnFilterList)
{
    TExStringGrid g;
    g.SetRowCount(5);
    // Four texts in column 1: the list below has one entry for " a b " and "a b", and one for "c"
    // and "C", after the clear entry.
    g.SetCells(1, 1, " a b ");
    g.SetCells(1, 2, "c");
    g.SetCells(1, 3, "C");
    g.SetCells(1, 4, "a b");

    EXPECT_FALSE(g.GetColumnFilter(1)); // automatic lists are off
    EXPECT_EQ(g.FilterList().Count(), 0);

    g.FilterDropDownAuto = true;
    ASSERT_TRUE(g.GetColumnFilter(1));
    ASSERT_EQ(g.FilterList().Count(), 3);
    EXPECT_EQ(g.FilterList()[0], "(All)");
    // The entry for the text with a space comes as name="quoted value".
    EXPECT_EQ(g.FilterList()[1], "a b=\"a b\"");
    EXPECT_EQ(g.FilterList()[2], "c");

    // A fixed column gets a list only with fdAll; the event has the last word.
    EXPECT_FALSE(g.GetColumnFilter(0));
    g.FilterDropDownColumns = fdAll;
    g.FilterDropDownClear.clear();
    int column = -1;
    g.OnGetColumnFilter = [&](TObject*, int Column, TStringList* list) {
        column = Column;
        list->Add("extra");
    };
    ASSERT_TRUE(g.GetColumnFilter(0));
    EXPECT_EQ(column, 0);
    // The event runs after the grid fills the list, so its entry comes last.
    EXPECT_EQ(g.FilterList()[g.FilterList().Count() - 1], "extra");
}

TEST(ExStringGrid, FixedCellsAndTheirEvent)
{
    TExStringGrid g;
    g.SetFixedRows(2);
    int asked = 0;
    g.OnIsFixedCell = [&](TObject*, int ARow, int ACol, bool& IsFixed) {
        ++asked;
        IsFixed = ARow == 5 && ACol == 3;
    };
    bool fixed = false;
    g.IsFixedCell(3, 1, fixed); // last fixed row
    EXPECT_TRUE(fixed);
    // The event is not asked about a cell the fixed rows already make fixed; asked stays 0.
    EXPECT_EQ(asked, 0);
    fixed = false;
    g.IsFixedCell(3, 5, fixed);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(asked, 1);
    // IsFixed says true for (3,5) only because the event says so; (3,6) lies in a normal row.
    EXPECT_TRUE(g.IsFixed(3, 5));
    EXPECT_FALSE(g.IsFixed(3, 6));

    g.FixedFooters = 1;
    // With one fixed footer the last row counts as fixed.
    EXPECT_TRUE(g.IsFixed(2, g.RowCount() - 1));
}

TEST(ExStringGrid, CellColourTakesTheCellsLooksButNotUnderGraphics)
{
    TExStringGrid g;
    g.SetCells(1, 1, "plain");
    g.GetCellProperties(1, 1)->SetBrushColor(clRed);
    g.GetCellProperties(1, 1)->FontColor = clBlue;
    // Cell (2,1) gets a check box and the same red brush and blue font as (1,1), so any difference
    // below comes from the graphic alone.
    TCellGraphic* box = g.CreateCellGraphic(2, 1);
    box->SetCheckBox(true, false, false, haLeft, vaTop);
    g.GetCellProperties(2, 1)->SetBrushColor(clRed);
    g.GetCellProperties(2, 1)->FontColor = clBlue;

    int fired = 0;
    g.OnGetCellColor = [&](TObject*, int, int, TGridDrawState, TBrush*, TFont*) { ++fired; };
    TBrush brush;
    TFont font;
    brush.SetColor(clWhite);
    g.GetCellColor(1, 1, TGridDrawState(), &brush, &font);
    EXPECT_EQ(brush.Color(), clRed);
    EXPECT_EQ(font.Color(), clBlue);

    TBrush brush2;
    TFont font2;
    brush2.SetColor(clWhite);
    g.GetCellColor(2, 1, TGridDrawState(), &brush2, &font2);
    EXPECT_EQ(brush2.Color(), clWhite); // the check box keeps its background
    EXPECT_EQ(font2.Color(), clBlue);
    // The colour event runs for both cells, graphic or not.
    EXPECT_EQ(fired, 2);
}

TEST(ExStringGrid, ActiveCellHeadersLightUp)
{
    TExStringGrid g;
    g.ActiveCellShow = true;
    // The current cell is column 3, row 4, so only the header of row 4 and the header of column 3
    // take ActiveCellColor, clGray by default.
    g.MoveCurrentCell(3, 4);
    auto colourOf = [&](int c, int r) {
        TBrush b;
        TFont f;
        b.SetColor(clWhite);
        g.GetCellColor(c, r, TGridDrawState(), &b, &f);
        return b.Color();
    };
    EXPECT_EQ(colourOf(0, 4), clGray); // header of the current row
    EXPECT_EQ(colourOf(3, 0), clGray); // header of the current column
    EXPECT_EQ(colourOf(0, 3), clWhite);
    EXPECT_EQ(colourOf(3, 4), clWhite);
}

TEST(ExStringGrid, HintsAlignmentEditorAndSpinQuestions)
{
    TExStringGrid g;
    g.OnGridWideHint = [](TObject*, int, int, WideString& h) { h = u"\u00e9"; };
    std::string hint = "plain";
    WideString wide;
    g.GetCellHint(1, 1, hint, wide);
    // The wide hint from the event replaces the plain one and comes back as the wide text encoded
    // by EncodeWideText.
    EXPECT_EQ(hint, EncodeWideText(u"\u00e9"));

    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = vtaTop;
    g.MouseActions().SetHotmailRowSelect(true);
    // With row check boxes on, the fixed column's cells are centred.
    g.GetCellAlign(0, 1, ha, va);
    EXPECT_EQ(ha, TAlignment::taCenter);

    EXPECT_FALSE(g.IsCellEditorNone(1, 1)); // no event: never "none"
    g.OnGetEditorType = [](TObject*, int ACol, int, TEditorType& e) {
        if (ACol == 2) e = edNone;
    };
    EXPECT_TRUE(g.IsCellEditorNone(2, 1));
    EXPECT_FALSE(g.IsCellEditorNone(1, 1));

    g.OnHasSpinEdit = [](TObject*, int, int, bool& has) { has = true; };
    EXPECT_FALSE(g.HasSpinEdit(0, 3)); // fixed column
    EXPECT_TRUE(g.HasSpinEdit(2, 3));
    EXPECT_FALSE(g.HasCombo(2, 3));
}

TEST(ExStringGrid, CellGraphicsOwnership)
{
    TExStringGrid g;
    // A negative column or row gives ctEmpty rather than failing.
    EXPECT_EQ(g.GetCellType(-1, 2), ctEmpty);
    EXPECT_EQ(g.GetCellType(2, -1), ctEmpty);
    EXPECT_EQ(g.GetCellType(2, 2), ctEmpty);
    EXPECT_FALSE(g.RemoveCellGraphic(2, 2));

    // An empty cell keeps its empty text and gets the graphic.
    TCellGraphic* first = g.CreateCellGraphic(2, 2);
    ASSERT_NE(first, nullptr);
    first->CellType = ctButton;
    EXPECT_EQ(g.Cells(2, 2), "");
    EXPECT_EQ(g.GetCellGraphic(2, 2), first);
    EXPECT_EQ(g.GetCellType(2, 2), ctButton);

    // A new graphic frees the old one (the sanitizers see a leak or a
    // double free otherwise).
    g.SetCells(2, 2, "text");
    TCellGraphic* second = g.CreateCellGraphic(2, 2);
    second->CellType = ctComment;
    EXPECT_EQ(g.Cells(2, 2), "text");
    EXPECT_EQ(g.GetCellType(2, 2), ctComment);

    // Removal by type leaves a graphic of another type in place.
    EXPECT_FALSE(g.RemoveCellGraphicOfType(2, 2, ctButton));
    EXPECT_EQ(g.GetCellGraphic(2, 2), second);
    EXPECT_TRUE(g.RemoveCellGraphicOfType(2, 2, ctComment));
    EXPECT_EQ(g.GetCellGraphic(2, 2), nullptr);
    EXPECT_FALSE(g.RemoveCellGraphic(2, 2));

    // Graphics left in cells go with the grid.
    g.CreateCellGraphic(3, 3)->CellType = ctIcon;
    // A negative column throws EExGridError instead of creating a graphic.
    EXPECT_THROW(g.CreateCellGraphic(-1, 3), EExGridError);
}

TEST(ExStringGrid, SharedRowCheckBoxIsNeverFreedByACell)
{
    TExStringGrid g;
    g.MouseActions().SetHotmailRowSelect(true);
    // With row check boxes on, column 0 reports the grid's shared row check box although no cell
    // graphic was made.
    EXPECT_EQ(g.GetCellType(0, 3), ctRowCheckBox);
    // A cell's own graphic in column 0 is replaced and freed, not leaked.
    g.CreateCellGraphic(0, 3)->CellType = ctIcon;
    g.CreateCellGraphic(0, 3)->CellType = ctIcon;
    g.MouseActions().SetHotmailRowSelect(false);
    // Once row check boxes are off, the cell's own icon shows, and the shared box in Parts is
    // still there with its type.
    EXPECT_EQ(g.GetCellType(0, 3), ctIcon);
    EXPECT_EQ(g.Parts().FRowCheckBox->CellType, ctRowCheckBox);
}

TEST(ExStringGrid, PropertiesOfRowsCutOffAreFreed)
{
    // Under the leak checker: the string grid drops rows cut off by a
    // smaller row count; their property objects and graphics must not stay
    // behind unowned.
    auto g = std::make_unique<TExStringGrid>();
    g->SetRowCount(200);
    g->SetReadOnly(2, 150, true);
    g->CreateCellGraphic(3, 190)->CellType = ctIcon;
    g->SetReadOnly(2, 10, true);
    // Cutting to 20 rows drops rows 20 to 199 with their properties and graphics, while
    // FMaxRowCount keeps the 200 reached.
    g->SetRowCount(20);
    EXPECT_EQ(g->Parts().FMaxRowCount, 200);
    EXPECT_TRUE(g->ReadOnly(2, 10));
    // Rows grown back are fresh: (2,150) has no properties and (3,190) no graphic, while row 10,
    // kept through the cut, is still read-only.
    g->SetRowCount(200);
    EXPECT_FALSE(g->HasCellProperties(2, 150));
    EXPECT_EQ(g->GetCellType(3, 190), ctEmpty);
    g->SetReadOnly(4, 180, true); // freed with the grid
    // reset destroys the grid inside the test, so anything it failed to free shows up here.
    g.reset();
}

TEST(ExStringGrid, GridsOnOneFormGoInAnyOrder)
{
    for (bool firstGoesFirst : {true, false}) {
        FakeForm form;
        // Each grid given the form as owner adds one resize handler, two in all.
        auto* a = new TExStringGrid(&form);
        auto* b = new TExStringGrid(&form);
        EXPECT_EQ(form.handlers.size(), 2u);
        if (firstGoesFirst) {
            delete a;
            // Resizing between the deletes calls only the remaining grid's handler, so the deleted
            // grid must already have left the map.
            form.Resize(700, 500);
            delete b;
        } else {
            delete b;
            form.Resize(700, 500);
            delete a;
        }
        EXPECT_TRUE(form.handlers.empty());
        form.Resize(800, 600); // nobody left to call
    }
}

TEST(ExStringGrid, GridOwnedByTheFormGoesWithIt)
{
    auto* form = new FakeForm;
    auto* g = new TExStringGrid(form);
    g->SizeWithForm = true;
    form->Resize(700, 450); // +100 x +50
    EXPECT_EQ(g->Width(), 500);
    EXPECT_EQ(g->Height(), 300);
    form->Resize(100, 50); // the grid would vanish: nothing changes
    EXPECT_EQ(g->Width(), 500);
    form->Resize(720, 470); // measured from the last accepted size
    // From 700 by 450 to 720 by 470 adds 20 each way: 500 becomes 520 wide and 300 becomes 320
    // high.
    EXPECT_EQ(g->Width(), 520);
    EXPECT_EQ(g->Height(), 320);
    delete form; // frees the grid, which leaves the form's handlers first
}

namespace {

// A desktop with Office 2010 in its black scheme.
struct Office2010Black : IThemeSource {
    // Answers a scheme only for the key "14.0", and -1 for any other.
    int OfficeThemeValue(const std::string& v) const override { return v == "14.0" ? 3 : -1; }
    int VisualStyleScheme() const override { return 0; }
    int InstalledOfficeVersion() const override { return 2; }
    bool HasGetLocaleInfoEx() const override { return false; }
};

} // namespace

// AutoThemeAdapt loads; the grid takes the desktop's Office scheme where
// the platform has one (none here: the grid keeps its look), and the
// search footer follows the setting.
TEST(ExStringGrid, AutoThemeAdaptFollowsTheOfficeSchemeWhereThereIsOne)
{
    // Builds a grid through a load cycle, so AutoThemeAdapt set between BeginLoading and
    // EndLoading takes effect when loading ends.
    auto loaded = [] {
        auto g = std::make_unique<TExStringGrid>();
        g->BeginLoading();
        g->SetAutoThemeAdapt(true);
        g->EndLoading();
        return g;
    };
    TExStringGrid plain;
    std::unique_ptr<TExStringGrid> here = loaded();
    EXPECT_TRUE(here->AutoThemeAdapt());
    EXPECT_TRUE(here->SearchFooter().AutoThemeAdapt());
    // With the default theme source there is no scheme to take, so the loaded grid's colours match
    // a plain grid's.
    EXPECT_EQ(here->NUVGradientFrom(), plain.NUVGradientFrom());
    EXPECT_EQ(here->FixedColor(), plain.FixedColor());
    EXPECT_EQ(here->SelectionColor, plain.SelectionColor);

    Office2010Black office;
    // SetThemeSource returns the source it replaces; it is put back before any assertion, so a
    // failing check cannot leave this source installed for later tests.
    IThemeSource* previous = SetThemeSource(&office);
    TExStringGrid styled;
    // styled carries the colours the scheme should bring, for the comparisons below.
    styled.SetComponentStyle(tsOffice2010Black);
    std::unique_ptr<TExStringGrid> adapted = loaded();
    // Switched on later, the grid adapts at once.
    TExStringGrid later;
    later.SetAutoThemeAdapt(true);
    SetThemeSource(previous);
    // Guards that the scheme changes the gradient at all; without that the equalities below would
    // prove nothing.
    ASSERT_NE(styled.NUVGradientFrom(), plain.NUVGradientFrom());
    for (const TExStringGrid* g : {adapted.get(), &later}) {
        EXPECT_EQ(g->NUVGradientFrom(), styled.NUVGradientFrom());
        EXPECT_EQ(g->FixedColor(), styled.FixedColor());
        EXPECT_EQ(g->SelectionColor, styled.SelectionColor);
    }
    // Off again: the footer follows, the look stays.
    later.SetAutoThemeAdapt(false);
    EXPECT_FALSE(later.SearchFooter().AutoThemeAdapt());
    EXPECT_EQ(later.NUVGradientFrom(), styled.NUVGradientFrom());
}

TEST(ExStringGrid, LoadedTurnsAlwaysShowEditorIntoNavigation)
{
    TExStringGrid g;
    g.BeginLoading();
    g.SetFixedRows(2);
    g.SetOptions(g.Options() + goAlwaysShowEditor);
    g.EndLoading();
    // After EndLoading, goAlwaysShowEditor is gone from Options and Navigation.AlwaysEdit is set
    // in its place; the fixed rows set while loading become FFixedRowsMin.
    EXPECT_TRUE(g.Parts().FLoaded);
    EXPECT_FALSE(g.Options().Contains(goAlwaysShowEditor));
    EXPECT_TRUE(g.Navigation().AlwaysEdit);
    EXPECT_EQ(g.Parts().FFixedRowsMin, 2);
}

TEST(ExStringGrid, WindowCreationStartsTheGridTimerAndDropsVisualStyles)
{
    TExStringGrid g;
    EXPECT_TRUE(g.Parts().FIsWinXP);
    g.WindowCreated();
    // WindowCreated starts the timer with id 111 and clears FIsWinXP, which was set at
    // construction.
    EXPECT_TRUE(g.TimerRunning(111));
    EXPECT_FALSE(g.Parts().FIsWinXP); // no theme library on this platform
}
