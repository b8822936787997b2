#include "statistics/resumenfamilias.h"

#include <map>

#include "datamodel/recorridotabla.h"
#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/redondeo.h"
#include "reports/formatotienda.h"
#include "statistics/costelinea.h"
#include "statistics/escrituratrabajo.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

// Both layouts, in file order. d_familia is never written: the forms show a calculated
// field of that name instead, so the file column has no field object and stays blank.
const std::vector<CampoTrabajo> kCampos = {
    {"FAMILIA", 'N', 3, 0, FieldClass::TDvIntegerField},  {"D_FAMILIA", 'C', 50, 0, FieldClass::None},
    {"COSTO_EU", 'N', 9, 2, FieldClass::TDvFloatField},   {"VENTAS_EU", 'N', 9, 2, FieldClass::TDvFloatField},
    {"BENEFIC_EU", 'N', 9, 2, FieldClass::TDvFloatField}, {"UDS", 'N', 9, 2, FieldClass::TDvFloatField},
};

// A family's sums while its lines are added: the cost exact (units of two decimals by unit
// costs of three), rounded to the cent once, when the row is written, so a month of lines
// does not pile up a half cent per line.
struct SumaFamilia {
    FilaFamilia fila;
    std::int64_t coste = 0;  // hundred-thousandths
};

// The families met by a walk: the codes a three-digit field holds in a plain array (a
// year's walk looks its family up on every line), any other in a map.
class PorFamilia {
public:
    SumaFamilia& operator[](int familia)
    {
        if (familia < 0 || familia >= kDensas) return otras_[familia];
        if (!usada_[static_cast<std::size_t>(familia)]) {
            usada_[static_cast<std::size_t>(familia)] = true;
            densas_[static_cast<std::size_t>(familia)].fila.familia = familia;
        }
        return densas_[static_cast<std::size_t>(familia)];
    }
    void Limpiar() { *this = PorFamilia(); }
    // Every family met, in code order.
    std::vector<FilaFamilia> Filas() const
    {
        std::vector<FilaFamilia> filas;
        auto anadir = [&filas](const SumaFamilia& s) {
            filas.push_back(s.fila);
            filas.back().costo = platform::CocienteRedondeado(s.coste, 1000);
        };
        for (const auto& [familia, f] : otras_)
            if (familia < 0) anadir(f);
        for (int i = 0; i < kDensas; ++i)
            if (usada_[static_cast<std::size_t>(i)]) anadir(densas_[static_cast<std::size_t>(i)]);
        for (const auto& [familia, f] : otras_)
            if (familia >= kDensas) anadir(f);
        return filas;
    }

private:
    static constexpr int kDensas = 1000;
    std::vector<SumaFamilia> densas_ = std::vector<SumaFamilia>(kDensas);
    std::vector<bool> usada_ = std::vector<bool>(kDensas, false);
    std::map<int, SumaFamilia> otras_;
};

struct SumaTipo {
    std::vector<FilaFamilia> filas;
    TotalesFamilias totales;
    long lineas = 0;
};

// One line table walked over the range in date order, read straight from its work area (a
// year's lines are too many for the dataset's window). The walk reads its lines in runs: when
// another desktop wrote meanwhile the run is made again from its start, so the sums start
// again there. Each line's date is checked against both bounds.
SumaTipo Sumar(engine::TDvDbf& t, platform::DateTime desde, platform::DateTime hasta, bool conImpuestos)
{
    AbrirEnOrden(t, "Datos_3");
    PorFamilia familias;
    SumaTipo suma;
    if (t.IsEmpty()) return suma;
    const long primero = platform::julianFromDateTime(desde), ultimo = platform::julianFromDateTime(hasta);
    int fecha = 0, familia = 0, cantidad = 0, coste = 0, importe = 0;
    const datamodel::Tramo tramo{platform::dateToStr(desde), "FECHA<=" + engine::FilterDateLiteral(hasta)};
    try {
        datamodel::RecorrerTabla(
            t, tramo,
            [&] {
                familias.Limpiar();
                suma = SumaTipo();
            },
            [&](const datamodel::Registro& r) {
                if (fecha == 0) {
                    fecha = r.Campo("FECHA");
                    familia = r.Campo("FAMILIA");
                    cantidad = r.Campo("CANTIDAD");
                    coste = r.Campo(conImpuestos ? "COSTON" : "COSTO");
                    importe = r.Campo(conImpuestos ? "IMPORTE" : "IMPORTEN");
                }
                const long dia = r.Dia(fecha);
                if (dia < primero || dia > ultimo) return;
                ++suma.lineas;
                const double uds = r.Numero(cantidad), imp = r.Numero(importe);
                const std::int64_t costeLinea = CosteLinea(uds, r.Numero(coste));
                SumaFamilia& f = familias[static_cast<int>(r.Entero(familia))];
                f.coste += costeLinea;
                f.fila.ventas += Centimos(imp);
                f.fila.unidades += Centimos(uds);
                suma.totales.costo += CosteMoney(costeLinea);
                suma.totales.ventas += platform::Money::fromDouble(imp);
            });
    } catch (...) {
        t.First();  // the dataset back in step with its area
        throw;
    }
    t.First();
    suma.totales.beneficio = suma.totales.ventas - suma.totales.costo;
    suma.filas = familias.Filas();
    return suma;
}

