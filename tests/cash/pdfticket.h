#pragma once
// The 76 mm ticket layout sent to a PDF file through the ticket printer hook, in place of
// the ticket printer, and read back with pdftotext.
#include <QPrinter>
#include <string>

#include "cash/ticketresumen.h"
#include "platform/qt/report.h"
#include "tests/support/testsupport.h"

namespace cashtest {

// The layout's pages sent to a PDF file instead of a printer.
class PdfTicket {
public:
    explicit PdfTicket(std::string path) : path(std::move(path))
    {
        cash::SetImpresionTicket([this](report::Report& r, QString* error) {
            ++prints;
            printerIndex = r.printerIndex;
            const report::PreparedReport out = r.prepare();
            pages = out.pageCount();
            if (pages == 0) return true;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(this->path));
            return out.print(printer, error);
        });
    }
    ~PdfTicket() { cash::SetImpresionTicket({}); }
    std::string text() const { return testsupport::runProgram({"/usr/bin/pdftotext", "-layout", path, "-"}).output; }
    std::string path;
    int prints = 0;
    int printerIndex = -2;
    int pages = 0;
};

}  // namespace cashtest
