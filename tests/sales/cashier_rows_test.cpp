// Up and Down in the line boxes move one row in the order the grid shows (the stored lines
// newest first, the line being typed in its own row): from the line being typed to the row
// next to it, then row by row; the line the boxes show, the row the grid marks and the line
// Ctrl+Del offers to delete are the same.
#include <algorithm>

#include "tests/sales/cajero.h"

using namespace salestest;

class CashierRowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    // The reference of the line the table is on, and the grid's marked row.
    static QString actual(TfVenta& v, engine::TDvDbf& det)
    {
        return QString::fromStdString(::AllTrim(det.FieldByName("REFERENCIA").AsString()));
    }
    static QString marcada(TfVenta& v)
    {
        const int fila = pv::rejilla(v)->currentIndex().row();
        const QStringList filas = FilasDeLaRejilla(v);
        return fila >= 0 && fila < filas.size() ? filas[fila] : QStringLiteral("<none>");
    }

private slots:
    void initTestCase() { EstiloDelPrograma(); }
    void init() { TiendaConSurtido(tienda, surtido); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void upAndDownFollowTheGrid_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("desdeReferencia");
        QTest::newRow("cash quantity") << 1 << false;
        QTest::newRow("cash reference") << 1 << true;
        QTest::newRow("credit quantity") << 2 << false;
        QTest::newRow("credit reference") << 2 << true;
    }
    void upAndDownFollowTheGrid()
    {
        QFETCH(int, boton);
        QFETCH(bool, desdeReferencia);
        const std::map<QString, QString> descripciones = {{QStringLiteral("1001"), QStringLiteral("CAMISA")},
                                                          {QStringLiteral("2003"), QStringLiteral("PASADA")},
                                                          {QStringLiteral("#3"), QStringLiteral("QUESO")}};
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            NuevaVenta(v);
            for (const char* ref : {"1001", "2003", "#3"}) {
                Teclear(QString());
                Teclear(QString::fromLatin1(ref));
            }
            // The grid as the cashier sees it: the three lines, newest on top, and the line
            // being typed.
            const QStringList antes = FilasDeLaRejilla(v);
            QStringList guardadas = antes;
            guardadas.removeAll(QString());
            QCOMPARE(guardadas, (QStringList{QStringLiteral("#3"), QStringLiteral("2003"), QStringLiteral("1001")}));
            const int nueva = static_cast<int>(antes.indexOf(QString()));
            QVERIFY(nueva >= 0);
            QWidget* caja = desdeReferencia ? static_cast<QWidget*>(pv::referencia(v))
                                            : static_cast<QWidget*>(pv::cantidad(v));
            // Each key moves to the row next to the one shown, in the grid's order; from the
            // line being typed to its neighbour (the other one when there is none that way).
            const Qt::Key teclas[] = {Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up,
                                      Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
            std::vector<std::pair<Qt::Key, QString>> pasos;
            int fila = -1;
            for (Qt::Key tecla : teclas) {
                const int paso = tecla == Qt::Key_Down ? 1 : -1;
                if (fila < 0) {
                    int destino = nueva + paso;
                    if (destino < 0 || destino >= antes.size()) destino = nueva - paso;
                    fila = static_cast<int>(guardadas.indexOf(antes[destino]));
                } else {
                    fila = std::clamp(fila + paso, 0, static_cast<int>(guardadas.size()) - 1);
                }
                pasos.emplace_back(tecla, guardadas[fila]);
            }
            int n = 0;
            for (const auto& [tecla, esperada] : pasos) {
                caja->setFocus();
                QTest::keyClick(caja, tecla);
                const QByteArray paso = QByteArray::number(n++);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
                QVERIFY2(actual(v, det) == esperada, paso + ": " + actual(v, det).toUtf8());
                QVERIFY2(marcada(v) == esperada, paso + ": " + marcada(v).toUtf8());
                QCOMPARE(pv::referencia(v)->text().trimmed(), esperada);
                // Ctrl+Del offers the line shown, and No keeps it.
                QString pregunta;
                const auto visto = Tienda::CuandoAparezca<QMessageBox>([&pregunta](QMessageBox& box) {
                    pregunta = box.text();
                    QTest::keyClick(&box, Qt::Key_Escape);
                });
                pv::cantidad(v)->setFocus();
                QTest::keyClick(pv::cantidad(v), Qt::Key_Delete, Qt::ControlModifier);
                QVERIFY(*visto);
                QVERIFY2(pregunta.contains(descripciones.at(esperada)), qPrintable(pregunta));
                v.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&v));
            }
            QCOMPARE(Tienda::Lineas(v).size(), 3);
            det.Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
    }
};

QTEST_MAIN(CashierRowsTest)
#include "cashier_rows_test.moc"
