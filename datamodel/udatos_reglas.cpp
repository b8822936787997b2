// The record rules on codes and document numbers, the calculated fields (names looked up
// in other tables, article values), the copies made before master records and document
// headers are posted, the price choice of stock transfers and the deletion of an
// article's references.
//
// The numbering lock: a document or code number is taken under the record lock of the
// year's control record. States and a desktop that dies in each:
//   waiting    up to 50 tries 100 ms apart, nothing held: no number taken.
//   locked     the control record read again from the file and its counter raised in
//              the record buffer: the lock goes with the process, the file keeps the old
//              counter and the next desktop takes that number.
//   posted     the raised counter written, then the lock released: the number is taken.
//              A desktop that dies before posting the document that carries it leaves a
//              gap in the sequence, never a number given twice.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/reclocks.h"
#include "engine/ucommon.h"
#include "platform/core/files.h"
#include "platform/core/formasabiertas.h"
#include "platform/core/formats.h"
#include "platform/core/redondeo.h"

namespace datamodel {

using namespace campos;

namespace {

std::function<platform::DateTime()> g_clock;

platform::DateTime localNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
                                    1000);
    return {platform::encodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value +
            platform::encodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, ms).value};
}

platform::DateTime now() { return g_clock ? g_clock() : localNow(); }

std::string yearKey() { return std::to_string(MenuSettings().AnoTrabajo()); }

// How long a rule waits for the control record another desktop holds: a try every
// 100 ms, as lock and semaphore waits do, for 5 s, or for the module's own lock bound
// when that is longer (many desktops writing at once on a slow share).
constexpr unsigned kControlLockWaitMs = 100;
constexpr unsigned kControlLockBoundMs = 5000;

}  // namespace

void SetClock(std::function<platform::DateTime()> clock) { g_clock = std::move(clock); }

void TDM_TABLAS::ConnectRules()
{
    ConnectNumbering();
    ConnectLookups();
    ConnectMasterRules();
    ConnectLines();
    ConnectDiario();
}

// --- Numbering ----------------------------------------------------------------------------

bool TDM_TABLAS::PeekNumber(const char* counter, std::int64_t& number)
{
    if (!TB_CONTROL.FindExact(yearKey())) return false;
    number = I(TB_CONTROL, counter) + 1;
    return true;
}

bool TDM_TABLAS::TakeNumber(const char* counter, std::int64_t& number)
{
    if (!TB_CONTROL.FindExact(yearKey())) return false;
    // The record is locked first and then edited, and editing reads the record again from
    // the file, so a number another desktop took meanwhile is seen and no other desktop
    // can take the same one; a refused lock takes no number at all.
    const LockWait wait{kControlLockWaitMs, std::max(kControlLockBoundMs, lockWait.boundMs)};
    if (!WaitForLock(wait, [this] { return TB_CONTROL.RLock(); })) {
        // As a refused write of the record itself: the engine's notice, then the silent abort.
        engine::EngineWarningFmt("Lock failed [%s]", {"Post"});
        platform::Abort();
    }
    try {
        TB_CONTROL.Edit();
        number = I(TB_CONTROL, counter) + 1;
        SetI(TB_CONTROL, counter, number);
        TB_CONTROL.Post();
    } catch (...) {
        TB_CONTROL.Cancel();
        TB_CONTROL.UnLock();
        throw;
    }
    TB_CONTROL.UnLock();
    return true;
}

void TDM_TABLAS::WithControl(const std::function<void()>& step)
{
    const bool wasOpen = TB_CONTROL.Active();
    if (!wasOpen) {
        TB_CONTROL.SetHideDeletedRecs(true);
        TB_CONTROL.Open();
    }
    try {
        step();
    } catch (...) {
        if (!wasOpen) TB_CONTROL.Close();
        throw;
    }
    if (!wasOpen) TB_CONTROL.Close();
}

