/*
 * Runs two modal dialogs, a communication error notice and a print options box, and checks how
 * they close and what they show or keep. Since exec() blocks, each key press or click is queued
 * beforehand with a zero timer and delivered by the dialog's own event loop.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "datamodel/fo_impre.h"
#include "datamodel/u_error.h"

using namespace datamodel::forms;

class SharedDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void communicationErrorShowsTheRightDeviceAndAnyKeyCloses()
    {
        for (bool printer : {false, true}) {
            TFError f;
            // Set before exec(): the flag picks the printer's label and image or the other pair,
            // never both.
            f.ErrorImpresora = printer;
            QTimer::singleShot(0, &f, [&f] { QTest::keyClick(&f, Qt::Key_A); });
            QCOMPARE(f.exec(), static_cast<int>(QDialog::Accepted));
            QCOMPARE(f.windowTitle(), QStringLiteral("Error de Comunicación"));
            // The dialog is hidden again after exec(), so isVisible() would be false for both
            // pairs; isVisibleTo() ignores the hidden parent.
            QCOMPARE(f.label_i->isVisibleTo(&f), printer);
            QCOMPARE(f.Imagen_i->isVisibleTo(&f), printer);
            QCOMPARE(f.Label_C->isVisibleTo(&f), !printer);
            QCOMPARE(f.imagen_c->isVisibleTo(&f), !printer);
        }
        TFError f;
        QCOMPARE(f.Label_C->text(),
                 QStringLiteral("No se  detecta  conexión con \nel Cajón. Compruebe que esté \nencendido y  ON LINE."));
        QCOMPARE(f.label_i->text(),
                 QStringLiteral("No se detecta  conexión con \nla Impresora. Compruebe que \nesté encendida y ON LINE."));
        QTimer::singleShot(0, &f, [&f] { QTest::mouseClick(f.Label_C, Qt::LeftButton); });
        QCOMPARE(f.exec(), static_cast<int>(QDialog::Accepted));
    }

    void printOptionsAcceptWithEnterOrTheButton()
    {
        TO_IMPRE d;
        QCOMPARE(d.itemIndex(), 0);
        QVERIFY(d.Desglosar->isChecked());
        QVERIFY(d.I_Netos->isChecked());
        // Three captions must leave exactly three radio buttons in the group, with none remaining
        // from the earlier list.
        d.setItems({"Detalles Valorados", "Detalles SIN Valorar", "Sin desglosar Ventas"});
        // Indexes start at 0, so 2 selects "Sin desglosar Ventas"; it must still be selected after
        // Enter.
        d.setItemIndex(2);
        d.I_Netos->setChecked(false);
        QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Return); });
        QCOMPARE(d.exec(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(d.itemIndex(), 2);
        QVERIFY(!d.I_Netos->isChecked());
        QCOMPARE(d.OpcionesImpresion->findChildren<QRadioButton*>().size(), qsizetype(3));
    }
};

QTEST_MAIN(SharedDialogsTest)
#include "dialogs_test.moc"
