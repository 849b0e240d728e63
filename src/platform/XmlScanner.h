#pragma once
// XML read token by token as its bytes arrive, for files too large to hold
// or to build a tree of: the scanner keeps only the token it is on (and the
// names of the open elements), so a text of any length costs the memory of
// its largest tag or of one piece of text.
//
// The text is UTF-8 (a UTF-8 byte-order mark first is skipped); a caller
// reading another encoding converts the bytes before handing them on. The
// scanner checks what a reader of data files needs: tags well-formed and
// balanced, one root element, nothing but blanks, comments and processing
// instructions around it. It reads the five predefined entities and
// character references in texts and attribute values; any other entity
// reference stays as it is written (a document type's declarations are
// skipped and nothing is ever expanded). Line ends become LF in texts, and
// TAB, CR and LF become blanks in attribute values, as XML has it.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Not well-formed XML: what is wrong, and the line (from 1) where it was
// seen.
class EXmlScanError : public std::runtime_error {
public:
    EXmlScanError(const std::string& What, long long Line) : std::runtime_error(What), FLine(Line) {}
    long long Line() const { return FLine; }

private:
    long long FLine;
};

class TXmlScanner {
public:
    enum TToken { xtStart, xtEnd, xtText, xtEndOfDocument };
    struct TAttribute {
        std::string_view Name, Value;
    };
    // Gives the next bytes of the text: fills at most Count bytes of Buffer
    // and answers how many, 0 at the end. It may throw its own errors.
    using TSource = std::function<std::size_t(char* Buffer, std::size_t Count)>;

    // The largest tag (with its attributes) and the most text handed on in
    // one token: longer text (a CDATA section's too) comes as several text
    // tokens one after the other; a longer tag is refused. The text is read
    // into a buffer of FirstBufferBytes at first, which grows while a token
    // does not fit.
    static constexpr std::size_t MaxTagBytes = std::size_t(64) << 20;
    static constexpr std::size_t TextPieceBytes = std::size_t(1) << 20;
    static constexpr std::size_t FirstBufferBytes = std::size_t(256) << 10;

    explicit TXmlScanner(TSource Source);

    // The next token: the start of an element (an empty element's start is
    // followed by its end), an element's end, text inside the root element
    // (CDATA sections too; blanks between elements as well), or the end of
    // the document. EXmlScanError when the text is not well-formed.
    TToken Next();
    // The element's name as written (with its prefix) and without prefix,
    // for xtStart and xtEnd.
    std::string_view Name() const { return FName; }
    std::string_view LocalName() const;
    // The attributes of the element just started (xtStart), in their order.
    const std::vector<TAttribute>& Attributes() const { return FAttributes; }
    // The value of the attribute of that local name; Found false when the
    // element has none.
    std::string_view Attribute(std::string_view LocalName, bool* Found = nullptr) const;
    // The text of an xtText token.
    std::string_view Text() const { return FText; }
    // Elements open after the token: 1 after the root's start, 0 after its
    // end.
    int Depth() const { return static_cast<int>(FOpen.size()); }
    // The line (from 1) the scanner has reached.
    long long Line() const;

private:
    // Reads more of the text, keeping the bytes from FPos on; false at the
    // end of the text.
    bool More();
    [[noreturn]] void Fail(const std::string& What) const;
    TToken Markup();
    TToken StartTag(std::size_t End);
    TToken EndTag(std::size_t End);
    TToken TextToken();
    // The next piece of the CDATA section the scanner is in (the bytes up
    // to its end, or a piece of them).
    TToken CDataToken();
    // Skips through the end of a construct that starts at FPos and ends
    // with Terminator, reading on (and letting go of what is behind) as
    // needed.
    void Skip(std::string_view Terminator, const char* What);
    void SkipDocumentType();
    // Decodes raw text or an attribute value into Out.
    void Decode(std::string_view Raw, std::string& Out, bool Attribute) const;

    TSource FSource;
    std::vector<char> FBuf;
    std::size_t FPos = 0, FEnd = 0;
    bool FEof = false, FStarted = false, FRootDone = false, FPendingEnd = false, FInCData = false;
    long long FLinesBefore = 0;  // line ends in the bytes let go of
    std::string FNames;               // the open elements' names, one after the other
    std::vector<std::size_t> FOpen;   // where each open element's name starts in FNames
    std::string_view FName, FText;
    std::string FEndName;          // the name of an empty element at its end
    std::vector<TAttribute> FAttributes;
    std::string FDecoded;          // decoded attribute values and texts
    std::vector<std::size_t> FValueAt;  // where each decoded attribute value starts
};
