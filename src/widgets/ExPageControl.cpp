// TExPageControl and TExTabSheet: pages, tabs, page changes, closing and
// reopening tabs, keys and mouse. The painting is in ExPageControlPaint.cpp.

#include "widgets/ExPageControl.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/services/SysUtils.h"

#include <algorithm>

namespace {

// The caption without its last two characters (UTF-8 aware).
std::string DropLastTwoCharacters(const std::string& s)
{
    // Each pass steps back one byte, then past any UTF-8 continuation bytes (10xxxxxx), so the cut
    // always lands on a character start; e.g. "Page é" (é as C3 A9, 7 bytes) gives 6→5, then 4,
    // returning "Page". Strings of fewer than two characters come back empty.
    size_t end = s.size();
    for (int n = 0; n < 2 && end > 0; ++n) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    }
    return s.substr(0, end);
}

// The first control on the sheet that takes the focus by Tab, else the
// first that can take it at all.
TControl* FirstFocusable(TWinControl* w)
{
    // One pass over the controls fills both candidates: any keeps the first focusable control, tab
    // the first focusable one that also has TabStop. The result is nullptr when none can focus.
    TControl* any = nullptr;
    TControl* tab = nullptr;
    w->ForEachControl([&](TControl* c) {
        if (!c->CanFocus()) return;
        if (!any) any = c;
        if (!tab && c->TabStop()) tab = c;
    });
    return tab ? tab : any;
}

} // namespace

// --- TTabMargin --------------------------------------------------------------------------------

void TTabMargin::Assign(const TPersistent* Source)
{
    // Only another TTabMargin is copied; any other source leaves the margins as they were. The
    // fields are written directly, so OnMarginChange does not fire here.
    if (auto* m = dynamic_cast<const TTabMargin*>(Source)) {
        FLeftMargin = m->FLeftMargin;
        FTopMargin = m->FTopMargin;
        FRightMargin = m->FRightMargin;
    }
}

// Negative values are clamped to 0 before the equality test, so SetLeftMargin(-5) on a margin of 0
// does nothing. The handler runs before Field is written, so the margin getters still return the
// old value during the callback.
void TTabMargin::Set(int& Field, int Value, int Index)
{
    Value = std::max(0, Value);
    if (Field == Value) return;
    if (OnMarginChange) OnMarginChange(Value, Field, Index);
    Field = Value;
}

// The index 0, 1 or 2 tells MarginChanged which of left, top and right margin is changing.
void TTabMargin::SetLeftMargin(int Value) { Set(FLeftMargin, Value, 0); }
void TTabMargin::SetTopMargin(int Value) { Set(FTopMargin, Value, 1); }
void TTabMargin::SetRightMargin(int Value) { Set(FRightMargin, Value, 2); }

// --- TExTabSheet -------------------------------------------------------------------------------

TExTabSheet::TExTabSheet(TExPageControl* APageControl)
    : TCustomControl(APageControl), FSelf(std::make_shared<TExTabSheet*>(this))
{
    // A new sheet starts hidden and filling its parent's client area; InsertPage appends it after
    // any existing pages.
    SetTabStop(false);
    SetVisible(false);
    SetAlign(TAlign::alClient);
    if (APageControl) APageControl->InsertPage(this);
}

// Detaching first removes the tab and may activate another page. Resetting FSelf makes the weak
// entries in any closed-tab list expire, so OpenClosedTab and ClosedTabNames skip this sheet.
TExTabSheet::~TExTabSheet()
{
    if (FExPageControl) FExPageControl->RemovePage(this);
    FSelf.reset();
}

// RemovePage clears FExPageControl and InsertPage sets it again, so the sheet never stays
// registered with two controls.
void TExTabSheet::SetPageControl(TExPageControl* APageControl)
{
    if (FExPageControl == APageControl) return;
    if (FExPageControl) FExPageControl->RemovePage(this);
    if (APageControl) {
        SetParent(APageControl);
        APageControl->InsertPage(this);
    } else {
        SetVisible(false);
    }
}

void TExTabSheet::SetCaption(const std::string& Value)
{
    FCaption = Value;
    ApplyTabCaption();
}

