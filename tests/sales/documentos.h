#pragma once
// F11 on a sale screen as the cashier goes through it: the print options chosen in their
// form, the document's preview caught when it shows, its pages written as a PDF and read
// back with pdftotext, and the preview closed.
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include "datamodel/fo_impre.h"
#include "datamodel/qrprev.h"
#include "tests/sales/facturas.h"
#include "tests/support/escalatiempo.h"

namespace salestest {

struct Impreso {
    bool visto = false;          // the preview showed
    int paginas = 0;             // pages of the previewed document
    QString titulo;              // the report's title
    double ancho = 0, alto = 0;  // the first page, mm
    QStringList texto;           // each page's text
    QStringList opciones;        // the items the options form offered
    bool netosVisibles = true;
    std::function<void()> enVista;  // run while the preview shows
};

inline QStringList PaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'));
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// Presses F11 and answers the options form with `opcion` (0-2) and the breakdown box.
inline Impreso F11(TfVenta& v, int opcion, bool desglosar, const QString& carpeta, std::function<void()> enVista = {})
{
    Impreso i;
    i.enVista = std::move(enVista);
    const auto opciones = Tienda::CuandoAparezca<datamodel::forms::TO_IMPRE>([&](datamodel::forms::TO_IMPRE& o) {
        const QList<QRadioButton*> botones = o.OpcionesImpresion->findChildren<QRadioButton*>();
        for (QRadioButton* b : botones)
            if (b->isVisibleTo(&o)) i.opciones << b->text();
        i.netosVisibles = o.I_Netos->isVisibleTo(&o);
        QVERIFY(o.Desglosar->isChecked());  // ticked by default
        int n = 0;
        for (QRadioButton* b : botones) {
            if (!b->isVisibleTo(&o)) continue;
            if (n++ == opcion) QTest::mouseClick(b, Qt::LeftButton);
        }
        if (!desglosar) QTest::mouseClick(o.Desglosar, Qt::LeftButton, {}, QPoint(4, o.Desglosar->height() / 2));
        QTest::keyClick(&o, Qt::Key_Return);
    });
    const auto vista = Tienda::CuandoAparezca<datamodel::forms::TQRStandardPreview>(
        [&](datamodel::forms::TQRStandardPreview& w) {
            i.visto = true;
            i.paginas = w.pages().pageCount();
            i.titulo = datamodel::forms::TQRStandardPreview::ReportTitle();
            if (i.paginas > 0) {
                i.ancho = w.pages().pages.front().width;
                i.alto = w.pages().pages.front().height;
            }
            const QString pdf = carpeta + QStringLiteral("/vista.pdf");
            QVERIFY(w.pages().writePdf(pdf));
            i.texto = PaginasPdf(pdf);
            if (i.enVista) i.enVista();
            QTest::keyClick(&w, Qt::Key_Escape);
        });
    QTest::keyClick(&v, Qt::Key_F11);
    return i;
}

// Payment methods 1 "CONTADO" and 2 "TARJETA"; the sale `venta` of the header file paid
// 100,00 with the first and 0,00 with the second.
inline void Pagos(Tienda& t, const std::string& cabeceras, const std::string& venta)
{
    auto& fp = t.dm().TB_FPAGOS;
    fp.Open();
    for (const char* nombre : {"CONTADO", "TARJETA"}) {
        fp.Append();
        fp.FieldByName("FPAGO").SetAsString(nombre);
        fp.Post();
    }
    fp.Close();
    Cambiar(cabeceras, "N_ALBARAN", venta, {{"ENTREGA", 100.0}, {"FCOBRO", 1}, {"ENTREGA1", 0.0}, {"FCOBRO1", 2}});
}

}  // namespace salestest