void TDM_TABLAS::NumeracionCodigo(engine::TDvDbf& table, const char* counter, const char* codeField)
{
    WithControl([&] {
        std::int64_t code = 0;
        if (TakeNumber(counter, code)) SetI(table, codeField, code);
    });
    if (&table == &TB_ARTICULOS) SetS(table, "R_CODIGO", std::to_string(I(table, "CODIGO")));
}

void TDM_TABLAS::NumeracionCabecera(engine::TDvDbf& table, const char* counter, const char* numberField,
                                    const char* textField, bool stampTime)
{
    std::int64_t number = 0;
    if (TakeNumber(counter, number)) {
        SetS(table, textField, std::to_string(number));
        SetI(table, numberField, number);
    }
    if (stampTime) SetS(table, "HORA", platform::formatDateTime(platform::formatSettings().longTimeFormat, now()));
}

void TDM_TABLAS::FacturaNewRecord(engine::TDvDbf& table, const char* counter)
{
    WithControl([&] {
        std::int64_t number = 0;
        if (PeekNumber(counter, number)) {
            SetI(table, "FACTURA", number);
            SetS(table, "C_FACTURA", std::to_string(number));
        }
        F(table, "PAGADA").SetAsBoolean(false);
    });
}

void TDM_TABLAS::FacturaBeforePost(engine::TDvDbf& table, const char* counter)
{
    if (&table == &TB_FAC_CDTO) SetS(table, "C_CLIENTE", std::to_string(I(table, "CLIENTE")));
    SetS(table, "D_CLIENTE", S(table, "NOMBRE"));
    if (table.State() != platform::DataSetState::Insert) return;
    // The number shown while the invoice was typed was a preview: it is taken now.
    WithControl([&] {
        std::int64_t number = 0;
        if (TakeNumber(counter, number)) {
            SetI(table, "FACTURA", number);
            SetS(table, "C_FACTURA", std::to_string(number));
        }
    });
}

void TDM_TABLAS::ConnectNumbering()
{
    struct Code {
        engine::TDvDbf* table;
        const char* counter;
        const char* field;
    };
    for (const Code& c : {Code{&TB_FAMILIAS, "N_FAMILIAS", "CODIGO_F"}, Code{&TB_CLIENTES, "N_CLIENTES", "CODIGO"},
                          Code{&TB_PROVEEDORES, "N_PROVEEDO", "CODIGO"}, Code{&TB_FPAGOS, "N_FPAGO", "CODIGO"},
                          Code{&TB_ARTICULOS, "N_ARTICULO", "CODIGO"}}) {
        c.table->OnNewRecord = [this, c](platform::DataSet&) { NumeracionCodigo(*c.table, c.counter, c.field); };
    }
    struct Header {
        engine::TDvDbf* table;
        const char* counter;
        const char* number;
        const char* text;
        bool time;
    };
    for (const Header& h : {Header{&TB_CTDO_CAB, "N_CONTADO", "N_ALBARAN", "C_ALBARAN", true},
                            Header{&TB_CDTO_CAB, "N_CREDITO", "N_ALBARAN", "C_ALBARAN", true},
                            Header{&TB_PRE_CAB, "N_PRESUP", "N_ALBARAN", "C_ALBARAN", false},
                            Header{&TB_PED_CAB, "N_PEDIDO", "N_PEDIDO", "C_PEDIDO", false},
                            Header{&TB_PEDC_CAB, "N_PEDIDOC", "N_PEDIDO", "C_PEDIDO", false}}) {
        h.table->OnNewRecord = [this, h](platform::DataSet&) {
            NumeracionCabecera(*h.table, h.counter, h.number, h.text, h.time);
        };
    }
    TB_FAC_CTDO.OnNewRecord = [this](platform::DataSet&) { FacturaNewRecord(TB_FAC_CTDO, "N_FACT_CO"); };
    TB_FAC_CDTO.OnNewRecord = [this](platform::DataSet&) { FacturaNewRecord(TB_FAC_CDTO, "N_FACT_CR"); };
    TB_FAC_CTDO.BeforePost = [this](platform::DataSet&) { FacturaBeforePost(TB_FAC_CTDO, "N_FACT_CO"); };
    TB_FAC_CDTO.BeforePost = [this](platform::DataSet&) { FacturaBeforePost(TB_FAC_CDTO, "N_FACT_CR"); };
}