void TExTabSheet::ApplyTabCaption()
{
    // With a close button a space is appended to the caption; without one the last two characters
    // are dropped.
    FTabCaption = FShowClose ? FCaption + " " : DropLastTwoCharacters(FCaption);
    if (FExPageControl) {
        // The tab string is rewritten only for a tab that is showing, since WidenTab needs a valid
        // tab index.
        if (FTabShowing) FExPageControl->WidenTab(this);
        FExPageControl->Invalidate();
    }
}

int TExTabSheet::PageIndex() const
{
    if (!FExPageControl) return -1;
    const auto& pages = FExPageControl->FPages;
    // The index is the sheet's position in the owner's FPages; -1 means it has no page control.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TExTabSheet::SetPageIndex(int Value)
{
    if (!FExPageControl) return;
    auto& pages = FExPageControl->FPages;
    const int count = static_cast<int>(pages.size());
    // Values above the last index throw an EListError with the valid range; negative ones go
    // through RaiseListIndexError.
    if (Value > count - 1)
        throw EListError(Format("%d is an invalid PageIndex value.  PageIndex must be between 0 and %d",
                                {Value, count - 1}));
    if (Value < 0) RaiseListIndexError(Value);
    const int cur = PageIndex();
    if (cur == Value) return;
    // The tab index is taken before the move, because TabIndex afterwards reflects the new order.
    const int oldTab = TabIndex();
    // Erasing first leaves one slot fewer, so Value is still a valid insert position; e.g. [A,B,C]
    // with B moved to 2 gives [A,C] and then [A,C,B].
    pages.erase(pages.begin() + cur);
    pages.insert(pages.begin() + Value, this);
    if (FTabShowing) FExPageControl->MoveSheetTab(oldTab, TabIndex());
}

// Only showing tabs before this page are counted; with pages A (showing), B (hidden) and C
// (showing), C gets tab index 1.
int TExTabSheet::TabIndex() const
{
    if (!FTabShowing || !FExPageControl) return -1;
    int n = 0;
    for (TExTabSheet* p : FExPageControl->FPages) {
        if (p == this) return n;
        if (p->FTabShowing) ++n;
    }
    return -1;
}

void TExTabSheet::SetTabVisible(bool Value)
{
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    UpdateTabShowing();
}

// A tab shows only while the sheet is attached to a page control and TabVisible is set.
void TExTabSheet::UpdateTabShowing() { SetTabShowing(FExPageControl && FTabVisible); }

void TExTabSheet::SetTabShowing(bool Value)
{
    if (FTabShowing == Value) return;
    if (Value) {
        // The flag is set before the insert so TabIndex, called inside InsertSheetTab, returns a
        // real position.
        FTabShowing = true;
        FExPageControl->InsertSheetTab(this);
    } else {
        // The index is read before the flag is cleared, because TabIndex returns -1 for a tab that
        // is not showing.
        const int index = TabIndex();
        FTabShowing = false;
        FExPageControl->DeleteSheetTab(this, index);
    }
}

void TExTabSheet::SetTabEnable(bool Value)
{
    if (FTabEnable == Value) return;
    // Disabling the page that is currently active throws; ChangeActivePage refuses disabled pages,
    // so an active page is always enabled.
    if (FExPageControl && !Value && FExPageControl->FActivePage == this)
        throw Exception("Can not disable active tab.");
    FTabEnable = Value;
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::SetShowClose(bool Value)
{
    FShowClose = Value;
    ApplyTabCaption();
}

void TExTabSheet::SetImageIndex(int Value)
{
    // A negative value becomes -1 for FImageIndex and 0 for FImageIndexDummy; e.g. -3 stores -1
    // and 0, 4 stores 4 and 4. GetImageIndex picks between the two by the border mode.
    FImageIndex = Value < 0 ? -1 : Value;
    FImageIndexDummy = Value < 0 ? 0 : Value;
    ApplyTabCaption();
}

void TExTabSheet::SetHighlighted(bool Value)
{
    // The strip is updated only for a showing tab. The value is stored either way, so
    // InsertSheetTab and UpdateTabHighlights can apply it later.
    if (FExPageControl && FTabShowing) FExPageControl->SetTabHighlighted(TabIndex(), Value);
    FHighlighted = Value;
}

void TExTabSheet::SetColor(TColor Value)
{
    TCustomControl::SetColor(Value);
    Invalidate();
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::SetColorTo(TColor Value)
{
    FColorTo = Value;
    Invalidate();
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::SetTextColor(TColor Value)
{
    FTextColor = Value;
    if (FExPageControl) FExPageControl->Invalidate();
}

// The tab is painted by the page control: both repaint.
void TExTabSheet::SetTabColor(TColor Value)
{
    FTabColor = Value;
    Invalidate();
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::SetTabColorTo(TColor Value)
{
    FTabColorTo = Value;
    Invalidate();
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::SetTabGradientDirection(TGradientDirection Value)
{
    FTabGradientDirection = Value;
    if (FExPageControl) FExPageControl->Invalidate();
}

void TExTabSheet::ShowAsPage(bool Show)
{
    // OnShow and OnHide fire only when visibility actually changes. Handler exceptions go to the
    // application handler, so ChangeActivePage still hides the old page and records the new one.
    if (Visible() == Show) return;
    SetVisible(Show);
    try {
        if (Show && OnShow) OnShow(this);
        if (!Show && OnHide) OnHide(this);
    } catch (...) {
        Application_HandleException(std::current_exception());
    }
}

// --- TExPageControl: construction ---------------------------------------------------------------

TExPageControl::TExPageControl(TWinControl* parent) : TCustomTabControl(parent), FTabMargin(std::make_unique<TTabMargin>())
{
    Font().SetName("Tahoma");
    FActiveFont.SetName("Tahoma");
    // TabStringOf pads the active tab by the active font's width, so a font change must rewrite
    // the active tab's string.
    FActiveFont.OnChange = [this] {
        if (FActivePage) WidenTab(FActivePage);
        Invalidate();
    };
    // Margin edits are routed to MarginChanged, which resizes the tab images.
    FTabMargin->OnMarginChange = [this](int NewValue, int OldValue, int Index) {
        MarginChanged(NewValue, OldValue, Index);
    };
    SetOwnerDraw(true);
    SetMouseTracking(true);
    FPropertiesLoaded = true;
}

TExPageControl::~TExPageControl()
{
    // Sheets are unhooked here so a sheet destroyed or reattached later does not call back into
    // this control. With FTabShowing cleared, SetTabShowing leaves the tab strip alone.
    FDestroying = true;
    for (TExTabSheet* p : FPages) {
        p->FExPageControl = nullptr;
        p->FTabShowing = false;
    }
    FPages.clear();
    FActivePage = nullptr;
}

void TExPageControl::Loaded()
{
    // Highlights and image sizes are applied again once properties are read, because MarginChanged
    // ignores edits until FPropertiesLoaded is set.
    FPropertiesLoaded = true;
    UpdateTabHighlights();
    UpdateDummyImages();
}

void TExPageControl::UpdateTabHighlights()
{
    for (TExTabSheet* p : FPages)
        if (p->FTabShowing) SetTabHighlighted(p->TabIndex(), p->FHighlighted);
}

// --- pages -------------------------------------------------------------------------------------

TExTabSheet* TExPageControl::Pages(int Index) const
{
    // Out-of-range indexes raise a list index error instead of reading past FPages.
    if (Index < 0 || Index >= PageCount()) RaiseListIndexError(Index);
    return FPages[static_cast<size_t>(Index)];
}

int TExPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TExPageControl::SetActivePageIndex(int Value)
{
    // An index outside 0..PageCount()-1 deactivates all pages.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

void TExPageControl::InsertPage(TExTabSheet* Page)
{
    FPages.push_back(Page);
    // The owner is set before UpdateTabShowing, which shows the tab only for an attached sheet.
    Page->FExPageControl = this;
    Page->UpdateTabShowing();
    // A text colour of 0 and tab colours of clNone count as unset and take this control's
    // defaults.
    if (Page->FTextColor == 0) Page->FTextColor = FDefaultTextColor;
    if (Page->FTabColor == clNone) Page->FTabColor = FDefaultTabColor;
    if (Page->FTabColorTo == clNone) Page->FTabColorTo = FDefaultTabColorTo;
    Invalidate();
}

void TExPageControl::RemovePage(TExTabSheet* Page)
{
    // The successor is found while the page is still listed. If this page is the only one with a
    // visible tab, FindNextPage returns it, and it becomes nullptr.
    TExTabSheet* next = FindNextPage(Page, true, true);
    if (next == Page) next = nullptr;
    // The tab is removed while the sheet is still attached, because SetTabShowing reaches the
    // control through FExPageControl.
    Page->SetTabShowing(false);
    Page->FExPageControl = nullptr;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    if (FActivePage == Page) FActivePage = nullptr;
    if (FHoverTab >= PageCount()) FHoverTab = -1;
    // During destruction no other page is activated.
    if (!FDestroying) SetActivePage(next);
}

TExTabSheet* TExPageControl::FindNextPage(TExTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const int count = PageCount();
    if (count == 0) return nullptr;
    int start = static_cast<int>(std::find(FPages.begin(), FPages.end(), CurPage) - FPages.begin());
    // A page that is not listed, including nullptr, starts the search so the first step lands on
    // index 0 going forward or on the last index going backward.
    if (start == count) start = GoForward ? count - 1 : 0;
    int i = start;
    // The loop visits every index once and ends back at start, so CurPage itself can be returned
    // when it is the only match; e.g. count 3 from index 2 forward tries 0, 1, 2.
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TExTabSheet* p = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || p->FTabVisible) return p;
    } while (i != start);
    return nullptr;
}

void TExPageControl::SelectNextPage(bool GoForward)
{
    TExTabSheet* next = FindNextPage(FActivePage, GoForward, true);
    if (!next || next == FActivePage || !next->FTabShowing) return;
    // changingTo_ holds the target while CanChange runs, so OnCanChange receives the page being
    // switched to; it is reset before the result is used.
    changingTo_ = next->TabIndex();
    const bool allowed = CanChange();
    changingTo_ = -1;
    if (!allowed) return;
    // Change then activates the sheet of the newly selected tab through SelectSheetOfTab.
    SetTabIndex(next->TabIndex());
    Change();
}

void TExPageControl::SetActivePage(TExTabSheet* Page)
{
    // Pages owned by another control are ignored.
    if (Page && Page->FExPageControl != this) return;
    ChangeActivePage(Page);
    if (!Page) {
        // SetTabIndex(-1) deselects the tab strip and FActivePage is cleared.
        SetTabIndex(-1);
        FActivePage = nullptr;
    } else {
        // A change refused (a disabled tab) leaves the tabs on the page
        // that stays active.
        SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
    }
    Invalidate();
}

void TExPageControl::ChangeActivePage(TExTabSheet* Page)
{
    // Null pages, the active page and disabled pages are refused, and no page is shown or hidden.
    if (Page == FActivePage || !Page || !Page->FTabEnable) return;
    TExTabSheet* old = FActivePage;
    // Focus is checked before switching, because it is moved only when it was inside the outgoing
    // page.
    const bool focusInOld = old && old->ContainsFocus();
    Page->BringToFront();
    Page->ShowAsPage(true);
    if (focusInOld) {
        // Focus goes to the first tab-stop control, else any focusable control, else the sheet,
        // else the page control. This happens before the old page is hidden.
        TControl* target = FirstFocusable(Page);
        if (!target && Page->CanFocus()) target = Page;
        if (!target) target = this;
        target->SetFocus();
    }
    if (old) old->ShowAsPage(false);
    FActivePage = Page;
    // Both tabs are rewritten because only the active tab is padded for the active font.
    if (old && old->FTabShowing) WidenTab(old);
    if (Page->FTabShowing) WidenTab(Page);
}

void TExPageControl::SelectSheetOfTab()
{
    // TabObject holds the sheet passed to InsertTab, so the tab strip's selection maps back to its
    // page.
    const int i = TabIndex();
    if (i < 0) SetActivePage(nullptr);
    else SetActivePage(static_cast<TExTabSheet*>(TabObject(i)));
}

int TExPageControl::PageIndexOfTab(int TabIndex) const
{
    // Indexes outside the tab strip give -1, which OnCanChange also receives when nothing is
    // targeted.
    if (TabIndex < 0 || TabIndex >= TabCount()) return -1;
    return static_cast<TExTabSheet*>(TabObject(TabIndex))->PageIndex();
}

bool TExPageControl::CanChange()
{
    bool allow = true;
    // The handler sees the current page index and the target's page index; it and the base class
    // must both allow the change.
    if (OnCanChange) OnCanChange(this, ActivePageIndex(), PageIndexOfTab(ChangingTo()), allow);
    return allow && TCustomTabControl::CanChange();
}

void TExPageControl::Change()
{
    SelectSheetOfTab();
    TCustomTabControl::Change();
    Invalidate();
}

int TExPageControl::GetImageIndex(int TabIndex)
{
    if (OnGetImageIndex) {
        // A handler starts from the tab index as its default and may replace it.
        int index = TabIndex;
        OnGetImageIndex(this, TabIndex, index);
        return index;
    }
    if (TabIndex < 0 || TabIndex >= TabCount()) return -1;
    auto* sheet = static_cast<TExTabSheet*>(TabObject(TabIndex));
    // The 3D border uses the real image index; the owner-drawn mode uses the dummy index, which is
    // never negative.
    return FTabBorder3D ? sheet->FImageIndex : sheet->FImageIndexDummy;
}

bool TExPageControl::OpenClosedTab(const std::string& TabName)
{
    // Only the first live entry with the name is reopened and stays listed. Expired entries passed
    // along the way are erased.
    for (auto it = FClosedTabList.begin(); it != FClosedTabList.end();) {
        if (it->first != TabName) {
            ++it;
            continue;
        }
        if (auto sheet = it->second.lock()) {
            (*sheet)->SetPageControl(this);
            return true;
        }
        it = FClosedTabList.erase(it);
    }
    return false;
}

// Live entries are reattached in list order, each appended after the existing pages; expired ones
// are dropped.
void TExPageControl::OpenAllClosedTabs()
{
    for (auto it = FClosedTabList.begin(); it != FClosedTabList.end();) {
        if (auto sheet = it->second.lock()) {
            (*sheet)->SetPageControl(this);
            ++it;
        } else {
            it = FClosedTabList.erase(it);
        }
    }
}

std::vector<std::string> TExPageControl::ClosedTabNames() const
{
    std::vector<std::string> names;
    // Names of destroyed sheets are left out. A name can repeat, since entries are unique by
    // sheet, not by name.
    for (const auto& [name, sheet] : FClosedTabList)
        if (!sheet.expired()) names.push_back(name);
    return names;
}

// --- tab strings -------------------------------------------------------------------------------

std::string TExPageControl::TabStringOf(const TExTabSheet* Page, bool Active)
{
    // The 3D border draws plain captions, without the close-button spacing or the active-font
    // padding.
    if (FTabBorder3D) return Page->FCaption;
    std::string s = Page->FTabCaption;
    // An active tab in a bold or italic active font is padded with spaces until the padding,
    // measured in the normal font, covers the width difference; e.g. widths 60 and 52 with 3-pixel
    // spaces give three spaces. A difference of zero or less adds nothing.
    const TFontStyles st = FActiveFont.Style();
    if (!Active || !(st.Contains(fsBold) || st.Contains(fsItalic))) return s;
    TBitmap measure(1, 1);
    TCanvas& c = measure.Canvas();
    c.Font().Assign(FActiveFont);
    const int activeWidth = c.TextWidth(s);
    c.Font().Assign(Font());
    const int diff = activeWidth - c.TextWidth(s);
    std::string spaces;
    while (c.TextWidth(spaces) < diff) spaces += ' ';
    return s + spaces;
}

void TExPageControl::WidenTab(TExTabSheet* Page)
{
    if (!Page || !Page->FTabShowing) return;
    const int i = Page->TabIndex();
    const std::string s = TabStringOf(Page, Page == FActivePage);
    // The tab string is written only when it differs, which avoids needless tab updates.
    if (TabString(i) != s) SetTabString(i, s);
}

void TExPageControl::InsertSheetTab(TExTabSheet* Page)
{
    // TabIndex is already valid here because SetTabShowing sets the flag before calling.
    TCustomTabControl::InsertTab(Page->TabIndex(), TabStringOf(Page, Page == FActivePage), Page);
    if (Page->FHighlighted) SetTabHighlighted(Page->TabIndex(), true);
    // Selecting the sheet of the current tab keeps the active page in step with the strip after
    // the insert.
    SelectSheetOfTab();
}

void TExPageControl::DeleteSheetTab(TExTabSheet* Page, int Index)
{
    // Index comes from the caller, read before the flag was cleared.
    const bool wasActive = Page == FActivePage;
    TCustomTabControl::DeleteTab(Index);
    if (wasActive) {
        const int n = TabCount();
        // The same position stays selected, or the last tab when the deleted one was last; e.g.
        // deleting active tab 2 of 3 selects 1. With no tabs left it is -1 and no page stays
        // active.
        SetTabIndex(Index >= n ? n - 1 : Index);
    }
    SelectSheetOfTab();
}

void TExPageControl::MoveSheetTab(int CurIndex, int NewIndex) { TCustomTabControl::MoveTab(CurIndex, NewIndex); }

// --- settings ----------------------------------------------------------------------------------

void TExPageControl::MarginChanged(int NewValue, int /*OldValue*/, int Index)
{
    // Edits made before loading are ignored. NewValue replaces the changed margin because
    // TTabMargin::Set calls this before storing it.
    if (!FPropertiesLoaded) return;
    int l = FTabMargin->LeftMargin(), t = FTabMargin->TopMargin(), r = FTabMargin->RightMargin();
    (Index == 0 ? l : Index == 1 ? t : r) = NewValue;
    UpdateDummyImages(l, t, r);
}

void TExPageControl::UpdateDummyImages()
{
    UpdateDummyImages(FTabMargin->LeftMargin(), FTabMargin->TopMargin(), FTabMargin->RightMargin());
}

void TExPageControl::UpdateDummyImages(int L, int T, int R)
{
    const int iw = FImages ? FImages->Width() : 0;
    const int ih = FImages ? FImages->Height() : 0;
    // With the 3D border, tabs use the plain image size.
    if (FTabBorder3D) {
        SetImageSize(iw, ih);
        return;
    }
    // Owner-drawn tabs widen the image along the tab: top or bottom tabs by L+R, side tabs by T+R;
    // e.g. 16×16 images with L=4, T=2, R=6 give 26×16 on top and 16×24 on the left.
    const bool vertical = TabPosition() == tpLeft || TabPosition() == tpRight;
    if (vertical) SetImageSize(iw, ih + R + T);
    else SetImageSize(iw + R + L, ih);
}

void TExPageControl::SetImages(TCustomImageList* Value)
{
    FImages = Value;
    UpdateDummyImages();
    Invalidate();
}

void TExPageControl::SetTabPosition(TTabPosition Value)
{
    TCustomTabControl::SetTabPosition(Value);
    UpdateDummyImages();
}

void TExPageControl::SetShowFocus(bool Value)
{
    FShowFocus = Value;
    Invalidate();
}

void TExPageControl::SetDefaultTextColor(TColor Value)
{
    // Pages still holding the old default follow the new one; pages with their own colour keep it.
    for (TExTabSheet* p : FPages)
        if (p->FTextColor == FDefaultTextColor) p->FTextColor = Value;
    FDefaultTextColor = Value;
    Invalidate();
}

void TExPageControl::SetDefaultTabColor(TColor Value)
{
    for (TExTabSheet* p : FPages)
        if (p->FTabColor == FDefaultTabColor) p->FTabColor = Value;
    FDefaultTabColor = Value;
    Invalidate();
}

void TExPageControl::SetDefaultTabColorTo(TColor Value)
{
    for (TExTabSheet* p : FPages)
        if (p->FTabColorTo == FDefaultTabColorTo) p->FTabColorTo = Value;
    FDefaultTabColorTo = Value;
    Invalidate();
}

void TExPageControl::SetTabBorder3D(bool Value)
{
    if (FTabBorder3D == Value) return;
    FTabBorder3D = Value;
    // The 3D border uses the tab control's own drawing; otherwise this control draws the tabs.
    // Every tab string is rewritten because TabStringOf depends on this mode.
    SetOwnerDraw(!Value);
    UpdateDummyImages();
    for (TExTabSheet* p : FPages) WidenTab(p);
    Invalidate();
}

void TExPageControl::SetTabSplitLine(bool Value)
{
    // Turning the split line on while TabStyle is tsDotNet throws.
    if (Value && FTabStyle == tsDotNet) throw Exception("TabSplitLine must be false when TabStyle is tsDotNet");
    FTabSplitLine = Value;
    Invalidate();
}

namespace {
template <class T> void SetAndInvalidate(TExPageControl* c, T& field, T value)
{
    // The control repaints only when the value changes.
    if (field == value) return;
    field = value;
    c->Invalidate();
}
} // namespace

void TExPageControl::SetActiveColor(TColor Value) { SetAndInvalidate(this, FActiveColor, Value); }
void TExPageControl::SetActiveColorTo(TColor Value) { SetAndInvalidate(this, FActiveColorTo, Value); }
void TExPageControl::SetTabBorderColor(TColor Value) { SetAndInvalidate(this, FTabBorderColor, Value); }
void TExPageControl::SetTabSheet3D(bool Value) { SetAndInvalidate(this, FTabSheet3D, Value); }
void TExPageControl::SetTabSheetBorderColor(TColor Value) { SetAndInvalidate(this, FTabSheetBorderColor, Value); }
void TExPageControl::SetTabHoverColor(TColor Value) { SetAndInvalidate(this, FTabHoverColor, Value); }
void TExPageControl::SetTabHoverColorTo(TColor Value) { SetAndInvalidate(this, FTabHoverColorTo, Value); }
void TExPageControl::SetTabHoverBorder(TColor Value) { SetAndInvalidate(this, FTabHoverBorder, Value); }
void TExPageControl::SetTabBackGroundColor(TColor Value) { SetAndInvalidate(this, FTabBackGroundColor, Value); }
void TExPageControl::SetRoundEdges(bool Value) { SetAndInvalidate(this, FRoundEdges, Value); }
void TExPageControl::SetTabStyle(TTabStyle Value) { SetAndInvalidate(this, FTabStyle, Value); }
void TExPageControl::SetLowerActive(int Value) { SetAndInvalidate(this, FLowerActive, Value); }
// The overlap is clamped to 0..15 before comparison; e.g. 20 is stored as 15.
void TExPageControl::SetTabOverlap(int Value) { SetAndInvalidate(this, FTabOverlap, std::clamp(Value, 0, 15)); }

void TExPageControl::SetTabBackGround(const TBitmap& Value)
{
    FTabBackGround.Assign(&Value);
    Invalidate();
}

void TExPageControl::SetTabBackGroundActive(const TBitmap& Value)
{
    FTabBackGroundActive.Assign(&Value);
    Invalidate();
}

void TExPageControl::SetCloseGlyph(const TBitmap& Value)
{
    FCloseGlyph.Assign(&Value);
    Invalidate();
}

void TExPageControl::SetActiveFont(const TFont& Value) { FActiveFont.Assign(Value); }

// --- keys and mouse ------------------------------------------------------------------------------

bool TExPageControl::DialogKey(int Key, TShiftState Shift)
{
    // Ctrl+Tab moves forward and Ctrl+Shift+Tab backward, only while focus is inside the control;
    // true marks the key as handled.
    if (Key != VK_TAB || !Shift.Contains(ssCtrl) || !ContainsFocus()) return false;
    SelectNextPage(!Shift.Contains(ssShift));
    return true;
}

TRect TExPageControl::PageTabRect(int PageIndex) const
{
    // Indexes outside the page list give an empty rectangle.
    if (PageIndex < 0 || PageIndex >= PageCount()) return {};
    return TabRect(FPages[static_cast<size_t>(PageIndex)]->TabIndex());
}

TRect TExPageControl::CloseButtonRect(TExTabSheet* Sheet, bool ForActive) const
{
    // Detached sheets and hidden tabs give an empty rectangle, which no point falls in.
    if (!Sheet || Sheet->FExPageControl != this || !Sheet->FTabShowing) return {};
    const TRect r = TabRect(Sheet->TabIndex());
    const int l = FTabMargin->LeftMargin(), t = FTabMargin->TopMargin();
    const int lower = ForActive ? FLowerActive : 0;
    // The 12×11 button sits two pixels inside the tab's margins; e.g. a top tab at (100,0) with
    // L=4, T=2 gives (106,4,118,15). Left tabs measure y up from the bottom edge.
    int x = r.Left + l + 2;
    int y = r.Top + t + 2;
    switch (TabPosition()) {
    case tpLeft:
        x += lower;
        y = r.Bottom - t - 13 + (FTabBackGroundActive.Empty() ? 0 : FTabOverlap);
        break;
    case tpRight: x += ForActive ? 2 - lower : 0; break;
    case tpTop:
    case tpBottom: y += lower; break;
    }
    return Rect(x, y, x + 12, y + 11);
}

// The whole control is repainted whatever index is passed.
void TExPageControl::InvalidateTab(int /*PageIndex*/) { Invalidate(); }

void TExPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomTabControl::MouseDown(Button, Shift, X, Y);
    // Only the active page's close button responds, and only when the tabs are owner-drawn.
    if (Button != mbLeft || FTabBorder3D || !FActivePage || !FActivePage->FShowClose) return;
    if (PtInRect(CloseButtonRect(FActivePage, false), Point(X, Y))) {
        // The press is only recorded here; MouseUp decides whether to close.
        FCloseButtonDown = true;
        Invalidate();
    }
}

void TExPageControl::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft || !FCloseButtonDown) return;
    FCloseButtonDown = false;
    Invalidate();
    // The tab closes only when the press started on the button and the release is still inside it;
    // the pressed state is cleared either way.
    if (FActivePage && FActivePage->FShowClose && PtInRect(CloseButtonRect(FActivePage, false), Point(X, Y)))
        CloseActiveTab();
}

void TExPageControl::CloseActiveTab()
{
    TExTabSheet* sheet = FActivePage;
    if (!sheet) return;
    // The successor is taken before any handler runs. It equals the sheet when no other page has a
    // visible tab, and then no switch happens.
    TExTabSheet* next = FindNextPage(sheet, true, true);
    bool canClose = true;
    if (sheet->OnCanClose) sheet->OnCanClose(sheet, canClose);
    if (!canClose) return;
    if (sheet->OnClose) sheet->OnClose(sheet);
    // Another page is activated before detaching, so RemovePage's own choice of next page does not
    // apply.
    if (next && next != sheet) SetActivePage(next);
    FHoverClosedButton = false;
    if (FreeOnClose) {
        // Deleting the sheet detaches it through its destructor.
        delete sheet;
    } else {
        // A sheet already in the list is not added again; otherwise it is stored through its weak
        // FSelf so OpenClosedTab can bring it back.
        const bool listed = std::any_of(FClosedTabList.begin(), FClosedTabList.end(), [&](const auto& e) {
            auto p = e.second.lock();
            return p && *p == sheet;
        });
        if (!listed) FClosedTabList.emplace_back(sheet->Name, sheet->FSelf);
        sheet->SetPageControl(nullptr);
    }
    Invalidate();
}

void TExPageControl::MouseMove(TShiftState, int X, int Y)
{
    if (FTabBorder3D) return;
    // Hover tracking runs only with a hover colour set and no tab background bitmap. FHoverTab
    // holds a page index, not a tab index.
    if (FTabHoverColor != clNone && FTabBackGround.Empty()) {
        const int page = PageIndexOfTab(IndexOfTabAt(X, Y));
        if (page != FHoverTab) {
            InvalidateTab(FHoverTab);
            InvalidateTab(page);
            FHoverTab = page;
        }
    }
    if (FActivePage && FActivePage->FShowClose) {
        const bool over = PtInRect(CloseButtonRect(FActivePage, false), Point(X, Y));
        // A repaint happens only when the pointer enters or leaves the close button.
        if (over != FHoverClosedButton) {
            FHoverClosedButton = over;
            Invalidate();
        }
    }
}

void TExPageControl::DoMouseLeave()
{
    // Hover state is cleared before the base handler runs, so no tab stays drawn as hovered after
    // the pointer leaves.
    if (FTabBackGround.Empty() && FHoverTab >= 0) {
        InvalidateTab(FHoverTab);
        FHoverTab = -1;
    }
    if (FHoverClosedButton) {
        FHoverClosedButton = false;
        Invalidate();
    }
    TCustomTabControl::DoMouseLeave();
}
