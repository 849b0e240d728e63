/*
 * Implements the grid's helper objects. TIntList holds integers for one cell and reports changes
 * through OnChange, passing that column and row; TSortIndexList builds on it by packing a column
 * and a direction into each integer and saving them as text. TControlList owns the items that
 * place controls on cells, TFileStringList reads and writes lines through a cursor and a
 * pending-text buffer, and TFilePicture keeps only a file name and a size, reloading the file for
 * each drawing.
 */
#include "widgets/GridTypes.h"

#include "platform/Controls.h"

#include <cstdint>

// --- TIntList -------------------------------------------------------------------

void TIntList::Check(int Index) const
{
    // Every single-item read or write goes through this check: any index outside 0..Count()-1
    // raises the list index error.
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
}

void TIntList::Changed()
{
    // Does nothing without a handler; otherwise passes the column and row the list was made for.
    if (OnChange) OnChange(this, FCol, FRow);
}

int TIntList::Add(int Value)
{
    items_.push_back(Value);
    Changed();
    // Returns the new item's index after OnChange has run: on a list of three items Add returns 3.
    return Count() - 1;
}

void TIntList::Insert(int Index, int Value)
{
    // Index may equal Count() (append at the end), which Check would reject; unlike Add, Insert
    // fires no OnChange.
    if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
    items_.insert(items_.begin() + Index, Value);
}

void TIntList::Delete(int Index)
{
    Check(Index);
    items_.erase(items_.begin() + Index);
    Changed();
}

void TIntList::DeleteValue(int Value)
{
    // Removes only the first match, through Delete, so OnChange fires once; an absent value
    // changes nothing.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)] == Value) {
            Delete(i);
            return;
        }
}

bool TIntList::HasValue(int Value) const
{
    for (int v : items_)
        if (v == Value) return true;
    return false;
}

int TIntList::GetInteger(int Index) const
{
    Check(Index);
    return items_[static_cast<size_t>(Index)];
}

void TIntList::SetInteger(int Index, int Value)
{
    Check(Index);
    items_[static_cast<size_t>(Index)] = Value;
    Changed();
}

std::string TIntList::GetStrValue() const
{
    std::string r;
    // An empty list gives an empty string; {1,-2,3} gives "1,-2,3".
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) r += ',';
        r += std::to_string(items_[i]);
    }
    return r;
}

namespace {

// Items of a comma text (CommaText): separated by commas or blanks
// (characters up to 32), double quotes group an item ("" inside is one ").
std::vector<std::string> SplitCommaText(const std::string& s)
{
    std::vector<std::string> r;
    size_t i = 0;
    const size_t n = s.size();
    auto blank = [&](size_t k) { return k < n && s[k] != '\0' && static_cast<unsigned char>(s[k]) <= 32; };
    while (blank(i)) ++i;
    while (i < n) {
        std::string item;
        // A quoted item runs to the next lone quote: `"a""b",c` gives the items a"b and c.
        if (s[i] == '"') {
            ++i;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s[i++];
            }
        } else {
            while (i < n && s[i] != ',' && !(static_cast<unsigned char>(s[i]) <= 32)) item += s[i++];
        }
        r.push_back(item);
        while (blank(i)) ++i;
        // After a comma only blanks are skipped, so "1," yields "1" and a final empty item.
        if (i < n && s[i] == ',') {
            ++i;
            while (blank(i)) ++i;
            if (i >= n) r.emplace_back(); // a trailing comma ends an empty item
        }
    }
    return r;
}

} // namespace

void TIntList::SetStrValue(const std::string& Value)
{
    const std::vector<std::string> parts = SplitCommaText(Value);
    // The clear fires no OnChange, but each Add after it does; the items parsed before a failing
    // conversion stay in the list.
    items_.clear();
    for (const std::string& p : parts) Add(StrToInt(p));
}

// --- TSortIndexList ---------------------------------------------------------------

namespace {
// Bit 31 marks a descending column; column 2 descending is stored as 0x80000002.
constexpr std::uint32_t kDescending = 0x80000000u;
constexpr std::uint32_t kColumnMask = 0x7FFFFFFFu;

std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }
int I(std::uint32_t v) { return static_cast<int>(v); }

// The run-time library's Val: optional sign, decimal or "$"/"0x"
// hexadecimal; stops at the first character that does not belong to the
// number and keeps what was read.
int ReadLeadingInt(const std::string& s)
{
    // Only spaces are skipped before the sign; "12abc" gives 12, "$FF" and "0xFF" give 255, "-7"
    // gives -7.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long long v = 0;
    auto hexDigit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    for (; i < s.size(); ++i) {
        const int d = hex ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) break;
        v = v * (hex ? 16 : 10) + d;
        // Stops reading once the value needs more than 32 bits; the mask below keeps the low 32
        // bits.
        if (v > 0xFFFFFFFFLL) break;
    }
    v &= 0xFFFFFFFFLL;
    const int r = static_cast<int>(static_cast<std::uint32_t>(v));
    return neg ? -r : r;
}
} // namespace

void TSortIndexList::AddIndex(int ColumnIndex, bool Ascending)
{
    // Ascending stores the column unchanged; descending ORs in bit 31.
    Add(Ascending ? ColumnIndex : I(U(ColumnIndex) | kDescending));
}

int TSortIndexList::FindIndex(int ColumnIndex) const
{
    for (int i = 0; i < Count(); ++i)
        if ((U(GetInteger(i)) & kColumnMask) == U(ColumnIndex)) return i;
    return -1;
}

