#pragma once
// What the two table pickers share: the multi-column list picker
// (TExMultiColumnDropDown) and the grid drop-down edit
// (TCustomExGridDropDown). Both show a list of items, each a row of texts
// under a header row with one caption per column, in a list grid in the
// pop-up; one column, the lookup column, gives an item's value.
//
// TExLookupDropDown holds the columns and items, the lookup list, the item
// index, the completion of the edit text from the lookup texts, the edit's
// keys and selection steps, the list's header and line colours with their
// presets, and the pop-up's sizing from the list grid (whole rows, width
// from the columns, columns scaled to the width). A picker names its list
// grid (ListGridControl) and may count its items otherwise (ItemCount).

#include "platform/services/ClassBase.h"
#include "platform/services/Classes.h"
#include "platform/Grids.h"
#include "widgets/dropdown/ExDropDown.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TExLookupDropDown;

enum TColumnType : std::uint8_t { ctText, ctImage };

// Sender: the picker.
using TGetCellTextEvent = std::function<void(TControl* Sender, int Column, int Row, std::string& Text)>;
using TGetCellPropEvent =
    std::function<void(TControl* Sender, int Column, int Row, TFont& Font, TColor& AColor, TColor& AColorTo)>;
using TDrawCellEvent = std::function<void(TControl* Sender, int Column, int Row, TCanvas& ACanvas, TRect ARect)>;

