#include "purchasing/inventario.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "datamodel/sincommit.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace purchasing {

namespace {

bool editando(engine::TDvDbf& t) { return platform::isEditState(t.State()); }

std::string recortado(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Everything written to the articles reaches the disk at once.
void confirmarArticulos(engine::TDvDbf& articulos)
{
    if (!articulos.Active()) return;
    engine::TDbfWorkArea* area = engine::WorkAreaAt(articulos.WorkArea());
    if (area) engine::FlushFile(area->table.file);
}

}  // namespace

void PrepararTablaInventario(engine::TDvDbf& temp, const std::string& dirDatos)
{
    temp.DbfFields = {"LINEA,N,8,0",      "CODIGO,N,6,0",  "REFERENCIA,C,13,0", "DESCRIPCIO,C,50,0",
                      "EXISTENCIA,N,8,2", "INICIAL,N,8,2", "TALLA,C,7,0",       "COLOR,C,15,0"};
    temp.IndexList = {"TEMP1,N,N,str(linea)", ""};
    temp.TableLanguage = engine::TDvTableLanguage::tlOem;
    temp.CreateIfNotFound = true;
    temp.SetExclusive(true);
    // Held alone, the table is counted by its file's size: one an older Zap cut short
    // before its header was written (a header still counting the rows) opens empty
    // instead of failing every read, so the count can be started again.
    temp.AutoFixRecCount = true;
    temp.SetHideDeletedRecs(true);
    temp.SetDbfFileName(dirDatos + "/" + kFicheroInventario);
    // Each new row is numbered after every row the file holds, so the tag keeps the rows in
    // the order they were entered (rows of one equal key would come newest first).
    temp.OnNewRecord = [&temp](platform::DataSet&) {
        temp.FieldByName("LINEA").SetAsInteger(static_cast<std::int64_t>(temp.RecCount()) + 1);
    };
}

ResultadoRecuento AplicarRecuento(engine::TDvDbf& temp, engine::TDvDbf& articulos,
                                  const std::function<void(int fila)>& antesDeFila)
{
    ENGINE_CHECK(temp.Exclusive(), "the count's work table is held exclusively while it is applied");
    const datamodel::SinCommitPorRegistro sinCommit;
    ResultadoRecuento r;
    try {
        if (editando(temp)) temp.Post();
        // The rows in the order they were entered: by record number, whatever order the
        // index gives rows of equal keys.
        std::vector<std::int32_t> filas;
        const std::int32_t total = temp.RecCount();
        for (std::int32_t n = 1; n <= total; ++n) {
            temp.Go(n);
            if (!temp.Deleted()) filas.push_back(n);
        }
        for (std::size_t i = filas.size(); i-- > 0;) {
            temp.Go(filas[i]);
            r.fila = static_cast<int>(i) + 1;
            r.referencia = platform::ansiToUtf8(recortado(temp.FieldByName("REFERENCIA").AsString()));
            if (antesDeFila) antesDeFila(r.fila);
            const long long codigo = temp.FieldByName("CODIGO").AsInteger();
            if (!articulos.FindExact(std::to_string(codigo))) continue;
            // Another desktop changing this article is waited for by nobody: the count
            // stops here and can be applied again once it is free.
            if (!articulos.RLock()) throw platform::Exception("Registro Bloqueado [Red Local]");
            try {
                articulos.Edit();
                articulos.FieldByName("EXISTENCIA").SetAsFloat(temp.FieldByName("EXISTENCIA").AsFloat());
                articulos.Post();
            } catch (...) {
                platform::guarded([&] {
                    if (editando(articulos)) articulos.Cancel();
                });
                articulos.UnLock();
                throw;
            }
            articulos.UnLock();
        }
        r = {};
    } catch (const std::exception& e) {
        r.hecho = false;
        r.error = platform::failureText(e);
    } catch (...) {
        r.hecho = false;
        r.error = "Error desconocido";
    }
    platform::guarded([&] { confirmarArticulos(articulos); });
    return r;
}

bool VaciarRecuento(engine::TDvDbf& temp, std::string* error)
{
    try {
        if (editando(temp)) temp.Cancel();
        engine::SetErrorCode(0);
        if (!temp.Zap()) throw platform::Exception(engine::LastErrorText());
        // A rebuild the disk refuses leaves the tag short of what the file holds: the
        // count is not over until it is made (the next F5 empties and rebuilds again).
        temp.Reindex();
        if (engine::ErrorCode() != 0) throw platform::Exception(engine::LastErrorText());
        return true;
    } catch (const std::exception& e) {
        if (error) *error = platform::failureText(e);
    }
    // The table shows what its file holds now: a Zap stopped before its cut keeps every
    // row, one stopped after it none, and the form resumes the count from what it shows.
    try {
        engine::SetErrorCode(0);
        temp.First();
    } catch (...) {
        // Shown as it stood; the next F5 empties it again.
    }
    return false;
}

std::string TextoFalloRecuento(const ResultadoRecuento& r)
{
    return "No se ha podido actualizar el Artículo de la línea " + std::to_string(r.fila) +
           (r.referencia.empty() ? std::string() : " (Referencia " + r.referencia + ")") + " :\r" + r.error +
           "\rEl inventario sigue en curso: pulse F5 para terminarlo.";
}

std::string TerminarRecuento(engine::TDvDbf& temp, engine::TDvDbf& articulos)
{
    const ResultadoRecuento r = AplicarRecuento(temp, articulos);
    if (!r.hecho) return TextoFalloRecuento(r);
    std::string error;
    if (VaciarRecuento(temp, &error)) return {};
    return "No se ha podido vaciar el inventario :\r" + error + "\rPulse F5 para terminarlo.";
}

std::string CancelarRecuento(engine::TDvDbf& temp)
{
    std::string error;
    if (VaciarRecuento(temp, &error)) return {};
    return "No se ha podido cancelar el inventario :\r" + error + "\rEl inventario sigue en curso.";
}

void LlenarFilaInventario(engine::TDvDbf& temp, engine::TDvDbf& articulos, const std::string& referencia)
{
    temp.FieldByName("CODIGO").SetAsInteger(articulos.FieldByName("CODIGO").AsInteger());
    temp.FieldByName("REFERENCIA").SetAsString(referencia);
    temp.FieldByName("DESCRIPCIO").SetAsString(articulos.FieldByName("DESCRIPCIO").AsString());
    temp.FieldByName("INICIAL").SetAsFloat(articulos.FieldByName("EXISTENCIA").AsFloat());
    temp.FieldByName("TALLA").SetAsString(articulos.FieldByName("TALLA").AsString());
    temp.FieldByName("COLOR").SetAsString(articulos.FieldByName("COLOR").AsString());
}

}  // namespace purchasing
