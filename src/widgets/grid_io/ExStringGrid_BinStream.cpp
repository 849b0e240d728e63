// TExStringGrid: the binary cell stream (a header record, then per cell a
// cell record, optionally followed by its properties, its graphic and the
// graphic's bitmap, icon, picture or list), the bin files, and the cell
// assignment between grids through it.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/CellStreamHeader.h"
#include "widgets/grid_io/ComponentRecords.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/Parts.h"

#include "platform/services/Streams.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace {

// --- identity of the grids of this program ---------------------------------------------------------

// Stream identities are handed out from a base drawn at start-up, so that
// a stream from another program is told from one of ours.
struct TStreamIDs {
    // The first identity of this program, drawn once in the constructor so it lies in 1 ..
    // 0x3FFFFFFF.
    int Base;
    // How many identities were handed out; atomic so two grids saving at once never take the same
    // one.
    std::atomic<int> Count{0};
    TStreamIDs() : Base(static_cast<int>(std::random_device{}() % 0x3FFFFFFF) + 1) {}
};

TStreamIDs& StreamIDs()
{
    // A function-local static, built once on first use, even when first calls come concurrently.
    static TStreamIDs ids;
    return ids;
}

bool IsOwnStreamID(long long ID)
{
    // True only for identities already handed out: with Base 1000 and Count 3, IDs 1000 to 1002
    // are own and 1003 is not; ID 0 never is, since Base is at least 1.
    const long long k = ID - StreamIDs().Base;
    return k >= 0 && k < StreamIDs().Count.load();
}

// --- names of the enumerations ------------------------------------------------------------------------

constexpr const char* AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
// Each name stands at its enumeration value's index; NameOf and ValueOf map by position, so
// reordering a table changes both what is written and what is read.
constexpr const char* BrushStyleNames[] = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                           "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
constexpr const char* FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr const char* EditorNames[] = {
    "edNormal", "edSpinEdit", "edComboEdit", "edComboList", "edEditBtn", "edCheckBox", "edDateEdit",
    "edDateEditUpDown", "edTimeEdit", "edButton", "edDataCheckBox", "edNumeric", "edPositiveNumeric", "edFloat",
    "edCapital", "edMixedCase", "edPassword", "edUnitEditBtn", "edLowerCase", "edUpperCase", "edFloatSpinEdit",
    "edTimeSpinEdit", "edDateSpinEdit", "edNumericEditBtn", "edFloatEditBtn", "edCustom", "edRichEdit", "edNone",
    "edDateTimeEdit", "edValidChars", "edTrackbarDropDown", "edMemoDropDown", "edCalculatorDropDown",
    "edTimePickerDropDown", "edDetailDropDown", "edGridDropDown", "edColorPickerDropDown", "edImagePickerDropDown",
    "edExGridDropDown", "edPositiveFloat", "edNumericUnitEditBtn", "edFloatUnitEditBtn", "edMaskEditBtn"};
constexpr const char* GradientNames[] = {"GradientVertical", "GradientHorizontal"};
constexpr const char* VAlignmentNames[] = {"vtaTop", "vtaCenter", "vtaBottom"};
constexpr const char* CellTypeNames[] = {
    "ctBitmap", "ctIcon", "ctNone", "ctImageList", "ctCheckBox", "ctDataCheckBox", "ctRotated", "ctDataImage",
    "ctNode", "ctRadio", "ctEmpty", "ctImages", "ctPicture", "ctFilePicture", "ctValue", "ctProgress", "ctComment",
    "ctButton", "ctBitButton", "ctVirtCheckBox", "ctRowCheckBox", "ctProgressPie", "ctSummary", "ctRangeIndicator",
    "ctXPProgress", "ctInterface", "ctScrollbar", "ctRadioButton", "ctBalloon", "ctShape", "ctRating",
    "ctTriStateCheckBox", "ctExpand"};
constexpr const char* CellVAlignNames[] = {"vaTop", "vaBottom", "vaCenter", "vaUnderText", "vaAboveText", "vaFull"};
constexpr const char* CellHAlignNames[] = {"haLeft", "haRight", "haCenter", "haBeforeText", "haAfterText", "haFull"};
constexpr const char* CheckStateNames[] = {"cbUnchecked", "cbChecked", "cbGrayed"};

// A value outside the table is written as the table's first name.
template <std::size_t N>
const char* NameOf(const char* const (&names)[N], int v)
{
    return v >= 0 && static_cast<std::size_t>(v) < N ? names[v] : names[0];
}

// The value of an identifier of the enumeration; "Invalid property value"
// for any other.
template <std::size_t N>
int ValueOf(const char* const (&names)[N], const std::string& id)
{
    // Exact, case-sensitive comparison.
    for (std::size_t i = 0; i < N; ++i)
        if (id == names[i]) return static_cast<int>(i);
    throw EReadError("Invalid property value");
}

int IntIn(long long v, long long lo, long long hi)
{
    // Inclusive bounds: IntIn(5, 0, 5) passes, IntIn(6, 0, 5) throws.
    if (v < lo || v > hi) throw EReadError("Invalid property value");
    return static_cast<int>(v);
}

[[noreturn]] void NoProperty(const std::string& cls, const std::string& prop)
{
    // Example message: "Error reading TGridCellIO.Foo: Property Foo does not exist".
    throw EReadError("Error reading " + cls + "." + prop + ": Property " + prop + " does not exist");
}

// Reads the properties of one record, each by its handler; "Tag" of the
// component base class is taken and ignored.
template <class F>
void ReadProperties(TRecordReader& R, const std::string& cls, F&& handle)
{
    // A handler that returns true must have read the property's value; returning false stops the
    // read through NoProperty, so no unknown property is ever skipped with its value unread.
    std::string name;
    while (R.NextProperty(name)) {
        if (name == "Tag") {
            R.ReadInt();
            continue;
        }
        if (!handle(name)) NoProperty(cls, name);
    }
}

// "12,30,4": the items as whole numbers.
std::vector<int> IntItems(const std::string& s)
{
    // Items that are no number become 0 and a trailing comma adds a 0: "5," gives {5, 0}; an empty
    // text gives no items.
    std::vector<int> v;
    std::size_t from = 0;
    while (!s.empty()) {
        const std::size_t p = s.find(',', from);
        v.push_back(StrToIntDef(s.substr(from, p == std::string::npos ? std::string::npos : p - from), 0));
        if (p == std::string::npos) break;
        from = p + 1;
    }
    return v;
}

std::string JoinInts(const std::vector<int>& v)
{
    std::string s;
    // {12, 30, 4} gives "12,30,4", the form IntItems reads back.
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + IntToStr(v[i]);
    return s;
}

// The kinds whose graphic objects the grid owns only when it created them.
bool OwnsByCreated(TCellType t)
{
    // For these kinds a graphic is written only when CellCreated; for the other kinds whenever it
    // is not ctEmpty.
    return t == ctBitmap || t == ctIcon || t == ctRadio || t == ctImages || t == ctPicture || t == ctFilePicture ||
           t == ctBitButton;
}

