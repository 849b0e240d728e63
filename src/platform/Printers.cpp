/*
 * TPrinter keeps a QPrinter chosen by SetOutputFileName: either the print system's default
 * printer, or a PDF-format printer that only holds the resolution and page layout. BeginDoc opens
 * a painter on the target device. That is the native printer or, for a file, a QPdfWriter writing
 * through TPdfFileDevice into a TAtomicFileWriter. Printing() is true exactly while the painter
 * exists. EndDoc commits the file, while Abort and a failed BeginDoc discard it. A replaceable
 * IPrintSystem supplies the default printer's name.
 */
#include "platform/Printers.h"

#include "platform/services/Paths.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstddef>

namespace {

// The PDF's bytes go through this device into the temporary file of the
// PDF, every write checked (a full disk fails the write).
class TPdfFileDevice : public QIODevice {
public:
    explicit TPdfFileDevice(TAtomicFileWriter& file) : file_(file) {}
    // Sequential and write-only: the writer cannot seek, and any read fails with -1.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // A failed Write or a negative length answers -1, which QIODevice treats as a write error;
        // a successful 4096-byte write answers 4096.
        return len >= 0 && file_.Write(data, static_cast<std::size_t>(len)) ? len : -1;
    }

private:
    TAtomicFileWriter& file_;
};

} // namespace

// Members are destroyed in reverse order: canvas before the painter it uses, writer before its
// device, device before the file it writes into.
struct TPrinter::Impl {
    // The native printer, or for a PDF the holder of its page layout.
    std::unique_ptr<QPrinter> printer;
    // A PDF job: its file, the device writing into it and the PDF writer.
    std::unique_ptr<TAtomicFileWriter> file;
    std::unique_ptr<TPdfFileDevice> device;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TCanvas> canvas;

    // The PDF writer while a PDF job exists, otherwise the native printer, which must then be
    // non-null.
    QPagedPaintDevice& Target() { return pdf ? static_cast<QPagedPaintDevice&>(*pdf) : *printer; }
    // Writer first, then its device, then the temporary file is discarded, so nothing is renamed
    // over an existing file.
    void DropPdf()
    {
        pdf.reset();
        device.reset();
        if (file) file->Discard();
        file.reset();
    }
};

namespace {

class PlatformPrintSystem : public IPrintSystem {
public:
    std::string DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
};

PlatformPrintSystem g_platformPrintSystem;
// Starts at the platform's print system; SetPrintSystem swaps it.
IPrintSystem* g_printSystem = &g_platformPrintSystem;

} // namespace

// Begins on the default printer, asking the print system at construction.
TPrinter::TPrinter() : FImpl(std::make_unique<Impl>()) { SetOutputFileName(""); }

TPrinter::~TPrinter()
{
    // Destroying the printer during a job aborts it, discarding a half-written PDF.
    if (Printing()) Abort();
}

void TPrinter::SetOutputFileName(const std::string& Path)
{
    // The job's objects are built from the current printer, so the output cannot change mid-job.
    if (Printing()) throw EPrinter("The printer is printing");
    FFileName = Path;
    if (Path.empty()) {
        // The native printer only where the print system names one.
        const std::string name = g_printSystem->DefaultPrinterName();
        const QPrinterInfo info =
            name.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(QString::fromStdString(name));
        // An empty name or an unknown printer leaves no printer; Available then answers "No
        // printer is installed".
        if (info.isNull()) {
            FImpl->printer.reset();
            return;
        }
        FImpl->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        // PDF output uses high resolution on A4.
        FImpl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FImpl->printer->setOutputFormat(QPrinter::PdfFormat);
        FImpl->printer->setPageSize(QPageSize(QPageSize::A4));
    }
    // Each new QPrinter starts without the chosen orientation, so it is applied again here.
    SetOrientation(FOrientation);
}

