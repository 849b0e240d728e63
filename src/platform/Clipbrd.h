#pragma once
// The clipboard: its plain text (Clipboard.AsText) and
// blocks of bytes under named formats.
//
// A named format travels between programs under a MIME type: "HTML Format"
// as UTF-8 "text/html" (no offset header: that frame belongs to another
// platform's clipboard), "Rich Text Format" as "text/rtf" (8-bit RTF) and
// the program's own formats ("TExStringGrid Cells") under the type the
// drag channel uses for them (FormatMimeType). Plain text is "text/plain".

#include <string>
#include <vector>

// True when the clipboard holds text (CF_TEXT).
bool ClipboardHasText();
// The clipboard's text; empty when it holds none.
std::string ClipboardText();
// Replaces the clipboard's content by the text alone.
void SetClipboardText(const std::string& text);

// One named format's bytes.
struct TClipboardBlock {
    std::string Format;
    std::string Bytes;
};
// Replaces the clipboard's content by the text and the blocks at once; an
// empty text beside blocks puts no text.
void SetClipboardContent(const std::string& text, const std::vector<TClipboardBlock>& blocks);
// True when the clipboard holds the named format.
bool ClipboardHasFormat(const std::string& format);
// The bytes of the named format; empty when the clipboard holds none.
std::string ClipboardFormatData(const std::string& format);
