#include "statistics/escrituratrabajo.h"

#include "datamodel/_func3.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/appendrun.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/files.h"

namespace statistics {

std::string TextoSumaAncha(const std::string& campo, const std::string& de)
{
    return "Error de Cálculo :\rLa suma " + campo + " " + de +
           " no cabe en el fichero de trabajo.\rAcorte el intervalo de fechas.";
}

std::string TextoNoSeBorra(const std::string& ruta)
{
    return "Error de Borrado :\rNo se puede borrar el fichero de trabajo " + ruta +
           "\rCompruebe los permisos de la carpeta del año y repita el cálculo.";
}

std::string RutaTrabajo(const std::string& dirDatos, int ano, const std::string& fichero)
{
    return dirDatos + "/" + std::to_string(ano) + "/" + fichero;
}

datamodel::TableDecl DeclaracionTrabajo(const char* componente, const char* fichero, std::vector<datamodel::TagDecl> tags,
                                        const std::vector<CampoTrabajo>& campos)
{
    datamodel::TableDecl t;
    t.component = componente;
    t.file = fichero;
    t.folder = datamodel::Folder::Year;
    t.hideDeletedRecs = false;
    t.createIndex = datamodel::CreateIndex::Always;
    t.alwaysCreate = true;
    t.tags = std::move(tags);
    for (const CampoTrabajo& c : campos) {
        t.columns.push_back({c.nombre, c.tipo, c.ancho, c.decimales});
        if (c.clase == datamodel::FieldClass::None) continue;
        datamodel::FieldObject f;
        f.fieldName = c.nombre;
        f.fieldClass = c.clase;
        f.size = c.clase == datamodel::FieldClass::TStringField ? c.ancho : 0;
        t.fields.push_back(f);
    }
    return t;
}

void CampoCalculado(datamodel::TableDecl& decl, const char* nombre, datamodel::FieldClass clase, int tamano)
{
    datamodel::FieldObject f;
    f.fieldName = nombre;
    f.fieldClass = clase;
    f.kind = datamodel::FieldKind::Calculated;
    f.size = tamano;
    decl.fields.push_back(f);
}

bool BorrarTrabajo(const std::string& ruta)
{
    for (const std::string& f : {ruta, engine::ChangeExtension(ruta, "mdx")})
        if (platform::fileExists(f) && platform::deleteFile(f) != 0) return false;
    return true;
}

bool CabeEnCampo(std::int64_t centimos, int ancho)
{
    // Below a hundred thousand million the written text is the sum's own digits, the point
    // before the last two (a unit at least before it) and the sign: counted, not written,
    // as every row of a summary is checked. Wider sums take the text itself.
    constexpr std::int64_t kContado = 10'000'000'000'000;
    if (centimos > -kContado && centimos < kContado) {
        std::int64_t enteros = (centimos < 0 ? -centimos : centimos) / 100;
        int cifras = 1;
        for (; enteros >= 10; enteros /= 10) ++cifras;
        return (centimos < 0 ? 1 : 0) + cifras + 3 <= ancho;
    }
    return static_cast<int>(::Str(static_cast<long double>(centimos) / 100.0L, 0, 2).size()) <= ancho;
}

EscrituraTrabajo::EscrituraTrabajo(const std::string& ruta, datamodel::TableDecl decl)
    : ruta_(ruta), carga_(std::make_unique<engine::TDvDbf>())
{
    decl.tags.clear();  // built in one pass when the work table opens
    datamodel::ConfigureTable(*carga_, decl);
    carga_->CreateIfNotFound = true;
    carga_->SetExclusive(true);
    carga_->SetDbfFileName(ruta);
    sinCommits_ = std::make_unique<datamodel::SinCommitPorRegistro>();
    carga_->Open();
    Seleccionar();
    filas_ = std::make_unique<engine::AppendRun>();
}

// Reached with the file still open only when the rows did not all go in.
EscrituraTrabajo::~EscrituraTrabajo()
{
    try {
        if (carga_ && carga_->Active()) Descartar();
    } catch (...) {
        // Already leaving on the failure that stopped the rows; that one is reported.
    }
}

void EscrituraTrabajo::Descartar()
{
    filas_.reset();  // what is pending is dropped, the count back at what the file holds
    if (carga_->Active()) carga_->Close();
    sinCommits_.reset();
    BorrarTrabajo(ruta_);
}

void EscrituraTrabajo::Cerrar()
{
    if (!carga_ || !carga_->Active()) return;
    Seleccionar();
    engine::SetErrorCode(0);
    if (filas_->Flush()) {
        filas_.reset();
        carga_->Close();
        sinCommits_.reset();
    }
    // A block or the header that did not go out leaves a file whose count is not its rows.
    if (const int codigo = engine::ErrorCode(); codigo != 0) {
        engine::SetErrorCode(0);
        Descartar();
        throw ErrorResumen(engine::ErrorText(codigo));
    }
}

void EscrituraTrabajo::Seleccionar()
{
    if (!carga_->SelectWorkArea("EscrituraTrabajo")) throw ErrorResumen(engine::ErrorText(engine::ErrorCode()));
}

int EscrituraTrabajo::Ranura(const char* campo)
{
    Seleccionar();
    const int ranura = engine::FieldNo(campo);
    if (ranura <= 0) return ranura;
    const auto n = static_cast<std::size_t>(ranura);
    if (sitios_.size() <= n) sitios_.resize(n + 1);
    sitios_[n] = {engine::FieldAddress(ranura), static_cast<std::size_t>(engine::FieldLen(ranura))};
    return ranura;
}

void EscrituraTrabajo::Fila()
{
    Seleccionar();
    engine::ClearRecord();  // a live record, every slot blank
}

void EscrituraTrabajo::Entero(int ranura, std::int64_t valor)
{
    if (ranura > 0) engine::SetSlotInt(sitio(ranura).direccion, static_cast<std::int32_t>(valor));
}

void EscrituraTrabajo::Texto(int ranura, const std::string& valor)
{
    if (ranura > 0) engine::SetSlotText(sitio(ranura).direccion, valor, sitio(ranura).largo);
}

void EscrituraTrabajo::Centimos(int ranura, std::int64_t centimos)
{
    if (ranura > 0) engine::SetSlotDouble(sitio(ranura).direccion, static_cast<double>(centimos) / 100.0);
}

void EscrituraTrabajo::Fecha(int ranura, const std::string& texto)
{
    // A date slot holds its text in the program's date style, two characters beyond the field.
    if (ranura > 0) engine::SetSlotText(sitio(ranura).direccion, texto, sitio(ranura).largo + 2);
}

void EscrituraTrabajo::Anadir()
{
    engine::SetErrorCode(0);
    filas_->Add();
    if (engine::ErrorCode() != 0) {
        const int codigo = engine::ErrorCode();
        engine::HandlePendingError();
        throw ErrorResumen(engine::ErrorText(codigo));
    }
}

}  // namespace statistics
