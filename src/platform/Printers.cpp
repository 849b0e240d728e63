#include "platform/Printers.h"

#include "platform/Paths.h"

#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

struct TPrinter::Impl {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TCanvas> canvas;
    std::string partFile;  // the PDF being written
};

namespace {

std::string PartFileOf(const std::string& path) { return path + ".part"; }

class PlatformPrintSystem : public IPrintSystem {
public:
    std::string DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
};

PlatformPrintSystem g_platformPrintSystem;
IPrintSystem* g_printSystem = &g_platformPrintSystem;

} // namespace

TPrinter::TPrinter() : FImpl(std::make_unique<Impl>()) { SetOutputFileName(""); }

TPrinter::~TPrinter()
{
    if (Printing()) Abort();
}

void TPrinter::SetOutputFileName(const std::string& Path)
{
    if (Printing()) throw EPrinter("The printer is printing");
    FFileName = Path;
    if (Path.empty()) {
        // The native printer only where the print system names one.
        const std::string name = g_printSystem->DefaultPrinterName();
        const QPrinterInfo info =
            name.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(QString::fromStdString(name));
        if (info.isNull()) {
            FImpl->printer.reset();
            return;
        }
        FImpl->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        FImpl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FImpl->printer->setOutputFormat(QPrinter::PdfFormat);
        FImpl->printer->setPageSize(QPageSize(QPageSize::A4));
    }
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
    if (FImpl->printer && !Printing())
        FImpl->printer->setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TPrinter::PixelsPerInchX() const { return FImpl->printer ? FImpl->printer->logicalDpiX() : 0; }
int TPrinter::PixelsPerInchY() const { return FImpl->printer ? FImpl->printer->logicalDpiY() : 0; }

int TPrinter::PageWidth() const
{
    if (!FImpl->printer) return 0;
    return FImpl->printer->pageLayout().paintRectPixels(FImpl->printer->resolution()).width();
}

int TPrinter::PageHeight() const
{
    if (!FImpl->printer) return 0;
    return FImpl->printer->pageLayout().paintRectPixels(FImpl->printer->resolution()).height();
}

bool TPrinter::Printing() const { return FImpl->painter != nullptr; }

void TPrinter::BeginDoc()
{
    if (Printing()) throw EPrinter("The printer is printing");
    std::string reason;
    if (!Available(reason)) throw EPrinter(reason);
    QPrinter& p = *FImpl->printer;
    p.setDocName(QString::fromStdString(FTitle));
    p.setCreator(QStringLiteral("Zelvator"));
    if (!FFileName.empty()) {
        FImpl->partFile = PartFileOf(FFileName);
        p.setOutputFileName(QString::fromStdString(FImpl->partFile));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&p)) {
        if (!FImpl->partFile.empty()) std::remove(FImpl->partFile.c_str());
        FImpl->partFile.clear();
        throw EPrinter("The printer could not begin the job" +
                       (FFileName.empty() ? std::string() : " (" + FFileName + ")"));
    }
    FImpl->painter = std::move(painter);
    FImpl->canvas = std::make_unique<TCanvas>(FImpl->painter.get());
    FPageNumber = 1;
}

void TPrinter::NewPage()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    FImpl->printer->newPage();
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    FImpl->canvas.reset();
    const bool ok = FImpl->painter->end();
    FImpl->painter.reset();
    const std::string part = std::move(FImpl->partFile);
    FImpl->partFile.clear();
    FPageNumber = 0;
    if (part.empty()) {
        if (!ok) throw EPrinter("The printer could not end the job");
        return;
    }
    if (!ok || !RenameFile(part, FFileName)) {
        std::remove(part.c_str());
        throw EPrinter("The print file could not be written: " + FFileName);
    }
}

void TPrinter::Abort()
{
    if (!Printing()) return;
    FImpl->canvas.reset();
    if (FImpl->partFile.empty()) FImpl->printer->abort();
    FImpl->painter->end();
    FImpl->painter.reset();
    if (!FImpl->partFile.empty()) std::remove(FImpl->partFile.c_str());
    FImpl->partFile.clear();
    FPageNumber = 0;
}

TCanvas& TPrinter::Canvas()
{
    if (!Printing()) throw EPrinter("The printer is not printing");
    return *FImpl->canvas;
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

IPrintSystem* SetPrintSystem(IPrintSystem* provider)
{
    IPrintSystem* old = g_printSystem;
    g_printSystem = provider ? provider : &g_platformPrintSystem;
    return old;
}