void Comprobar(const std::vector<FilaFamilia>& filas)
{
    for (const FilaFamilia& f : filas) {
        const std::pair<const char*, std::int64_t> sumas[] = {
            {"COSTO_EU", f.costo}, {"VENTAS_EU", f.ventas}, {"BENEFIC_EU", f.Beneficio()}, {"UDS", f.unidades}};
        for (const auto& [campo, valor] : sumas)
            if (!CabeEnCampo(valor, 9))
                throw ErrorResumen(TextoSumaAncha(campo, "de la familia " + std::to_string(f.familia)));
    }
}

}  // namespace

datamodel::TableDecl DeclaracionFamilias(VentasFamilias tipo)
{
    const bool contado = tipo == VentasFamilias::Contado;
    datamodel::TableDecl t = DeclaracionTrabajo(contado ? "temp_ctdo" : "temp_cdto", contado ? "v_ctdo.dbf" : "v_cdto.dbf",
                                                {{"DATOS_1", "familia"}}, kCampos);
    t.createIndex = contado ? datamodel::CreateIndex::NotFound : datamodel::CreateIndex::Always;
    // Both pages show their figures alike: amounts and units with their two decimals.
    for (datamodel::FieldObject& f : t.fields)
        if (f.fieldClass == FieldClass::TDvFloatField) f.displayFormat = reports::MascaraCifra(2);
    CampoCalculado(t, "D_FAMILIA", FieldClass::TStringField, 50);
    CampoCalculado(t, "BE", FieldClass::TDvFloatField);
    t.fields.back().displayFormat = reports::MascaraCifra(2);
    return t;
}

std::string RutaFamilias(const std::string& dirDatos, int ano, VentasFamilias tipo)
{
    return RutaTrabajo(dirDatos, ano, DeclaracionFamilias(tipo).file);
}

void ConfigurarFamilias(engine::TDvDbf& tabla, VentasFamilias tipo, const std::string& ruta, engine::TDvDbf& familias)
{
    datamodel::ConfigureTable(tabla, DeclaracionFamilias(tipo));
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta);
    engine::TDvDbf* nombres = &familias;
    tabla.OnCalcFields = [nombres](platform::DataSet& t) {
        const std::int64_t codigo = t.FieldByName("FAMILIA").AsInteger();
        std::string nombre;
        if (nombres->Active() && nombres->FindExact(std::to_string(codigo)))
            nombre = nombres->FieldByName("FAMILIA").AsString();
        t.FieldByName("D_FAMILIA").SetAsString(nombre);
        const double ventas = t.FieldByName("VENTAS_EU").AsFloat();
        if (ventas != 0) t.FieldByName("BE").SetAsFloat(t.FieldByName("BENEFIC_EU").AsFloat() / ventas * 100.0);
    };
}

void EscribirFamilias(const std::string& ruta, VentasFamilias tipo, const std::vector<FilaFamilia>& filas)
{
    Comprobar(filas);
    EscrituraTrabajo carga(ruta, DeclaracionFamilias(tipo));
    const int familia = carga.Ranura("FAMILIA"), costo = carga.Ranura("COSTO_EU"), ventas = carga.Ranura("VENTAS_EU"),
              beneficio = carga.Ranura("BENEFIC_EU"), uds = carga.Ranura("UDS");
    for (const FilaFamilia& f : filas) {
        carga.Fila();
        carga.Entero(familia, f.familia);
        carga.Centimos(costo, f.costo);
        carga.Centimos(ventas, f.ventas);
        carga.Centimos(beneficio, f.Beneficio());
        carga.Centimos(uds, f.unidades);
        carga.Anadir();
    }
    carga.Cerrar();
}

ResultadoFamilias SumarFamilias(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                bool conImpuestos)
{
    ResultadoFamilias r;
    SumaTipo contado = Sumar(dm.TB_CTDO_DET, desde, hasta, conImpuestos);
    SumaTipo credito = Sumar(dm.TB_CDTO_DET, desde, hasta, conImpuestos);
    r.contado = std::move(contado.filas);
    r.credito = std::move(credito.filas);
    r.totalContado = contado.totales;
    r.totalCredito = credito.totales;
    r.lineas = contado.lineas + credito.lineas;
    return r;
}

ResultadoFamilias RellenarFamilias(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                   bool conImpuestos, const std::string& rutaContado, const std::string& rutaCredito)
{
    for (const std::string& ruta : {rutaContado, rutaCredito})
        if (!BorrarTrabajo(ruta)) throw ErrorResumen(TextoNoSeBorra(ruta));
    ResultadoFamilias r = SumarFamilias(dm, desde, hasta, conImpuestos);
    // Both tables are checked before either is written.
    Comprobar(r.contado);
    Comprobar(r.credito);
    EscribirFamilias(rutaContado, VentasFamilias::Contado, r.contado);
    EscribirFamilias(rutaCredito, VentasFamilias::Credito, r.credito);
    return r;
}

}  // namespace statistics