std::string ControlName(const TExStringGrid& G, const TObject* Control)
{
    // Only a named component gives a name; anything else gives an empty name and no Control
    // property.
    const auto* c = dynamic_cast<const TComponent*>(Control);
    if (!c || c->Name().empty()) return {};
    // A control of the grid's own owner, or with no owner, is written by its name alone; any other
    // as "OwnerName.Name".
    if (c->Owner() == G.Owner() || !c->Owner()) return c->Name();
    return c->Owner()->Name() + "." + c->Name();
}

TComponent* FindControl(const TExStringGrid& G, const std::string& Name)
{
    // Without an owner there is nothing to search.
    TComponent* owner = G.Owner();
    if (!owner) return nullptr;
    const std::size_t dot = Name.find('.');
    if (dot == std::string::npos) return owner->FindComponent(Name);
    // A qualified name resolves only when its first part is the grid owner's own name; any other
    // owner's name gives nullptr.
    if (Name.substr(0, dot) == owner->Name()) return owner->FindComponent(Name.substr(dot + 1));
    return nullptr;
}

// --- the records of one cell ---------------------------------------------------------------------------

void WriteProperties(TRecordWriter& W, const TExStringGrid& G, const TCellProperties& P, bool HasGraphic)
{
    // The reader accepts these properties in any order; HasGraphic tells it whether a graphic
    // record follows.
    W.BeginRecord("TGridCellPropIO");
    W.Bool("CellProperties.IsBaseCell", P.IsBaseCell);
    W.Int("CellProperties.CellSpanX", P.CellSpanX);
    W.Int("CellProperties.CellSpanY", P.CellSpanY);
    W.Ident("CellProperties.Alignment", NameOf(AlignmentNames, static_cast<int>(P.Alignment)));
    W.Color("CellProperties.BorderColor", P.BorderColor);
    W.Int("CellProperties.BorderWidth", P.BorderWidth);
    W.Color("CellProperties.BrushColor", P.BrushColor());
    W.Color("CellProperties.BrushColorTo", P.BrushColorTo());
    W.Ident("CellProperties.BrushStyle", NameOf(BrushStyleNames, P.BrushStyle));
    // Only the low 32 bits of CellObject are written.
    W.Int("CellProperties.CellObject", static_cast<long long>(P.CellObject & 0xFFFFFFFFu));
    W.Color("CellProperties.FontColor", P.FontColor);
    // An empty font name is left out, so the reader keeps the target's own font name.
    if (!P.FontName.empty()) W.Text("CellProperties.FontName", P.FontName);
    W.Int("CellProperties.FontSize", P.FontSize);
    std::vector<std::string> styles;
    // Every style from fsBold to fsStrikeOut the cell holds goes into the set by name.
    for (int s = fsBold; s <= fsStrikeOut; ++s)
        if (P.FontStyle.Contains(static_cast<TFontStyle>(s))) styles.push_back(FontStyleNames[s]);
    W.Set("CellProperties.FontStyle", styles);
    W.Ident("CellProperties.Editor", NameOf(EditorNames, P.Editor));
    W.Ident("CellProperties.GradientDirection", NameOf(GradientNames, P.GradientDirection));
    W.Bool("CellProperties.ReadOnly", P.ReadOnly);
    W.Ident("CellProperties.VAlignment", NameOf(VAlignmentNames, P.VAlignment()));
    W.Bool("CellProperties.WordWrap", P.WordWrap());
    W.Int("CellProperties.NodeLevel", P.NodeLevel);
    const std::string control = ControlName(G, P.Control);
    // Control is written only when ControlName finds a name.
    if (!control.empty()) W.Ident("CellProperties.Control", control);
    W.Bool("HasGraphic", HasGraphic);
    W.EndRecord();
}

void WriteGraphic(TRecordWriter& W, const TCellGraphic& g)
{
    // The graphic record comes first; for kinds with objects a second record follows, and the load
    // reads those kinds in a switch of its own, so both switches must list the same cases.
    W.BeginRecord("TGridGraphicIO");
    W.Ident("CellGraphic.CellType", NameOf(CellTypeNames, g.CellType));
    W.Ident("CellGraphic.CellVAlign", NameOf(CellVAlignNames, g.CellVAlign));
    W.Ident("CellGraphic.CellHAlign", NameOf(CellHAlignNames, g.CellHAlign));
    W.Int("CellGraphic.CellIndex", g.CellIndex);
    W.Bool("CellGraphic.CellTransparent", g.CellTransparent);
    W.Bool("CellGraphic.CellCreated", g.CellCreated);
    W.Bool("CellGraphic.CellBoolean", g.CellBoolean);
    W.Ident("CellGraphic.CellCheckBoxState", NameOf(CheckStateNames, g.CellCheckBoxState));
    W.Int("CellGraphic.CellAngle", g.CellAngle);
    // A zero value is left out; the reader then keeps the new graphic's own initial value.
    if (g.CellValue != 0) W.Extended("CellGraphic.CellValue", g.CellValue);
    W.Int("CellGraphic.CellErrFrom", g.CellErrFrom);
    W.Int("CellGraphic.CellErrLen", g.CellErrLen);
    if (!g.CellText.empty()) W.Text("CellGraphic.CellText", g.CellText);
    W.EndRecord();

    // A four-byte little-endian size, then the BMP file; DecodeSizedBmp reads this form back.
    auto bitmapPayload = [](const TBitmap* b) {
        const std::string bmp = EncodeBmp(*b);
        std::string p;
        for (int i = 0; i < 4; ++i) p += static_cast<char>((bmp.size() >> (8 * i)) & 0xFF);
        return p + bmp;
    };
    // The TGridSLIO record is written even for an empty list, so the reader always finds the
    // record it expects; only the Strings property is left out.
    auto list = [&W](const std::vector<std::string>& items) {
        W.BeginRecord("TGridSLIO");
        if (!items.empty()) W.TextList("Strings.Strings", items);
        W.EndRecord();
    };
    switch (g.CellType) {
    case ctBitmap:
    case ctBitButton: {
        W.BeginRecord("TGridBMPIO");
        const auto* b = dynamic_cast<const TBitmap*>(g.CellBitmap);
        // An empty or missing bitmap still gets its record, without a Data property; the reader
        // then leaves the object null.
        if (b && !b->Empty()) W.Binary("Bitmap.Data", bitmapPayload(b));
        W.EndRecord();
        break;
    }
    case ctIcon: {
        W.BeginRecord("TGridIconIO");
        const auto* b = dynamic_cast<const TBitmap*>(g.CellIcon);
        // The icon goes in as a whole ICO file, without the size prefix a bitmap has.
        if (b && !b->Empty()) W.Binary("Icon.Data", EncodeIco(*b));
        W.EndRecord();
        break;
    }
    case ctRadio: {
        std::vector<std::string> items;
        if (const auto* sl = dynamic_cast<const TCellStrings*>(g.CellBitmap))
            for (int i = 0; i < sl->Count(); ++i) items.push_back(sl->Strings(i));
        list(items);
        break;
    }
    case ctImages: {
        std::vector<std::string> items;
        if (const auto* il = dynamic_cast<const TIntList*>(g.CellBitmap))
            for (int i = 0; i < il->Count(); ++i) items.push_back(IntToStr(il->Items(i)));
        list(items);
        break;
    }
    case ctPicture: {
        W.BeginRecord("TGridPicIO");
        const auto* b = dynamic_cast<const TBitmap*>(g.CellBitmap);
        // The payload starts with the class name as a short string (one length byte, then
        // "TBitmap"), then the sized bitmap; DecodePicturePayload splits it the same way.
        if (b && !b->Empty()) W.Binary("Picture.Data", std::string("\x07TBitmap") + bitmapPayload(b));
        W.EndRecord();
        break;
    }
    case ctFilePicture: {
        W.BeginRecord("TGridFilePicIO");
        const auto* f = dynamic_cast<const TFilePicture*>(g.CellBitmap);
        // Only the file name is stored, not the picture's contents.
        if (f && !f->Filename().empty()) W.Text("Picture.Filename", f->Filename());
        W.EndRecord();
        break;
    }
    // Other kinds have no record after the graphic record.
    default: break;
    }
}

