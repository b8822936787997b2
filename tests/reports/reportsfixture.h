#pragma once
// The listing forms over the master forms' scratch shop: parties written through the data
// module, every preview that shows kept as its prepared pages and closed, and the search
// window driven where it opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

#include "datamodel/frmview1.h"
#include "datamodel/qrprev.h"
#include "engine/udvfds.h"
#include "platform/qt/dbgrid.h"
#include "reports/consultaimpresa.h"
#include "reports/panelseleccion.h"
#include "reports/registro.h"
#include "shell/formregistry.h"
#include "tests/masters/mastersfixture.h"

namespace reportstest {

// Every preview that shows: its pages kept, the window closed.
class Pages : public QObject {
public:
    std::vector<report::PreparedReport> shown;
    Pages() { qApp->installEventFilter(this); }
    ~Pages() override { qApp->removeEventFilter(this); }

    // The texts of preview `n`, in drawing order, one a line.
    QStringList texts(std::size_t n) const
    {
        QStringList all;
        for (const auto& page : shown.at(n).pages) all << page.texts();
        return all;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* preview = qobject_cast<datamodel::forms::TQRStandardPreview*>(o)) {
                shown.push_back(preview->pages());
                QPointer<datamodel::forms::TQRStandardPreview> p(preview);
                QTimer::singleShot(0, preview, [p] {
                    if (p) p->close();
                });
            }
        return false;
    }
};

class ReportsTest : public masterstest::MastersTest {
protected:
    using Values = masterstest::MastersTest::Values;

    // A party of the clients or suppliers table.
    static Values tercero(int codigo, const std::string& nombre, const std::string& domicilio = {},
                          const std::string& localidad = {}, int cp = 0, const std::string& provincia = {})
    {
        Values v{{"CODIGO", codigo}, {"NOMBRE", nombre}};
        if (!domicilio.empty()) v.emplace_back("DOMICILIO", domicilio);
        if (!localidad.empty()) v.emplace_back("LOCALIDAD", localidad);
        if (cp) v.emplace_back("CODPOSTAL", cp);
        if (!provincia.empty()) v.emplace_back("PROVINCIA", provincia);
        return v;
    }

    // When the search window shows, `paso` drives it (it must close it).
    class EnLaBusqueda : public QObject {
    public:
        explicit EnLaBusqueda(std::function<void(datamodel::forms::TfrmVisor1&)> paso) : paso_(std::move(paso))
        {
            qApp->installEventFilter(this);
        }
        ~EnLaBusqueda() override { qApp->removeEventFilter(this); }
        bool visto = false;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && !visto)
                if (auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(o)) {
                    visto = true;
                    QPointer<datamodel::forms::TfrmVisor1> p(v);
                    auto paso = paso_;
                    QTimer::singleShot(0, v, [p, paso] {
                        if (p) paso(*p);
                    });
                }
            return false;
        }

    private:
        std::function<void(datamodel::forms::TfrmVisor1&)> paso_;
    };

    // With VENDARO_CAPTURAS=<folder>, the form as the cashier sees it, saved for a person to
    // look at.
    static void captura(QWidget& form, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
        if (!carpeta.isEmpty()) form.grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }

    // Item `n` of "Selección" clicked.
    static void item(reports::forms::ConsultaImpresa& form, int n)
    {
        reactivate(form);
        auto* r = form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(n));
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    }
    // Enter from the chosen item of "Selección": the print.
    static void imprimir(reports::forms::ConsultaImpresa& form)
    {
        form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(form.Item()))->setFocus();
        key(form, Qt::Key_Return);
    }
    // The article under `codigo` clicked in the picking grid of `form` (a form with a
    // picking panel).
    template <class Forma> static void clicEnRejilla(Forma& form, int codigo)
    {
        reports::forms::PanelSeleccion& panel = *form.pn_selec;
        typeIn(form, panel.b_codigo, QString::number(codigo));
        QAbstractItemModel* m = panel.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            if (i.data().toString().trimmed() == QString::number(codigo)) {
                QTest::mouseClick(panel.DBGrid1->viewport(), Qt::LeftButton, {}, panel.DBGrid1->visualRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "code " << codigo << " not in the grid";
    }
    // The texts of the last preview.
    QStringList ultimo() const { return pages.shown.empty() ? QStringList() : pages.texts(pages.shown.size() - 1); }
    // `abrir` shows a modal form; `tecla` is typed into it once it shows. The form's object
    // name, or nothing when no form showed.
    static QString alMostrarse(Qt::Key tecla, const std::function<void()>& abrir)
    {
        QString visto;
        QTimer::singleShot(0, [&visto, tecla] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            visto = w->objectName();
            QTest::keyClick(w, tecla);
        });
        abrir();
        return visto;
    }

    // The forms the main window opens from sub-buttons `botones` of section `seccion` (the
    // forms of this folder registered), each left with Esc: their object names, in order.
    static QStringList abiertasDesdeElMenu(int seccion, const std::vector<std::pair<int, QString>>& botones)
    {
        shell::ClearForms();
        reports::RegisterForms();
        QStringList vistas;
        for (const std::pair<int, QString>& b : botones)
            vistas << alMostrarse(Qt::Key_Escape, [&] {
                EXPECT_TRUE(shell::OpenForm(seccion, b.first, b.second.toStdString())) << b.second.toStdString();
            });
        shell::ClearForms();
        return vistas;
    }

    Pages pages;
};

// The party listings and address labels: reports.parties.*
class parties : public ReportsTest {
protected:
    // Three parties in both tables: one with every field, one with a town only, one with a
    // name only.
    void tresTerceros()
    {
        for (engine::TDvDbf* t : {&dm->TB_CLIENTES, &dm->TB_PROVEEDORES})
            add(*t, {{{"CODIGO", 1234},
                      {"NOMBRE", "ALVAREZ"},
                      {"NIF", "12345678Z"},
                      {"DOMICILIO", "MAYOR 1"},
                      {"TELEFONO", 912345678},
                      {"FAX", 912345679},
                      {"LOCALIDAD", "MADRID"},
                      {"CODPOSTAL", 28001},
                      {"PROVINCIA", "MADRID"}},
                     {{"CODIGO", 2}, {"NOMBRE", "BENITO"}, {"LOCALIDAD", "SORIA"}},
                     {{"CODIGO", 3}, {"NOMBRE", "CASAS"}}});
    }
    // A page item by its text on the prepared page.
    static const report::PageItem* itemOf(const report::Page& page, const QString& text)
    {
        for (const auto& i : page.items)
            if (i.text == text) return &i;
        return nullptr;
    }
};

}  // namespace reportstest