bool TPrinter::Available(std::string& Reason) const
{
    if (!FImpl->printer) {
        Reason = "No printer is installed";
        return false;
    }
    if (PixelsPerInchX() <= 0 || PixelsPerInchY() <= 0) {
        Reason = "The printer reports no resolution";
        return false;
    }
    if (PageWidth() <= 0 || PageHeight() <= 0) {
        Reason = "The printer reports no page size";
        return false;
    }
    Reason.clear();
    return true;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    FOrientation = Value;
    // During a job only FOrientation changes; the running job's layout stays as it began.
    if (FImpl->printer && !Printing())
        FImpl->printer->setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TPrinter::PixelsPerInchX() const { return FImpl->printer ? FImpl->printer->logicalDpiX() : 0; }
int TPrinter::PixelsPerInchY() const { return FImpl->printer ? FImpl->printer->logicalDpiY() : 0; }

int TPrinter::PageWidth() const
{
    if (!FImpl->printer) return 0;
    // The printable rectangle of the layout in device pixels at the printer's resolution.
    return FImpl->printer->pageLayout().paintRectPixels(FImpl->printer->resolution()).width();
}

int TPrinter::PageHeight() const
{
    if (!FImpl->printer) return 0;
    return FImpl->printer->pageLayout().paintRectPixels(FImpl->printer->resolution()).height();
}

bool TPrinter::Printing() const { return FImpl->painter != nullptr; }

// Throws before creating anything when already printing or when Available fails.
void TPrinter::BeginDoc()
{
    if (Printing()) throw EPrinter("The printer is printing");
    std::string reason;
    if (!Available(reason)) throw EPrinter(reason);
    QPrinter& p = *FImpl->printer;
    if (FFileName.empty()) {
        p.setDocName(QString::fromStdString(FTitle));
        p.setCreator(QStringLiteral("Zelvator"));
    } else {
        // The PDF is written like every file of the program: into a
        // temporary file beside it, renamed over it when the job ends.
        auto file = std::make_unique<TAtomicFileWriter>();
        if (!file->Open(FFileName))
            throw EPrinter("The printer could not begin the job (" + FFileName + ")" + ReasonSuffix(file->Error()));
        FImpl->file = std::move(file);
        FImpl->device = std::make_unique<TPdfFileDevice>(*FImpl->file);
        // The writer copies the QPrinter's resolution and layout, so PDF pages measure what
        // PageWidth and PageHeight report.
        FImpl->device->open(QIODevice::WriteOnly);
        FImpl->pdf = std::make_unique<QPdfWriter>(FImpl->device.get());
        FImpl->pdf->setResolution(p.resolution());
        FImpl->pdf->setPageLayout(p.pageLayout());
        FImpl->pdf->setTitle(QString::fromStdString(FTitle));
        FImpl->pdf->setCreator(QStringLiteral("Zelvator"));
    }
    auto painter = std::make_unique<QPainter>();
    // If the painter cannot begin, the PDF parts are dropped and the temporary file discarded; the
    // QPrinter is kept.
    if (!painter->begin(&FImpl->Target())) {
        FImpl->DropPdf();
        throw EPrinter("The printer could not begin the job" +
                       (FFileName.empty() ? std::string() : " (" + FFileName + ")"));
    }
    FImpl->painter = std::move(painter);
    FImpl->canvas = std::make_unique<TCanvas>(FImpl->painter.get());
    // Pages are numbered from 1; NewPage counts up and ending the job resets the count to 0.
    FPageNumber = 1;
}

void TPrinter::NewPage()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    FImpl->Target().newPage();
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    // The canvas wraps the painter, so it goes first.
    FImpl->canvas.reset();
    bool ok = FImpl->painter->end();
    FImpl->painter.reset();
    FPageNumber = 0;
    if (!FImpl->pdf) {
        if (!ok) throw EPrinter("The printer could not end the job");
        return;
    }
    // The writer is destroyed before Commit so it finishes writing through the device first.
    FImpl->pdf.reset();
    FImpl->device.reset();
    // Commit runs even when ending the painter failed; the error is read before the writer object
    // goes away.
    ok = FImpl->file->Commit() && ok;
    const std::string why = FImpl->file->Error();
    FImpl->file.reset();
    if (!ok) throw EPrinter("The print file could not be written: " + FFileName + ReasonSuffix(why));
}

void TPrinter::Abort()
{
    // Nothing to do outside a job.
    if (!Printing()) return;
    FImpl->canvas.reset();
    // The native job is aborted before the painter ends.
    if (!FImpl->pdf) FImpl->printer->abort();
    FImpl->painter->end();
    FImpl->painter.reset();
    FImpl->DropPdf();
    FPageNumber = 0;
}

TCanvas& TPrinter::Canvas()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    return *FImpl->canvas;
}

TPrinter& Printer()
{
    // Built on first call.
    static TPrinter printer;
    return printer;
}

IPrintSystem* SetPrintSystem(IPrintSystem* provider)
{
    IPrintSystem* old = g_printSystem;
    // Null restores the platform's system; the previous one is returned either way.
    g_printSystem = provider ? provider : &g_platformPrintSystem;
    return old;
}