// A bitmap payload: its 4-byte size, then a BMP file of that size.
bool DecodeSizedBmp(const std::string& data, TBitmap& b)
{
    // The size is checked against the bytes after it; bytes past the declared size are ignored.
    // Ten bytes with size 6 pass, with size 7 they fail.
    if (data.size() < 4) return false;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
    if (n > data.size() - 4) return false;
    return DecodeImage(std::string_view(data).substr(4, n), b);
}

// A picture payload: the graphic's class name, then its own data.
bool DecodePicturePayload(const std::string& data, TBitmap& b)
{
    // The first byte is the class name's length; the payload must hold at least that many bytes
    // after it.
    if (data.empty() || static_cast<unsigned char>(data[0]) + 1u > data.size()) return false;
    const std::size_t n = static_cast<unsigned char>(data[0]);
    // substr(1 + n) is valid because the check above makes 1 + n at most the size.
    const std::string cls = data.substr(1, n), rest = data.substr(1 + n);
    if (cls == "TBitmap") return DecodeSizedBmp(rest, b);
    // Other classes: their data as a picture file, or behind a 4-byte size.
    return DecodeImage(rest, b) || DecodeSizedBmp(rest, b);
}

// Reads a bitmap, icon or picture record's one property into a new bitmap
// (nullptr when the record holds none or the payload is no picture).
std::unique_ptr<TBitmap> ReadImageRecord(TRecordReader& R, const char* cls, const char* prop, int kind)
{
    // kind selects the payload form: 0 sized BMP, 1 raw image file, 2 picture payload with class
    // name. If the property comes more than once, the last one decides.
    std::unique_ptr<TBitmap> b;
    R.BeginRecord();
    ReadProperties(R, cls, [&](const std::string& name) {
        if (name != prop) return false;
        const std::string data = R.ReadBinary();
        auto img = std::make_unique<TBitmap>();
        const bool ok = kind == 0 ? DecodeSizedBmp(data, *img) : kind == 1 ? DecodeImage(data, *img)
                                                                           : DecodePicturePayload(data, *img);
        // A payload that is no picture is still consumed and gives nullptr rather than an error.
        b = ok ? std::move(img) : nullptr;
        return true;
    });
    return b;
}

// A record without Strings.Strings gives an empty list.
std::vector<std::string> ReadListRecord(TRecordReader& R)
{
    std::vector<std::string> items;
    R.BeginRecord();
    ReadProperties(R, "TGridSLIO", [&](const std::string& name) {
        if (name != "Strings.Strings") return false;
        items = R.ReadTextList();
        return true;
    });
    return items;
}

} // namespace

// --- writing ---------------------------------------------------------------------------------------------

void TExStringGrid::SaveRectToBinStream(const TRect& ARect, TStream& Stream)
{
    // The rectangle's columns are shown ones: each record carries the
    // shown index and the cell of the real column shown there.
    if (ARect.Left < 0 || ARect.Top < 0 || ARect.Right >= ColCount() || ARect.Bottom >= RowCount())
        throw EExGridError("Invalid cell");
    // The records keep indices in 16 bits: a wrapped index would land in
    // another cell.
    if (ARect.Right > 65535 || ARect.Bottom > 65535)
        throw EExGridError("Cell index above 65535 cannot be written to a cell stream");
    // A grid takes its identity the first time it saves and keeps it, so every stream it writes
    // carries the same ID, which IsOwnStreamID in this program recognises.
    if (FParts->FStreamID == 0) FParts->FStreamID = StreamIDs().Base + StreamIDs().Count++;

    TRecordWriter W(Stream);
    std::vector<int> widths, heights;
    // Widths and heights of the rectangle's shown columns and rows, in order.
    for (int c = ARect.Left; c <= ARect.Right; ++c) widths.push_back(ColWidths(c));
    for (int r = ARect.Top; r <= ARect.Bottom; ++r) heights.push_back(RowHeights(r));
    const int cols = ARect.Right - ARect.Left + 1, rows = ARect.Bottom - ARect.Top + 1;
    // Full only when the rectangle covers the whole grid, fixed cells counted or not as
    // SaveFixedCells says: with 10×8 cells and one fixed column and row, a 9×7 rectangle is full
    // only without SaveFixedCells.
    const bool full = (SaveFixedCells && cols == ColCount() && rows == RowCount()) ||
                      (!SaveFixedCells && cols == ColCount() - FixedCols() && rows == RowCount() - FixedRows());
    W.BeginRecord("TGridPropIO");
    W.Int("ColCount", cols);
    W.Int("RowCount", rows);
    if (!widths.empty()) W.Text("ColWidths", JoinInts(widths));
    if (!heights.empty()) W.Text("RowHeights", JoinInts(heights));
    W.Bool("FullGrid", full);
    W.Int("ID", FParts->FStreamID);
    W.EndRecord();

    TFileProgress progress(*this);
    ExportNotification(0, ARect.Top);
    for (int r = ARect.Top; r <= ARect.Bottom; ++r) {
        ExportNotification(5, r);
        for (int c = ARect.Left; c <= ARect.Right; ++c) {
            // The record carries the shown index c, while text and properties come from the real
            // column shown there.
            const int real = MapRealCol(c);
            const TCellProperties* props = GridCellProperties(real, r);
            W.BeginRecord("TGridCellIO");
            W.Int("Col", c);
            W.Int("Row", r);
            const std::string text = GetCellEx(real, r);
            // An empty text is left out; the reader then gives the cell an empty text.
            if (!text.empty()) W.Text("Cell", text);
            // Tells the reader whether a property record follows this cell record.
            W.Bool("HasProp", props != nullptr);
            W.EndRecord();
            if (!props) continue;
            // Only a TCellGraphic counts; any other graphic object is not written.
            const auto* g = dynamic_cast<const TCellGraphic*>(props->GraphicObject);
            const bool hasGraphic = g && (OwnsByCreated(g->CellType) ? g->CellCreated : g->CellType != ctEmpty);
            WriteProperties(W, *this, *props, hasGraphic);
            if (hasGraphic) WriteGraphic(W, *g);
        }
        // The total passed is at least 1, also for a rectangle of one row.
        progress.Report(r, std::max(1, ARect.Bottom - ARect.Top));
    }
    ExportNotification(2, -1);
}