// --- Calculated fields ----------------------------------------------------------------------

namespace {

// The price-per-unit text of an article.
std::string precioPorMedida(double pvp0, double tara, const std::string& medida)
{
    if (pvp0 == 0 || tara == 0 || medida.empty() || tara == 1) return {};
    auto q = [](double v) {
        std::string text = platform::formatFloat("#,##0.00", v);
        return text.size() < 8 ? std::string(8 - text.size(), ' ') + text : text;
    };
    if (medida == "0") return q(pvp0 / tara) + " la Unidad.";
    if (medida == "1") return q(pvp0 / tara) + "  el Litro.";
    if (medida == "2") return q(pvp0 / tara) + "  el Kg.";
    if (medida == "3") return q(pvp0 / tara) + "  el Metro.";
    if (medida == "4") return q(pvp0 / tara * 100) + " los 100 Ml.";
    return {};
}

}  // namespace

void TDM_TABLAS::ConnectLookups()
{
    // A payment method's name: FPAGO of TB_FPAGOS, `otherwise` when closed or not there.
    auto fpago = [this](std::int64_t code, const std::string& otherwise) {
        return Consultar(TB_FPAGOS, code) ? S(TB_FPAGOS, "FPAGO") : otherwise;
    };
    auto proveedor = [this](std::int64_t code) {
        return Consultar(TB_PROVEEDORES, code) ? S(TB_PROVEEDORES, "NOMBRE") : std::string();
    };

    TB_CLIENTES.OnCalcFields = [=](platform::DataSet& t) { SetS(t, "D_FPAGO", fpago(I(t, "F_PAGO"), "")); };
    TB_PROVEEDORES.OnCalcFields = [=](platform::DataSet& t) { SetS(t, "D_FPAGO", fpago(I(t, "F_PAGO"), "")); };

    TB_ARTICULOS.OnCalcFields = [=, this](platform::DataSet& t) {
        const double existencia = D(t, "EXISTENCIA");
        SetD(t, "valor_eu", platform::ProductoExacto(existencia, D(t, "COSTO_EU")));
        SetD(t, "VALOR_V_EU", platform::ProductoExacto(existencia, D(t, "PVP_EU")));
        const double costo = D(t, "COSTOI_EU");
        // Rounded to a whole number, halves to the even neighbour.
        SetD(t, "margen", costo != 0 ? std::nearbyint((D(t, "PVP0_EU") - costo) * 100 / costo) : 0.0);
        SetS(t, "D_FAMILIA", Consultar(TB_FAMILIAS, I(t, "FAMILIA")) ? S(TB_FAMILIAS, "FAMILIA") : "SIN DEFINIR");
        SetS(t, "DPROVEEDOR", proveedor(I(t, "PROVEEDOR")));
        SetS(t, "DPROVEEDOR1", proveedor(I(t, "PROVEEDOR1")));
        SetS(t, "DPROVEEDOR2", proveedor(I(t, "PROVEEDOR2")));
        SetS(t, "D_MEDIDA", precioPorMedida(D(t, "PVP0_EU"), D(t, "TARA"), S(t, "MEDIDA")));
    };
    TEMP_ARTICULOS.OnCalcFields = [=](platform::DataSet& t) {
        SetS(t, "D_PROVEEDOR1", proveedor(I(t, "PROVEEDOR")));
        SetS(t, "D_PROVEEDOR2", proveedor(I(t, "PROVEEDOR1")));
        SetS(t, "D_PROVEEDOR3", proveedor(I(t, "PROVEEDOR2")));
    };

    const std::string sinRegistrar = "F.PAGO SIN REGISTRAR/EFECTIVO";
    TB_CTDO_CAB.OnCalcFields = [=](platform::DataSet& t) { SetS(t, "D_FPAGO", fpago(I(t, "FCOBRO"), sinRegistrar)); };
    TB_CDTO_CAB.OnCalcFields = [=, this](platform::DataSet& t) {
        // The client is found through the dataset's Locate, which with an order active
        // seeks the code in the current tag; a client being added or changed is not moved.
        const bool found = TB_CLIENTES.Active() && !platform::isEditMode(TB_CLIENTES.State()) &&
                           TB_CLIENTES.Locate("CODIGO", {platform::Variant(static_cast<long long>(I(t, "CLIENTE")))}, {});
        SetS(t, "D_NOMBRE", found ? S(TB_CLIENTES, "NOMBRE") : "");
        SetS(t, "CIF", found ? S(TB_CLIENTES, "NIF") : "");
        SetS(t, "DOMICILIO", found ? S(TB_CLIENTES, "DOMICILIO") : "");
        SetI(t, "TARIFA", found ? I(TB_CLIENTES, "TARIFA") : 0);
        SetI(t, "DTO_CLI", found ? I(TB_CLIENTES, "DTO") : 0);
        SetS(t, "exento", found ? S(TB_CLIENTES, "EXCENTO") : "N");
        SetI(t, "D_PUNTOS", found ? I(TB_CLIENTES, "PUNTOS") : 0);
        SetS(t, "D_FPAGO", fpago(I(t, "FCOBRO"), sinRegistrar));
    };
    TB_COMPRAS_CAB.OnCalcFields = [this](platform::DataSet& t) {
        const bool found = Consultar(TB_PROVEEDORES, I(t, "PROVEEDOR"));
        SetS(t, "NOMBRE", found ? S(TB_PROVEEDORES, "NOMBRE") : "");
        SetS(t, "CIF", found ? S(TB_PROVEEDORES, "NIF") : "");
    };
    TP_COMPRAS_CAB.OnCalcFields = [=](platform::DataSet& t) { SetS(t, "NOMBRE", proveedor(I(t, "PROVEEDOR"))); };

    auto factura = [=, this](platform::DataSet& t, const char* cuenta) {
        const bool found = Consultar(TB_CLIENTES, I(t, "CLIENTE"));
        SetS(t, "NOMBRE", found ? S(TB_CLIENTES, "NOMBRE") : "");
        SetS(t, "CIF", found ? S(TB_CLIENTES, "NIF") : "");
        SetS(t, cuenta, found ? S(TB_CLIENTES, "BANCO") : "");
        SetS(t, "DFPAGO", fpago(I(t, "FPAGO"), ""));
    };
    TB_FAC_CTDO.OnCalcFields = [=](platform::DataSet& t) { factura(t, "D_CUENTA"); };
    TB_FAC_CDTO.OnCalcFields = [=](platform::DataSet& t) { factura(t, "d_CUENTA"); };

    TB_PAGOS.OnCalcFields = [this](platform::DataSet& t) {
        if (!TB_PROVEEDORES.Active()) {
            SetS(t, "N_proveedor", "Tabla Cerrada");
            SetS(t, "d_fpago", "TABLA CERRADA");
        } else if (Consultar(TB_PROVEEDORES, I(t, "PROVEEDOR"))) {
            SetS(t, "N_proveedor", S(TB_PROVEEDORES, "NOMBRE"));
            SetS(t, "d_fpago", S(TB_PROVEEDORES, "D_FPAGO"));
        } else {
            SetS(t, "N_proveedor", "PROVEEDOR INEXISTENTE");
            SetS(t, "d_fpago", "CONTADO");
        }
    };
    TB_PRE_CAB.OnCalcFields = [this](platform::DataSet& t) {
        const bool found = Consultar(TB_CLIENTES, I(t, "CLIENTE"));
        SetS(t, "d_nombre", found ? S(TB_CLIENTES, "NOMBRE") : "");
        SetS(t, "cif", found ? S(TB_CLIENTES, "NIF") : "");
        SetS(t, "domicilio", found ? S(TB_CLIENTES, "DOMICILIO") : "");
        SetI(t, "tarifa", found ? I(TB_CLIENTES, "TARIFA") : 0);
        SetI(t, "dto_cli", found ? I(TB_CLIENTES, "DTO") : 0);
    };
    TB_PED_CAB.OnCalcFields = [=](platform::DataSet& t) {
        SetS(t, "d_proveedor", proveedor(I(t, "PROVEEDOR")));
        SetS(t, "D_FAGO", fpago(I(t, "FPAGO"), ""));
    };
    TB_PEDC_CAB.OnCalcFields = [this](platform::DataSet& t) {
        const bool found = Consultar(TB_CLIENTES, I(t, "CLIENTE"));
        SetS(t, "D_NOMBRE", found ? S(TB_CLIENTES, "NOMBRE") : "");
        SetI(t, "TARIFA", found ? I(TB_CLIENTES, "TARIFA") : 0);
    };
}

