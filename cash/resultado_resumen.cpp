// The daily cash form's report of the cash records of a range of days.
#include <QLineEdit>
#include <memory>

#include "cash/o_caja.h"
#include "cash/prn_r_cajas.h"
#include "cash/resultado.h"
#include "datamodel/_func3.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"

namespace cash::forms {

namespace {
datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

// The filter of the range, each date written from its parsed value.
std::string filtroFechas(const std::string& desde, const std::string& hasta)
{
    return "Fecha>=" + engine::FilterDateLiteral(::CToD(desde)) +
           " .AND. Fecha<=" + engine::FilterDateLiteral(::CToD(hasta));
}
}  // namespace

QString TF_resultado::textoCajasVacia()
{
    return QStringLiteral("Tabla de Resumenes de Cajas Vacia :\rNo hay registros que Imprimir.");
}

void TF_resultado::BOTON_PREVIEWClick()
{
    if (!shell::fMenu) return;
    engine::TDvDbf& caja = tablas().TB_CAJA;
    if (!caja.Active() || caja.IsEmpty()) {
        platform::qt::MD()->MessageDlg(textoCajasVacia(), platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    PostCaja();
    std::string desde, hasta;
    {
        TO_CAJA rango(QString::fromStdString(platform::dateToStr(shell::fMenu->FechaTrabajo)), this);
        rango.exec();
        desde = rango.Fecha_I->text().toStdString();
        hasta = rango.Fecha_F->text().toStdString();
    }
    // However the report ends, the records are all shown again and the last day is current.
    auto restablecer = [&] {
        platform::guarded([&] {
            caja.SetFilterTo("");
            caja.Last();
        });
    };
    try {
        caja.SetFilterTo("");
        caja.SetFilterTo(filtroFechas(desde, hasta));
        caja.First();
        report::DataSetSource fuente(caja, QStringLiteral("TB_Caja"));
        Tprn_r_Cajas listado(&fuente, *shell::fMenu);
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    } catch (...) {
        restablecer();
        throw;
    }
    restablecer();
}

}  // namespace cash::forms