void TExStringGrid::SaveToBinStream(TStream& Stream)
{
    // The rectangle comes from the grid's save bounds.
    SaveRectToBinStream(TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, Stream);
}

void TExStringGrid::SaveToBinFile(const std::string& FileName)
{
    // The stream is built in memory and the file written only afterwards, so a save that throws
    // while making the records does not touch the file.
    TMemoryStream m;
    SaveToBinStream(m);
    m.SaveToFile(FileName);
}

// --- reading ----------------------------------------------------------------------------------------------

TCellStreamHeader ReadCellStreamHeader(TRecordReader& R)
{
    // Properties the record leaves out keep their defaults: counts 0, empty lists, not full and ID
    // 0, which IsOwnStreamID never accepts.
    TCellStreamHeader h;
    R.BeginRecord();
    ReadProperties(R, "TGridPropIO", [&](const std::string& name) {
        if (name == "ColCount") h.ColCount = R.ReadInt();
        else if (name == "RowCount") h.RowCount = R.ReadInt();
        else if (name == "ColWidths") h.ColWidths = R.ReadText();
        else if (name == "RowHeights") h.RowHeights = R.ReadText();
        else if (name == "FullGrid") h.FullGrid = R.ReadBool();
        else if (name == "ID") h.ID = R.ReadInt();
        else return false;
        return true;
    });
    return h;
}

namespace {

// The properties a property record may hold (bits of TBinCell::Present).
enum TBinProp : std::uint32_t {
    // One bit per property of the property record except IsBaseCell and the spans, which the load
    // handles as a merge; a set bit means the target's value is replaced.
    bpAlignment = 1u << 0, bpBorderColor = 1u << 1, bpBorderWidth = 1u << 2, bpBrushColor = 1u << 3,
    bpBrushColorTo = 1u << 4, bpBrushStyle = 1u << 5, bpCellObject = 1u << 6, bpFontColor = 1u << 7,
    bpFontName = 1u << 8, bpFontSize = 1u << 9, bpFontStyle = 1u << 10, bpEditor = 1u << 11,
    bpGradientDirection = 1u << 12, bpReadOnly = 1u << 13, bpVAlignment = 1u << 14, bpWordWrap = 1u << 15,
    bpNodeLevel = 1u << 16, bpControl = 1u << 17
};

// A cell record of a stream as read, placed once the whole stream was read.
struct TBinCell {
    // Col is a real column only when Inside; for a cell outside the grid it is the shown position,
    // clamped to -1 .. INT32_MAX.
    int Col = 0, Row = 0;  // the target: a real column (when Inside) and a row
    bool Inside = false;
    std::string Text;
    // The record's properties (those in Present) and its merge; placed over
    // the target's own.
    std::unique_ptr<TCellProperties> Props;
    // The TBinProp bits of the properties the record held; Props holds their values.
    std::uint32_t Present = 0;
    // Merge defaults for properties the record leaves out: a base cell with spans -1, which merges
    // nothing.
    bool IsBase = true;
    long long SpanX = -1, SpanY = -1;
    // The graphic as read, with its objects; placement moves the bitmap and icon out of it.
    std::unique_ptr<TCellGraphic> Graphic;
};

// The record's properties over the target's own; the merge state stays.
void PlaceProperties(TCellProperties& t, const TBinCell& cell)
{
    // Only properties whose bit is in Present are copied, so one the record left out keeps the
    // target's value; IsBaseCell and the spans are never copied here.
    const TCellProperties& p = *cell.Props;
    const std::uint32_t has = cell.Present;
    if (has & bpAlignment) t.Alignment = p.Alignment;
    if (has & bpBorderColor) t.BorderColor = p.BorderColor;
    if (has & bpBorderWidth) t.BorderWidth = p.BorderWidth;
    if (has & bpBrushColor) t.SetBrushColor(p.BrushColor());
    if (has & bpBrushColorTo) t.SetBrushColorTo(p.BrushColorTo());
    if (has & bpBrushStyle) t.BrushStyle = p.BrushStyle;
    if (has & bpCellObject) t.CellObject = p.CellObject;
    if (has & bpFontColor) t.FontColor = p.FontColor;
    if (has & bpFontName) t.FontName = p.FontName;
    if (has & bpFontSize) t.FontSize = p.FontSize;
    if (has & bpFontStyle) t.FontStyle = p.FontStyle;
    if (has & bpEditor) t.Editor = p.Editor;
    if (has & bpGradientDirection) t.GradientDirection = p.GradientDirection;
    if (has & bpReadOnly) t.ReadOnly = p.ReadOnly;
    if (has & bpVAlignment) t.SetVAlignment(p.VAlignment());
    if (has & bpWordWrap) t.SetWordWrap(p.WordWrap());
    if (has & bpNodeLevel) t.NodeLevel = p.NodeLevel;
    if (has & bpControl) t.Control = p.Control;
}

// The rows of the grid a stream's cells change, kept as they were while the
// cells are placed: each row is taken out and a copy put in its place (its
// texts and objects, each property object a copy of its own without the
// graphic, which stays with the row taken out). The commit frees what the
// rows taken out held that the grid no longer uses (a copy still in place
// gets its original's graphic back unless the stream gave it another); the
// rollback frees every property object the grid's rows hold that is none of
// the originals and puts the rows taken out back.
class TBinJournal {
public:
    // After Take, one call to Commit or Rollback ends the journal; both clear the rows taken out
    // and the copies.
    explicit TBinJournal(TExStringGrid& Grid) : G(Grid) {}
    ~TBinJournal() = default;
    // Copying is deleted, as the journal holds the only pointers to the rows taken out.
    TBinJournal(const TBinJournal&) = delete;
    TBinJournal& operator=(const TBinJournal&) = delete;

    // Takes the rows out (ascending, each once). Cleared tells the columns
    // whose texts the copies leave out, and whose objects too unless
    // KeepObjects (as the grid's Clear does).
    void Take(const std::vector<int>& Rows, const std::function<bool(int)>& Cleared, bool KeepObjects)
    {
        // Capacity for every row is reserved first, so the push_back for each row below never
        // reallocates and cannot fail.
        FTaken.reserve(Rows.size());
        for (int r : Rows) {
            // The copies made for this row, so a failure part-way through it frees exactly those.
            std::vector<TCellProperties*> made;
            std::unique_ptr<TGridRowCells> copy;
            try {
                // A row holding no cells gets a null copy and a journal entry all the same.
                if (const TGridRowCells* old = G.StoredRowCells(r)) {
                    copy = std::make_unique<TGridRowCells>();
                    old->ForEach([&](int c, const TGridRowCells::Cell& cell) {
                        // A cleared column loses its text in the copy; without KeepObjects its
                        // object also stays only in the row taken out.
                        const bool cleared = Cleared && Cleared(c);
                        if (!cleared) copy->SetText(c, cell.Text, G.ColCount());
                        if (!cell.Object || (cleared && !KeepObjects)) return;
                        auto* p = dynamic_cast<TCellProperties*>(cell.Object);
                        // Other objects are shared: the copy holds the same pointer as the row
                        // taken out, and neither Commit nor Rollback deletes them.
                        if (!p) {
                            copy->SetObject(c, cell.Object, G.ColCount());
                            return;
                        }
                        // A new property object for the original's owner cell; besides Assign, the
                        // fields set after it are copied one by one.
                        auto q = std::make_unique<TCellProperties>(&G, p->OwnerCol, p->OwnerRow);
                        q->Assign(p);
                        q->SetBrushColorTo(p->BrushColorTo());
                        q->GradientDirection = p->GradientDirection;
                        q->Control = p->Control;
                        q->PaintID = p->PaintID;
                        q->CalcType = p->CalcType;
                        q->CalcObject = p->CalcObject;
                        made.push_back(q.get());
                        // Originals and copies in the order made, so the catch below can trim this
                        // row's entries off the end.
                        FCopies.emplace_back(p, q.get());
                        copy->SetObject(c, q.release(), G.ColCount());
                    });
                }
                // CountStep sits inside the try, so if it throws this row's copies are freed.
                TGridLoad::CountStep();
                // The entry is pushed before the row is taken out, so once the grid's row is out
                // the journal already has its place.
                FTaken.push_back({r, nullptr});
            } catch (...) {
                // The failing row is not taken out; earlier rows stay in FTaken so Rollback can
                // put them back.
                for (TCellProperties* q : made) delete q;
                FCopies.resize(FCopies.size() - made.size());
                throw;
            }
            // Taking a row out and putting one in at its place takes no
            // memory.
            FTaken.back().Cells = G.TakeRowCells(r);
            G.PutRowCells(r, std::move(copy));
        }
        // Set only once every row was taken out; ForLive depends on it.
        FComplete = true;
    }