void TSortIndexList::ToggleIndex(int ColumnIndex)
{
    const int i = FindIndex(ColumnIndex);
    // Flips only the direction bit; nothing happens when the column is not in the list.
    if (i >= 0) SetInteger(i, I(U(GetInteger(i)) ^ kDescending));
}

int TSortIndexList::GetSortColumns(int i) const { return I(U(GetInteger(i)) & kColumnMask); }

void TSortIndexList::SetSortColumns(int i, int Value)
{
    // Keeps the entry's direction bit and replaces the column bits.
    SetInteger(i, I((U(GetInteger(i)) & kDescending) | (U(Value) & kColumnMask)));
}

bool TSortIndexList::GetSortDirections(int i) const { return (U(GetInteger(i)) & kDescending) == 0; }

void TSortIndexList::SetSortDirections(int i, bool Value)
{
    const std::uint32_t v = U(GetInteger(i));
    // true clears bit 31 (ascending), false sets it.
    SetInteger(i, I(Value ? (v & kColumnMask) : (v | kDescending)));
}

std::string TSortIndexList::SaveToString() const
{
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        if (i) r += ';';
        r += GetSortDirections(i) ? 'u' : 'd';
        // Writes only the low 16 bits of the stored value: 0x80000002 becomes "d2".
        r += std::to_string(U(GetInteger(i)) & 0xFFFFu);
    }
    return r;
}

void TSortIndexList::LoadFromString(const std::string& s)
{
    // Clear fires no OnChange; each AddIndex below fires one through Add.
    Clear();
    size_t b = 0;
    while (b <= s.size()) {
        size_t e = s.find(';', b);
        if (e == std::string::npos) e = s.size();
        const std::string entry = s.substr(b, e - b);
        // Entries shorter than two characters are skipped, so "u2;;d0" gives two entries; any
        // first letter other than 'u' means descending, and "u12x" reads column 12.
        if (entry.size() >= 2) AddIndex(ReadLeadingInt(entry.substr(1)), entry[0] == 'u');
        if (e == s.size()) break;
        b = e + 1;
    }
}

// --- TControlList ---------------------------------------------------------------------

TControlList::~TControlList()
{
    while (Count() > 0) RemoveControl(0);
}

void TControlList::AddControl(int X, int Y, TObject* AObject)
{
    // The item is owned through unique_ptr; the control it points to is not.
    items_.push_back(std::make_unique<TControlItem>(X, Y, AObject));
}

int TControlList::ControlIndex(int X, int Y) const
{
    // Returns the first item at (X, Y), or -1.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)]->FX == X && items_[static_cast<size_t>(i)]->FY == Y) return i;
    return -1;
}

TControlItem* TControlList::GetControl(int i) const
{
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return items_[static_cast<size_t>(i)].get();
}

void TControlList::RemoveControl(int Index)
{
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    // Erasing destroys the item only; the control object is left alone.
    items_.erase(items_.begin() + Index);
}

bool TControlList::HasHandle(const TControl* Window) const
{
    if (!Window) return false;
    for (const auto& item : items_) {
        // Items whose object is not a TControl are skipped by the dynamic_cast; a null Window
        // returns false above.
        const auto* w = dynamic_cast<const TControl*>(item->FObject);
        if (w && w == Window) return true;
    }
    return false;
}

// --- TFileStringList ----------------------------------------------------------------

void TFileStringList::ReadLn(std::string& s)
{
    s = Strings(fp);
    // fp advances only after a successful read, so a read past the end leaves the cursor where it
    // was.
    ++fp;
}

void TFileStringList::WriteLn(const std::string& s)
{
    // Text gathered by Write is prefixed and the buffer emptied: Write("a") then WriteLn("b") adds
    // the line "ab".
    Add(cache + s);
    cache.clear();
}

bool IsPermutation(const std::vector<int>& v, int n)
{
    if (static_cast<int>(v.size()) != n) return false;
    std::vector<bool> seen(v.size(), false);
    for (int x : v) {
        // Rejects a value out of range or one seen before: {2,0,1} with n 3 passes, {0,0,2} fails;
        // an empty vector with n 0 passes.
        if (x < 0 || x >= n || seen[static_cast<size_t>(x)]) return false;
        seen[static_cast<size_t>(x)] = true;
    }
    return true;
}

// --- TFilePicture -----------------------------------------------------------------------------

void TFilePicture::Assign(const TPersistent* Source)
{
    // Another TFilePicture is copied field by field without touching the file; any other source
    // goes to the base Assign.
    if (const auto* s = dynamic_cast<const TFilePicture*>(Source)) {
        FFilename = s->FFilename;
        FWidth = s->FWidth;
        FHeight = s->FHeight;
        return;
    }
    TPersistent::Assign(Source);
}

void TFilePicture::SetFilename(const std::string& Value)
{
    // The name is taken before the load is tried, so after EInvalidGraphic the object holds the
    // new name.
    FFilename = Value;
    TBitmap picture;
    if (!picture.LoadFromFile(Value)) throw EInvalidGraphic("Cannot load the picture " + Value);
    FWidth = picture.Width();
    FHeight = picture.Height();
}

void TFilePicture::DrawPicture(TCanvas& Canvas, const TRect& R) const
{
    if (FFilename.empty()) return;
    TBitmap picture;
    // A file that no longer loads is silently skipped.
    if (picture.LoadFromFile(FFilename)) Canvas.StretchDraw(R, picture);
}
