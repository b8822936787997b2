// The keys of the listings' forms: the two panes of the operations with third parties
// read by keyboard once the focus is in them.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>

#include "reports/f_347.h"
#include "tests/reports/facturasfixture.h"

namespace reportstest {

// reports.keys.*
class keys : public invoices {};

// Sixty clients above the threshold in each pane, more than the pane shows: clicked into
// (or reached with Tab), Ctrl+End shows the closing line, Ctrl+Home the first one, PgDn
// and PgUp a page further and back, End the end of a long line.
TEST_F(keys, the347PanesScrollByKeyboard)
{
    std::vector<Factura> todas;
    for (int c = 1; c <= 60; ++c) todas.push_back({c, c, "CLIENTE " + std::to_string(c), 0, 4840.00});
    facturas(dm->TB_FAC_CTDO, todas);
    facturas(dm->TB_FAC_CDTO, todas);
    reports::forms::TF347 form;
    form.resize(800, 600);
    calcular(form);
    for (QPlainTextEdit* memo : {form.MEMO1, form.MEMO2}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        form.paginas->setCurrentWidget(memo);
        QScrollBar* barra = memo->verticalScrollBar();
        ASSERT_GT(barra->maximum(), 0);  // more lines than the pane shows
        if (memo == form.MEMO1) {
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        } else {
            // By keys alone: from the threshold over the tabs into the pane.
            form.ed_umbral->setFocus();
            key(form, Qt::Key_Tab);
            key(form, Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), memo);
        key(form, Qt::Key_End, Qt::ControlModifier);
        EXPECT_GT(barra->value(), 0);
        // The closing line is the last one shown.
        const QTextBlock ultima = memo->cursorForPosition(QPoint(5, memo->viewport()->height() - 5)).block();
        EXPECT_TRUE(ultima.text().startsWith(QStringLiteral("Total Imp. : "))) << ultima.text().toStdString();
        EXPECT_FALSE(ultima.next().isValid());
        captura(form, QStringLiteral("tf347_ctrl_fin_") + memo->objectName());
        key(form, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(barra->value(), 0);
        key(form, Qt::Key_PageDown);
        key(form, Qt::Key_PageDown);
        const int tras2 = barra->value();
        EXPECT_GT(tras2, 0);
        key(form, Qt::Key_PageUp);
        EXPECT_GT(barra->value(), 0);
        EXPECT_LT(barra->value(), tras2);
        QScrollBar* ancho = memo->horizontalScrollBar();
        if (ancho->maximum() > 0) {
            key(form, Qt::Key_End);
            EXPECT_EQ(ancho->value(), ancho->maximum());
        }
        EXPECT_TRUE(form.isVisible());  // the keys stayed in the pane
    }
    EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace reportstest
