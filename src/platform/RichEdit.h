#pragma once
// TRichEdit: a multi-line edit whose characters carry a format of their own
// (bold, italic, underline, size, colour and a vertical offset for sub- and
// superscript). Its content goes in and out as runs of equally formatted
// text; reading and writing a file format of rich text is the caller's.

#include "platform/Controls.h"

#include <functional>
#include <string>
#include <vector>

// The format of a run of characters.
struct TRichFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int SizeHalfPoints = 0; // 0: the control's font size
    TColor Color = clNone;  // clNone: the control's font colour
    int OffsetTwips = 0;    // vertical offset, up positive (a point is 20 twips)
    bool operator==(const TRichFormat&) const = default;
};

// A run of text in one format (UTF-8; "\n" ends a paragraph).
struct TRichRun {
    std::string Text;
    TRichFormat Format;
    bool operator==(const TRichRun&) const = default;
};

class TRichEdit : public TControl {
public:
    explicit TRichEdit(TWinControl* parent);
    ~TRichEdit() override;
    const char* ClassName() const override { return "TRichEdit"; }

    // The content: runs in, runs out (neighbours of one format joined).
    void SetRuns(const std::vector<TRichRun>& runs);
    std::vector<TRichRun> Runs() const;
    void Clear();
    // The text without formats, paragraphs ended by "\n".
    std::string Text() const;
    // Plain text ("\n" ends a paragraph) in the control's own format.
    void SetText(const std::string& text) { SetRuns({TRichRun{text, {}}}); }

    // The selection in characters from the start of the text.
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    void SelectAll();
    // Gives the selected characters (or what is typed next, without a
    // selection) the vertical offset.
    void SetSelOffset(int twips);
    // Whether every selected character (or what is typed next) has the
    // vertical offset.
    bool SelOffsetIs(int twips) const;

    // Changed by the user since SetRuns, Clear or SetModified(false).
    bool Modified() const;
    void SetModified(bool v);
    void SetWordWrap(bool v);
    bool WordWrap() const;
    void SetBorder(bool v);
    // The text's margins inside the control.
    void SetMargins(int left, int top, int right, int bottom);
    // The size the text asks for (its laid-out width and height, in pixels).
    TSize RequestedSize() const;
    // The size the text takes laid out Width pixels wide (0 or less: lines
    // broken only where paragraphs end).
    TSize TextExtent(int Width) const;
    // Draws the text into R of the canvas (broken at R's width when Wrap),
    // text without a colour of its own in TextColor.
    void DrawTo(TCanvas& Canvas, const TRect& R, bool Wrap, TColor TextColor) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;
    // The text's laid-out size changed (the control asks for that size).
    std::function<void(TControl* Sender, TSize Size)> OnRequestResize;
};
