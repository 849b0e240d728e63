#pragma once
// TExMultiColumnDropDown: a drop-down edit whose pop-up is a table, a list
// of items (each a row of texts, one per column) under a header row with a
// caption per column. One column, the lookup column, gives an item's value:
// choosing an item puts its lookup-column text into the edit, and typing
// in the edit completes the text from the lookup-column texts.
//
// The pop-up table is the list grid TExColGrid, a string grid with its own
// keys, mouse, wheel and cell drawing, configured from the picker at every
// opening. The grid's in-place editor of this drop-down kind derives from
// the picker and calls BeginUpdate, EndUpdate, GetItemIndex, the ItemIndex
// setter, Text, Change, KeyDown and KeyPress.
//
// An item without a text at the lookup column counts as an empty text
// everywhere (lookup, completion, search); nothing raises from a keystroke.

#include "platform/ClassBase.h"
#include "platform/Classes.h"
#include "platform/Grids.h"
#include "widgets/dropdown/ExDropDown.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TExMultiColumnDropDown;
class TExColGrid;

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

// A collection of the picker's columns or items.
template <class TItem>
class TDropDownCollection : public TCollection {
public:
    // AOwner: the picker the collection belongs to (may be null).
    explicit TDropDownCollection(TExMultiColumnDropDown* AOwner)
        : TCollection([](TCollection* c) { return new TItem(c); }), FMyOwner(AOwner)
    {
    }
    TExMultiColumnDropDown* GetOwner() const { return FMyOwner; }
    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* Insert(int Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItems assigns Value.
    TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TItem* Value) { Items(Index)->Assign(Value); }
    TNotifyEvent FOnChange;

private:
    TExMultiColumnDropDown* FMyOwner;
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

// The list grid of the pop-up.
class TExColGrid : public TStringGrid {
public:
    explicit TExColGrid(TComponent* AOwner = nullptr);
    ~TExColGrid() override;
    std::string ClassName() const override { return "TExColGrid"; }

    // The picker the grid belongs to (may be null).
    TExMultiColumnDropDown* ExDropDown() const { return FExDropDown; }
    void SetExDropDown(TExMultiColumnDropDown* Value) { FExDropDown = Value; }
    TDropDownColumns& Columns() { return *FColumns; }
    void SetColumns(const TDropDownColumns& Value) { FColumns->Assign(&Value); }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor HeaderColorTo() const { return FHeaderColorTo; }
    void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    TColor FixedLineColor() const { return FFixedLineColor; }
    void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
    // Not owned.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value) { FImages = Value; }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value) { FHeaderHeight = Value; }
    TFont& HeaderFont() { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    // The width of the lines the grid draws itself; the class library's
    // line width stays 0.
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Whether the current row was chosen by a key or a click (not a wheel step).
    bool ConfirmSelection() const { return FConfirmSelection; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    // Content sizing, run by the configuration (only while the grid sits
    // in a pop-up).
    void SizeColumnToContent(int Index);
    void SizeAutoSizeColumns();
    void SizeWordWrapRows();

    std::function<void(TObject* Sender)> OnSelect;
    // Stored only.
    TGetCellPropEvent OnGetCellProp;
    TGetCellTextEvent OnGetCellText;

    virtual void DoSelect();

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    // A wheel step of the class library's grid, marked as one.
    bool WheelStep(bool Down, TShiftState Shift, TPoint MousePos);
    bool InPopup() const;
    // The column's settings when the grid has a column for ACol.
    const TDropDownColumn* ColumnAt(int ACol) const;

    TExMultiColumnDropDown* FExDropDown = nullptr;
    std::unique_ptr<TDropDownColumns> FColumns;
    TColor FHeaderColor = clWhite;
    TColor FHeaderColorTo = clGray;
    TColor FLineColor = clGray;
    TCustomImageList* FImages = nullptr;
    int FHeaderHeight = 25;
    TFont FHeaderFont;
    TColor FFixedLineColor = clGray;
    int FGridLineWidth = 1;
    int FOldRow = -1;
    bool FMouseWheelSelection = false;
    bool FConfirmSelection = false;
};

class TExMultiColumnDropDown : public TExCustomDropDown {
public:
    explicit TExMultiColumnDropDown(TWinControl* parent);
    ~TExMultiColumnDropDown() override;
    const char* ClassName() const override { return "TExMultiColumnDropDown"; }

    // The base's settings, then from another multi-column picker its
    // lookup, list, header and colour settings, Columns, Items and the
    // item index (without setting the text).
    void Assign(const TControl* Source);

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
    void SetItemIndex(int Value);
    // The first item whose lookup-column text is Value exactly, else -1.
    int GetItemIndex(const std::string& Value) const;
    // The first item whose lookup-column text begins with Value (upper-
    // cased unless CaseSensitive): its text in its own case and its index;
    // false (empty, -1) when none does or there is no list grid.
    bool FindLookup(const std::string& Value, std::string& Found, int& Index) const;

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
    TExColGrid* ListGrid() const { return FExColGrid; }

    std::string Text() const { return TExCustomDropDown::Text(); }
    // The base's, without completing: a text set by the program is taken as
    // it is.
    void SetText(const std::string& Value) override;

    TNotifyEvent OnSelect;
    TDrawCellEvent OnDropDownDrawItem;
    // Stored only.
    TGetCellPropEvent OnDropDownGetItemProp;
    TGetCellTextEvent OnDropDownGetItemText;

    // --- the virtual operations that differ from the base's
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void AdjustDropDownHeight(int& Height) override;
    void DoShowDropDown() override;
    void UpdateDropDownControl() override;
    void AdaptDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownFormDestroyed() override;
    void ControlKeyDown(int& Key, TShiftState Shift) override;
    void ControlKeyUp(int& Key, TShiftState Shift) override;
    void ControlKeyPress(char32_t& Key) override;
    void DropDownSizing() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void SetComponentStyle(TNUVStyle AStyle) override;

    // The edit's keys and its completion, which the grid's in-place editor
    // also calls.
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Change() override;

    // Scales the list's columns to the pop-up's width.
    void SizeColumnsToDropDown();

protected:
    void KeyUp(int& Key, TShiftState Shift) override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    bool DoKeyPress(char32_t& Key) override;

private:
    friend class TExColGrid;
    // The item's lookup-column text, empty when it has none.
    std::string LookupTextOf(int Index) const;
    void UpdateLookupItems();
    // Configures the list grid from the picker.
    void UpdateFromDropDown();
    // An item typed in the list (or -1).
    int LookupKey(char32_t Ch);
    void GridSelectCell(int Row);
    void GridSelect();
    bool AllRowsVisible(int ClientHeight) const;
    // The edit's text with the completion's own change running unmatched.
    void SetCompletedText(const std::string& Value);
    // Runs Step with the completion off for the changes it causes.
    template <class F>
    void WithoutCompletion(F Step);

    bool FShowing = false;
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
    TExColGrid* FExColGrid = nullptr;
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