    // Live: the rows the grid holds whose objects the load may have made
    // (every row from 0 to below LiveRows, or the rows taken out).
    void Commit(bool FreeDropped, int LiveRows = -1)
    {
        // Every object the grid's rows hold now, over the rows ForLive visits.
        std::unordered_set<const TObject*> live;
        ForLive(LiveRows, [&](int r) {
            if (const TGridRowCells* row = G.StoredRowCells(r))
                row->ForEach([&](int, const TGridRowCells::Cell& cell) {
                    if (cell.Object) live.insert(cell.Object);
                });
        });
        std::unordered_map<const TCellProperties*, TCellProperties*> copyOf;
        // Lookup from original to copy for the loop below.
        for (const auto& [p, q] : FCopies) copyOf.emplace(p, q);
        for (TTaken& t : FTaken) {
            if (!t.Cells) continue;
            std::vector<TCellProperties*> originals;
            t.Cells->ForEach([&](int, const TGridRowCells::Cell& cell) {
                if (auto* p = dynamic_cast<TCellProperties*>(cell.Object)) originals.push_back(p);
            });
            for (TCellProperties* p : originals) {
                const auto it = copyOf.find(p);
                // An original without a copy was left out by Cleared; it is deleted only when
                // FreeDropped.
                if (it == copyOf.end()) {
                    if (FreeDropped) delete p;
                    continue;
                }
                TCellProperties* q = it->second;
                // A copy the grid still holds and that got no graphic from the stream takes back
                // its original's graphic; otherwise the graphic stays with the original.
                if (live.count(q) && !q->GraphicObject) std::swap(q->GraphicObject, p->GraphicObject);
                // Each copied original is deleted; after the swap it holds a graphic only when its
                // copy did not take it.
                delete p;
            }
        }
        // The rows taken out are released as FTaken is cleared.
        FTaken.clear();
        FCopies.clear();
    }

    // Between runs once the rows the load changed are out of the grid,
    // before the rows taken out go back.
    void Rollback(int LiveRows, const std::function<void()>& Between)
    {
        // Every object of the rows taken out; any other property object a live row holds was made
        // by the load.
        std::unordered_set<const TObject*> originals;
        for (const TTaken& t : FTaken)
            if (t.Cells)
                t.Cells->ForEach([&](int, const TGridRowCells::Cell& cell) {
                    if (cell.Object) originals.insert(cell.Object);
                });
        ForLive(LiveRows, [&](int r) {
            // Each live row is taken out of the grid and its container dropped at the end of this
            // lambda.
            std::unique_ptr<TGridRowCells> row = G.TakeRowCells(r);
            if (!row) return;
            std::vector<TCellProperties*> made;
            row->ForEach([&](int, const TGridRowCells::Cell& cell) {
                auto* p = dynamic_cast<TCellProperties*>(cell.Object);
                // Only property objects not among the originals are freed; other objects are
                // shared with the rows taken out.
                if (p && !originals.count(p)) made.push_back(p);
            });
            for (TCellProperties* p : made) delete p;
        });
        // Between runs while the changed rows are out and the originals not yet back, so restoring
        // counts and sizes meets neither.
        if (Between) Between();
        // Each row goes back at its own index, after Between restored the counts.
        for (TTaken& t : FTaken) G.PutRowCells(t.Row, std::move(t.Cells));
        FTaken.clear();
        FCopies.clear();
    }

private:
    // Rows beyond those taken out hold what the load made only once all
    // were taken out (before that, the load made nothing).
    template <class F> void ForLive(int LiveRows, F&& f)
    {
        // LiveRows is used only after a complete Take; a Take that failed part-way changed no row
        // but those in FTaken.
        if (LiveRows >= 0 && FComplete)
            for (int r = 0; r < LiveRows; ++r) f(r);
        else
            for (const TTaken& t : FTaken) f(t.Row);
    }

    TExStringGrid& G;
    // A row index and its cells taken out, null for a row that held none.
    struct TTaken {
        int Row;
        std::unique_ptr<TGridRowCells> Cells;
    };
    std::vector<TTaken> FTaken;
    std::vector<std::pair<TCellProperties*, TCellProperties*>> FCopies;  // (original, copy)
    bool FComplete = false;
};

} // namespace

