#pragma once
// The accounting export over the listings' scratch shop: invoices written as the invoicing
// forms leave them, the settings record, the export folder, and the three files read back
// as bytes and by python3-dbfread. Tests are named reports.export.<case>.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/faults.h"
#include "reports/e_contaplus.h"
#include "reports/exportacontable.h"
#include "tests/reports/ventasfixture.h"

namespace reportstest {

// The engine's own dialog ("Error de Fecha"): kept beside the message boxes (title and
// message) and answered with its first button.
class EngineDialogs : public QObject {
public:
    explicit EngineDialogs(masterstest::Boxes& boxes) : boxes_(boxes) { qApp->installEventFilter(this); }
    ~EngineDialogs() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("TDialogForm"))
            if (auto* dlg = qobject_cast<QDialog*>(o)) {
                auto* mensaje = dlg->findChild<QLabel*>(QStringLiteral("Message"));
                boxes_.seen.push_back({dlg->windowTitle(), mensaje ? mensaje->text() : QString()});
                QPointer<QDialog> p(dlg);
                QTimer::singleShot(0, dlg, [p] {
                    if (p)
                        if (auto* b = p->findChild<QPushButton*>(QStringLiteral("button1"))) b->click();
                });
            }
        return false;
    }

private:
    masterstest::Boxes& boxes_;
};

class ExportTest : public VentasTest {
protected:
    void SetUp() override
    {
        VentasTest::SetUp();
        menu->TiposIva = {210000, 100000, 40000, 0};
        carpeta = dir.path() + "/Contaplus";
        std::filesystem::create_directories(carpeta);
    }

    // An invoice as the invoicing forms leave it: number, client, day of the fixture, the
    // base, tax and surcharge of each slot, and the total (their sum).
    struct Factura {
        int numero, cliente, dia;
        std::vector<std::tuple<int, double, double, double>> tramos;  // slot, base, tax, surcharge
    };
    void facturas(engine::TDvDbf& tabla, const std::vector<Factura>& todas)
    {
        std::vector<Values> filas;
        for (const Factura& f : todas) {
            Values v{{"FACTURA", f.numero},
                     {"C_FACTURA", std::to_string(f.numero)},
                     {"CLIENTE", f.cliente},
                     {"FECHA", dia(f.dia)}};
            double total = 0;
            for (const auto& [n, base, iva, req] : f.tramos) {
                const std::string s = std::to_string(n);
                v.emplace_back("NETO" + s + "_EU", base);
                v.emplace_back("IVA" + s + "_EU", iva);
                v.emplace_back("REQ" + s + "_EU", req);
                total += base + iva + req;
            }
            v.emplace_back("TOTAL_EU", total);
            filas.push_back(v);
        }
        escribir(tabla, filas);
    }
    // The settings the export reads (DIGITOS 7, the folder of the fixture).
    reports::AjustesContables ajustes() const
    {
        reports::AjustesContables a;
        a.digitos = "7";
        a.ctaCtdo = "7000000";
        a.ctaCdto = "7000001";
        a.ctaIva = {"4770021", "4770010", "4770004", "4770000"};
        a.ctaReq = {"4770052", "4770014", "4770005", "4770001"};
        a.ubicacion = carpeta;
        return a;
    }
    // The export run over the module's invoice and client tables as they stand in the files
    // (opened and closed again), every invoice selected.
    reports::ContadoresExportacion exportar(const reports::AjustesContables& a,
                                            reports::FacturasExportadas cuales = reports::FacturasExportadas::Todas,
                                            const std::function<void()>& alEmpezar = {})
    {
        std::array<platform::Money, 4> tipos;
        for (std::size_t n = 0; n < 4; ++n) tipos[n] = platform::Money::fromRaw(menu->TiposIva[n]);
        reports::ExportacionContable e(a, cuales, tipos);
        for (engine::TDvDbf* t : {&dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO, &dm->TB_CLIENTES}) t->Open();
        for (engine::TDvDbf* t : {&dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO}) t->SetOrderToTag("DATOS_1");
        try {
            if (alEmpezar) alEmpezar();
            e.Ejecutar(dm->TB_FAC_CDTO, dm->TB_FAC_CTDO, dm->TB_CLIENTES, {});
        } catch (...) {
            platform::faults::disarm();
            for (engine::TDvDbf* t : {&dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO, &dm->TB_CLIENTES}) t->Close();
            throw;
        }
        for (engine::TDvDbf* t : {&dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO, &dm->TB_CLIENTES}) t->Close();
        return e.Contadores();
    }
    // The tab "Configuración" filled as the accountant types it: each account box by its
    // field's name, then the number of digits when given.
    void configurar(reports::forms::TF_Exporta& form, const std::vector<std::pair<const char*, QString>>& cuentas,
                    int digitos = 0)
    {
        form.PageControl1->setCurrentIndex(1);
        for (const auto& [campo, texto] : cuentas) typeIn(form, form.findChild<QWidget*>(QLatin1String(campo)), texto);
        if (digitos) typeIn(form, form.DIGITOS, QString::number(digitos));
    }
    std::string en(const char* fichero) const { return carpeta + "/" + fichero; }
    static std::string bytes(const std::string& ruta)
    {
        std::ifstream in(ruta, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The three files' bytes, or "" for one that is not there.
    std::vector<std::string> losTres() const
    {
        std::vector<std::string> b;
        for (const char* f : {reports::kFicheroDiario, reports::kFicheroSubcuentas, reports::kFicheroComentarios})
            b.push_back(std::filesystem::exists(en(f)) ? bytes(en(f)) : std::string());
        return b;
    }
    // Files of the folder other than the three.
    std::vector<std::string> otros() const
    {
        std::vector<std::string> o;
        for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
            const std::string n = e.path().filename().string();
            if (n != reports::kFicheroDiario && n != reports::kFicheroSubcuentas && n != reports::kFicheroComentarios)
                o.push_back(n);
        }
        return o;
    }

    std::string carpeta;
    EngineDialogs dialogos{boxes};
};

}  // namespace reportstest

// reports.export.<case>: "export" is a word of the language, so the suite is named here.
#define EXPORT_TEST(name) \
    GTEST_TEST_(export, name, reportstest::ExportTest, ::testing::internal::GetTypeId<reportstest::ExportTest>())
