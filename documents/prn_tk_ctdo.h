#pragma once
// TPRN_TICKET_CTDO: the 76 mm ticket of a finished sale bound to its tables, with which the
// sale screens print a ticket copy on a Windows ticket printer: the shop's heading, the sale's
// number and date, each line with its quantity and amount (and, by the terminal's settings,
// its unit price and its price before discount), the total and the tax amounts, and free
// footer texts the screen fills.
#include <array>

#include "documents/entorno.h"
#include "platform/qt/report.h"

namespace documents::forms {

class TPRN_TICKET_CTDO : public report::Report {
public:
    // `lineas`: the sale's line table (the master; TB_CDTO_DET or TB_CTDO_DET); `cabecera`:
    // the sale's header (TOTAL_EU, the tax amounts, C_ALBARAN); `control`: TB_CONTROL on
    // the work year.
    TPRN_TICKET_CTDO(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                     TEntorno entorno);
    ~TPRN_TICKET_CTDO() override;

    // 0 for a credit sale (series SerieFA), 1 for a cash sale (series SerieFS).
    int EsContado = 0;

    // The title band: its height follows the header texts (see AlturaTituloTicket).
    report::Band* QRBand1 = nullptr;
    // Line fields: quantity, description, amount, the price before discount (child band)
    // and the unit price, an expression the screen sets ("(PVP - DTO_EU)" by default).
    report::DataField* QRDBText1 = nullptr;  // CANTIDAD
    report::DataField* QRDBText4 = nullptr;  // DESCRIPCIO
    report::DataField* IMPORTE = nullptr;
    report::DataField* IMPORTE2 = nullptr;  // PVP
    report::ExprField* IMPORTE1 = nullptr;
    report::Label* PVP_UNIDAD = nullptr;  // "PVP UNIDAD", beside IMPORTE1
    // Header fields: the number, the total and the four tax amounts.
    report::DataField* QRDBText2 = nullptr;      // C_ALBARAN
    report::DataField* total = nullptr;          // TOTAL_EU
    std::array<report::DataField*, 4> TT_IVA{};  // IVA1_EU .. IVA4_EU
    std::array<report::Label*, 4> lb_iva{};
    report::Label* raya_total = nullptr;  // the rule above the total
    // What the screen fills.
    report::Label* lb_cliente = nullptr;
    report::Label* LB_FEC = nullptr;
    report::Label* qr_cabecera1 = nullptr;
    report::Label* qr_cabecera2 = nullptr;
    std::array<report::Label*, 8> qr_final{};  // qr_final1 .. qr_final8
    report::Label& qr_final_n(int n) { return *qr_final.at(n - 1); }
    report::Label* qr_final2a = nullptr;
    report::Label* qr_final6a = nullptr;

    // The bands, for what the screen or a test looks at.
    report::DataBand& QRBand2() { return detail(); }
    report::Band& ChildBand1() { return *detail().childIfAny(); }
    report::Band& QRBand4() { return summary(); }

private:
    void construirTitulo();
    void construirDetalle();
    void construirResumen();
    void antesTitulo();
    void antesDetalle();
    void antesHijo(report::BandEvent& ev);
    void antesResumen();

    report::RecordSource* lineas_;
    report::RecordSource* control_;
    TEntorno entorno_;
    report::ImageElement* logo_ = nullptr;
    report::Label* provincia_ = nullptr;
    report::Label* telefonos_ = nullptr;
    report::Label* serie_ = nullptr;
};

// The caption of tax row n: "Imp. " + the rate in its shortest decimal form (21 gives 21,
// 5.2 gives 5,2) + "% :"; the rate is percent x 10,000.
QString CaptionImpuesto(std::int64_t tipo);

extern TPRN_TICKET_CTDO* PRN_TICKET_CTDO;

}  // namespace documents::forms
