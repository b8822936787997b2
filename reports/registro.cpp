#include "reports/registro.h"

#include <QApplication>
#include <memory>

#include "reports/e_contaplus.h"
#include "reports/fimp_art.h"
#include "reports/fimp_art1.h"
#include "reports/fimp_art2.h"
#include "reports/fimp_art3.h"
#include "reports/fimp_art4.h"
#include "reports/fimp_art5.h"
#include "reports/fimp_cdto1.h"
#include "reports/fimp_cdto2.h"
#include "reports/fimp_cli.h"
#include "reports/fimp_cli1.h"
#include "reports/fimp_ctdo1.h"
#include "reports/fimp_prv.h"
#include "reports/fimp_prv1.h"
// Invoice listings, operations with third parties, per-day summary
#include "reports/f_347.h"
#include "reports/fimp_fcdto1.h"
#include "reports/fimp_fctdo1.h"
#include "reports/r_gestoria.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace reports {

namespace {

constexpr int kArticulos = 1;
constexpr int kProveedores = 2;
constexpr int kClientes = 3;
constexpr int kListados = 2;
constexpr int kEtiquetas = 3;
constexpr int kListadoArticulos = 3;
constexpr int kListadoTarifas = 4;
constexpr int kBajoMinimos = 5;
constexpr int kEtiquetasArticulos = 6;
constexpr int kInventarioValorado = 7;
// Invoice listings, operations with third parties, per-day summary
constexpr int kFacturas = 5;
constexpr int kListadoSimplificadas = 3;
constexpr int kListadoAlbaranes = 4;
constexpr int kModelo347 = 7;
constexpr int kResumenGestoria = 8;
// The accounting export, sub-button "Enlace Contable" of FACTURAS.
constexpr int kEnlaceContable = 6;

// Created, shown modally and freed; the form opens and closes its own tables.
template <class Form> shell::FormOpener abrir()
{
    return [] {
        auto form = std::make_unique<Form>(shell::fMenu);
        form->exec();
    };
}

// The same over the window that opens it (the movements listing chooser, the automatic
// invoicing form), or the main window.
template <class Form> shell::FormOpener abrirEncima()
{
    return [] {
        QWidget* encima = QApplication::activeModalWidget();
        auto form = std::make_unique<Form>(encima ? encima : shell::fMenu);
        form->exec();
    };
}

}  // namespace

void RegisterForms()
{
    shell::RegisterForm(kClientes, kListados, abrir<forms::TF_IMP_CLI>());
    shell::RegisterForm(kProveedores, kListados, abrir<forms::TF_IMP_PRV>());
    // Opened only when the label program is not beside the program (the main window's rule).
    shell::RegisterForm(kClientes, kEtiquetas, abrir<forms::TF_IMP_CLI1>());
    shell::RegisterForm(kProveedores, kEtiquetas, abrir<forms::TF_IMP_PRV1>());
    shell::RegisterForm(kArticulos, kListadoArticulos, abrir<forms::TF_IMP_ART>());
    shell::RegisterForm(kArticulos, kListadoTarifas, abrir<forms::TF_IMP_ART1>());
    shell::RegisterForm(kArticulos, kBajoMinimos, abrir<forms::TF_IMP_ART2>());
    shell::RegisterForm(kArticulos, kInventarioValorado, abrir<forms::TF_IMP_ART3>());
    shell::RegisterForm(kArticulos, kEtiquetasArticulos, abrir<forms::TF_IMP_ART4>());
    // The sales summaries of the movements listing chooser and the pending delivery notes of
    // the automatic invoicing form.
    shell::RegisterForm(shell::extra::kSeccion, shell::extra::kListadoContado, abrirEncima<forms::TF_IMP_ACTDO>());
    shell::RegisterForm(shell::extra::kSeccion, shell::extra::kListadoCredito, abrirEncima<forms::TF_IMP_ACDTO>());
    shell::RegisterForm(shell::extra::kSeccion, shell::extra::kListadoPtesFacturar, abrirEncima<forms::TF_IMP_ACDTO1>());
    // Invoice listings, operations with third parties, per-day summary (the main window
    // refuses them by its own thresholds).
    shell::RegisterForm(kFacturas, kListadoSimplificadas, abrir<forms::TF_IMP_FCTDO>());
    shell::RegisterForm(kFacturas, kListadoAlbaranes, abrir<forms::TF_IMP_FCDTO>());
    shell::RegisterForm(kFacturas, kModelo347, abrir<forms::TF347>());
    shell::RegisterForm(kFacturas, kResumenGestoria, abrir<forms::TRGestor>());
    shell::RegisterForm(kFacturas, kEnlaceContable, abrir<forms::TF_Exporta>());
    // The labels of the import lines, over the import form that holds their table.
    shell::RegisterEtiquetasImportacion([](engine::TDvDbf& detalle) {
        QWidget* encima = QApplication::activeModalWidget();
        auto form = std::make_unique<forms::TF_IMP_ART5>(detalle, encima ? encima : shell::fMenu);
        form->exec();
    });
}

}  // namespace reports