void TExStringGrid::LoadAtPointFromBinStream(TPoint APoint, TStream& Stream)
{
    // Runs the load through GuardedLoad with no file name.
    GuardedLoad(std::string(), [&] {
        TRecordReader R(Stream);
        ImportNotification(0, APoint.Y);

        // The header, checked whole before anything changes.
        const TCellStreamHeader h = ReadCellStreamHeader(R);
        const long long colCount = h.ColCount, rowCount = h.RowCount;
        const bool full = h.FullGrid;
        // Decides whether CellObject values from the stream are kept.
        const bool ownGrid = IsOwnStreamID(h.ID);

        // A whole grid takes the stream's size, widths and heights (placed
        // with the cells).
        int offCol = 0, offRow = 0;
        std::vector<int> widths, heights;
        if (full) {
            // Counts are checked before use as sizes; a negative or oversized count rejects the
            // stream.
            if (colCount < 0 || rowCount < 0 || colCount > GridFileMaxCols || rowCount > GridFileMaxRows)
                throw EReadError("Invalid property value");
            // Entries beyond the count are ignored; too few entries stop the load with a list
            // index error.
            widths = IntItems(h.ColWidths);
            heights = IntItems(h.RowHeights);
            if (static_cast<long long>(widths.size()) < colCount) RaiseListIndexError(static_cast<long long>(widths.size()));
            if (static_cast<long long>(heights.size()) < rowCount)
                RaiseListIndexError(static_cast<long long>(heights.size()));
            // A stream written without the fixed cells keeps their place: its
            // first cell record says how many columns and rows stand before.
            if (R.Remaining() >= 2) {
                // A second reader peeks at the first cell record; the stream's position is
                // restored afterwards, so R's own FPos stays in step with the stream.
                const std::int64_t at = Stream.Position();
                TRecordReader peek(Stream);
                long long c0 = 0, r0 = 0;
                peek.BeginRecord();
                ReadProperties(peek, "TGridCellIO", [&](const std::string& name) {
                    if (name == "Col") c0 = peek.ReadInt();
                    else if (name == "Row") r0 = peek.ReadInt();
                    else if (name == "Cell") peek.ReadText();
                    else if (name == "HasProp") peek.ReadBool();
                    else return false;
                    return true;
                });
                Stream.SetPosition(at);
                // Offsets are bounded so offset plus count stays within the file limits: were the
                // column limit 100 and colCount 90, offCol could be 0 to 10.
                offCol = IntIn(c0, 0, GridFileMaxCols - colCount);
                offRow = IntIn(r0, 0, GridFileMaxRows - rowCount);
            }
        }
        // The counts the cells are placed in.
        const int cols = full ? std::max(1, offCol + static_cast<int>(colCount)) : ColCount();
        // An empty stream still leaves one column and one row: colCount 0 gives cols 1.
        const int rows = full ? std::max(1, offRow + static_cast<int>(rowCount)) : RowCount();

        // Every record is read before anything changes: a damaged stream
        // leaves the grid as it was.
        std::vector<TBinCell> cells;
        // For a partial load the first record's cell, so the block's top-left lands at APoint; for
        // a whole grid it stays (0, 0) and each record lands at its own index moved by APoint.
        TPoint origin{0, 0};
        bool first = true;
        long long filled = 0;
        // Counts the cells the stream would fill, records and merged areas alike, and stops once
        // more than GridFileMaxCells would be filled.
        const auto fill = [&](long long n) {
            filled += n;
            if (filled > GridFileMaxCells)
                throw EReadError("Stream holds more than " + IntToStr(GridFileMaxCells) + " cells");
        };
        // Records are read while at least two bytes are left; a single trailing byte is ignored.
        while (R.Remaining() >= 2) {
            TGridLoad::CountStep();
            // The entry is added before its record is read; if reading throws, the whole vector
            // goes and the grid was never changed.
            TBinCell& cell = cells.emplace_back();
            long long col = 0, row = 0;
            bool hasProp = false;
            R.BeginRecord();
            ReadProperties(R, "TGridCellIO", [&](const std::string& name) {
                // Indices outside 0 .. 65535 reject the stream.
                if (name == "Col") col = IntIn(R.ReadInt(), 0, 65535);
                else if (name == "Row") row = IntIn(R.ReadInt(), 0, 65535);
                else if (name == "Cell") cell.Text = R.ReadText();
                else if (name == "HasProp") hasProp = R.ReadBool();
                else return false;
                return true;
            });
            fill(1);
            if (first && !full) origin = {static_cast<int>(col), static_cast<int>(row)};
            first = false;
            // The records' columns are shown ones: the cell written is that of
            // the real column shown at the target.
            const long long shown = col + APoint.X - origin.X, tr = row + APoint.Y - origin.Y;
            // Example: partial load, first record (3, 5), APoint (10, 2); a record (4, 6) lands at
            // shown column 11, row 3, and is Inside only if both lie within cols and rows.
            cell.Inside = shown >= 0 && tr >= 0 && shown < cols && tr < rows;
            // Only a shown column inside the grid is mapped to a real one.
            const long long tc = cell.Inside ? MapRealCol(static_cast<int>(shown)) : shown;
            // A cell outside keeps a clamped position; it is never placed, but a ctImages list is
            // built with it.
            cell.Col = static_cast<int>(std::clamp<long long>(tc, -1, INT32_MAX));
            cell.Row = static_cast<int>(std::clamp<long long>(tr, -1, INT32_MAX));
            if (!hasProp) continue;

            // The properties the record holds, placed over the target's own.
            cell.Props = std::make_unique<TCellProperties>(this, -1, -1);
            TCellProperties& rec = *cell.Props;
            std::uint32_t& has = cell.Present;
            bool hasGraphic = false;
            R.BeginRecord();
            ReadProperties(R, "TGridCellPropIO", [&](const std::string& name) {
                // Decides whether a graphic record follows.
                if (name == "HasGraphic") {
                    hasGraphic = R.ReadBool();
                    return true;
                }
                // Every other property must carry the 15-character "CellProperties." prefix or is
                // rejected.
                if (name.compare(0, 15, "CellProperties.") != 0) return false;
                const std::string p = name.substr(15);
                if (p == "IsBaseCell") cell.IsBase = R.ReadBool();
                else if (p == "CellSpanX") cell.SpanX = IntIn(R.ReadInt(), -1, GridFileMaxCols);
                else if (p == "CellSpanY") cell.SpanY = IntIn(R.ReadInt(), -1, GridFileMaxRows);
                else if (p == "Alignment") {
                    rec.Alignment = static_cast<TAlignment>(ValueOf(AlignmentNames, R.ReadIdent()));
                    has |= bpAlignment;
                } else if (p == "BorderColor") {
                    rec.BorderColor = R.ReadColor();
                    has |= bpBorderColor;
                } else if (p == "BorderWidth") {
                    // Values out of range reject the stream rather than being clamped.
                    rec.BorderWidth = IntIn(R.ReadInt(), 0, 1000);
                    has |= bpBorderWidth;
                } else if (p == "BrushColor") {
                    rec.SetBrushColor(R.ReadColor());
                    has |= bpBrushColor;
                } else if (p == "BrushColorTo") {
                    rec.SetBrushColorTo(R.ReadColor());
                    has |= bpBrushColorTo;
                } else if (p == "BrushStyle") {
                    rec.BrushStyle = static_cast<TBrushStyle>(ValueOf(BrushStyleNames, R.ReadIdent()));
                    has |= bpBrushStyle;
                } else if (p == "CellObject") {
                    // A number only: kept when the stream comes from one of
                    // this program's grids, never used as a reference.
                    rec.CellObject = static_cast<std::uint32_t>(R.ReadInt());
                    if (ownGrid) has |= bpCellObject;
                } else if (p == "FontColor") {
                    rec.FontColor = R.ReadColor();
                    has |= bpFontColor;
                } else if (p == "FontName") {
                    rec.FontName = R.ReadText();
                    has |= bpFontName;
                } else if (p == "FontSize") {
                    rec.FontSize = IntIn(R.ReadInt(), -1000, 1000);
                    has |= bpFontSize;
                } else if (p == "FontStyle") {
                    TFontStyles st;
                    // Each member must be a known style name; any other rejects the stream.
                    for (const std::string& m : R.ReadSet()) st.Include(static_cast<TFontStyle>(ValueOf(FontStyleNames, m)));
                    rec.FontStyle = st;
                    has |= bpFontStyle;
                } else if (p == "Editor") {
                    rec.Editor = static_cast<TEditorType>(ValueOf(EditorNames, R.ReadIdent()));
                    has |= bpEditor;
                } else if (p == "GradientDirection") {
                    rec.GradientDirection = static_cast<TCellGradientDirection>(ValueOf(GradientNames, R.ReadIdent()));
                    has |= bpGradientDirection;
                } else if (p == "ReadOnly") {
                    rec.ReadOnly = R.ReadBool();
                    has |= bpReadOnly;
                } else if (p == "VAlignment") {
                    rec.SetVAlignment(static_cast<TVAlignment>(ValueOf(VAlignmentNames, R.ReadIdent())));
                    has |= bpVAlignment;
                } else if (p == "WordWrap") {
                    rec.SetWordWrap(R.ReadBool());
                    has |= bpWordWrap;
                } else if (p == "NodeLevel") {
                    rec.NodeLevel = IntIn(R.ReadInt(), 0, 1000);
                    has |= bpNodeLevel;
                } else if (p == "Control") {
                    // A name FindControl cannot resolve gives nullptr, which is still marked
                    // present and so replaces the target's control.
                    rec.Control = FindControl(*this, R.ReadIdent());
                    has |= bpControl;
                } else
                    return false;
                return true;
            });
            // The merge state is not taken over cell by cell (a part of an area
            // would point at cells that are no base): a base cell's area is
            // merged again at its new place, its cells counted as filled.
            if (cell.Inside && cell.IsBase && (cell.SpanX > 0 || cell.SpanY > 0))
                fill((std::max(0LL, cell.SpanX) + 1) * (std::max(0LL, cell.SpanY) + 1));
            // Without a graphic record the next record is the next cell's. For the count above:
            // SpanX 2 and SpanY 1 give (2 + 1) × (1 + 1) = 6 cells, a span of -1 counting as 0.
            if (!hasGraphic) continue;

            // The graphic: read whole into a record of its own.
            auto g = std::make_unique<TCellGraphic>();
            R.BeginRecord();
            ReadProperties(R, "TGridGraphicIO", [&](const std::string& name) {
                // Graphic properties must carry the 12-character "CellGraphic." prefix.
                if (name.compare(0, 12, "CellGraphic.") != 0) return false;
                const std::string p = name.substr(12);
                if (p == "CellType") g->CellType = static_cast<TCellType>(ValueOf(CellTypeNames, R.ReadIdent()));
                else if (p == "CellVAlign") g->CellVAlign = static_cast<TCellVAlign>(ValueOf(CellVAlignNames, R.ReadIdent()));
                else if (p == "CellHAlign") g->CellHAlign = static_cast<TCellHAlign>(ValueOf(CellHAlignNames, R.ReadIdent()));
                else if (p == "CellIndex") g->CellIndex = static_cast<int>(R.ReadInt());
                else if (p == "CellTransparent") g->CellTransparent = R.ReadBool();
                else if (p == "CellCreated") g->CellCreated = R.ReadBool();
                else if (p == "CellBoolean") g->CellBoolean = R.ReadBool();
                else if (p == "CellCheckBoxState")
                    g->CellCheckBoxState = static_cast<TCheckBoxState>(ValueOf(CheckStateNames, R.ReadIdent()));
                else if (p == "CellAngle") g->CellAngle = static_cast<int>(R.ReadInt());
                else if (p == "CellValue") g->CellValue = R.ReadExtended();
                else if (p == "CellErrFrom") g->CellErrFrom = static_cast<int>(R.ReadInt());
                else if (p == "CellErrLen") g->CellErrLen = static_cast<int>(R.ReadInt());
                else if (p == "CellText") g->CellText = R.ReadText();
                else return false;
                return true;
            });
            // The objects of the kind: new ones, owned by the graphic.
            switch (g->CellType) {
            case ctBitmap:
            // Null when the record held no bitmap or one that does not decode.
            case ctBitButton: g->CellBitmap = ReadImageRecord(R, "TGridBMPIO", "Bitmap.Data", 0).release(); break;
            case ctIcon: g->CellIcon = ReadImageRecord(R, "TGridIconIO", "Icon.Data", 1).release(); break;
            case ctPicture: g->CellBitmap = ReadImageRecord(R, "TGridPicIO", "Picture.Data", 2).release(); break;
            case ctRadio: {
                auto sl = std::make_unique<TCellStrings>();
                for (const std::string& s : ReadListRecord(R)) sl->Add(s);
                g->CellBitmap = sl.release();
                break;
            }
            case ctImages: {
                // The list is built for the target cell; its OnChange, set only inside the grid,
                // repaints the displayed column of the real column it reports.
                auto il = std::make_unique<TIntList>(cell.Col, cell.Row);
                for (const std::string& s : ReadListRecord(R)) il->Add(StrToIntDef(s, 0));
                if (cell.Inside)
                    il->OnChange = [this](TObject*, int c, int r) { RepaintCell(Model().DisplCol(c), r); };
                g->CellBitmap = il.release();
                break;
            }
            case ctFilePicture: {
                auto f = std::make_unique<TFilePicture>();
                R.BeginRecord();
                ReadProperties(R, "TGridFilePicIO", [&](const std::string& name) {
                    if (name != "Picture.Filename") return false;
                    const std::string file = R.ReadText();
                    try {
                        f->SetFilename(file);
                    } catch (const EInvalidGraphic&) {
                        // A file that is not here draws nothing.
                    }
                    return true;
                });
                g->CellBitmap = f.release();
                break;
            }
            default: break;
            }
            // Objects made here belong to the graphic, whatever the stream said.
            if (OwnsByCreated(g->CellType)) g->CellCreated = true;
            // The graphic waits in the cell until every record was read.
            cell.Graphic = std::move(g);
        }

        // The rows the cells change, taken out while they are placed: a whole
        // grid's rows all; else the targets' rows, the rows of the areas the
        // stream merges and of the areas of the grid those overlap (which are
        // split), and of the areas whose base cell a target's text goes to.
        std::vector<int> touched;
        // For a cell in a merged area, adds the rows from the upper of the base's row and the
        // cell's row down to the base's last spanned row, or to the cell's own row when the base
        // has no span; rows stop below RowCount.
        const auto areaRows = [&](int c, int r) {
            const TCellProperties* p = GridCellProperties(c, r);
            // A cell with both spans -1 lies in no merged area.
            if (!p || (p->CellSpanX == -1 && p->CellSpanY == -1)) return;
            const TPoint b = p->GetBaseCell(c, r);
            const TCellProperties* base = GridCellProperties(b.X, b.Y);
            const int last = base && base->CellSpanY >= 0 ? b.Y + base->CellSpanY : r;
            for (int k = std::max(0, std::min(b.Y, r)); k <= last && k < RowCount(); ++k) touched.push_back(k);
        };
        if (full) {
            // A whole grid's load may change any row holding cells, so all of them are taken out.
            for (int r = 0; r < RowCount(); ++r)
                if (StoredRowCells(r)) touched.push_back(r);
        } else {
            for (const TBinCell& cell : cells) {
                if (!cell.Inside) continue;
                touched.push_back(cell.Row);
                areaRows(cell.Col, cell.Row);
                // Only a base cell with a span merges an area of its own.
                if (!cell.Props || !cell.IsBase || (cell.SpanX <= 0 && cell.SpanY <= 0)) continue;
                // The area is cut at the grid's last column and row.
                const int c2 = static_cast<int>(std::min<long long>(cell.Col + std::max(0LL, cell.SpanX), TotalColCount() - 1));
                const int r2 = static_cast<int>(std::min<long long>(cell.Row + std::max(0LL, cell.SpanY), RowCount() - 1));
                for (int r = cell.Row; r <= r2; ++r) {
                    touched.push_back(r);
                    for (int c = cell.Col; c <= c2; ++c) areaRows(c, r);
                }
            }
        }
        // Take needs the rows ascending and each once.
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

        // What a whole grid's load changes besides the cells.
        const int oldCols = ColCount(), oldRows = RowCount(), oldFixedCols = FixedCols(), oldFixedRows = FixedRows();
        std::vector<int> oldWidths, oldHeights;
        if (full) {
            for (int c = 0; c < oldCols; ++c) oldWidths.push_back(ColWidths(c));
            for (int r = 0; r < oldRows; ++r) oldHeights.push_back(RowHeights(r));
        }
        // The columns the grid's Clear empties.
        std::function<bool(int)> cleared;
        if (full) {
            // With SaveHiddenCells the shown columns are mapped to real ones; without, real
            // columns up to the larger of AllColCount and FMaxColCount are marked directly.
            const int lastCol = SaveHiddenCells ? ColCount() - 1 : std::max(AllColCount(), FParts->FMaxColCount) - 1;
            // The table covers at least AllColCount columns; any column beyond it counts as not
            // cleared.
            std::vector<bool> inClear(static_cast<std::size_t>(std::max(lastCol + 1, AllColCount())), false);
            for (int c = 0; c <= lastCol; ++c) {
                const int rc = SaveHiddenCells ? Model().RealCol(c) : c;
                if (rc >= 0 && static_cast<std::size_t>(rc) < inClear.size()) inClear[static_cast<std::size_t>(rc)] = true;
            }
            // The table is moved into the lambda, so cleared owns it.
            cleared = [inClear = std::move(inClear)](int c) {
                return c >= 0 && static_cast<std::size_t>(c) < inClear.size() && inClear[static_cast<std::size_t>(c)];
            };
        }

        // The grid's Clear frees the objects of the cells it empties, or with
        // KeepObjects only lets go of them.
        TBinJournal journal(*this);
        // Read before the load; Commit deletes objects left out by Cleared only when it is true.
        const bool freeDropped = !FParts->FKeepObjects;
        try {
            // A partial load keeps every object in the copies; a whole grid keeps them only with
            // ClearOnlyText.
            journal.Take(touched, cleared, !full || ClearOnlyText);
            if (full) {
                // Rows before columns; widths and heights then go in at the offsets of the fixed
                // cells the stream left out.
                SetRowCount(rows);
                SetColCount(cols);
                // A negative width or height from the stream is taken as 0.
                for (int c = 0; c < colCount; ++c) SetColWidths(offCol + c, std::max(0, widths[static_cast<std::size_t>(c)]));
                for (int r = 0; r < rowCount; ++r) SetRowHeights(offRow + r, std::max(0, heights[static_cast<std::size_t>(r)]));
                TGridLoad::CountStep();
            }
            TFileProgress progress(*this);
            int lastRow = -1;
            for (TBinCell& cell : cells) {
                TGridLoad::CountStep();
                if (cell.Inside) {
                    SetCellEx(cell.Col, cell.Row, cell.Text);
                    // Progress is reported once per new row, not per cell.
                    if (cell.Row != lastRow) {
                        lastRow = cell.Row;
                        progress.Report(cell.Row, RowCount());
                    }
                }
                if (!cell.Props) continue;
                if (cell.Inside) {
                    // GetCellProperties gives the target's property object for PlaceProperties to
                    // overwrite.
                    PlaceProperties(*GetCellProperties(cell.Col, cell.Row), cell);
                    if (cell.IsBase && (cell.SpanX > 0 || cell.SpanY > 0))
                        MergeCells(cell.Col, cell.Row, static_cast<int>(std::max(0LL, cell.SpanX)) + 1,
                                   static_cast<int>(std::max(0LL, cell.SpanY)) + 1);
                }
                // The grid's shared check boxes are never a cell's own record.
                if (!cell.Graphic || !cell.Inside || IsSharedCellGraphic(cell.Graphic.get())) continue;
                // A new graphic for the target; Assign copies its settings and the lines after it
                // the check state and object pointers.
                TCellGraphic* placed = CreateCellGraphic(cell.Col, cell.Row);
                placed->Assign(cell.Graphic.get());
                placed->CellCheckBoxState = cell.Graphic->CellCheckBoxState;
                placed->CellBitmap = cell.Graphic->CellBitmap;
                placed->CellIcon = cell.Graphic->CellIcon;
                // The objects now belong to the placed graphic; clearing them here leaves the
                // loaded graphic holding none when cells is destroyed.
                cell.Graphic->CellBitmap = nullptr;
                cell.Graphic->CellIcon = nullptr;
            }
            TGridLoad::CountStep();
        } catch (...) {
            // For a whole grid every row below the larger of the new and old row counts may hold
            // what the load made; a partial load touched only the rows taken out.
            journal.Rollback(full ? std::max(RowCount(), oldRows) : -1, [&] {
                if (!full) return;
                // Counts go back before sizes, so every old column and row exists when its width
                // or height is set.
                if (RowCount() != oldRows) SetRowCount(oldRows);
                if (ColCount() != oldCols) SetColCount(oldCols);
                if (FixedCols() != oldFixedCols) SetFixedCols(oldFixedCols);
                if (FixedRows() != oldFixedRows) SetFixedRows(oldFixedRows);
                for (int c = 0; c < oldCols; ++c) SetColWidths(c, oldWidths[static_cast<std::size_t>(c)]);
                for (int r = 0; r < oldRows; ++r) SetRowHeights(r, oldHeights[static_cast<std::size_t>(r)]);
            });
            // Repaints whatever the failed load may have shown, then passes the error on.
            Invalidate();
            throw;
        }
        // Reached only once every cell was placed; for a whole grid every row is searched for live
        // copies.
        journal.Commit(freeDropped, full ? RowCount() : -1);
        ImportNotification(2, -1);
        Invalidate();
    });
}

void TExStringGrid::LoadFromBinStream(TStream& Stream)
{
    GuardedLoad(std::string(), [&] {
        LoadAtPointFromBinStream(TPoint{0, 0}, Stream);
        // The node count runs from the first non-fixed row to the last row whose column 0 holds a
        // node: FixedRows 1 and the last node at row 4 give 4; no node gives 0.
        int last = -1;
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (GetCellType(0, r) == ctNode) last = r;
        Model().FNodeCount = last >= FixedRows() ? last - FixedRows() + 1 : 0;
        // Column 0 is repainted only when there are nodes.
        if (Model().FNodeCount > 0) InvalidateCol(0);
    });
}

void TExStringGrid::LoadFromBinFile(const std::string& FileName)
{
    GuardedLoad(FileName, [&] {
        // The whole file is read into memory first, so the reader's end is the file's size.
        TMemoryStream m;
        m.LoadFromFile(FileName);
        LoadFromBinStream(m);
    });
}
