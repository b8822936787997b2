// Scale labels read as the counter reads them: the prefix, the article code that becomes
// a "#" reference and the price, for each of the three kinds and for texts that are no
// label or carry no price.
#include <QtTest>

#include "datamodel/etiquetabascula.h"

class LinesLabelTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs this with the slot of the same name without "_data" and runs that slot once per
    // row; column names and types must match its QFETCH lines.
    void aLabelGivesItsReferenceAndPrice_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("etiqueta");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<double>("precio");
        // After the prefix and "07", the price digits are 01250, read as 012.50; the final 5 is
        // left out.
        QTest::newRow("11111: cents") << "1111107012505" << true << true << "#07" << 12.50;
        // Here the last digit counts too: 012505 gives 12.505.
        QTest::newRow("26933: thousandths") << "2693307012505" << true << true << "#07" << 12.505;
        QTest::newRow("250000: one-character code") << "2500003004500" << true << true << "#3" << 4.50;
        QTest::newRow("no check character") << "111110701250" << true << true << "#07" << 12.50;
        // The point falls after the third price digit, so 0125 is 012.5, not 1.25.
        QTest::newRow("cut short") << "11111070125" << true << true << "#07" << 12.5;
        QTest::newRow("letters in the price") << "11111070A2505" << true << false << "#07" << 0.0;
        // A leading blank, which many number parsers skip, must still make the price invalid.
        QTest::newRow("blank in the price") << "1111107 12505" << true << false << "#07" << 0.0;
        QTest::newRow("no price at all") << "1111107" << true << false << "#07" << 0.0;
        QTest::newRow("an ordinary bar code") << "8410000000017" << false << false << "" << 0.0;
        QTest::newRow("a prefix not at the start") << "0111110701250" << false << false << "" << 0.0;
        // The sixth character is 1, so the six-character prefix does not match.
        QTest::newRow("25000 is not 250000") << "2500013004500" << false << false << "" << 0.0;
    }
    void aLabelGivesItsReferenceAndPrice()
    {
        QFETCH(QString, texto);
        QFETCH(bool, etiqueta);
        QFETCH(bool, valido);
        QFETCH(QString, referencia);
        QFETCH(double, precio);
        const datamodel::EtiquetaBascula e = datamodel::LeerEtiquetaBascula(texto.toStdString());
        QCOMPARE(e.esEtiqueta, etiqueta);
        QCOMPARE(e.precioValido, valido);
        QCOMPARE(QString::fromStdString(e.referencia), referencia);
        // QCOMPARE compares doubles with a relative tolerance, so an expected 0.0 matches only
        // zero itself.
        QCOMPARE(e.precio, precio);
    }
};

QTEST_MAIN(LinesLabelTest)
#include "lines_label_test.moc"
