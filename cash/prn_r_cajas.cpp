/*
 * Builds a landscape listing of the cash records with titles, two lines of amounts per record and
 * a closing sum for each amount. The constructor lays out the whole page by walking kColumnas, so
 * title, data field and sum of one amount share the same horizontal position and line. Records are
 * read from the given source while printing, and the menu state is used just before that, so both
 * have to outlive the report.
 */
#include "cash/prn_r_cajas.h"

#include "cash/antesimprimir.h"
#include "platform/qt/cabeceralistado.h"
#include "platform/qt/reportpage.h"
#include "shell/menustate.h"

namespace cash::forms {

namespace {

// The page header's logo, date, page number and title, as the layout places and names them.
constexpr report::Sitio kSitioLogo{"QRImage1", 0, 0, 40, 16}, kSitioFecha{"QRSysData1", 200, 0, 59, 4};
constexpr report::Sitio kSitioPagina{"QRSysData2", 200, 5, 59, 4}, kSitioTitulo{"QRLabel1", 60, 8, 140, 7};

// Columns 1-10, mm from the left margin, and their width.
constexpr double kIzquierda[10] = {0, 22, 47, 72, 97, 122, 147, 172, 197, 222};
// Amount columns start 25 mm apart, so a width of 24 leaves 1 mm between neighbours. The date box
// reaches 2 mm into the first amount column, but one is aligned left and the other right.
constexpr double kAncho = 24;

// One column of the listing with its upper and lower line. An empty campo means that line has
// nothing in this column: no title, data or sum is made for it.
struct Columna {
    int columna;
    const char* titulo1;
    const char* campo1;
    const char* titulo2;
    const char* campo2;
};
constexpr Columna kColumnas[10] = {
    {0, "Fecha", "FECHA", "", ""},
    {1, "Fact.Simp.", "CONTADO_EU", "", ""},
    {2, "Albaranes", "CREDITO_EU", "", ""},
    {3, "Pagos Caja", "PAGOS_EU", "Cobro Efect.", "CONTA_EU"},
    {4, "Pend.Cobros", "P_COBRO_EU", "Cobro Otros", "OTROS_EU"},
    {5, "Pend.Cobrado", "COBRADO_EU", "Vales Ent.", "DEV_ENT"},
    {6, "Cambio Dia", "CAMBIO_EU", "Vales Sal.", "DEV_SAL"},
    {7, "Caja Total", "CAJA_EU", "Req. F.S.", "REQ_F"},
    {8, "Efect.Caja", "EFECTIVO", "Req. Alb.", "REQ_A"},
    {9, "", "", "Recuento", "REAL"},
};
const QString kMascara = QStringLiteral("##,###,##0.00");

// The sum expressions as the layout names them.
QString suma(const char* campo)
{
    // Each amount in kColumnas needs an entry here: suma("PAGOS_EU") gives
    // "SUM(TB_Caja.Pagos_EU)". A field that is not listed gets an empty expression.
    static const std::pair<const char*, const char*> nombres[] = {
        {"CONTADO_EU", "Contado_EU"}, {"CREDITO_EU", "Credito_EU"}, {"PAGOS_EU", "Pagos_EU"}, {"P_COBRO_EU", "P_cobro_EU"},
        {"COBRADO_EU", "Cobrado_EU"}, {"CAMBIO_EU", "Cambio_EU"},   {"CAJA_EU", "Caja_EU"},   {"EFECTIVO", "efectivo"},
        {"CONTA_EU", "conta_eu"},     {"OTROS_EU", "otros_eu"},     {"DEV_ENT", "dev_ent"},   {"DEV_SAL", "dev_sal"},
        {"REQ_F", "req_f"},           {"REQ_A", "req_a"},           {"REAL", "real"}};
    for (const auto& [c, n] : nombres)
        if (QLatin1String(c) == QLatin1String(campo)) return QStringLiteral("SUM(TB_Caja.%1)").arg(QLatin1String(n));
    return {};
}

// Returns the element itself, so the caller can go on to set its alignment in the same statement.
template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

}  // namespace

Tprn_r_Cajas::Tprn_r_Cajas(report::RecordSource* caja, const shell::TMenuState& estado)
    : Report(QStringLiteral("Resumenes de Cajas"))
{
    // The same source feeds the report and each data field, so the fields follow the record being
    // printed.
    setSource(caja);
    report::PaginaListado(*this, true);
    const report::ElementosCabecera e = report::CabeceraDeListado(
        *this, {36, kSitioLogo, kSitioFecha, kSitioPagina, 8, kSitioTitulo, true}, QStringLiteral("Resumenes de Cajas"));
    report::Band& cabecera = *e.banda;
    // The logo is kept because beforePrint hands it to AntesDeImprimir.
    QRImage1 = e.logo;

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    // Room for two lines: the second starts at 5 and is 4.5 high, ending at 9.5.
    detalle.height = 10;
    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 12;
    for (const Columna& c : kColumnas) {
        const double x = kIzquierda[c.columna];
        const report::Align alineacion = c.columna == 0 ? report::Align::Left : report::Align::Right;
        for (int linea = 0; linea < 2; ++linea) {
            const char* t = linea == 0 ? c.titulo1 : c.titulo2;
            const char* campo = linea == 0 ? c.campo1 : c.campo2;
            if (!*campo) continue;
            // The recount has only a lower line, so its title sits at 24 + 5 = 29, its data at 5
            // and its sum at 1 + 5 = 6, all starting 222 mm from the left.
            negrita(cabecera.add<report::Label>(QStringLiteral("Titulo_%1").arg(QLatin1String(campo)), x, 24 + linea * 5,
                                                kAncho, 5, QString::fromUtf8(t)),
                    10)
                .align = alineacion;
            auto& dato = detalle.add<report::DataField>(QStringLiteral("Dato_%1").arg(QLatin1String(campo)), x, linea * 5.0,
                                                        kAncho, 4.5, caja, QString::fromLatin1(campo));
            dato.align = alineacion;
            // The date takes no number mask and has no sum.
            if (c.columna == 0) continue;
            dato.mask = kMascara;
            auto& total = sumas.add<report::ExprField>(QStringLiteral("Suma_%1").arg(QLatin1String(campo)), x,
                                                       1 + linea * 5.0, kAncho, 4.5, suma(campo));
            total.mask = kMascara;
            total.align = alineacion;
            total.font.bold = true;
        }
    }
    // The address is stored and the state read at print time, so changes made to it after
    // construction still count.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) { AntesDeImprimir(r, QRImage1, *menu); };
}

}  // namespace cash::forms
