#pragma once
// The program's printer: a print job on the platform's printer device,
// either a PDF file (no print system needed) or the system's default
// printer where a print system answers. A job is begun, gets new pages and
// is ended or aborted; its canvas draws in the printer's pixels.

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>

enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // PDF output into this file; empty: the system's default printer. The
    // PDF is written as every file of the program (WriteFileAtomic): beside
    // the file under another name, every write checked, flushed to the disk
    // and renamed over the file only when the job ends, so it replaces an
    // older file keeping that file's mode; an aborted or failed job (a full
    // disk) leaves no file and an older file of that name as it was.
    void SetOutputFileName(const std::string& Path);
    const std::string& OutputFileName() const { return FFileName; }

    // Whether a job can be printed; when not, Reason says why.
    bool Available(std::string& Reason) const;

    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    // The job's title (shown by the print system; the PDF's title).
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }

    // Resolution in pixels per inch (0 when there is no printer).
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;
    // The printable area of a page in pixels.
    int PageWidth() const;
    int PageHeight() const;

    // Begins a job: raises EPrinter when no printer is available or the
    // output cannot be opened (naming the file and the system's reason).
    void BeginDoc();
    void NewPage();
    // Ends the job; the PDF takes its name. Raises EPrinter, naming the
    // file and the system's reason, when any of it could not be written.
    void EndDoc();
    // Ends the job and throws its output away.
    void Abort();
    bool Printing() const;
    int PageNumber() const { return FPageNumber; }

    // The canvas of the current page (valid while Printing).
    TCanvas& Canvas();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    std::string FFileName;
    std::string FTitle;
    TPrinterOrientation FOrientation = poPortrait;
    int FPageNumber = 0;
};

// The program's printer.
TPrinter& Printer();

// The print system's printers. A seam: the platform's print system in the
// program, a double in the tests (whose answers do not depend on the
// printers of the machine they run on).
class IPrintSystem {
public:
    virtual ~IPrintSystem() = default;
    // The name of the system's default printer; empty when it names none.
    virtual std::string DefaultPrinterName() = 0;
};

// Installs a print system (nullptr restores the platform's). Returns the
// previous one. The printer asks it when its output is set.
IPrintSystem* SetPrintSystem(IPrintSystem* provider);
