#include "purchasing/traspasolectura.h"

#include <exception>
#include <filesystem>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/traspasoconjunto.h"
#include "purchasing/traspasolineas.h"

namespace purchasing {

namespace {

void fallar(const std::string& porque) { throw platform::Exception(porque); }

void copiar(const std::string& desde, const std::string& hasta)
{
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(hasta).parent_path(), e);
    std::filesystem::copy_file(desde, hasta, std::filesystem::copy_options::overwrite_existing, e);
    if (e) fallar("No se puede copiar " + desde + ": " + e.message());
}

// A private file beside the working table, removed however the reading ends.
std::string privado(datamodel::TDM_TABLAS& dm, const char* prefijo)
{
    std::string path;
    if (platform::createUniqueFileBeside(dm.TB_TRASPASO.DbfFileName(), prefijo, &path))
        fallar("No se puede crear un fichero temporal junto a " + dm.TB_TRASPASO.DbfFileName());
    return path;
}

// The private copy of the lines, each marked incoming before any reaches the working
// table: no line read from a set can ever look like one typed here.
void marcarEntrada(const std::string& path)
{
    engine::TDvDbf t;
    t.DbfFields = CamposLineasConjunto();
    t.CreateIfNotFound = false;
    t.CreateIndex = engine::TDvDbf::TCreateIndexType::ciNever;
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    t.SetExclusive(true);
    t.SetDbfFileName(path);
    t.Open();
    if (!t.Active()) fallar("No se puede abrir la copia de las líneas.");
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("NUEVO").SetAsString(kMarcaEntrada);
        t.Post();
    }
    t.Close();
}

// The set's file copied into the private one when the folder has it.
void traer(const std::string& carpeta, const char* nombre, const std::string& privado)
{
    const std::string origen = EnCarpeta(carpeta, nombre);
    if (platform::fileExists(origen)) copiar(origen, privado);
    else std::filesystem::remove(privado);  // the check then names it as missing
}

}  // namespace

std::string ReferenciasRecibidas(datamodel::TDM_TABLAS& dm)
{
    const std::string tabla = dm.TB_TRASPASO.DbfFileName();
    return EnCarpeta(std::filesystem::path(tabla).parent_path().string(), kReferenciasConjunto);
}

ResultadoLectura LeerDisco(datamodel::TDM_TABLAS& dm, const DatosEntrada& d, const std::function<void(PasoEntrada)>& antes)
{
    ENGINE_CHECK(dm.TB_TRASPASO.Active(), "the working table is open while a set is read");
    auto paso = [&](PasoEntrada p) {
        if (antes) antes(p);
    };
    const datamodel::SinCommitPorRegistro sinCommit;
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    ResultadoLectura r;
    bool anadiendo = false;
    try {
        if (!LineasDelTraspaso(traspaso).empty()) fallar("Hay líneas pendientes en pantalla.");
        paso(PasoEntrada::Copia);
        const platform::TempFileGuard lineas(privado(dm, "tz"));
        platform::TempFileGuard referencias(privado(dm, "tr"));
        traer(d.carpeta, kLineasConjunto, lineas.path());
        traer(d.carpeta, kReferenciasConjunto, referencias.path());
        const ComprobacionConjunto c = ComprobarConjunto(lineas.path(), referencias.path());
        if (!c.valido) fallar(c.error);

        paso(PasoEntrada::Archivo);
        copiar(lineas.path(), NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kLineasConjunto, d.fechaTrabajo));
        copiar(referencias.path(),
               NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kReferenciasConjunto, d.fechaTrabajo));
        const std::string indice = EnCarpeta(d.carpeta, kIndiceConjunto);
        if (platform::fileExists(indice))
            copiar(indice, NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kIndiceConjunto, d.fechaTrabajo));

        paso(PasoEntrada::Marcas);
        marcarEntrada(lineas.path());
        anadiendo = true;
        const std::string recibidas = ReferenciasRecibidas(dm);
        if (platform::renameFile(referencias.path(), recibidas)) fallar("No se puede guardar " + recibidas);
        referencias.release();

        paso(PasoEntrada::Lineas);
        if (!traspaso.ALock()) fallar("El fichero de Movimientos está bloqueado por otro puesto.");
        engine::SetErrorCode(0);
        traspaso.AppendFrom(lineas.path());
        const bool copiado = engine::ErrorCode() == 0;
        const std::string error = copiado ? std::string() : engine::LastErrorText();
        engine::SetErrorCode(0);
        traspaso.UnLock();
        if (!copiado) fallar("No se pueden copiar las líneas: " + error);
        ConfirmarTablas({&traspaso});

        const std::vector<std::int32_t> llegadas = LineasDelTraspaso(traspaso);
        if (llegadas.size() != static_cast<std::size_t>(c.lineas)) fallar("No se han copiado todas las líneas.");
        for (const std::int32_t n : llegadas) {
            traspaso.Go(n);
            if (MarcaDe(traspaso) != kMarcaEntrada) fallar("Una línea copiada no está marcada como entrada.");
        }
        traspaso.First();
        r.lineas = c.lineas;
        r.hecho = true;
    } catch (...) {
        r.error = MotivoDeFallo(std::current_exception());
        CancelarEdiciones({&traspaso});
        engine::SetErrorCode(0);
        if (anadiendo) {
            // The table held no line before: it is emptied again, and the references go.
            platform::guarded([&] { VaciarLineas(traspaso); });
            platform::guarded([&] { platform::deleteFile(ReferenciasRecibidas(dm)); });
        }
    }
    return r;
}

}  // namespace purchasing
