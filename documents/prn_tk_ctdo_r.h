#pragma once
// TPRN_TICKET_CTDO_R: "Emisión de FACTURAS", the 76 mm gift ticket of a counter sale: the
// shop's heading, the sale's number and date, and each line's quantity and description,
// without prices. The sale screen fills its texts and prints it straight on the ticket printer.
#include <array>

#include "documents/entorno.h"
#include "platform/qt/report.h"

namespace documents::forms {

class TPRN_TICKET_CTDO_R : public report::Report {
public:
    // `lineas`: the sale's line table (its master); `cabecera`: the sale's header, whose
    // C_ALBARAN is the number; `control`: TB_CONTROL on the work year.
    TPRN_TICKET_CTDO_R(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                       TEntorno entorno);
    ~TPRN_TICKET_CTDO_R() override;

    // 0 for a credit sale (series SerieFA); any other value a cash sale (series SerieFS).
    int EsContado = 0;

    // Fills the header and footer texts from the ticket texts of the settings (Cabecera1-2,
    // Final1-5) and the attending operator's line (" LE ATENDIO " + the name, empty without one).
    void TextosDelMenu(const QString& operador);

    // The title band: its height follows the header texts (see AlturaTituloTicket).
    report::Band* QRBand1 = nullptr;
    // What the screen fills or re-binds.
    report::DataField* C_ALBARAN = nullptr;
    report::DataField* CANTIDAD = nullptr;
    report::DataField* DESCRIPCIO = nullptr;
    report::Label* lb_cliente = nullptr;
    report::Label* LB_FEC = nullptr;
    report::Label* qr_cabecera1 = nullptr;
    report::Label* qr_cabecera2 = nullptr;
    std::array<report::Label*, 6> qr_final{};  // qr_final3 .. qr_final8
    report::Label& qr_final_n(int n) { return *qr_final.at(n - 3); }

private:
    void construirTitulo();
    void construirResumen();
    void antesTitulo();

    report::RecordSource* control_;
    TEntorno entorno_;
    report::ImageElement* logo_ = nullptr;
    report::Label* provincia_ = nullptr;
    report::Label* telefonos_ = nullptr;
    report::Label* serie_ = nullptr;
};

extern TPRN_TICKET_CTDO_R* PRN_TICKET_CTDO_R;

}  // namespace documents::forms
