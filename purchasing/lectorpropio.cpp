/*
 * Reads a dBase table record by record into checked rows, opening it shared and read-only so that
 * nothing in it is changed. The path, the size and the presence of the needed fields are tested
 * before the first record is read, and a failure there is thrown as FicheroRechazado with a
 * message for the user. The conversions and the row check get the record number instead of a text
 * line number.
 */
#include "purchasing/lectorpropio.h"

#include <sys/stat.h>

#include "engine/udvfds.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

namespace {

constexpr const char* kCampos[] = {"N_ALBARAN", "N_LINEA", "REFERENCIA", "CANTIDAD", "T_IVA", "COSTO", "COSTON"};

}  // namespace

LecturaMayorista LeerFicheroPropio(const std::string& ruta, const AjustesLectura& ajustes)
{
    struct stat st {};
    // The file type is tested too, so a directory is refused here and never reaches Open.
    if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FicheroRechazado("No se encuentra el fichero " + ruta);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBytesFichero)
        throw FicheroRechazado("El fichero es demasiado grande para ser un albarán : " + ruta);
    engine::TDvDbf traspaso;
    traspaso.CreateIfNotFound = false;
    traspaso.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
    traspaso.TableLanguage = engine::TDvTableLanguage::tlOem;
    traspaso.SetExclusive(false);
    traspaso.SetReadOnly(true);
    traspaso.SetHideDeletedRecs(true);
    traspaso.SetDbfFileName(ruta);
    try {
        traspaso.Open();
    } catch (const std::exception&) {
        throw FicheroRechazado("No se puede abrir el fichero " + ruta);
    }
    // Covers an Open that returns without throwing but leaves the table inactive.
    if (!traspaso.Active()) throw FicheroRechazado("No se puede abrir el fichero " + ruta);
    for (const char* c : kCampos)
        if (!traspaso.FindField(c))
            throw FicheroRechazado("El fichero " + ruta + " no tiene el campo " + c + " de una línea de albarán");
    traspaso.CloseIndexes();
    LecturaMayorista l;
    l.recuento = TextoRecuento::UnAlbaran;
    l.unSoloAlbaran = true;
    for (traspaso.First(); !traspaso.Eof(); traspaso.Next()) {
        const auto n = static_cast<std::size_t>(traspaso.RecNo());
        // Tested before each row is added, so the rows can reach the limit but not pass it.
        if (l.filas.size() >= kMaxLineasFichero)
            throw FicheroRechazado("El fichero tiene demasiadas líneas para ser un albarán : " + ruta);
        FilaMayorista f;
        // Going through a number and back gives one spelling, without leading zeros: "00123"
        // becomes "123".
        f.albaran = std::to_string(Entero(traspaso.FieldByName("N_ALBARAN").AsString(), n, "el albarán"));
        f.linea = traspaso.FieldByName("N_LINEA").AsInteger();
        f.referencia = Recortado(traspaso.FieldByName("REFERENCIA").AsString());
        f.cantidad = Unidades(traspaso.FieldByName("CANTIDAD").AsFloat());
        f.iva = static_cast<int>(traspaso.FieldByName("T_IVA").AsInteger());
        // COSTON holds the net cost and COSTO the cost with tax, the same pairing
        // LlenarLineaPedido writes.
        f.costo = traspaso.FieldByName("COSTON").AsFloat();
        f.costoi = traspaso.FieldByName("COSTO").AsFloat();
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    l.lineasFichero = l.filas.size();
    traspaso.Close();
    return l;
}

}  // namespace purchasing