// --- Copies before post, transfers, deletions -------------------------------------------

void TDM_TABLAS::ConnectMasterRules()
{
    // One handler shared by the master tables: it acts on articles only, and only while
    // some form besides the main window is open.
    auto masterBeforePost = [this](platform::DataSet& t) {
        if (&t != &TB_ARTICULOS || platform::formasAbiertas() == 0) return;
        SetS(t, "ETIQUETA", S(t, "D_MEDIDA"));
        SetS(t, "D_FAM", S(t, "D_FAMILIA"));
    };
    for (engine::TDvDbf* t : {&TB_FAMILIAS, &TB_CLIENTES, &TB_PROVEEDORES, &TB_FPAGOS, &TB_ARTICULOS, &TB_CONTROL})
        t->BeforePost = masterBeforePost;

    TB_REFERENCIA.BeforePost = [this](platform::DataSet& t) {
        if (ReferenciasDeTraspaso) return;  // a transfer brings its references as they are
        SetS(t, "CODIGO", std::to_string(I(TB_ARTICULOS, "CODIGO")));
        Copy(t, "DESCRIPCIO", TB_ARTICULOS, "DESCRIPCIO");
        Copy(t, "FAMILIA", TB_ARTICULOS, "D_FAM");
        Copy(t, "TALLA", TB_ARTICULOS, "TALLA");
        Copy(t, "COLOR", TB_ARTICULOS, "COLOR");
    };

    // The party's last purchase is dated by the header; the forms keep the party table open.
    auto fechaUltimaCompra = [](engine::TDvDbf& partes, std::int64_t code, platform::DataSet& header) {
        if (code == 0 || !partes.FindExact(std::to_string(code))) return;
        partes.Edit();
        Copy(partes, "ULT_COMPRA", header, "FECHA");
        partes.Post();
    };
    TB_CDTO_CAB.BeforePost = [this, fechaUltimaCompra](platform::DataSet& t) {
        SetS(t, "C_CLIENTE", std::to_string(I(t, "CLIENTE")));
        SetS(t, "NOMBRE", S(t, "D_NOMBRE"));
        fechaUltimaCompra(TB_CLIENTES, I(t, "CLIENTE"), t);
    };
    TB_COMPRAS_CAB.BeforePost = [this, fechaUltimaCompra](platform::DataSet& t) {
        SetS(t, "C_PROVEEDO", std::to_string(I(t, "PROVEEDOR")));
        fechaUltimaCompra(TB_PROVEEDORES, I(t, "PROVEEDOR"), t);
    };
    TB_PRE_CAB.BeforePost = [](platform::DataSet& t) {
        SetS(t, "NOMBRE", S(t, "d_nombre"));
        SetS(t, "C_CLIENTE", std::to_string(I(t, "CLIENTE")));
    };
    TB_PED_CAB.BeforePost = [](platform::DataSet& t) { SetS(t, "D_PROVEEDO", S(t, "d_proveedor")); };
    TB_PEDC_CAB.BeforePost = [](platform::DataSet& t) { SetS(t, "D_CLIENTE", S(t, "D_NOMBRE")); };

    TB_CAJA.BeforePost = [](platform::DataSet& t) {
        SetS(t, "CERRADA", Upper(S(t, "CERRADA")));
        SetD(t, "CAJA_EU", D(t, "CONTADO_EU") + D(t, "CREDITO_EU"));
    };

    TB_TRASPASO.BeforePost = [this](platform::DataSet& t) {
        engine::TDvDbf& a = TB_ARTICULOS;
        if (!a.FindExact(AllTrim(S(TB_REFERENCIA, "CODIGO")))) return;
        if (S(t, "DISCO1") == "1") {
            for (const char* f : {"OF_INICIO", "OF_FINAL", "OF_PVP", "OF_PVPI"}) Copy(t, f, a, f);
        }
        static const char* const kTarifas[] = {"PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"};
        static const char* const kNetos[] = {"PVPN1_EU", "PVPN2_EU", "PVPN3_EU", "PVPN4_EU", "PVPN5_EU"};
        const std::string disco = S(t, "DISCO");
        const int choice = disco.size() == 1 && disco[0] >= '0' && disco[0] <= '7' ? disco[0] - '0' : -1;
        if (choice >= 0) {
            if (choice == 0) {
                Copy(t, "COSTO_EU", a, "COSTO_EU");
                Copy(t, "COSTOI_EU", a, "COSTOI_EU");
            } else {
                SetD(t, "COSTO_EU", 0);
                SetD(t, "COSTOI_EU", 0);
            }
            if (choice <= 2) {
                Copy(t, "PVP_EU", a, "PVP_EU");
                Copy(t, "PVP0_EU", a, "PVP0_EU");
            } else {
                Copy(t, "PVP_EU", a, kNetos[choice - 3]);
                Copy(t, "PVP0_EU", a, kTarifas[choice - 3]);
            }
            for (int k = 0; k < 5; ++k) {
                if (choice <= 1) {
                    Copy(t, kTarifas[k], a, kTarifas[k]);
                    Copy(t, kNetos[k], a, kNetos[k]);
                } else {
                    SetD(t, kTarifas[k], 0);
                    SetD(t, kNetos[k], 0);
                }
            }
        }
        Copy(t, "PROVEEDOR", a, "PROVEEDOR");
    };

    TB_ARTICULOS.BeforeDelete = [this](platform::DataSet& t) { BorrarReferencias(std::to_string(I(t, "CODIGO"))); };
}

void TDM_TABLAS::BorrarReferencias(const std::string& code)
{
    // First what TB_REFERENCIA shows, so the form's view follows the deletions.
    if (TB_REFERENCIA.Active()) BorrarVisibles(TB_REFERENCIA, [&] { return AllTrim(S(TB_REFERENCIA, "CODIGO")) == code; });
    // Then every other reference of the article, whatever filter or range the table has:
    // an article's references never outlive it.
    const TableDecl& decl = Decl(TB_REFERENCIA);
    const std::string path = TablePath(decl, MenuSettings().DirDatos(), MenuSettings().AnoTrabajo());
    if (!platform::fileExists(path)) return;
    engine::TDvDbf todas;
    ConfigureTable(todas, decl);
    todas.SetName("REFERENCIAS_DEL_ARTICULO");
    todas.CreateIfNotFound = false;
    todas.SetDbfFileName(path);
    todas.Open();
    todas.CloseIndexes();  // record order: every record once, whatever its key
    todas.First();
    while (!todas.Eof()) {
        if (AllTrim(S(todas, "CODIGO")) == code) todas.Delete();
        else todas.Next();
    }
    todas.Close();
}

}  // namespace datamodel
