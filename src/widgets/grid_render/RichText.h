#pragma once
// The rich text (RTF) of cells, read into runs of formatted text and
// written back from them, for what the grid's rich-text editor edits:
// plain text, \par and \line, \tab, \b, \i, \ul, \ulnone, \plain, \fs, the
// colour table with \cf, \'hh (Windows-1252), \u with \uc, and \up and \dn
// (the offsets of sub- and superscript). Other control words are passed
// over; the text of destinations (font and style tables, pictures, "\*"
// groups ...) is not shown.
//
// The text may come from anywhere (cells, files, the clipboard): groups
// nest at most RtfMaxDepth deep, a control word has at most
// RtfMaxWordLength letters and its parameter at most RtfMaxParamDigits
// digits. A text that breaks these bounds, does not start with "{\rtf" or
// does not close its outer group is damaged: it reads as its own
// characters, one plain run.

#include "platform/RichEdit.h"

#include <string>
#include <vector>

constexpr int RtfMaxDepth = 100;
constexpr int RtfMaxWordLength = 32;
constexpr int RtfMaxParamDigits = 10;

// The runs of a rich text; false when it is damaged (Runs then hold the
// text itself as one plain run).
bool ReadRichText(const std::string& Rtf, std::vector<TRichRun>& Runs);

// A rich text of the runs: the font is FontName at FontSizePoints, a run
// without a size of its own takes that size.
std::string WriteRichText(const std::vector<TRichRun>& Runs, const std::string& FontName, int FontSizePoints);

// The plain text of runs, paragraphs ended by CR LF.
std::string RichRunsText(const std::vector<TRichRun>& Runs);