class TDropDownColumn : public TCollectionItem {
public:
    explicit TDropDownColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}
    std::string ClassName() const override { return "TDropDownColumn"; }
    // From another column: all nine settings (the font by value).
    void Assign(const TPersistent* Source) override;

    bool Wordwrap() const { return FWordwrap; }
    void SetWordwrap(bool Value) { FWordwrap = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    const std::string& Header() const { return FHeader; }
    void SetHeader(const std::string& Value) { FHeader = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColumnType ColumnType() const { return FColumnType; }
    void SetColumnType(TColumnType Value) { FColumnType = Value; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value) { FEllipsis = Value; }

private:
    bool FWordwrap = false;
    int FWidth = 80;
    bool FAutoSize = false;
    std::string FHeader;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TColor FColor = clWhite;
    TColumnType FColumnType = ctText;
    TFont FFont;
    bool FEllipsis = false;
};

// A collection of a picker's columns or items.
template <class TItem>
class TDropDownCollection : public TCollection {
public:
    // AOwner: the picker the collection belongs to (may be null).
    explicit TDropDownCollection(TExLookupDropDown* AOwner)
        : TCollection([](TCollection* c) { return new TItem(c); }), FMyOwner(AOwner)
    {
    }
    TExLookupDropDown* GetOwner() const { return FMyOwner; }
    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* Insert(int Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItems assigns Value.
    TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TItem* Value) { Items(Index)->Assign(Value); }
    TNotifyEvent FOnChange;

private:
    TExLookupDropDown* FMyOwner;
};

class TDropDownColumns : public TDropDownCollection<TDropDownColumn> {
public:
    using TDropDownCollection::TDropDownCollection;
    std::string ClassName() const override { return "TDropDownColumns"; }
};

class TDropDownItem : public TCollectionItem {
public:
    explicit TDropDownItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    std::string ClassName() const override { return "TDropDownItem"; }
    // From another item: ImageIndex and the texts.
    void Assign(const TPersistent* Source) override;

    // -1: no image.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    // One text per column (index = column).
    TStringList& Text() { return FText; }
    const TStringList& Text() const { return FText; }
    void SetText(const TStringList& Value) { FText = Value; }
    // The text at Column, empty when the item has none there.
    std::string TextAt(int Column) const;
    bool HasTextAt(int Column) const { return Column >= 0 && Column < FText.Count(); }

private:
    int FImageIndex = -1;
    TStringList FText;
};

class TDropDownItems : public TDropDownCollection<TDropDownItem> {
public:
    using TDropDownCollection::TDropDownCollection;
    std::string ClassName() const override { return "TDropDownItems"; }
    // The first item whose text at Column equals Value exactly (items with
    // fewer texts skipped), else -1.
    int IndexInColumn(int Column, const std::string& Value) const;
};

class TExLookupDropDown : public TExCustomDropDown {
public:
    explicit TExLookupDropDown(TWinControl* parent);
    ~TExLookupDropDown() override;

    // --- the list
    TDropDownItems& Items() { return *FItems; }
    const TDropDownItems& Items() const { return *FItems; }
    void SetItems(const TDropDownItems& Value) { FItems->Assign(&Value); }
    TDropDownColumns& Columns() { return *FColumns; }
    const TDropDownColumns& Columns() const { return *FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns->Assign(&Value); }
    int RowCount() const { return FItems->Count(); }
    int LookupColumn() const { return FLookupColumn; }
    void SetLookupColumn(int Value) { FLookupColumn = Value; }
    // BeginUpdate does nothing; EndUpdate makes the lookup list current.
    void BeginUpdate() {}
    void EndUpdate() { UpdateLookupItems(); }
    // The lookup-column text of every item, as the completion uses it.
    const TStringList& LookupItems() const { return FLookupItems; }

    // -1: none. A value at or beyond the item count is ignored; otherwise
    // the text becomes the item's lookup-column text (empty for none).
    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int Value);
    // The first item whose lookup-column text is Value exactly, else -1.
    int GetItemIndex(const std::string& Value) const;
    // What the selection steps and the edit's keys count.
    virtual int ItemCount() const { return FItems->Count(); }

    // The selection steps (nothing without items).
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void SelectNextPage();
    void SelectPreviousPage();

    // --- settings
    bool ColumnSizing() const { return FColumnSizing; }
    void SetColumnSizing(bool Value) { FColumnSizing = Value; }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    TColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value) { FHeaderHeight = Value; }
    TFont& HeaderFont() { return *FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont->Assign(Value); }
    bool ReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    bool MatchCase() const { return FMatchCase; }
    void SetMatchCase(bool Value) { FMatchCase = Value; }
    // Stored only.
    bool MatchStart() const { return FMatchStart; }
    void SetMatchStart(bool Value) { FMatchStart = Value; }
    bool DropDownAutoWidth() const { return FDropDownAutoWidth; }
    void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
    bool ColumnSizeWithDropDown() const { return FColumnSizeWithDropDown; }
    void SetColumnSizeWithDropDown(bool Value) { FColumnSizeWithDropDown = Value; }
    TColor SelectionTextColor() const { return FSelectionTextColor; }
    void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
    int DropDownRowHeight() const { return FDropDownRowHeight; }
    void SetDropDownRowHeight(int Value) { FDropDownRowHeight = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    // The characters typed while the list has the focus.
    const std::string& LookupEntry() const { return FLookupEntry; }

    std::string Text() const { return TExCustomDropDown::Text(); }
    // The base's, without completing: a text set by the program is taken as
    // it is.
    void SetText(const std::string& Value) override;

    // --- the virtual operations that differ from the base's
    void AdjustDropDownHeight(int& Height) override;
    void AdaptDropDownSize() override;
    void DropDownSizing() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void SetComponentStyle(TNUVStyle AStyle) override;

    // The edit's keys and its completion, which the grid's in-place editors
    // also call.
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Change() override;

    // Scales the list's columns to the pop-up's width.
    void SizeColumnsToDropDown();
    // The list grid becomes the pop-up's control, then the base's placement.
    void UpdateDropDownControl() override;

protected:
    // The list grid in the pop-up (nullptr before it is made or after the
    // pop-up went).
    virtual TStringGrid* ListGridControl() const = 0;
    // The pixels a pop-up adds below its whole rows.
    virtual int ListHeightMargin() const { return 2; }
    // Whether Home and End of the edit select the first and last item.
    virtual bool HomeEndSelect(TShiftState) const { return !EditorEnabled(); }

    void KeyUp(int& Key, TShiftState Shift) override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    bool DoKeyPress(char32_t& Key) override;

    // The constructor's last steps (after the picker's own fields): the
    // list grid in the pop-up, the Office 2007 Luna look, a white 200 pixel
    // pop-up and the Office 2007 selection colours.
    void InitListPicker();
    // The list's keys reach the picker through the grid's own key steps
    // (ControlKeyDown, ControlKeyUp, ControlKeyPress), not a second time
    // through its window.
    void WireListKeys();
    // The item's lookup-column text, empty when it has none.
    std::string LookupTextOf(int Index) const;
    void UpdateLookupItems();
    // Whether the list grid's rows all fit into ClientHeight.
    bool AllRowsVisible(int ClientHeight) const;
    // The edit's text with the completion's own change running unmatched.
    void SetCompletedText(const std::string& Value);
    // Runs Step with the completion off for the changes it causes.
    template <class F>
    void WithoutCompletion(F Step);
    // Whether a character typed in the open list searches it: not Enter
    // and Escape, which close the list (only characters count here, so
    // "(" or "&" are searched like any other).
    static bool SearchesList(char32_t Ch) { return Ch != 13 && Ch != 27; }
    // The characters typed in the list: Backspace takes one back (or the
    // selected characters) and gives true; anything else but Tab is added
    // to the entry and gives false.
    bool TypeIntoLookupEntry(char32_t Ch);
    // The first of the candidates From .. To - 1 whose text (TextOf) begins
    // with Value, letters without case unless CaseSensitive: its text in its
    // own case and its number; false (empty, -1) when none does.
    bool FindBeginning(const std::string& Value, int From, int To, const std::function<std::string(int)>& TextOf,
                       std::string& Found, int& Index) const;
    using TFindLookup = std::function<bool(const std::string& Value, std::string& Found, int& Index)>;
    // Looks Entry up with Find: a hit becomes the item (the field) and the
    // text, with SelectRest the characters after the lookup entry
    // selected; the hit's index. A miss with Restart looks the character Ch
    // up alone, which then starts the entry anew (a second miss clears
    // it); -1 for a miss.
    int LookUpEntry(const std::string& Entry, char32_t Ch, bool SelectRest, bool Restart, const TFindLookup& Find);

    bool FColumnSizing = false;
    int FLookupColumn = 0;
    TColor FHeaderColorTo = clGray;
    TColor FHeaderColor = clWhite;
    TColor FLineColor = 0xF1EDEB;
    std::unique_ptr<TDropDownItems> FItems;
    std::unique_ptr<TDropDownColumns> FColumns;
    int FItemIndex = -1;
    int FHeaderHeight = 25;
    std::unique_ptr<TFont> FHeaderFont;
    TColor FFixedLineColor = 0xD1BBA4;
    bool workmode = true;
    bool FReturnIsTab = false;
    TStringList FLookupItems;
    bool FMatchCase = false;
    bool FMatchStart = true;
    bool FItemChange = false;
    int FItemIdx = 0;
    int FItemSel = 0;
    bool FCompleting = false;
    int FOldItemIndex = -1;
    bool FDropDownAutoWidth = true;
    bool FColumnSizeWithDropDown = true;
    TColor FSelectionTextColor = clBlack;
    int FDropDownRowHeight = 22;
    std::string FLookupEntry;
    bool FCaseSensitive = false;
};

template <class F>
void TExLookupDropDown::WithoutCompletion(F Step)
{
    const bool was = FCompleting;
    FCompleting = true;
    try {
        Step();
    } catch (...) {
        FCompleting = was;
        throw;
    }
    FCompleting = was;
}

// Content sizing of a list grid whose row r shows item r - 1 (Items may be
// null): column Index as wide as its widest text (and image), both in the
// grid and in its column; the rows at least as high as the texts of the
// word-wrap columns need (24 pixels at least).
void SizeListColumnToContent(TStringGrid& Grid, TDropDownColumns& Columns, const TDropDownItems* Items,
                             const TCustomImageList* Images, int Index);
void SizeListWordWrapRows(TStringGrid& Grid, const TDropDownColumns& Columns, const TDropDownItems* Items,
                          const TCustomImageList* Images);

// The length of a text as the edit counts characters (UTF-16 units).
int Length16(const std::string& s);
